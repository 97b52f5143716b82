// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordAccess.h"

#include "SetupSchema.h"
#include "SqlDialect.h"
#include "UserDialogs.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

QVariantList boundValues(const QVariantMap &fields)
{
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.append(it.value());
    return values;
}

} // namespace

// A statement without values runs unprepared: PostgreSQL prepares only queries and changes of
// rows, not BEGIN or SET.
QSqlQuery runQuery(const QSqlDatabase &database, const QString &text, const QVariantList &values)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(database);
    QSqlQuery query(database);
    query.setForwardOnly(true);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(text);
    } else if (query.prepare(text)) {
        for (const QVariant &v : values)
            query.addBindValue(SqlDialect::boundValue(engine, v));
        done = query.exec();
    }
    if (!done)
        throw DatabaseError { query.lastError().text(), query.lastError().nativeErrorCode() };
    return query;
}

QSqlQuery runQuery(const QSqlDatabase &database, const char *statement, const QVariantList &values)
{
    return runQuery(database, SqlDialect::statement(SqlDialect::engineOf(database), statement), values);
}

RecordAccess::RecordAccess(const QSqlDatabase &database) : m_database(database) { }

QList<FieldValues> RecordAccess::select(const SetupQuery &query, const QVariantList &values) const
{
    QSqlQuery q = runQuery(m_database, query.text, values);
    QList<FieldValues> rows;
    FieldValues::FieldIndex index;
    while (q.next()) {
        if (!index)
            index = FieldValues::indexOf(q.record());
        rows.append(FieldValues(query.table, q.record(), index));
    }
    return rows;
}

std::optional<FieldValues> RecordAccess::first(const SetupQuery &query, const QVariantList &values) const
{
    QSqlQuery q = runQuery(m_database, query.text, values);
    if (!q.next())
        return std::nullopt;
    return FieldValues(query.table, q.record());
}

int RecordAccess::exec(const char *statement, const QVariantList &values) const
{
    return runQuery(m_database, statement, values).numRowsAffected();
}

qint64 RecordAccess::insert(const char *table, const QVariantMap &fields) const
{
    const QStringList names = fields.keys();
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QLatin1String(table), names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    if (SqlDialect::engineOf(m_database) == SqlDialect::Engine::SQLite)
        return runQuery(m_database, text, boundValues(fields)).lastInsertId().toLongLong();
    // PostgreSQL names the new row's key in the answer to the insert itself.
    QSqlQuery query = runQuery(m_database,
        text + QStringLiteral(" RETURNING ") + SetupSchema::rowKeyOf(SqlDialect::Engine::PostgreSQL, table),
        boundValues(fields));
    return query.next() ? query.value(0).toLongLong() : 0;
}

void RecordAccess::update(
    const char *table, const QVariantMap &fields, const char *where, const QVariantList &whereValues) const
{
    QStringList assignments;
    for (const QString &name : fields.keys())
        assignments.append(name + QStringLiteral(" = ?"));
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(QLatin1String(table), assignments.join(QStringLiteral(", ")), QLatin1String(where));
    runQuery(m_database, text, boundValues(fields) + whereValues);
}

namespace {

// How many transactions are open on a connection, kept on its driver, which every copy of the
// connection shares.
constexpr const char *DepthProperty = "corvaneTransactionDepth";

int depthOf(const QSqlDatabase &database) { return database.driver()->property(DepthProperty).toInt(); }

void setDepth(const QSqlDatabase &database, int depth) { database.driver()->setProperty(DepthProperty, depth); }

void execute(const QSqlDatabase &database, const char *statement) { runQuery(database, statement, {}); }

} // namespace

Transaction::Transaction(const QSqlDatabase &database) : m_database(database)
{
    const int depth = depthOf(m_database);
    m_nested = depth > 0;
    if (m_nested) {
        execute(m_database, SetupQueries::BeginNested);
    } else {
        const QStringList begin = SqlDialect::beginWrite(SqlDialect::engineOf(m_database));
        for (int i = 0; i < begin.size(); ++i) {
            try {
                runQuery(m_database, begin[i], {});
            } catch (const DatabaseError &) {
                if (i > 0) // the transaction began, but its lock was not had
                    execute(m_database, SetupQueries::RollbackWrite);
                throw;
            }
        }
    }
    setDepth(m_database, depth + 1);
    m_open = true;
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const DatabaseError &) {
        // Nothing is left to undo: SQLite ends a transaction that it could not roll back.
    }
}

void Transaction::commit()
{
    if (!m_open)
        return;
    execute(m_database, m_nested ? SetupQueries::CommitNested : SetupQueries::CommitWrite); // a failure stays open
    close();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    close();
    if (m_nested) {
        execute(m_database, SetupQueries::RollbackNested);
        execute(m_database, SetupQueries::CommitNested);
    } else {
        execute(m_database, SetupQueries::RollbackWrite);
    }
}

void Transaction::close()
{
    m_open = false;
    setDepth(m_database, depthOf(m_database) - 1);
}

bool runGuarded(UserDialogs &dialogs, const char *routineName, const std::function<bool()> &routine)
{
    try {
        return routine();
    } catch (const FieldError &e) {
        dialogs.message(e.message(), QString(), UserDialogs::Icon::Stop);
    } catch (const DatabaseError &e) {
        dialogs.message(e.text, QString::fromLatin1(routineName), UserDialogs::Icon::Stop);
    }
    return false;
}
