// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Everything in which the two database engines of the setup database differ, in one place:
// the SQLite file (the default) and a PostgreSQL server shared by several seats.
//
// The queries of SetupQueries are written for SQLite; statement() gives the text that the
// connection's engine runs. The schema names each field's kind; columnType() gives the engine's
// column definition. Write transactions hold one write lock for the whole database on both
// engines: SQLite's file lock (BEGIN IMMEDIATE), on PostgreSQL a transaction-scoped advisory
// lock that every writer of Corvane takes first, so that writers queue as they do on the file
// and no write transaction of Corvane ever meets a serialization failure. A writer waits for
// that lock up to the busy timeout (SQLite) or the lock timeout (PostgreSQL) of its connection.
namespace SqlDialect {

enum class Engine { SQLite, PostgreSQL };

// The kinds of field of the schema.
enum class FieldKind {
    Key, // List.ID: the automatic number, never reused
    Owner, // the owning List.ID of a dependent row
    SortText, // a text the record list sorts by, case ignored
    Text,
    Number,
    Whole,
    Flag, // -1 and 0, 0 when not given
    Blob, // bytes (an image)
};

constexpr const char *SqliteDriver = "QSQLITE";
constexpr const char *PostgresDriver = "QPSQL";

Engine engineOf(const QSqlDatabase &database);
const char *driverName(Engine engine);

// The column definition of a field of that kind.
QString columnType(Engine engine, FieldKind kind);
// A table or field name as the engine's CREATE and ALTER statements name it. PostgreSQL
// keeps the names unquoted, so that the queries name them in any case.
QString tableName(Engine engine, const QString &name);
// The column that each dependent table gets on PostgreSQL as the key of its rows (SQLite's
// rowid, which every table has); empty on SQLite.
QString rowKeyColumn(Engine engine);

// The text of a query of SetupQueries as the engine runs it.
QString statement(Engine engine, const char *text);
// A value as the engine stores it: on PostgreSQL an empty text (and a value of no type) is NULL (a number field cannot
// hold it, and every reading treats the two alike) and a truth value is -1 or 0.
QVariant boundValue(Engine engine, const QVariant &value);

// The statements that begin a write transaction (see above).
QStringList beginWrite(Engine engine);
// The statements that begin a transaction that reads the whole database as it stood at one
// moment: on PostgreSQL a snapshot that takes no lock, on SQLite a write transaction, since the
// file's readers hold its writers' commits back anyway (snapshotHoldsWriters).
QStringList beginSnapshot(Engine engine);
bool snapshotHoldsWriters(Engine engine);
// The same, waiting only a moment for the write lock: on SQLite with a busy timeout that
// restoreWait then sets back; on PostgreSQL the last statement answers false when another
// connection holds the lock (the transaction is then rolled back).
QStringList tryBeginWrite(Engine engine);
QStringList restoreWait(Engine engine, int busyTimeoutMs);
// Who holds the write lock of a PostgreSQL database: the application name, the user and when its
// transaction began (no row when nobody does).
QString writeLockHolderQuery();
// The statement that names a connection to the others (PostgreSQL's application name).
QString nameConnection(Engine engine, const QString &name);
// The statements that give a new connection its lock timeout; empty for SQLite, which takes
// its busy timeout as a connect option.
QStringList sessionSetup(Engine engine, int lockTimeoutMs);

// What keeps the automatic numbers of a table's key field above the keys that a copy stored
// explicitly (SQLite's AUTOINCREMENT does so by itself).
QStringList afterExplicitKeys(Engine engine, const QString &table, const QString &keyField);
// What keeps them above a key that is no longer in the table but still named elsewhere (the
// setups that were deleted keep their versions, and their IDs stay theirs).
QStringList keysAbove(Engine engine, const QString &table, const QString &keyField, qint64 key);

// The names of the tables, indexes and triggers of the database; the fields of one table (column 0).
QString tablesAndIndexesQuery(Engine engine);
QString fieldsQuery(Engine engine, const QString &table);
// The column of fieldsQuery that holds the field's name.
int fieldNameColumn(Engine engine);

// The triggers that count every change of a setup on its List row (ChangeCount): a row of a
// table that belongs to a setup (its field id) added, changed or removed, or a List row changed
// in any field but the counter itself. counterName: the trigger that the database lacks when
// it has none of them; every statement that makes them, for the given tables of a setup.
QString counterName(Engine engine);
QStringList changeCounters(Engine engine, const QStringList &setupTables);

// What kind of failure a statement met, by the engine's error code; connectionOpen: whether
// the driver still holds its connection after the failure.
enum class Failure {
    Other,
    Locked, // another connection held a lock longer than the busy or lock timeout
    ReadOnly, // the database takes no writes
    NotPermitted, // the database user lacks the right
    ConnectionLost, // the server went away
};
Failure failureOf(Engine engine, const QString &nativeErrorCode, bool connectionOpen);

} // namespace SqlDialect
