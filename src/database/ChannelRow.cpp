// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelRow.h"

#include "FieldValues.h"
#include "FrequencyText.h"
#include "Latin.h"
#include "RecordAccess.h"
#include "SetupColumnNames.h"
#include "SetupDefaults.h"
#include "SetupQueries.h"

#include <QSet>

namespace {

// The marks of a list line.
namespace Line {
constexpr const char *NoChannel = " -----";
constexpr const char *Extended = "* ";
constexpr const char *NotExtended = " ";
constexpr const char *Duplex = "Dup ";
constexpr const char *Simplex = "Sim ";
constexpr const char *ScanOn = " On";
constexpr const char *ScanOff = " ----";
} // namespace Line

namespace Channels = Col::Channels;

// Two is a minimum width: 3 becomes "03", while 100 stays "100".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

std::optional<double> numberAsStored(const FieldValues &values, const char *name)
{
    try {
        return values.number(name);
    } catch (const FieldError &) {
        return std::nullopt;
    }
}

bool flagAsStored(const FieldValues &values, const char *name)
{
    try {
        return values.isTrue(name);
    } catch (const FieldError &) {
        return false;
    }
}

// A frequency that is no number keeps its stored text.
void readFrequencyAsStored(const FieldValues &values, const char *name, std::optional<double> &kHz, QString &asStored)
{
    kHz = numberAsStored(values, name);
    if (!kHz && values.isFilled(name))
        asStored = values.text(name);
}

QString listedFrequency(const std::optional<double> &kHz, const QString &asStored)
{
    // With neither a number nor stored text, the frequency is listed as 0 kHz.
    return asStored.isEmpty() ? FrequencyText::listed(kHz.value_or(0)) : asStored;
}

} // namespace

ChannelRow ChannelRow::read(const FieldValues &v, Reading reading)
{
    ChannelRow row;
    if (reading == Reading::Strict) {
        row.channel = v.integer(Channels::Channel, 0);
        row.rxKHz = v.number(Channels::Rx);
        row.txKHz = v.number(Channels::Tx);
        row.txInhabit = v.trimmed(Channels::TxInhabit);
        row.duplex = v.isTrue(Channels::Dub);
        row.rxBand = v.integer(Channels::RxBn, 0);
        row.txBand = v.integer(Channels::TxBn, 0);
        row.extended = v.isTrue(Channels::ChExt);
        row.scan = v.isTrue(Channels::Scn);
        return row;
    }
    const auto number = numberAsStored(v, Channels::Channel);
    row.channel = number && *number >= 0 ? int(*number) : NoChannel;
    readFrequencyAsStored(v, Channels::Rx, row.rxKHz, row.rxAsStored);
    readFrequencyAsStored(v, Channels::Tx, row.txKHz, row.txAsStored);
    row.txInhabit = v.trimmed(Channels::TxInhabit);
    row.duplex = flagAsStored(v, Channels::Dub);
    row.rxBand = int(numberAsStored(v, Channels::RxBn).value_or(0));
    row.txBand = int(numberAsStored(v, Channels::TxBn).value_or(0));
    row.extended = flagAsStored(v, Channels::ChExt);
    row.scan = flagAsStored(v, Channels::Scn);
    return row;
}

QList<ChannelRow> ChannelRow::radioChannels(const RecordAccess &access, qint64 setupId, Reading reading)
{
    QList<ChannelRow> rows;
    QSet<int> seen;
    for (const FieldValues &values : access.select(SetupQueries::RadioChannels, { setupId })) {
        const ChannelRow row = read(values, reading);
        // A channel counts as seen once its row is kept, so the first row the query delivers wins:
        // channels 4, 4, -1, 5 give 4 and 5.
        if (row.channel >= 0 && !seen.contains(row.channel)) {
            seen.insert(row.channel);
            rows.append(row);
        }
    }
    return rows;
}

std::optional<ChannelRow> ChannelRow::callForward(const RecordAccess &access, qint64 setupId, Reading reading)
{
    const auto values = access.first(SetupQueries::CallForwardChannel, { setupId });
    if (!values)
        return std::nullopt;
    ChannelRow row = read(*values, reading);
    row.channel = CallForwardChannel; // as the query found it, whatever the text of the field
    return row;
}

// The pointer refers into rows, so it is valid only while that list lives and stays unchanged.
const ChannelRow *ChannelRow::find(const QList<ChannelRow> &rows, int channel)
{
    for (const ChannelRow &row : rows)
        if (row.channel == channel)
            return &row;
    return nullptr;
}

bool ChannelRow::write(
    const RecordAccess &records, qint64 setupId, int channel, const QVariantMap &fields, const SetupFields::Band &band)
{
    QVariantMap row = fields;
    for (const auto &[frequency, subBand] :
        { std::pair { Channels::Rx, Channels::RxBn }, std::pair { Channels::Tx, Channels::TxBn } }) {
        const QVariant kHz = row.value(QLatin1String(frequency));
        if (row.contains(QLatin1String(frequency)))
            row.insert(QLatin1String(subBand), kHz.isNull() ? 0 : SetupFields::subBand(kHz.toDouble(), band));
    }
    if (records.first(SetupQueries::ChannelByNumber, { setupId, channel })) {
        if (!row.isEmpty())
            records.update(Channels::Table, row, SetupQueries::WhereChannel, { setupId, channel });
        return false;
    }
    QVariantMap added { { QLatin1String(Col::Owner), setupId }, { QLatin1String(Channels::Channel), channel },
        { QLatin1String(Channels::Dub), 0 }, { QLatin1String(Channels::TxInhabit), latin(SetupDefaults::TxInhabit) },
        { QLatin1String(Channels::RxBn), 0 }, { QLatin1String(Channels::TxBn), 0 }, { QLatin1String(Channels::Scn), 0 },
        { QLatin1String(Channels::ChExt), 0 } };
    added.insert(row);
    records.insert(Channels::Table, added);
    return true;
}

// The caller supplies the number, which for a radio channel is one above the stored channel:
// channel 1 is listed as "02". It is not checked against the row.
QString ChannelRow::listLine(int number, const ChannelRow *row)
{
    QString line = twoDigits(number);
    if (!row)
        return line + latin(Line::NoChannel);
    line += latin(row->extended ? Line::Extended : Line::NotExtended);
    line += latin(row->duplex ? Line::Duplex : Line::Simplex);
    line += QLatin1Char(' ') + listedFrequency(row->rxKHz, row->rxAsStored);
    line += QLatin1Char(' ') + twoDigits(row->rxBand);
    line += QLatin1Char(' ') + listedFrequency(row->txKHz, row->txAsStored);
    line += QLatin1Char(' ') + twoDigits(row->txBand);
    line += latin(row->scan ? Line::ScanOn : Line::ScanOff);
    return line;
}
