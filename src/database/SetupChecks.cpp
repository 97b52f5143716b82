// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupChecks.h"

#include "EepLayout.h"
#include "FieldCodecs.h"
#include "FieldValues.h"
#include "RecordAccess.h"
#include "SetupColumns.h"
#include "SetupDefaults.h"
#include "SetupFields.h"
#include "Synthesizer.h"

#include <QHash>

namespace SetupChecks {

namespace {

namespace List = Col::List;
namespace Channels = Col::Channels;
namespace ToneSetup = Col::ToneSetup;

// Checks the rows of a setup against what the radio's images can hold and reports the first fault
// found. read() collects the rows from the database as maps from field name to stored value;
// check() passes them, with a Scope that names what changed, to a Checker. The Checker runs its
// checks in a fixed order and stops after the first one that records a fault. Each check asks the
// Scope first and does nothing when the change concerns none of its inputs. Row numbers in Scope
// and Fault are positions in the lists of Rows, not channel numbers.
constexpr int CallForwardChannel = 100;
constexpr int ExtendedChannelsMax = 16;

// A missing field, a null and blank text all give nullopt, so an empty field stays distinct from a
// stored 0. Other values are parsed from their text form, whatever type the variant holds.
std::optional<double> numberOf(const QVariantMap &row, const char *field)
{
    const QVariant v = row.value(QLatin1String(field));
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return parseNumber(v.toString());
}

bool isFilled(const QVariantMap &row, const char *field) { return numberOf(row, field).has_value(); }
// Empty and 0 look the same here; a check that must tell them apart asks isFilled first.
double valueOf(const QVariantMap &row, const char *field) { return numberOf(row, field).value_or(0); }
bool isOn(const QVariantMap &row, const char *field) { return valueOf(row, field) != 0; }
// A row without a channel number counts as channel 0, hence as a radio channel, and two such rows
// clash as duplicates.
int channelOf(const QVariantMap &row) { return int(valueOf(row, Channels::Channel)); }

// One listed field in the scope is enough; a scope of everything matches whatever the fields are.
bool touches(const Scope &scope, std::initializer_list<const char *> listFields)
{
    return scope.everything || std::any_of(listFields.begin(), listFields.end(), [&](const char *f) {
        return scope.listFields.contains(QLatin1String(f));
    });
}

// Keeps references to the rows and the scope, so both must outlive it.
class Checker {
public:
    Checker(const Rows &rows, const Scope &scope) : r(rows), s(scope) { }

    std::optional<Fault> run()
    {
        // A new check has to be entered here to run. The order decides which fault is reported
        // when a setup has several.
        for (auto check :
            { &Checker::bandEdge, &Checker::extendedTones, &Checker::channelNumbers, &Checker::channelFrequencies,
                &Checker::channelTable, &Checker::toneSetupKeys, &Checker::extendedImage }) {
            (this->*check)();
            if (m_fault)
                return m_fault;
        }
        return std::nullopt;
    }

private:
    // Only the first fault is kept, so a check may go on looping after a failure without
    // overwriting it. Row -1 marks a fault that belongs to no single row.
    void fail(const char *table, int row, const char *field, const QString &text)
    {
        if (!m_fault)
            m_fault = Fault { table, row, QLatin1String(field), text };
    }

    // i is the position in r.channels, as in the scope's sets.
    bool channelChanged(int i) const { return s.everything || s.channels.contains(i) || s.addedChannels.contains(i); }
    bool anyChannelChanged() const { return s.everything || !s.channels.isEmpty() || !s.addedChannels.isEmpty(); }
    bool isRadioChannel(int i) const { return channelOf(r.channels[i]) < CallForwardChannel; }

