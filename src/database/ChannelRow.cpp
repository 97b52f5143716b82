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

namespace C = Col::Channels;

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
    return asStored.isEmpty() ? FrequencyText::listed(kHz.value_or(0)) : asStored;
}

} // namespace

ChannelRow ChannelRow::read(const FieldValues &v, Reading reading)
{
    ChannelRow row;
    if (reading == Reading::Strict) {
        row.channel = v.integer(C::Channel, 0);
        row.rxKHz = v.number(C::Rx);
        row.txKHz = v.number(C::Tx);
        row.txInhabit = v.trimmed(C::TxInhabit);
        row.duplex = v.isTrue(C::Dub);
        row.rxBand = v.integer(C::RxBn, 0);
        row.txBand = v.integer(C::TxBn, 0);
        row.extended = v.isTrue(C::ChExt);
        row.scan = v.isTrue(C::Scn);
        return row;
    }
    const auto number = numberAsStored(v, C::Channel);
    row.channel = number && *number >= 0 ? int(*number) : NoChannel;
    readFrequencyAsStored(v, C::Rx, row.rxKHz, row.rxAsStored);
    readFrequencyAsStored(v, C::Tx, row.txKHz, row.txAsStored);
    row.txInhabit = v.trimmed(C::TxInhabit);
    row.duplex = flagAsStored(v, C::Dub);
    row.rxBand = int(numberAsStored(v, C::RxBn).value_or(0));
    row.txBand = int(numberAsStored(v, C::TxBn).value_or(0));
    row.extended = flagAsStored(v, C::ChExt);
    row.scan = flagAsStored(v, C::Scn);
    return row;
}

QList<ChannelRow> ChannelRow::radioChannels(const RecordAccess &access, qint64 setupId, Reading reading)
{
    QList<ChannelRow> rows;
    QSet<int> seen;
    for (const FieldValues &values : access.select(SetupQueries::RadioChannels, { setupId })) {
        const ChannelRow row = read(values, reading);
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
    for (const auto &[frequency, subBand] : { std::pair { C::Rx, C::RxBn }, std::pair { C::Tx, C::TxBn } }) {
        const QVariant kHz = row.value(QLatin1String(frequency));
        if (row.contains(QLatin1String(frequency)))
            row.insert(QLatin1String(subBand), kHz.isNull() ? 0 : SetupFields::subBand(kHz.toDouble(), band));
    }
    if (records.first(SetupQueries::ChannelByNumber, { setupId, channel })) {
        if (!row.isEmpty())
            records.update(C::Table, row, SetupQueries::WhereChannel, { setupId, channel });
        return false;
    }
    QVariantMap added { { QLatin1String(Col::Owner), setupId }, { QLatin1String(C::Channel), channel },
        { QLatin1String(C::Dub), 0 }, { QLatin1String(C::TxInhabit), latin(SetupDefaults::TxInhabit) },
        { QLatin1String(C::RxBn), 0 }, { QLatin1String(C::TxBn), 0 }, { QLatin1String(C::Scn), 0 },
        { QLatin1String(C::ChExt), 0 } };
    added.insert(row);
    records.insert(C::Table, added);
    return true;
}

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
