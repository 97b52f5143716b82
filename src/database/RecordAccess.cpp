// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordAccess.h"

#include "DatabaseMessages.h"
#include "SetupDatabase.h"
#include "SetupSchema.h"
#include "SqlDialect.h"
#include "UserDialogs.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

} // namespace

// Without the driver's words ("Unable to fetch row"), the level ("ERROR:  ") and the code that
// PostgreSQL's driver appends ("(42501)").
QString engineText(const QSqlError &error)
{
    static const QRegularExpression level(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    static const QRegularExpression code(QStringLiteral("\\(\\w*\\)$"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString text = error.databaseText().trimmed();
    text.remove(code);
    text = text.trimmed().replace(space, QStringLiteral(" "));
    text.remove(level);
    return text.isEmpty() ? error.driverText().trimmed() : text;
}

namespace {

// The table of the schema that a refusal of PostgreSQL names ("permission denied for table
// scan", "... for sequence list_id_seq"), spelled as the schema spells it.
QString refusedTable(const QString &text)
{
    static const QRegularExpression named(QStringLiteral("for (?:table|sequence|relation) (\\w+)"));
    const QString relation = named.match(text).captured(1);
    if (relation.isEmpty())
        return {};
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        const QString name = QLatin1String(table.name);
        if (relation.compare(name, Qt::CaseInsensitive) == 0
            || relation.startsWith(name.toLower() + QLatin1Char('_'), Qt::CaseInsensitive))
            return name;
    }
    return relation;
}

QString databaseName(const QSqlDatabase &database)
{
    if (SqlDialect::engineOf(database) == SqlDialect::Engine::SQLite)
        return QFileInfo(database.databaseName()).fileName();
    return database.databaseName();
}

QString userName(const QSqlDatabase &database)
{
    const QString user = database.userName();
    return user.isEmpty() ? SetupDatabase::seatUser() : user;
}

} // namespace

DatabaseError databaseError(const QSqlDatabase &database, const QSqlError &error)
{
    using Failure = SqlDialect::Failure;
    const QString number = error.nativeErrorCode();
    const Failure kind = SqlDialect::failureOf(SqlDialect::engineOf(database), number, database.isOpen());
    const QString text = engineText(error);
    switch (kind) {
    case Failure::Locked:
        return { QString::fromLatin1(DatabaseMessages::Locked).arg(SetupDatabase::lockHolder(database)), number, kind };
    case Failure::ReadOnly:
        return { QString::fromLatin1(DatabaseMessages::ReadOnly).arg(databaseName(database)), number, kind };
    case Failure::NotPermitted: {
        const QString table = refusedTable(text);
        if (table.isEmpty())
            return { QString::fromLatin1(DatabaseMessages::NotPermittedHere).arg(userName(database), text), number,
                kind };
        return { QString::fromLatin1(DatabaseMessages::NotPermitted).arg(userName(database), table), number, kind };
    }
    case Failure::ConnectionLost:
        return { QString::fromLatin1(DatabaseMessages::ConnectionLost), number, kind };
    case Failure::Other:
        break;
    }
    return { text.isEmpty() ? QString::fromLatin1(DatabaseMessages::Refused) : text, number, kind };
}

bool cannotWrite(const DatabaseError &failure)
{
    using Failure = SqlDialect::Failure;
    return failure.kind == Failure::ReadOnly || failure.kind == Failure::NotPermitted
        || failure.kind == Failure::Locked;
}

namespace {

// How many transactions are open on a connection, kept on its driver, which every copy of the
// connection shares.
constexpr const char *DepthProperty = "corvaneTransactionDepth";

// A driver without the property yet gives an invalid variant, which reads as 0: no transaction
// open.
int depthOf(const QSqlDatabase &database) { return database.driver()->property(DepthProperty).toInt(); }

void setDepth(const QSqlDatabase &database, int depth) { database.driver()->setProperty(DepthProperty, depth); }

// A QVariantMap iterates in key order, the same order keys() gives, so these values line up with
// the placeholders that insert and update write from the names.
QVariantList boundValues(const QVariantMap &fields)
{
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.append(it.value());
    return values;
}

// A statement without values runs unprepared: PostgreSQL prepares only queries and changes of
// rows, not BEGIN or SET.
QSqlQuery runOnce(const QSqlDatabase &database, const QString &text, const QVariantList &values)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(database);
    if (database.isValid() && !database.isOpen()) // lost, and not made again inside a transaction
        throw DatabaseError { QString::fromLatin1(DatabaseMessages::ConnectionLost), QString(),
            SqlDialect::Failure::ConnectionLost };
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
        throw databaseError(database, query.lastError());
    return query;
}

// Makes a lost connection again; the failure says why when that fails too.
void reconnect(const QSqlDatabase &database)
{
    QString error;
    if (!SetupDatabase::reconnect(database, error))
        throw DatabaseError { QString::fromLatin1(DatabaseMessages::NotReconnected).arg(error), QString(),
            SqlDialect::Failure::ConnectionLost };
    setDepth(database, 0);
}

// True when the connection was lost before and may be made again: no transaction was open on it.
bool mayReconnect(const QSqlDatabase &database)
{
    return database.isValid() && !database.isOpen() && depthOf(database) == 0;
}

} // namespace

QSqlQuery runQuery(const QSqlDatabase &database, const QString &text, const QVariantList &values)
{
    if (mayReconnect(database))
        reconnect(database); // lost by an earlier statement
    try {
        return runOnce(database, text, values);
    } catch (const DatabaseError &failure) {
        if (failure.kind != SqlDialect::Failure::ConnectionLost || depthOf(database) > 0)
            throw;
    }
    reconnect(database);
    return runOnce(database, text, values);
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

// The statements of a transaction itself are never run again on a new connection: a commit
// there would keep nothing.
void execute(const QSqlDatabase &database, const char *statement)
{
    runOnce(database, SqlDialect::statement(SqlDialect::engineOf(database), statement), {});
}

DatabaseError lockedBy(const QSqlDatabase &database)
{
    return { QString::fromLatin1(DatabaseMessages::Locked).arg(SetupDatabase::lockHolder(database)), QString(),
        SqlDialect::Failure::Locked };
}

// Runs the statements that begin a write transaction; one that fails after the transaction
// began (its lock not had) rolls it back. With lastAnswers, false when the last statement
// answers false: the lock was not had, and the transaction is rolled back.
bool runBegin(const QSqlDatabase &database, const QStringList &begin, bool lastAnswers = false)
{
    for (int i = 0; i < begin.size(); ++i) {
        try {
            QSqlQuery query = runOnce(database, begin[i], {});
            if (lastAnswers && i + 1 == begin.size() && query.next() && !query.value(0).toBool()) {
                query.finish();
                execute(database, SetupQueries::RollbackWrite);
                return false;
            }
        } catch (const DatabaseError &failure) {
            const bool began = std::any_of(begin.cbegin(), begin.cbegin() + i,
                [](const QString &s) { return s.startsWith(QLatin1String("BEGIN")); });
            if (began)
                execute(database, SetupQueries::RollbackWrite);
            if (failure.kind == SqlDialect::Failure::Locked && began)
                throw lockedBy(database); // asked once the failed transaction has ended
            throw;
        }
    }
    return true;
}

// One attempt at the write lock that waits only a moment; false when another connection holds it.
bool tryBeginWrite(const QSqlDatabase &database)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(database);
    const auto restore = qScopeGuard([&] {
        for (const QString &statement : SqlDialect::restoreWait(engine, SetupDatabase::BusyTimeoutMs))
            QSqlQuery(database).exec(statement);
    });
    try {
        return runBegin(database, SqlDialect::tryBeginWrite(engine), true);
    } catch (const DatabaseError &failure) {
        if (failure.kind != SqlDialect::Failure::Locked)
            throw;
        return false;
    }
}

// Tries the write lock again and again while the wait lets it, which keeps the window alive.
void beginWaiting(const QSqlDatabase &database, LockWait &wait)
{
    QElapsedTimer waited;
    waited.start();
    bool waiting = false;
    const auto end = qScopeGuard([&] {
        if (waiting)
            wait.ended();
    });
    while (!tryBeginWrite(database)) {
        waiting = true;
        const QString holder = SetupDatabase::lockHolder(database);
        if (!wait.stillWaiting(holder, waited.elapsed()))
            throw DatabaseError { QString::fromLatin1(DatabaseMessages::Locked).arg(holder), QString(),
                SqlDialect::Failure::Locked };
    }
}

// Begins a write transaction; a lost connection is made again once before any of it ran.
void beginWrite(const QSqlDatabase &database)
{
    if (mayReconnect(database))
        reconnect(database);
    LockWait *wait = SetupDatabase::lockWaitOf(database);
    const auto begin = [&] {
        if (wait)
            beginWaiting(database, *wait);
        else
            runBegin(database, SqlDialect::beginWrite(SqlDialect::engineOf(database)));
    };
    try {
        begin();
    } catch (const DatabaseError &failure) {
        if (failure.kind != SqlDialect::Failure::ConnectionLost)
            throw;
        reconnect(database); // once, before any of the transaction ran
        begin();
    }
}

} // namespace