    // The divider constants of the lower band edge must fit their bytes.
    void bandEdge()
    {
        if (!touches(s, { List::ChannelRangeMin, List::ChannelRaster }) || !isFilled(r.list, List::ChannelRangeMin))
            return;
        const double raster = valueOf(r.list, List::ChannelRaster);
        const double lower = valueOf(r.list, List::ChannelRangeMin);
        // An empty raster reads as 0 and skips the check, so the divider is computed here only for
        // a positive raster.
        if (raster > 0 && !Synthesizer::fitsImage(Synthesizer::ComputeRxDivider(lower, raster)))
            fail(List::Table, -1, List::ChannelRangeMin,
                QStringLiteral("ChannelRangeMin %1 MHz on the %2 kHz raster gives synthesizer constants that the "
                               "image cannot hold")
                    .arg(lower)
                    .arg(raster));
    }

    // The image keeps an extended tone length as a factor of 1 to 256 of the nominal length.
    void extendedTones()
    {
        // Changing either length of a pair rechecks the pair, because the factor depends on both.
        for (const auto &[ext, nom] :
            { std::pair { List::CCIRExt, List::CCIRNom }, std::pair { List::ZVEIExt, List::ZVEINom } }) {
            if (!touches(s, { ext, nom }) || !isFilled(r.list, ext) || !isFilled(r.list, nom))
                continue;
            const int n = int(valueOf(r.list, nom));
            // A nominal length of 0 is skipped, as no factor can be formed from it. With n = 70
            // the message gives 70 to 17989 ms: 17989 / 70 is cut to 256, while 17990 would need
            // 257.
            if (n > 0 && !Codec::encodeExtFactor(int(valueOf(r.list, ext)), n))
                fail(List::Table, -1, ext,
                    QStringLiteral("%1 %2 ms is not from %3 to %4 ms, 1 to 256 times %5 %3 ms")
                        .arg(QLatin1String(ext))
                        .arg(valueOf(r.list, ext))
                        .arg(n)
                        .arg(257 * n - 1)
                        .arg(QLatin1String(nom)));
        }
    }

    void channelNumbers()
    {
        // One changed channel rechecks all rows, since its number may clash with an untouched row.
        // The fault names the later row of the two, which need not be the changed one.
        if (!anyChannelChanged())
            return;
        QSet<int> seen;
        for (int i = 0; i < r.channels.size(); ++i) {
            const int channel = channelOf(r.channels[i]);
            if (seen.contains(channel))
                fail(Channels::Table, i, Channels::Channel,
                    QStringLiteral("a row too many: Channel %1 is given twice").arg(channel));
            seen.insert(channel);
        }
    }

    void channelFrequencies()
    {
        // A new band or raster can put any stored frequency out of range, so it rechecks the
        // untouched channels too.
        const bool bandChanged = touches(s, { List::ChannelRangeMin, List::ChannelRangeMax, List::ChannelRaster });
        const SetupFields::Band band = SetupFields::bandOf(r.list);
        for (int i = 0; i < r.channels.size(); ++i) {
            const QVariantMap &row = r.channels[i];
            if (!channelChanged(i) && !bandChanged)
                continue;
            const bool radio = isRadioChannel(i);
            for (const char *f : { Channels::Rx, Channels::Tx }) {
                const double kHz = valueOf(row, f);
                // 0 stands for no frequency and is left to pairedFrequencies. For channels from
                // 100 up only Tx is checked.
                if (kHz == 0 || (!radio && qstrcmp(f, Channels::Rx) == 0))
                    continue;
                const QString problem = SetupFields::checkChannelFrequency(QLatin1String(f), kHz, band);
                if (!problem.isEmpty())
                    fail(Channels::Table, i, f, problem);
            }
            // Pairing does not depend on the band, so a band change alone does not run it on
            // untouched rows.
            if (radio && channelChanged(i))
                pairedFrequencies(i);
        }
    }

