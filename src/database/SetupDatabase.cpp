// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDatabase.h"

#include "DatabaseFiles.h"
#include "DatabaseMessages.h"
#include "RecordAccess.h"
#include "SetupQueries.h"
#include "SetupSchema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <cerrno>
#include <mutex>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// PostgreSQL's driver warns when it cannot free a prepared statement: after the connection was
// lost, or in a transaction that failed, where the server frees it itself. The user has been told
// of the failure.
void dropDriverNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
        return;
    previousHandler(type, context, message);
}

// The name a PostgreSQL connection shows the other seats ("Corvane editor@HOST"), and the
// file beside an SQLite database in which the connection that holds its write lock for long
// says so.
constexpr const char *ApplicationName = "Corvane";
constexpr const char *NoteSuffix = "-holder";

QString seatName(const QString &activity)
{
    const QString name
        = QLatin1String(ApplicationName) + (activity.isEmpty() ? QString() : QLatin1Char(' ') + activity);
    return name + QLatin1Char('@') + QSysInfo::machineHostName();
}

QStringList sessionStatements(SqlDialect::Engine engine)
{
    QStringList statements = SqlDialect::sessionSetup(engine, SetupDatabase::BusyTimeoutMs);
    if (engine == SqlDialect::Engine::PostgreSQL)
        statements.append(SqlDialect::nameConnection(engine, seatName(QString())));
    return statements;
}

// What holds the write lock, as far as it is known.
struct HoldNote {
    QString activity;
    QString host;
    QString user;
    QDateTime since;

    QString described() const
    {
        const QString who = activity.isEmpty() ? QString::fromLatin1(DatabaseMessages::LockHolder)
                                               : QString::fromLatin1(DatabaseMessages::LockHolderDoing).arg(activity);
        QStringList details;
        for (const QString &detail : { host, user })
            if (!detail.isEmpty())
                details.append(detail);
        if (since.isValid())
            details.append(QString::fromLatin1(DatabaseMessages::LockHolderSince)
                               .arg(since.toLocalTime().toString(QStringLiteral("HH:mm"))));
        return details.isEmpty() ? who : QStringLiteral("%1 (%2)").arg(who, details.join(QStringLiteral(", ")));
    }
};

QString noteFile(const QSqlDatabase &connection) { return connection.databaseName() + QLatin1String(NoteSuffix); }

// The note of the SQLite database's holder; none when the file is missing or was left by a
// process of this machine that has ended.
HoldNote noteOf(const QSqlDatabase &connection)
{
    QFile file(noteFile(connection));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject note = QJsonDocument::fromJson(file.read(4096)).object();
    const qint64 pid = note.value(QStringLiteral("pid")).toInteger();
    const QString host = note.value(QStringLiteral("host")).toString();
    if (host == QSysInfo::machineHostName() && (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)))
        return {};
    return { note.value(QStringLiteral("activity")).toString(), host, note.value(QStringLiteral("user")).toString(),
        QDateTime::fromString(note.value(QStringLiteral("since")).toString(), Qt::ISODate) };
}

QMutex waitsMutex;
QHash<QString, LockWait *> lockWaits; // by connection name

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

// Runs one statement of the schema check; false with the reason in error.
bool run(const QSqlDatabase &db, QSqlQuery &query, const QString &text, QString &error)
{
    if (query.exec(text))
        return true;
    error = databaseError(db, query.lastError()).text;
    return false;
}

// The statements that add every table, field and index of the schema that the database lacks.
bool missingParts(const QSqlDatabase &db, QSqlQuery &query, QStringList &statements, QString &error)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(db);
    statements.clear();
    if (!run(db, query, SqlDialect::tablesAndIndexesQuery(engine), error))
        return false;
    const QSet<QString> present = names(query, 0);
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        if (!present.contains(QString::fromLatin1(table.name).toLower())) {
            statements.append(SetupSchema::createTable(engine, table));
        } else {
            if (!run(db, query, SqlDialect::fieldsQuery(engine, QLatin1String(table.name)), error))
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
void addOrderIndex(const QSqlDatabase &db, QSqlQuery &query, const QString &path)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(db);
    QString error;
    if (engine == SqlDialect::Engine::SQLite && !DatabaseFiles::isWritableFile(path))
        return;
    if (!run(db, query, SqlDialect::tablesAndIndexesQuery(engine), error))
        return;
    const bool present = names(query, 0).contains(QString::fromLatin1(SetupQueries::OrderIndexName).toLower());
    query.finish();
    if (!present)
        run(db, query, SqlDialect::statement(engine, SetupQueries::CreateOrderIndex), error);
    query.finish();
}

// The triggers that count the changes of every setup, added in a write transaction of their own
// when the database lacks them and may be written: a read-only file, or a seat that may not
// change the schema, opens without them (and changes nothing that they would count).
void addChangeCounters(const QSqlDatabase &db, QSqlQuery &query, const QString &path)
{
    const SqlDialect::Engine engine = SqlDialect::engineOf(db);
    QString error;
    if ((engine == SqlDialect::Engine::SQLite && !DatabaseFiles::isWritableFile(path))
        || !run(db, query, SqlDialect::tablesAndIndexesQuery(engine), error))
        return;
    const bool present = names(query, 0).contains(SqlDialect::counterName(engine).toLower());
    query.finish();
    if (present)
        return;
    QStringList setupTables;
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        if (table.fields.first().kind == SqlDialect::FieldKind::Owner)
            setupTables.append(QLatin1String(table.name));
    }
    try {
        Transaction transaction(db);
        for (const QString &statement : SqlDialect::changeCounters(engine, setupTables))
            runQuery(db, statement);
        transaction.commit();
    } catch (const DatabaseError &) {
        // Counted once a seat that may change the schema has opened the database.
    }
}

