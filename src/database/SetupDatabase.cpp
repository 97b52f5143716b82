// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDatabase.h"

#include "DatabaseFiles.h"
#include "RecordAccess.h"
#include "SetupQueries.h"
#include "SetupSchema.h"

#include <QAtomicInt>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("corvane-setups-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The names of a table's fields (lower-cased, as both engines compare them), or of the tables.
QSet<QString> names(QSqlQuery &query, int column)
{
    QSet<QString> result;
    while (query.next())
        result.insert(query.value(column).toString().toLower());
    return result;
}

// Runs one statement of the schema check; false with the driver's text in error.
bool run(QSqlQuery &query, const QString &text, QString &error)
{
    if (query.exec(text))
        return true;
    error = query.lastError().text();
    return false;
}

// The statements that add every table, field and index of the schema that the database lacks.
bool missingParts(SqlDialect::Engine engine, QSqlQuery &query, QStringList &statements, QString &error)
{
    statements.clear();
    if (!run(query, SqlDialect::tablesAndIndexesQuery(engine), error))
        return false;
    const QSet<QString> present = names(query, 0);
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        if (!present.contains(QString::fromLatin1(table.name).toLower())) {
            statements.append(SetupSchema::createTable(engine, table));
        } else {
            if (!run(query, SqlDialect::fieldsQuery(engine, QLatin1String(table.name)), error))
                return false;
            const QSet<QString> fields = names(query, SqlDialect::fieldNameColumn(engine));
            for (const SetupSchema::Field &field : table.fields) {
                if (!fields.contains(field.name.toLower()))
                    statements.append(SetupSchema::addField(engine, table, field));
            }
        }
        const QString index = SetupSchema::idIndexName(table);
        if (!index.isEmpty() && !present.contains(index.toLower()))
            statements.append(SetupSchema::createIdIndex(engine, table));
    }
    query.finish();
    return true;
}

// The index that keeps the record list quick, added when the database lacks it and may be
// written: a read-only file opens without it. Two seats that add it at once on a server leave
// one index; the other's failure is of no matter.
void addOrderIndex(SqlDialect::Engine engine, QSqlQuery &query, const QString &path)
{
    QString error;
    if (engine == SqlDialect::Engine::SQLite && !DatabaseFiles::isWritableFile(path))
        return;
    if (!run(query, SqlDialect::tablesAndIndexesQuery(engine), error))
        return;
    const bool present = names(query, 0).contains(QString::fromLatin1(SetupQueries::OrderIndexName).toLower());
    query.finish();
    if (!present)
        run(query, SqlDialect::statement(engine, SetupQueries::CreateOrderIndex), error);
    query.finish();
}

} // namespace

QString SetupDatabase::connectOptions(bool readOnly, int busyTimeoutMs)
{
    const QString timeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
    return readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;") + timeout : timeout;
}

SetupDatabase::SetupDatabase() = default;

SetupDatabase::~SetupDatabase() { close(); }

bool SetupDatabase::open(const QString &path, QString &error)
{
    return open(DatabaseLocation::sqliteFile(path), error);
}

bool SetupDatabase::open(const DatabaseLocation &location, QString &error)
{
    close();
    m_connectionName = nextConnectionName();
    const SqlDialect::Engine engine = location.engine();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(SqlDialect::driverName(engine)), m_connectionName);
        if (location.isSqlite()) {
            db.setDatabaseName(location.path());
            db.setConnectOptions(connectOptions());
        } else {
            // The password, when the server wants one, libpq finds itself (~/.pgpass, PGPASSWORD).
            db.setHostName(location.host());
            db.setPort(location.port());
            db.setDatabaseName(location.databaseName());
            db.setUserName(location.userName());
            db.setConnectOptions(location.connectOptions());
        }
        m_location = location;
        if (db.open() && check(error))
            return true;
        if (error.isEmpty())
            error = db.lastError().text();
    }
    error = QStringLiteral("%1: %2").arg(location.displayName(), error.trimmed());
    close();
    return false;
}

// The first statement on a file that is not a database fails ("file is not a database"). What
// the database lacks is added in a write transaction, which looks at the schema again: another
// process may have added it meanwhile (two first starts at once). A complete database is not
// written to, so that a read-only one opens.
bool SetupDatabase::check(QString &error)
{
    QSqlDatabase db = connection();
    const SqlDialect::Engine engine = m_location.engine();
    QSqlQuery query(db);
    for (const QString &statement : SqlDialect::sessionSetup(engine, BusyTimeoutMs)) {
        if (!run(query, statement, error))
            return false;
    }
    QStringList statements;
    if (!missingParts(engine, query, statements, error))
        return false;
    if (statements.isEmpty()) {
        addOrderIndex(engine, query, path());
        return true;
    }
    try {
        Transaction transaction(db);
        if (!missingParts(engine, query, statements, error))
            return false;
        for (const QString &statement : statements) {
            if (!run(query, statement, error))
                return false;
        }
        query.finish();
        transaction.commit();
        addOrderIndex(engine, query, path());
        return true;
    } catch (const DatabaseError &e) {
        error = e.text;
        return false;
    }
}

void SetupDatabase::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_location = DatabaseLocation();
}

bool SetupDatabase::isOpen() const { return !m_connectionName.isEmpty() && connection().isOpen(); }

QString SetupDatabase::path() const { return m_location.path(); }

QSqlDatabase SetupDatabase::connection() const { return QSqlDatabase::database(m_connectionName, false); }
