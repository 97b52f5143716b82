// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupJson.h"

#include "RecordAccess.h"
#include "SetupChecks.h"
#include "SetupDatabase.h"
#include "SetupFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cctype>

#include <cmath>

namespace SetupJson {

namespace {

namespace Channels = Col::Channels;
namespace ToneSetup = Col::ToneSetup;

// The setup's tables as the file holds them: one row or a list of rows, the query that reads
// them, the statement that empties them, and the fields that key a row of a list.
struct TablePart {
    // Names the database table and also the key of its part in the file, so read and rowsOfFile
    // look it up by the same text.
    const char *name;
    // True makes the part a JSON array of row objects; false makes it one object, or null when the
    // setup has no such row.
    bool list;
    const SetupQuery *query;
    const char *deleteRows; // null for List
    // rowsOf refuses a list row in which one of these fields is absent or null.
    QStringList keys;
};

const QList<TablePart> &parts()
{
    // List has to stay first: checkedRows and store take rows.first() as the List row, and store
    // inserts the rest from index 1 on.
    static const QList<TablePart> all {
        { Col::List::Table, false, &SetupQueries::SetupById, nullptr, {} },
        { Col::Tx::Table, false, &SetupQueries::TxOfSetup, SetupQueries::DeleteTxOfSetup, {} },
        { Col::Dial::Table, false, &SetupQueries::DialOfSetup, SetupQueries::DeleteDialOfSetup, {} },
        { Col::Scan::Table, false, &SetupQueries::ScanOfSetup, SetupQueries::DeleteScanOfSetup, {} },
        { Channels::Table, true, &SetupQueries::ChannelsInOrder, SetupQueries::DeleteChannelsOfSetup,
            { Channels::Channel } },
        { Col::RxExt::Table, true, &SetupQueries::RxExtOfSetup, SetupQueries::DeleteRxExtOfSetup,
            { ToneSetup::Ch, ToneSetup::Type } },
        { Col::TxExt::Table, true, &SetupQueries::TxExtOfSetup, SetupQueries::DeleteTxExtOfSetup,
            { ToneSetup::Ch, ToneSetup::Type } },
    };
    return all;
}

// The keys of the file's format and version; files written before the keys took the style of
// the field names spell them in lower case.
const QString FormatKey = QStringLiteral("Format");
const QString VersionKey = QStringLiteral("Version");
const QString OldFormatKey = QStringLiteral("format");
const QString OldVersionKey = QStringLiteral("version");

// The fields of a table that a file holds: all but the keys and counters.
QList<const SetupColumns::Column *> fieldsOf(const char *table)
{
    QList<const SetupColumns::Column *> fields;
    for (const SetupColumns::Column *c : SetupColumns::columnsOf(QLatin1String(table))) {
        if (c->isField())
            fields.append(c);
    }
    return fields;
}

QJsonValue jsonValue(const SetupColumns::Column &column, const FieldValues &row)
{
    const QString field = QLatin1String(column.name);
    if (row.isEmpty(field))
        return QJsonValue::Null;
    if (!column.isNumber())
        return row.text(field);
    // The order of the tests matters: an empty field has already become null and a text column a
    // string, so only filled number columns get this far.
    if (column.rule.kind == SetupFields::Kind::Flag)
        return row.flag(field);
    // Text in a number column that does not parse goes out as a string rather than being dropped;
    // fieldValue will not take a string for such a column when the file is read back.
    const auto number = parseNumber(row.text(field));
    return number ? QJsonValue(*number) : QJsonValue(row.text(field));
}

QJsonObject rowObject(const char *table, const FieldValues &row)
{
    QJsonObject object;
    for (const SetupColumns::Column *c : fieldsOf(table))
        object.insert(QLatin1String(c->name), jsonValue(*c, row));
    return object;
}

// ---- reading a file ----

struct Fault {
    // The message shown to the user, starting with the path of the faulty place. The reading
    // functions throw it from any depth and stored turns it into the error text.
    QString text;
};

struct Row {
    const char *table;
    // Values by field name, already normalized by fieldValue. A field the file leaves out has no
    // entry, while one given as null has an entry with a null value.
    QVariantMap fields;
};

QString path(const QString &parent, const QString &key) { return parent + QLatin1Char('.') + key; }

// Turns one JSON value into the value to store, or throws a Fault naming its path. The field must
// exist in the table, the JSON type must fit the column, and the column's rule must accept the
// text.
QVariant fieldValue(const QString &where, const char *table, const QString &field, const QJsonValue &value)
{
    const SetupColumns::Column *column = SetupFields::fieldOf(QLatin1String(table), field);
    if (!column)
        throw Fault { QStringLiteral("%1: no field of %2").arg(SetupFields::shown(where), QLatin1String(table)) };
    // Null stands for an empty field and skips the rule, except that a field of kind Name may not
    // be empty.
    if (value.isNull()) {
        if (column->rule.kind == SetupFields::Kind::Name)
            throw Fault { QStringLiteral("%1: a name is needed").arg(where) };
        return QVariant();
    }
    QString text;
    if (value.isString() && !column->isNumber()) {
        text = value.toString();
    } else if (value.isDouble() && column->isNumber()) {
        // Numbers go through text so that the same rule checks both kinds of column. Fifteen
        // significant digits drop the noise of binary fractions: 0.30000000000000004 becomes
        // "0.3".
        text = QString::number(value.toDouble(), 'g', 15);
    } else {
        throw Fault { QStringLiteral("%1: %2 is needed").arg(where, column->isNumber() ? "a number" : "a text") };
    }
    // What is stored is the normalized form, which may differ from what the file spells.
    const auto stored = SetupFields::normalized(column->rule, text);
    if (!stored)
        throw Fault { QStringLiteral("%1: %2").arg(where, SetupFields::refusal(field, text, column->rule)) };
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

// The rows of one table's part of the file: a table of one row is an object, or null when the
// setup has none; a table of rows is an array, empty when it has none. Every table is there.
QList<Row> rowsOf(const TablePart &part, const QJsonValue &value)
{
    const QString where = QStringLiteral("$.") + QLatin1String(part.name);
    // An absent key yields Undefined, which is not the same as a null that was written out; only
    // the latter can say that the setup has no row.
    if (value.isUndefined())
        throw Fault { QStringLiteral("%1: the table is missing (%2 when the setup has no row)")
                          .arg(where, part.list ? "[]" : "null") };
    if (!part.list) {
        // A null List is not let through here; it goes on to rowOf, which throws because null is
        // no object. The result for List is therefore exactly one row.
        if (value.isNull() && qstrcmp(part.name, Col::List::Table) != 0)
            return {};
        const Row row = rowOf(where, part.name, value);
        // fieldValue catches a name given as null, but it never sees a field that is left out, so
        // absent names are looked for here.
        for (const SetupColumns::Column *c : fieldsOf(part.name)) {
            if (c->rule.kind == SetupFields::Kind::Name && !row.fields.contains(QLatin1String(c->name)))
                throw Fault { QStringLiteral("%1: a name is needed").arg(path(where, QLatin1String(c->name))) };
        }
        return { row };
    }
    if (!value.isArray())
        throw Fault { QStringLiteral("%1: an array is needed").arg(where) };
    QList<Row> rows;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString at = QStringLiteral("%1[%2]").arg(where).arg(i);
        Row row = rowOf(at, part.name, array[i]);
        for (const QString &k : part.keys) {
            // value() gives a null QVariant for an absent key as well, so this one test covers
            // both a missing and a null key field.
            if (row.fields.value(k).isNull())
                throw Fault { QStringLiteral("%1: %2 is missing").arg(at, k) };
        }
        rows.append(row);
    }
    return rows;
}

// The rows of the file as the checks of a whole setup take them.
SetupChecks::Rows checkedRows(const QList<Row> &rows)
{
    // Rows are appended in file order, so an index into channels, rxExt or txExt is also the index
    // in the file's array; checkSetup relies on this for its path. Dial and Tx rows are not passed
    // on.
    SetupChecks::Rows checked;
    checked.list = rows.first().fields;
    for (const Row &row : rows) {
        if (qstrcmp(row.table, Channels::Table) == 0)
            checked.channels.append(row.fields);
        else if (qstrcmp(row.table, Col::RxExt::Table) == 0)
            checked.rxExt.append(row.fields);
        else if (qstrcmp(row.table, Col::TxExt::Table) == 0)
            checked.txExt.append(row.fields);
        else if (qstrcmp(row.table, Col::Scan::Table) == 0)
            checked.scan = row.fields;
    }
    return checked;
}

void checkSetup(const QList<Row> &rows)
{
    const auto fault = SetupChecks::check(checkedRows(rows), {});
    if (!fault)
        return;
    QString where = QStringLiteral("$.") + QLatin1String(fault->table);
    // A negative row means a table without a list, so no index is added; row 3 adds [3] to the
    // path.
    if (fault->row >= 0)
        where += QStringLiteral("[%1]").arg(fault->row);
    throw Fault { QStringLiteral("%1.%2: %3").arg(where, fault->field, fault->text) };
}

// The key of the format or the version as the file spells it.
QString metaKey(const QJsonObject &setup, const QString &key, const QString &oldKey)
{
    // The current spelling wins when both are present, and the old key then fails the test for
    // unknown keys in rowsOfFile. With neither present, the current spelling appears in the fault.
    return !setup.contains(key) && setup.contains(oldKey) ? oldKey : key;
}

// Every row of the file, List first; throws the first fault.
QList<Row> rowsOfFile(const QJsonObject &setup)
{
    const QString formatKey = metaKey(setup, FormatKey, OldFormatKey);
    if (setup.value(formatKey).toString() != QLatin1String(FormatName))
        throw Fault { QStringLiteral("$.%1: not \"%2\"").arg(formatKey, QLatin1String(FormatName)) };
    const QString versionKey = metaKey(setup, VersionKey, OldVersionKey);
    const QJsonValue version = setup.value(versionKey);
    // The version must be a JSON number; the same digits in quotes are refused.
    if (!version.isDouble() || version.toDouble() != FormatVersion)
        throw Fault { QStringLiteral("$.%1: this program reads version %2 of its setup files, not %3")
                          .arg(versionKey)
                          .arg(FormatVersion)
                          .arg(SetupFields::shown(version.toVariant().toString())) };
    // Unknown keys are refused before any table is read, so a misspelled table name is reported
    // under its own spelling and not as a missing table.
    for (auto it = setup.begin(); it != setup.end(); ++it) {
        const bool known = it.key() == formatKey || it.key() == versionKey
            || std::any_of(
                parts().begin(), parts().end(), [&](const TablePart &p) { return it.key() == QLatin1String(p.name); });
        if (!known)
            throw Fault { QStringLiteral("$.%1: no table of a setup").arg(SetupFields::shown(it.key())) };
    }
    QList<Row> rows;
    for (const TablePart &part : parts())
        rows += rowsOf(part, setup.value(QLatin1String(part.name)));
    // Checks that span several rows or tables need all rows read and normalized, so they come
    // last.
    checkSetup(rows);
    return rows;
}

// Stores the rows into the setup into, or as a new setup (asNew: under the ID into; else with
// the next ID).
qint64 store(const RecordAccess &records, const QList<Row> &rows, qint64 into, bool asNew)
{
    // Every List field is put in, with a null value where the file has none, so an update covers
    // the whole row and not just the fields the file gives.
    QVariantMap list;
    for (const SetupColumns::Column *c : fieldsOf(Col::List::Table))
        list.insert(QLatin1String(c->name), rows.first().fields.value(QLatin1String(c->name)));
    if (asNew) {
        if (into != 0)
            list.insert(QLatin1String(Col::List::ID), into);
        // The ID that insert returns becomes the owner of all rows added below.
        into = records.insert(Col::List::Table, list);
    } else {
        // An existing setup keeps its List row and ID, which is why List has no delete statement;
        // its other tables are emptied so that old rows do not remain beside the new ones.
        records.update(Col::List::Table, list, SetupQueries::WhereSetupKey, { into });
        for (const TablePart &part : parts()) {
            if (part.deleteRows)
                records.exec(part.deleteRows, { into });
        }
    }
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QVariantMap fields = rows[i].fields;
        // The owner comes from the target setup and not from the file, so a file can be stored
        // into a different setup than the one it was written from.
        fields.insert(QLatin1String(Col::Owner), into);
        records.insert(rows[i].table, fields);
    }
    return into;
}

// The path of the first key that an object of the text holds twice; empty when none is. The
// text is JSON that QJsonDocument took, which keeps only the last of such keys.
class DuplicateKeys {
public:
    // Keeps only a reference, so the text must outlive the object.
    explicit DuplicateKeys(const QByteArray &text) : m_text(text) { }

