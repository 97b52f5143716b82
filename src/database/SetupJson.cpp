// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupJson.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupFields.h"
#include "SetupSchema.h"

#include <QJsonArray>
#include <QSet>

#include <cmath>

namespace SetupJson {

namespace {

using SetupFields::Kind;

// The setup's tables as the file holds them: one row or a list of rows, the query that reads
// them, the statement that empties them, and the fields that key a row of a list.
struct TablePart {
    const char *name;
    bool list;
    const SetupQuery *query;
    const char *deleteRows; // null for List
    QStringList keys;
};

const QList<TablePart> &parts()
{
    static const QList<TablePart> all {
        { "List", false, &SetupQueries::SetupById, nullptr, {} },
        { "Tx", false, &SetupQueries::TxOfSetup, SetupQueries::DeleteTxOfSetup, {} },
        { "Dial", false, &SetupQueries::DialOfSetup, SetupQueries::DeleteDialOfSetup, {} },
        { "Scan", false, &SetupQueries::ScanOfSetup, SetupQueries::DeleteScanOfSetup, {} },
        { "Channels", true, &SetupQueries::ChannelsInOrder, SetupQueries::DeleteChannelsOfSetup,
            { QStringLiteral("Channel") } },
        { "RxExt", true, &SetupQueries::RxExtOfSetup, SetupQueries::DeleteRxExtOfSetup,
            { QStringLiteral("Ch"), QStringLiteral("Type") } },
        { "TxExt", true, &SetupQueries::TxExtOfSetup, SetupQueries::DeleteTxExtOfSetup,
            { QStringLiteral("Ch"), QStringLiteral("Type") } },
    };
    return all;
}

const QString FormatKey = QStringLiteral("format");
const QString VersionKey = QStringLiteral("version");

// The fields of a table that a file holds: all but the keys.
QStringList fieldsOf(const char *table)
{
    QStringList names;
    for (const SetupSchema::Table &t : SetupSchema::tables()) {
        if (qstrcmp(t.name, table) != 0)
            continue;
        for (const SetupSchema::Field &f : t.fields) {
            if (SetupFields::ruleOf(QLatin1String(table), f.name))
                names.append(f.name);
        }
    }
    return names;
}

bool isText(const SetupFields::Rule &rule)
{
    return rule.kind == Kind::Text || rule.kind == Kind::Hex
        || (rule.kind == Kind::Choice && QLatin1String(rule.unit).isEmpty());
}

QJsonValue jsonValue(const SetupFields::Rule &rule, const FieldValues &row, const QString &field)
{
    if (row.isEmpty(field))
        return QJsonValue::Null;
    if (isText(rule))
        return row.text(field);
    if (rule.kind == Kind::Flag)
        return row.flag(field);
    const auto number = parseNumber(row.text(field));
    return number ? QJsonValue(*number) : QJsonValue(row.text(field));
}

QJsonObject rowObject(const char *table, const FieldValues &row)
{
    QJsonObject object;
    for (const QString &field : fieldsOf(table))
        object.insert(field, jsonValue(*SetupFields::ruleOf(QLatin1String(table), field), row, field));
    return object;
}

// ---- reading a file ----

struct Fault {
    QString text;
};

struct Row {
    const char *table;
    QVariantMap fields;
};

QString path(const QString &parent, const QString &key) { return parent + QLatin1Char('.') + key; }

QVariant fieldValue(const QString &where, const char *table, const QString &field, const QJsonValue &value)
{
    const auto rule = SetupFields::ruleOf(QLatin1String(table), field);
    if (!rule)
        throw Fault { QStringLiteral("%1: no field of %2").arg(where, QLatin1String(table)) };
    if (value.isNull())
        return QVariant();
    QString text;
    if (value.isString() && isText(*rule)) {
        text = value.toString();
    } else if (value.isDouble() && !isText(*rule)) {
        text = QString::number(value.toDouble(), 'g', 15);
    } else {
        throw Fault { QStringLiteral("%1: %2 is needed").arg(where, isText(*rule) ? "a text" : "a number") };
    }
    const auto stored = SetupFields::normalized(*rule, text);
    if (!stored)
        throw Fault { QStringLiteral("%1: %2").arg(where, SetupFields::refusal(field, text, *rule)) };
    return *stored;
}

Row rowOf(const QString &where, const char *table, const QJsonValue &value)
{
    if (!value.isObject())
        throw Fault { QStringLiteral("%1: an object is needed").arg(where) };
    Row row { table, {} };
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        row.fields.insert(it.key(), fieldValue(path(where, it.key()), table, it.key(), it.value()));
    return row;
}

// The rows of one table's part of the file; a row whose keys another row has is one too many.
QList<Row> rowsOf(const TablePart &part, const QJsonValue &value)
{
    const QString where = QStringLiteral("$.") + QLatin1String(part.name);
    if (!part.list) {
        if (value.isNull() || value.isUndefined())
            return {};
        return { rowOf(where, part.name, value) };
    }
    if (!value.isArray() && !value.isUndefined())
        throw Fault { QStringLiteral("%1: an array is needed").arg(where) };
    QList<Row> rows;
    QSet<QString> seen;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        Row row = rowOf(at, part.name, array[i]);
        QStringList key;
        for (const QString &k : part.keys) {
            if (row.fields.value(k).isNull())
                throw Fault { QStringLiteral("%1: %2 is missing").arg(at, k) };
            key.append(row.fields.value(k).toString());
        }
        if (seen.contains(key.join(QLatin1Char('.'))))
            throw Fault { QStringLiteral("%1: a row too many: %2 %3 is given twice")
                              .arg(at, part.keys.join(QLatin1Char('/')), key.join(QLatin1Char('/'))) };
        seen.insert(key.join(QLatin1Char('.')));
        rows.append(row);
    }
    return rows;
}

void checkChannelFrequencies(const QList<Row> &rows)
{
    const SetupFields::Band band = SetupFields::bandOf(rows.value(0).fields);
    int channel = 0;
    for (const Row &row : rows) {
        if (qstrcmp(row.table, "Channels") != 0)
            continue;
        for (const char *f : { "Rx", "Tx" }) {
            const double kHz = row.fields.value(QLatin1String(f)).toDouble();
            const QString problem = SetupFields::checkChannelFrequency(QLatin1String(f), kHz, band);
            if (kHz != 0 && !problem.isEmpty())
                throw Fault { QStringLiteral("$.Channels[%1].%2: %3").arg(channel).arg(QLatin1String(f), problem) };
        }
        ++channel;
    }
}

// Every row of the file, List first; throws the first fault.
QList<Row> rowsOfFile(const QJsonObject &setup)
{
    if (setup.value(FormatKey).toString() != QLatin1String(FormatName))
        throw Fault { QStringLiteral("$.format: not \"%1\"").arg(QLatin1String(FormatName)) };
    const QJsonValue version = setup.value(VersionKey);
    if (!version.isDouble() || version.toDouble() != FormatVersion)
        throw Fault { QStringLiteral("$.version: this program reads version %1 of its setup files, not %2")
                          .arg(FormatVersion)
                          .arg(version.toVariant().toString()) };
    for (auto it = setup.begin(); it != setup.end(); ++it) {
        const bool known = it.key() == FormatKey || it.key() == VersionKey
            || std::any_of(
                parts().begin(), parts().end(), [&](const TablePart &p) { return it.key() == QLatin1String(p.name); });
        if (!known)
            throw Fault { QStringLiteral("$.%1: no table of a setup").arg(it.key()) };
    }
    if (!setup.value(QStringLiteral("List")).isObject())
        throw Fault { QStringLiteral("$.List: an object is needed") };
    QList<Row> rows;
    for (const TablePart &part : parts())
        rows += rowsOf(part, setup.value(QLatin1String(part.name)));
    checkChannelFrequencies(rows);
    return rows;
}

qint64 store(const RecordAccess &records, const QList<Row> &rows, qint64 into)
{
    QVariantMap list;
    for (const QString &field : fieldsOf("List"))
        list.insert(field, rows.first().fields.value(field));
    if (into == 0) {
        into = records.insert("List", list);
    } else {
        records.update("List", list, SetupQueries::WhereSetupKey, { into });
        for (const TablePart &part : parts()) {
            if (part.deleteRows)
                records.exec(part.deleteRows, { into });
        }
    }
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QVariantMap fields = rows[i].fields;
        fields.insert(QStringLiteral("id"), into);
        records.insert(rows[i].table, fields);
    }
    return into;
}

} // namespace

std::optional<QJsonObject> read(SetupDatabase &database, qint64 setupId, QString &error)
{
    try {
        const RecordAccess records(database.connection());
        QJsonObject setup { { FormatKey, QLatin1String(FormatName) }, { VersionKey, FormatVersion } };
        for (const TablePart &part : parts()) {
            const QList<FieldValues> rows = records.select(*part.query, { setupId });
            if (part.list) {
                QJsonArray array;
                for (const FieldValues &row : rows)
                    array.append(rowObject(part.name, row));
                setup.insert(QLatin1String(part.name), array);
            } else {
                setup.insert(QLatin1String(part.name),
                    rows.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(rowObject(part.name, rows.first())));
            }
        }
        return setup;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return std::nullopt;
}

std::optional<qint64> write(SetupDatabase &database, const QJsonObject &setup, qint64 into, QString &error)
{
    try {
        const QList<Row> rows = rowsOfFile(setup);
        const RecordAccess records(database.connection());
        Transaction transaction(records.database());
        const qint64 id = store(records, rows, into);
        transaction.commit();
        return id;
    } catch (const Fault &fault) {
        error = fault.text;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    }
    return std::nullopt;
}

} // namespace SetupJson