// Why a connection could not be had: a server that took it but did not answer within the connect
// timeout is named with that time; any other reason is the engine's.
QString openError(const DatabaseLocation &location, const QSqlError &error)
{
    if (!location.isSqlite() && error.databaseText().contains(QLatin1String("timeout expired")))
        return QString::fromLatin1(DatabaseMessages::NoAnswer)
            .arg(location.serverName())
            .arg(location.connectTimeoutSeconds());
    return engineText(error);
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
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { previousHandler = qInstallMessageHandler(dropDriverNoise); });
    close();
    m_connectionName = nextConnectionName();
    const SqlDialect::Engine engine = location.engine();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(SqlDialect::driverName(engine)), m_connectionName);
        if (location.isSqlite()) {
            // A file whose owner made it read-only is opened so, also by a process that could
            // write it anyway: its writes then fail as they would for anyone else.
            const QString path = location.path();
            db.setDatabaseName(path);
            db.setConnectOptions(connectOptions(QFileInfo::exists(path) && !DatabaseFiles::isWritableFile(path)));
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
            error = openError(location, db.lastError());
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
    for (const QString &statement : sessionStatements(engine)) {
        if (!run(db, query, statement, error))
            return false;
    }
    QStringList statements;
    if (!missingParts(db, query, statements, error))
        return false;
    if (statements.isEmpty()) {
        addOrderIndex(db, query, path());
        addChangeCounters(db, query, path());
        return true;
    }
    try {
        Transaction transaction(db);
        if (!missingParts(db, query, statements, error))
            return false;
        for (const QString &statement : statements) {
            if (!run(db, query, statement, error))
                return false;
        }
        query.finish();
        transaction.commit();
        addOrderIndex(db, query, path());
        addChangeCounters(db, query, path());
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
    setLockWait(nullptr);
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

bool SetupDatabase::reconnect(const QSqlDatabase &connection, QString &error)
{
    QSqlDatabase db = connection;
    db.close();
    if (!db.open()) {
        error = engineText(db.lastError());
        return false;
    }
    QSqlQuery query(db);
    for (const QString &statement : sessionStatements(SqlDialect::engineOf(db))) {
        if (!run(db, query, statement, error))
            return false;
    }
    return true;
}

QString SetupDatabase::lockHolder(const QSqlDatabase &connection)
{
    if (SqlDialect::engineOf(connection) == SqlDialect::Engine::SQLite)
        return noteOf(connection).described();
    // The query runs as it is: a connection that cannot run it gets the holder without details.
    QSqlQuery query(connection);
    if (!connection.isOpen() || !query.exec(SqlDialect::writeLockHolderQuery()) || !query.next())
        return QString::fromLatin1(DatabaseMessages::LockHolder);
    HoldNote note;
    const QString name = query.value(0).toString();
    if (name.startsWith(QLatin1String(ApplicationName))) {
        const QString rest = name.mid(qsizetype(qstrlen(ApplicationName)));
        note.activity = rest.section(QLatin1Char('@'), 0, -2).trimmed();
        note.host = rest.section(QLatin1Char('@'), -1);
    } else {
        note.host = name;
    }
    note.user = query.value(1).toString();
    note.since = query.value(2).toDateTime();
    return note.described();
}

void SetupDatabase::noteHold(const QSqlDatabase &connection, const QString &activity)
{
    if (!connection.isOpen())
        return;
    if (SqlDialect::engineOf(connection) == SqlDialect::Engine::PostgreSQL) {
        QSqlQuery(connection).exec(SqlDialect::nameConnection(SqlDialect::Engine::PostgreSQL, seatName(activity)));
        return;
    }
    const QString path = noteFile(connection);
    if (activity.isEmpty()) {
        QFile::remove(path);
        return;
    }
    const QJsonObject note { { "activity", activity }, { "host", QSysInfo::machineHostName() },
        { "user", SetupDatabase::seatUser() }, { "pid", qint64(QCoreApplication::applicationPid()) },
        { "since", QDateTime::currentDateTimeUtc().toString(Qt::ISODate) } };
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(note).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

QString SetupDatabase::seatUser()
{
    if (const passwd *user = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(user->pw_name);
    return qEnvironmentVariable("USER");
}

void SetupDatabase::setLockWait(LockWait *wait)
{
    const QMutexLocker locker(&waitsMutex);
    if (wait)
        lockWaits.insert(m_connectionName, wait);
    else
        lockWaits.remove(m_connectionName);
}

LockWait *SetupDatabase::lockWaitOf(const QSqlDatabase &connection)
{
    const QMutexLocker locker(&waitsMutex);
    return lockWaits.value(connection.connectionName());
}
