// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldValues.h"
#include "SetupQueries.h"
#include "SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QSqlError;
class UserDialogs;

// A statement the database refused: why, in the user's words, the database's error number,
// and what kind of failure it was.
struct DatabaseError {
    QString text;
    QString number = {};
    SqlDialect::Failure kind = SqlDialect::Failure::Other;
};

// The failure of a statement (or of opening) on the connection as DatabaseError: a lock held too
// long, a read-only database, a missing right and a lost connection said in words, any other
// failure with the engine's own text, without the driver's words around it.
DatabaseError databaseError(const QSqlDatabase &database, const QSqlError &error);
// True when the failure says that the database cannot be written now: a read-only database or
// seat, or a write lock that another connection held too long.
bool cannotWrite(const DatabaseError &failure);
// The engine's own text of a failure, without the driver's words around it.
QString engineText(const QSqlError &error);

// The queries of the builds and imports on one connection. Every value is bound as a
// parameter; the statements come from SetupQueries, the field names of inserts and updates
// from the schema. Failures throw DatabaseError.
class RecordAccess {
public:
    explicit RecordAccess(const QSqlDatabase &database);

    QList<FieldValues> select(const SetupQuery &query, const QVariantList &values) const;
    std::optional<FieldValues> first(const SetupQuery &query, const QVariantList &values) const;
    // Returns the number of rows changed.
    int exec(const char *statement, const QVariantList &values) const;
    // Returns the new row's key.
    qint64 insert(const char *table, const QVariantMap &fields) const;
    void update(const char *table, const QVariantMap &fields, const char *where, const QVariantList &whereValues) const;

    QSqlDatabase database() const { return m_database; }

private:
    QSqlDatabase m_database;
};

// Everything a database routine writes, as one transaction: commit() keeps it, rollback() or
// destruction without commit() undoes it.
//
// It begins with BEGIN IMMEDIATE (on PostgreSQL with the database's write lock, SqlDialect), so
// it holds the write lock from its start: a writer that finds the lock taken waits for it (the
// connection's busy or lock timeout) before it has read anything, instead of failing at its
// first write. Inside a transaction already open on the
// connection it is a savepoint of that transaction, so that routines that each keep their own
// work whole can make up one bigger whole.
class Transaction {
public:
    // Snapshot: a transaction that reads every table as it stood when it began, taking no write
    // lock where the engine can (SqlDialect::beginSnapshot); inside one, a write transaction is a
    // savepoint, whose writes a read-only snapshot refuses.
    enum class Kind { Write, Snapshot };
    explicit Transaction(const QSqlDatabase &database, Kind kind = Kind::Write);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    void close();

    QSqlDatabase m_database;
    bool m_nested = false;
    bool m_open = false;
};

// Prepares a statement, binds values in their order and runs it, forward only. Throws DatabaseError.
// A statement of SetupQueries (const char *) is first put in the words of the connection's engine;
// a QString runs as it is. A connection to a server that was lost is made again once, and the
// statement run again, when no transaction was open on it (whose work would be gone).
QSqlQuery runQuery(const QSqlDatabase &database, const QString &text, const QVariantList &values = {});
QSqlQuery runQuery(const QSqlDatabase &database, const char *statement, const QVariantList &values = {});

// Runs a routine of the builds and imports; a FieldError or DatabaseError ends it with its
// message (a database error titled with the routine's name) and a false result.
bool runGuarded(UserDialogs &dialogs, const char *routineName, const std::function<bool()> &routine);