    // Walks the text once from the start; m_at is not reset, so one object serves one call. For
    // {"a":{"b":1,"b":2}} the result is $.a.b.
    QString find()
    {
        value(QStringLiteral("$"));
        return m_found;
    }

private:
    void skipBlanks()
    {
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // UTF-8 text can be where char is signed.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }

    // Expects m_at on the opening quote and leaves it just past the closing one.
    QString string()
    {
        const qsizetype start = ++m_at;
        // A backslash is skipped together with the byte after it, so an escaped quote does not end
        // the string.
        while (m_at < m_text.size() && m_text[m_at] != '"')
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        const QByteArray quoted = '"' + m_text.mid(start, m_at - start) + '"';
        ++m_at;
        return QJsonDocument::fromJson('[' + quoted + ']').array().at(0).toString();
    }

    void value(const QString &where)
    {
        skipBlanks();
        // Once a duplicate is found, nothing further is walked and the first path stays.
        if (m_at >= m_text.size() || !m_found.isEmpty())
            return;
        const char c = m_text[m_at];
        if (c == '{') {
            object(where);
        } else if (c == '[') {
            array(where);
        } else if (c == '"') {
            string();
        } else {
            // A number, true, false or null ends at the next comma, bracket or blank, which is
            // left for the caller.
            while (m_at < m_text.size() && !QByteArray(",]} \t\r\n").contains(m_text[m_at]))
                ++m_at;
        }
    }

    void object(const QString &where)
    {
        ++m_at;
        // One set per object: the same key in two different objects is no duplicate.
        QSet<QString> keys;
        // Blanks are skipped before each test, so the condition sees either the closing brace or
        // the quote of the next key.
        for (skipBlanks(); m_at < m_text.size() && m_text[m_at] != '}' && m_found.isEmpty(); skipBlanks()) {
            const QString key = string();
            if (keys.contains(key)) {
                m_found = path(where, key);
                return;
            }
            keys.insert(key);
            skipBlanks();
            ++m_at; // the colon
            value(path(where, key));
            skipBlanks();
            if (m_at < m_text.size() && m_text[m_at] == ',')
                ++m_at;
        }
        ++m_at;
    }

    void array(const QString &where)
    {
        ++m_at;
        int index = 0;
        for (skipBlanks(); m_at < m_text.size() && m_text[m_at] != ']' && m_found.isEmpty(); skipBlanks()) {
            value(QStringLiteral("%1[%2]").arg(where).arg(index++));
            skipBlanks();
            if (m_at < m_text.size() && m_text[m_at] == ',')
                ++m_at;
        }
        ++m_at;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
    QString m_found;
};

} // namespace

std::optional<QJsonObject> parse(const QByteArray &text, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = QStringLiteral("not JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isObject()) {
        error = QStringLiteral("$: an object is needed");
        return std::nullopt;
    }
    // This runs only after the parser has accepted the text, because DuplicateKeys does not check
    // syntax itself. It has to work on the bytes, as the parsed document no longer shows the
    // repeated key.
    const QString duplicate = DuplicateKeys(text).find();
    if (!duplicate.isEmpty()) {
        error = QStringLiteral("%1: the key is given twice").arg(SetupFields::shown(duplicate));
        return std::nullopt;
    }
    return document.object();
}

// Builds the file's object from the database, with each part of parts() present even when it has
// no rows, as rowsOf demands. On failure it returns nullopt and sets error.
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

namespace {

std::optional<qint64> stored(SetupDatabase &database, const QJsonObject &setup, qint64 into, bool asNew, QString &error)
{
    try {
        // The whole file is read and checked before the transaction opens, so a Fault arises
        // before anything is written.
        const QList<Row> rows = rowsOfFile(setup);
        const RecordAccess records(database.connection());
        Transaction transaction(records.database());
        const qint64 id = store(records, rows, into, asNew);
        // A DatabaseError thrown in store skips this commit and ends up in the handler below.
        transaction.commit();
        return id;
    } catch (const Fault &fault) {
        error = fault.text;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    }
    return std::nullopt;
}

} // namespace

std::optional<qint64> write(SetupDatabase &database, const QJsonObject &setup, qint64 into, QString &error)
{
    // An ID of 0 asks for a new setup with the next ID; any other replaces the contents of that
    // setup.
    return stored(database, setup, into, into == 0, error);
}

std::optional<qint64> writeNew(SetupDatabase &database, const QJsonObject &setup, qint64 id, QString &error)
{
    // Inserts without updating or deleting anything first; an ID of 0 lets insert choose the next
    // one.
    return stored(database, setup, id, true, error);
}

} // namespace SetupJson
