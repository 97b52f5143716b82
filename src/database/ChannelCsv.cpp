// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelCsv.h"

#include "CsvText.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupFields.h"

#include <QSet>

namespace ChannelCsv {

namespace {

struct Column {
    const char *heading;
    const char *field;
};

constexpr Column columns[] = {
    { "Channel", "Channel" },
    { "Rx kHz", "Rx" },
    { "Tx kHz", "Tx" },
    { "TxInhabit", "TxInhabit" },
    { "Dub", "Dub" },
    { "Scn", "Scn" },
    { "ChExt", "ChExt" },
};

const QString Channels = QStringLiteral("Channels");

QString cellText(const FieldValues &row, const Column &column)
{
    const QString field = QLatin1String(column.field);
    const SetupFields::Rule rule = *SetupFields::ruleOf(Channels, field);
    if (row.isEmpty(field))
        return {};
    if (rule.kind == SetupFields::Kind::Flag)
        return QString::number(row.flag(field));
    if (rule.kind == SetupFields::Kind::Frequency)
        return SetupFields::frequencyText(*row.number(field));
    return row.trimmed(field);
}

struct Fault {
    QString text;
};

Fault faultAt(int line, qsizetype column, const QString &text)
{
    return { QStringLiteral("line %1, column %2: %3").arg(line).arg(column + 1).arg(text) };
}

// The file's column of each field, by the header row.
QList<const Column *> headerColumns(const CsvText::Record &header)
{
    QList<const Column *> order;
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const QString heading = header.fields[i].trimmed();
        const Column *found = nullptr;
        for (const Column &c : columns) {
            if (heading == QLatin1String(c.heading))
                found = &c;
        }
        if (!found || order.contains(found))
            throw faultAt(header.line, i, QStringLiteral("'%1' is no column of the channel table").arg(heading));
        order.append(found);
    }
    for (const Column &c : columns) {
        if (!order.contains(&c))
            throw faultAt(header.line, order.size(), QStringLiteral("the column '%1' is missing").arg(c.heading));
    }
    return order;
}

QList<QVariantMap> rowsOf(const QList<CsvText::Record> &records, const SetupFields::Band &band)
{
    if (records.isEmpty())
        throw Fault { QStringLiteral("line 1: the header row is missing") };
    const QList<const Column *> order = headerColumns(records.first());
    QList<QVariantMap> rows;
    QSet<int> seen;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvText::Record &record = records[r];
        if (record.fields.size() != order.size())
            throw faultAt(record.line, std::min(record.fields.size(), order.size()),
                QStringLiteral("%1 fields where the header has %2").arg(record.fields.size()).arg(order.size()));
        QVariantMap row;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QString field = QLatin1String(order[i]->field);
            const QString text = record.fields[i].trimmed();
            const SetupFields::Rule rule = *SetupFields::ruleOf(Channels, field);
            const auto value = SetupFields::normalized(rule, text);
            if (!value)
                throw faultAt(record.line, i, SetupFields::refusal(field, text, rule));
            if (rule.kind == SetupFields::Kind::Frequency && value->toDouble() != 0) {
                const QString problem = SetupFields::checkChannelFrequency(field, value->toDouble(), band);
                if (!problem.isEmpty())
                    throw faultAt(record.line, i, problem);
            }
            row.insert(field, *value);
        }
        const int channel = row.value(QStringLiteral("Channel")).toInt();
        if (seen.contains(channel))
            throw faultAt(
                record.line, order.indexOf(&columns[0]), QStringLiteral("channel %1 is given twice").arg(channel));
        seen.insert(channel);
        for (const char *f : { "Rx", "Tx" })
            row.insert(QLatin1String(f) + QStringLiteral("Bn"),
                SetupFields::subBand(row.value(QLatin1String(f)).toDouble(), band));
        rows.append(row);
    }
    return rows;
}

} // namespace

std::optional<QString> write(SetupDatabase &database, qint64 setupId, QString &error)
{
    try {
        const RecordAccess records(database.connection());
        QStringList header;
        for (const Column &c : columns)
            header.append(QLatin1String(c.heading));
        QString text = CsvText::record(header) + QStringLiteral("\r\n");
        for (const FieldValues &row : records.select(SetupQueries::ChannelsInOrder, { setupId })) {
            QStringList cells;
            for (const Column &c : columns)
                cells.append(cellText(row, c));
            text += CsvText::record(cells) + QStringLiteral("\r\n");
        }
        return text;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return std::nullopt;
}

bool read(SetupDatabase &database, qint64 setupId, const QString &text, QString &error)
{
    const auto records = CsvText::parse(text, error);
    if (!records)
        return false;
    try {
        const RecordAccess access(database.connection());
        Transaction transaction(access.database());
        const auto list = access.first(SetupQueries::SetupById, { setupId });
        const SetupFields::Band band = SetupFields::bandOf(
            { { QStringLiteral("ChannelRangeMin"), list->number(QStringLiteral("ChannelRangeMin"), 0) },
                { QStringLiteral("ChannelRangeMax"), list->number(QStringLiteral("ChannelRangeMax"), 0) },
                { QStringLiteral("ChannelRaster"), list->number(QStringLiteral("ChannelRaster"), 0) } });
        const QList<QVariantMap> rows = rowsOf(*records, band);
        access.exec(SetupQueries::DeleteChannelsOfSetup, { setupId });
        for (QVariantMap row : rows) {
            row.insert(QStringLiteral("id"), setupId);
            access.insert("Channels", row);
        }
        transaction.commit();
        return true;
    } catch (const Fault &fault) {
        error = fault.text;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return false;
}

} // namespace ChannelCsv
