// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelCsv.h"

#include "ChannelRow.h"
#include "CsvText.h"
#include "RecordAccess.h"
#include "SetupChecks.h"
#include "SetupDatabase.h"
#include "SetupFields.h"

namespace ChannelCsv {

namespace {

namespace Channels = Col::Channels;

// The columns of the file in their order: every field of the channel table but the sub-bands,
// which follow from the frequencies. A heading is the field's name with its unit ("Rx kHz").
constexpr const char *Fields[] = { Channels::Channel, Channels::Rx, Channels::Tx, Channels::TxInhabit, Channels::Dub,
    Channels::Scn, Channels::ChExt };

const SetupColumns::Column &columnOf(const char *field) { return *SetupFields::fieldOf(Channels::Table, field); }

QString headingOf(const char *field)
{
    const SetupColumns::Column &column = columnOf(field);
    return *column.unit ? QStringLiteral("%1 %2").arg(QLatin1String(field), QLatin1String(column.unit))
                        : QLatin1String(field);
}

QString cellText(const FieldValues &row, const char *field)
{
    if (row.isEmpty(field))
        return {};
    switch (columnOf(field).rule.kind) {
    case SetupFields::Kind::Flag:
        return QString::number(row.flag(field));
    case SetupFields::Kind::Frequency:
        return SetupFields::frequencyText(*row.number(field));
    default:
        return row.trimmed(field);
    }
}

struct Fault {
    QString text;
};

Fault faultAt(int line, qsizetype column, const QString &text)
{
    return { QStringLiteral("line %1, column %2: %3").arg(line).arg(column + 1).arg(text) };
}

// The file's column of each field, by the header row.
QList<const char *> headerColumns(const CsvText::Record &header)
{
    QList<const char *> order;
    for (qsizetype i = 0; i < header.fields.size(); ++i) {
        const QString heading = header.fields[i].trimmed();
        const auto found = std::find_if(
            std::begin(Fields), std::end(Fields), [&](const char *f) { return heading == headingOf(f); });
        if (found == std::end(Fields) || order.contains(*found))
            throw faultAt(header.line, i,
                QStringLiteral("'%1' is no column of the channel table").arg(SetupFields::shown(heading)));
        order.append(*found);
    }
    for (const char *f : Fields) {
        if (!order.contains(f))
            throw faultAt(header.line, order.size(), QStringLiteral("the column '%1' is missing").arg(headingOf(f)));
    }
    return order;
}

// The channel rows of the file, each field by its rule.
QList<QVariantMap> rowsOf(const QList<CsvText::Record> &records, const QList<const char *> &order)
{
    QList<QVariantMap> rows;
    for (qsizetype r = 1; r < records.size(); ++r) {
        const CsvText::Record &record = records[r];
        if (record.fields.size() != order.size())
            throw faultAt(record.line, std::min(record.fields.size(), order.size()),
                QStringLiteral("%1 fields where the header has %2").arg(record.fields.size()).arg(order.size()));
        QVariantMap row;
        for (qsizetype i = 0; i < order.size(); ++i) {
            const QString text = record.fields[i].trimmed();
            const SetupColumns::Rule &rule = columnOf(order[i]).rule;
            const auto value = SetupFields::normalized(rule, text);
            if (!value)
                throw faultAt(record.line, i, SetupFields::refusal(QLatin1String(order[i]), text, rule));
            row.insert(QLatin1String(order[i]), *value);
        }
        rows.append(row);
    }
    return rows;
}

// The rows checked as the channel table of the setup, with its other rows as they are.
void checkRows(const RecordAccess &access, qint64 setupId, const QList<QVariantMap> &rows,
    const QList<CsvText::Record> &records, const QList<const char *> &order)
{
    SetupChecks::Rows setup = SetupChecks::read(access, setupId);
    setup.channels = rows;
    SetupChecks::Scope scope;
    scope.everything = false;
    for (int i = 0; i < rows.size(); ++i)
        scope.channels.insert(i);
    scope.scan = true;
    const auto fault = SetupChecks::check(setup, scope);
    if (!fault)
        return;
    const int line = fault->row >= 0 ? records[fault->row + 1].line : records.last().line;
    const auto at
        = std::find_if(order.begin(), order.end(), [&](const char *f) { return fault->field == QLatin1String(f); });
    const qsizetype column = at - order.begin();
    if (at == order.end())
        throw Fault { QStringLiteral("line %1: %2").arg(line).arg(fault->text) };
    throw faultAt(line, column, fault->text);
}

} // namespace

std::optional<QString> write(SetupDatabase &database, qint64 setupId, QString &error)
{
    try {
        const RecordAccess records(database.connection());
        QStringList header;
        for (const char *f : Fields)
            header.append(headingOf(f));
        QString text = CsvText::record(header) + QStringLiteral("\r\n");
        for (const FieldValues &row : records.select(SetupQueries::ChannelsInOrder, { setupId })) {
            QStringList cells;
            for (const char *f : Fields)
                cells.append(cellText(row, f));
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

bool read(SetupDatabase &database, qint64 setupId, const QString &text, const QString &source, QString &error)
{
    const auto fromSource
        = [&](const QString &fault) { return source.isEmpty() ? fault : QStringLiteral("%1: %2").arg(source, fault); };
    const auto records = CsvText::parse(text, error);
    if (!records) {
        error = fromSource(error);
        return false;
    }
    try {
        if (records->isEmpty())
            throw Fault { QStringLiteral("line 1: the header row is missing") };
        const QList<const char *> order = headerColumns(records->first());
        const QList<QVariantMap> rows = rowsOf(*records, order);
        if (rows.isEmpty()) {
            error = QStringLiteral("no channel in %1").arg(source.isEmpty() ? QStringLiteral("the file") : source);
            return false;
        }
        const RecordAccess access(database.connection());
        Transaction transaction(access.database());
        checkRows(access, setupId, rows, *records, order);
        const SetupFields::Band band = SetupFields::bandOf(*access.first(SetupQueries::SetupById, { setupId }));
        access.exec(SetupQueries::DeleteChannelsOfSetup, { setupId });
        for (const QVariantMap &row : rows)
            ChannelRow::write(access, setupId, row.value(Channels::Channel).toInt(), row, band);
        transaction.commit();
        return true;
    } catch (const Fault &fault) {
        error = fromSource(fault.text);
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return false;
}

} // namespace ChannelCsv