Transaction::Transaction(const QSqlDatabase &database, Kind kind) : m_database(database)
{
    const int depth = depthOf(m_database);
    m_nested = depth > 0;
    if (m_nested)
        execute(m_database, SetupQueries::BeginNested);
    else if (kind == Kind::Snapshot)
        runBegin(m_database, SqlDialect::beginSnapshot(SqlDialect::engineOf(m_database)));
    else
        beginWrite(m_database);
    setDepth(m_database, depth + 1);
    m_open = true;
}

Transaction::~Transaction()
{
    // A destructor must not let an exception out. After a commit, rollback() returns at once.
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
    // Closed before the statements run, so a rollback that fails is not tried again by the
    // destructor and the depth is lowered just once.
    close();
    if (m_nested) {
        execute(m_database, SetupQueries::RollbackNested);
        // In SQLite, rolling back to a savepoint undoes its work but leaves it on the stack, so it
        // is released as well.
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
        // The routine's own false passes through without a message; exceptions of other types are
        // not caught.
        return routine();
    } catch (const FieldError &e) {
        dialogs.message(e.message(), QString(), UserDialogs::Icon::Stop);
    } catch (const DatabaseError &e) {
        dialogs.message(e.text, QString::fromLatin1(routineName), UserDialogs::Icon::Stop);
    }
    return false;
}