    // A radio channel needs both frequencies once it has one; one that set adds needs both.
    void pairedFrequencies(int i)
    {
        const QVariantMap &row = r.channels[i];
        // A row with neither frequency fails only if it was added; an existing one may stay empty,
        // even when everything is checked.
        const bool rx = valueOf(row, Channels::Rx) != 0;
        const bool tx = valueOf(row, Channels::Tx) != 0;
        if (rx && !tx)
            fail(Channels::Table, i, Channels::Tx,
                QStringLiteral("Tx is missing beside Rx %1 kHz")
                    .arg(SetupFields::frequencyText(valueOf(row, Channels::Rx))));
        else if (tx && !rx)
            fail(Channels::Table, i, Channels::Rx,
                QStringLiteral("Rx is missing beside Tx %1 kHz")
                    .arg(SetupFields::frequencyText(valueOf(row, Channels::Tx))));
        else if (!rx && s.addedChannels.contains(i))
            fail(Channels::Table, i, Channels::Rx, QStringLiteral("a new channel needs its Rx and Tx"));
    }

    // The channel table grows up from 254 and the scan list down from 483, below the
    // call-forward record: both must fit, as the build lays them out.
    void channelTable()
    {
        if (!anyChannelChanged() && !s.scan)
            return;
        int count = 0;
        int flagged = 0;
        for (int i = 0; i < r.channels.size(); ++i) {
            if (isRadioChannel(i)) {
                ++count;
                flagged += isOn(r.channels[i], Channels::Scn) ? 1 : 0;
            }
        }
        // The table takes one entry more than there are channels, which is why the limit in the
        // message below subtracts 1. A table that ends exactly at CallForward still fits.
        const int tableEnd = Eep::ChannelTable + Eep::ChannelEntryBytes * (count + 1);
        if (tableEnd > Eep::CallForward) {
            fail(Channels::Table, int(r.channels.size()) - 1, Channels::Channel,
                QStringLiteral("%1 channels: the image holds at most %2")
                    .arg(count)
                    .arg((Eep::CallForward - Eep::ChannelTable) / Eep::ChannelEntryBytes - 1));
            // The scan list check below needs a table that fits.
            return;
        }
        const int scanned = scanCount(flagged);
        // The list needs one byte more than its channels, directly below CallForward: 10 scan
        // channels take 11 bytes, so the table may end at CallForward - 11 at the latest.
        if (scanned > Eep::ScanListMax)
            fail(Col::Scan::Table, -1, Col::Scan::List,
                QStringLiteral("%1 scan channels: the image holds at most %2").arg(scanned).arg(Eep::ScanListMax));
        else if (scanned > 0 && Eep::CallForward - (scanned + 1) < tableEnd)
            fail(Col::Scan::Table, -1, Col::Scan::List,
                QStringLiteral("%1 channels and %2 scan channels do not fit the image together")
                    .arg(count)
                    .arg(scanned));
    }

    // The scan list the build writes: the scan list of the Scan row when it names one, else
    // the channels flagged for scanning; none when no channel is flagged.
    int scanCount(int flagged) const
    {
        // Without a Scan row the text is empty and the flagged channels count. Text equal to the
        // default list also counts as naming none.
        const QString list = r.scan.value(QLatin1String(Col::Scan::List)).toString().trimmed();
        if (flagged == 0 || list.isEmpty() || list == QLatin1String(SetupDefaults::ScanList))
            return flagged;
        return int(SetupFields::scanListEntries(list).size());
    }

    void toneSetupKeys()
    {
        if (!s.everything && !s.toneSetups)
            return;
        for (const auto &[table, rows] :
            { std::pair { Col::RxExt::Table, &r.rxExt }, std::pair { Col::TxExt::Table, &r.txExt } }) {
            // The set starts anew for each table, so RxExt and TxExt may both hold the same
            // Ch/Type.
            QSet<QPair<int, int>> seen;
            for (int i = 0; i < rows->size(); ++i) {
                const QPair<int, int> key { int(valueOf(rows->at(i), ToneSetup::Ch)),
                    int(valueOf(rows->at(i), ToneSetup::Type)) };
                if (seen.contains(key))
                    fail(table, i, ToneSetup::Type,
                        QStringLiteral("a row too many: Ch/Type %1/%2 is given twice").arg(key.first).arg(key.second));
                seen.insert(key);
            }
        }
    }

