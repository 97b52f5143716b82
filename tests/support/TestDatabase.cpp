// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Gives each TestDatabase object its own PostgreSQL database when the environment variable is set,
// and leaves the object empty otherwise. The constructor creates the database over one connection
// and adds the SQLite-like functions over a second; the name and URI are kept only when both
// succeed. useIn passes the URI on through the ini file, and the destructor drops the database by
// the kept name.
QUrl serverUrl() { return QUrl(qEnvironmentVariable(TestDatabase::EnvironmentVariable)); }

// SQLite's functions that the tests use to look at rows, for the same tests on PostgreSQL.
const char *const SqliteFunctions[] = {
    "CREATE AGGREGATE group_concat(anyelement) (SFUNC = concat_comma, STYPE = text)",
    "CREATE AGGREGATE group_concat(anyelement, text) (SFUNC = concat_with, STYPE = text)",
    "CREATE FUNCTION quote(text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT quote_nullable($1) $$",
    "CREATE FUNCTION quote(bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1::text, 'NULL') $$",
    "CREATE FUNCTION quote(double precision) RETURNS text LANGUAGE sql IMMUTABLE"
    " AS $$ SELECT coalesce($1::text, 'NULL') $$",
    "CREATE FUNCTION ifnull(text, text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$",
};
// Must run before SqliteFunctions, whose aggregates name these as their step functions;
// concat_comma in turn calls concat_with. The state starts as NULL and NULL inputs are skipped, so
// 'a', NULL, 'b' gives 'a,b'.
const char *const AggregateSteps[] = {
    "CREATE FUNCTION concat_with(text, anyelement, text) RETURNS text LANGUAGE sql IMMUTABLE"
    " AS $$ SELECT CASE WHEN $2 IS NULL THEN $1 WHEN $1 IS NULL THEN $2::text ELSE $1 || $3 || $2::text END $$",
    "CREATE FUNCTION concat_comma(text, anyelement) RETURNS text LANGUAGE sql IMMUTABLE"
    " AS $$ SELECT concat_with($1, $2, ',') $$",
};

// Runs statements on one database of the server (its maintenance database when empty).
bool onServer(const QStringList &statements, const QString &database = QString())
{
    // Qt replaces a connection that has the same name, so each call takes a new number.
    static QAtomicInt counter;
    const QString name = QStringLiteral("corvane-test-server-%1").arg(counter.fetchAndAddRelaxed(1));
    bool done = false;
    {
        // This block destroys the query and the connection handle before removeDatabase, which
        // warns about a connection still in use.
        const QUrl url = serverUrl();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QUrlQuery(url).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded));
        db.setUserName(url.userName());
        // The path keeps its leading slash, so "/abc" becomes "abc".
        db.setDatabaseName(database.isEmpty() ? url.path().mid(1) : database);
        if (db.open()) {
            QSqlQuery query(db);
            done = true;
            for (const QString &statement : statements) {
                if (!query.exec(statement)) {
                    qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
                    done = false;
                    break;
                }
            }
        } else {
            qWarning("cannot reach the test server: %s", qPrintable(db.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

} // namespace

bool TestDatabase::isPostgres() { return !qEnvironmentVariableIsEmpty(EnvironmentVariable); }

TestDatabase::TestDatabase()
{
    if (!isPostgres())
        return;
    static QAtomicInt counter;
    // The process ID keeps test programs running side by side apart, the counter the objects
    // within one: process 4711 makes corvane_4711_0, then corvane_4711_1.
    m_name = QStringLiteral("corvane_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    QStringList functions;
    for (const char *f : AggregateSteps)
        functions.append(QLatin1String(f));
    for (const char *f : SqliteFunctions)
        functions.append(QLatin1String(f));
    if (!onServer({ QStringLiteral("CREATE DATABASE %1").arg(m_name) }) || !onServer(functions, m_name)) {
        onServer({ QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name) });
        // An empty name tells the destructor that there is nothing to drop.
        m_name.clear();
        return;
    }
    QUrl url = serverUrl();
    // Only the path changes; the user and the host in the query stay those of the server.
    url.setPath(QLatin1Char('/') + m_name);
    m_url = url.toString();
}

TestDatabase::~TestDatabase()
{
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    if (!m_name.isEmpty())
        onServer({ QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name) });
}

bool TestDatabase::useIn(const QString &dataDirectory) const
{
    if (!isPostgres())
        return true;
    if (m_url.isEmpty())
        return false;
    QSettings ini(QDir(dataDirectory).filePath(QStringLiteral("ostrand.ini")), QSettings::IniFormat);
    ini.setValue(QStringLiteral("QX40/sDatabase"), m_url);
    // Writes the file now, so that status() also covers a failed write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}