    // The extended image: its header, the headers of at most 16 channels and the records of
    // their tone setups that do not use the standard setup.
    void extendedImage()
    {
        // Channels matter here as well as tone setups: switching ChExt adds or removes a channel
        // header and brings that channel's existing records in or out.
        if (!s.everything && !s.toneSetups && !anyChannelChanged())
            return;
        // Holds channel numbers, because the tone setup rows refer to channels by Ch and not by
        // position.
        QSet<int> extended;
        for (int i = 0; i < r.channels.size(); ++i) {
            if (isRadioChannel(i) && isOn(r.channels[i], Channels::ChExt))
                extended.insert(channelOf(r.channels[i]));
        }
        const int n = int(extended.size());
        if (n > ExtendedChannelsMax) {
            fail(Channels::Table, -1, Channels::ChExt,
                QStringLiteral("%1 extended channels: the extended image holds at most %2")
                    .arg(n)
                    .arg(ExtendedChannelsMax));
            return;
        }
        // Without extended channels the size stays 0, as no row can match the empty set. Otherwise
        // the records start behind the headers: 3 channels with two Rx records and one Tx record
        // take firstRecord(3) + 2 * RxRecordLength + TxRecordLength bytes.
        int size = n == 0 ? 0 : EepExt::firstRecord(n);
        const auto records = [&](const QList<QVariantMap> &rows, int length) {
            for (const QVariantMap &row : rows) {
                if (extended.contains(int(valueOf(row, ToneSetup::Ch))) && !isOn(row, ToneSetup::UseStandard))
                    size += length;
            }
        };
        records(r.rxExt, EepExt::RxRecordLength);
        records(r.txExt, EepExt::TxRecordLength);
        if (size > EepExt::Size)
            fail(Col::TxExt::Table, -1, ToneSetup::UseStandard,
                QStringLiteral("the tone setups of the %1 extended channels take %2 bytes: the extended image holds %3")
                    .arg(n)
                    .arg(size)
                    .arg(EepExt::Size));
    }

    const Rows &r;
    const Scope &s;
    std::optional<Fault> m_fault;
};

// Columns that are not fields are left out of the map, so numberOf would read them as empty.
QVariantMap rowOf(const char *table, const FieldValues &values)
{
    QVariantMap row;
    for (const SetupColumns::Column *c : SetupColumns::columnsOf(QLatin1String(table))) {
        if (c->isField())
            row.insert(QLatin1String(c->name), values.stored(QLatin1String(c->name)));
    }
    return row;
}

// Keeps the order of the query, which fixes the positions that Scope and Fault refer to.
QList<QVariantMap> rowsOf(const RecordAccess &records, const SetupQuery &query, qint64 setupId)
{
    QList<QVariantMap> rows;
    for (const FieldValues &values : records.select(query, { setupId }))
        rows.append(rowOf(query.table, values));
    return rows;
}

} // namespace

std::optional<Fault> check(const Rows &rows, const Scope &scope) { return Checker(rows, scope).run(); }

// A setup or Scan row that is not found leaves its map empty and raises no error; the checks then
// read its fields as empty.
Rows read(const RecordAccess &records, qint64 setupId)
{
    Rows rows;
    if (const auto list = records.first(SetupQueries::SetupById, { setupId }))
        rows.list = rowOf(List::Table, *list);
    rows.channels = rowsOf(records, SetupQueries::ChannelsInOrder, setupId);
    rows.rxExt = rowsOf(records, SetupQueries::RxExtOfSetup, setupId);
    rows.txExt = rowsOf(records, SetupQueries::TxExtOfSetup, setupId);
    if (const auto scan = records.first(SetupQueries::ScanOfSetup, { setupId }))
        rows.scan = rowOf(Col::Scan::Table, *scan);
    return rows;
}

} // namespace SetupChecks
