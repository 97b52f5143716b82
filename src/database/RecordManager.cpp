#include "RecordManager.h"

#include "DatabaseMessages.h"
#include "RecordAccess.h"
#include "SetupBuild.h"
#include "SetupImport.h"
#include "SetupQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace {

// One table's share of a delete: the rows of the setup and the rows that belong to no setup.
struct DeleteStep {
    const char *tag;
    const char *statement;
};

// The dependent tables in the order Delete empties them, each with its progress tag.
constexpr DeleteStep DeleteSteps[] = {
    { "/Tx/", "DELETE FROM Tx WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Dial/", "DELETE FROM Dial WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Ch/", "DELETE FROM Channels WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Rx/", "DELETE FROM RxExt WHERE id = ? OR id IS NULL OR id = ''" },
    { "/TxExt/", "DELETE FROM TxExt WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Scan/", "DELETE FROM Scan WHERE id = ? OR id IS NULL OR id = ''" },
};

constexpr const char *DeleteListRow = "DELETE FROM List WHERE ID = ?";
constexpr const char *UpdateNames = "UPDATE List SET LastName = ?, FirstName = ? WHERE ID = ?";

constexpr const char *SqliteBusy = "5";
constexpr const char *SqliteLocked = "6";

// A statement the database refused: the driver's error number and text.
struct SqlFailure {
    QString number;
    QString text;
};

SqlFailure failureOf(const QSqlError &error) { return { error.nativeErrorCode(), error.text() }; }

QSqlQuery run(const QSqlDatabase &database, const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(database);
    if (!query.prepare(statement))
        throw failureOf(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw failureOf(query.lastError());
    return query;
}

// A connection of its own to one file, for the checks and the compaction before the program's
// connection opens the file.
class ScratchConnection {
public:
    ScratchConnection(const QString &path, bool readOnly)
        : m_name(QStringLiteral("corvane-scratch-%1").arg(++s_counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // A lock held by another connection is not waited for long: the compaction is skipped.
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=500"));
        m_open = db.open();
    }
    ~ScratchConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    ScratchConnection(const ScratchConnection &) = delete;
    ScratchConnection &operator=(const ScratchConnection &) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

private:
    static inline std::atomic<int> s_counter = 0;
    QString m_name;
    bool m_open = false;
};

bool isLockFailure(const SqlFailure &failure)
{
    return failure.number == QLatin1String(SqliteBusy) || failure.number == QLatin1String(SqliteLocked);
}

// True when the integrity check says "ok". Throws SqlFailure when the check could not run
// because another connection holds a lock; any other failure means the file is damaged.
bool integrityOk(const QSqlDatabase &database)
{
    try {
        QSqlQuery query = run(database, QStringLiteral("PRAGMA integrity_check"));
        QStringList results;
        while (query.next())
            results.append(query.value(0).toString());
        return results == QStringList { QStringLiteral("ok") };
    } catch (const SqlFailure &failure) {
        if (isLockFailure(failure))
            throw;
        return false;
    }
}

qint64 dataVersion(const QSqlDatabase &database)
{
    QSqlQuery query = run(database, QStringLiteral("PRAGMA data_version"));
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Writable by its mode bits as well as for this process, so that a file its owner made
// read-only is left alone even by a process that could write it anyway.
bool isWritableFile(const QFileInfo &info)
{
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

// True when no other connection holds a lock on the file: an exclusive lock can be had.
// Throws SqlFailure when the probe fails for another reason.
bool isFree(const QSqlDatabase &database)
{
    try {
        run(database, QStringLiteral("BEGIN EXCLUSIVE"));
        run(database, QStringLiteral("COMMIT"));
        return true;
    } catch (const SqlFailure &failure) {
        if (isLockFailure(failure))
            return false;
        throw;
    }
}

// Reads the leading decimal number of a text; nothing when it starts with none.
std::optional<int> leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int digits = 0;
    while (digits < t.size() && digits < 9 && t.at(digits).isDigit())
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return t.left(digits).toInt();
}

} // namespace

bool RecordManager::passesIntegrityCheck(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    ScratchConnection connection(path, true);
    try {
        return connection.isOpen() && integrityOk(connection.database());
    } catch (const SqlFailure &) {
        return false; // locked: not known to be sound
    }
}

RecordManager::Compaction RecordManager::compactDatabaseFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Compaction::Missing;
    if (!isWritableFile(info) || !QFileInfo(info.absolutePath()).isWritable())
        return Compaction::NotWritable;

    const QDir folder = info.absoluteDir();
    const QString compacted = folder.filePath(QString::fromLatin1(CompactFileName));
    const QString backup = folder.filePath(QString::fromLatin1(BackupFileName));
    {
        ScratchConnection connection(path, false);
        if (!connection.isOpen())
            return Compaction::Failed;
        const QSqlDatabase db = connection.database();
        qint64 versionBefore = -1;
        try {
            if (!integrityOk(db))
                return Compaction::Damaged;
            if (!isFree(db))
                return Compaction::InUse;
            versionBefore = dataVersion(db);
            QFile::remove(folder.filePath(QString::fromLatin1(OldCompactBackupName)));
            QFile::remove(compacted); // left by an interrupted start
            run(db, QStringLiteral("VACUUM INTO ?"), { compacted });
        } catch (const SqlFailure &failure) {
            QFile::remove(compacted);
            return isLockFailure(failure) ? Compaction::InUse : Compaction::Failed;
        }
        // The copy is swapped in only when it is sound and nobody wrote to the file meanwhile.
        bool unchanged = false;
        try {
            unchanged = dataVersion(db) == versionBefore && isFree(db);
        } catch (const SqlFailure &) {
        }
        if (!unchanged || !passesIntegrityCheck(compacted)) {
            QFile::remove(compacted);
            return Compaction::Failed;
        }
    }
    QFile::remove(backup);
    QFile::remove(folder.filePath(QString::fromLatin1(BackupFileName).toLower()));
    if (!QFile::rename(path, backup)) {
        QFile::remove(compacted);
        return Compaction::Failed;
    }
    if (!QFile::rename(compacted, path)) {
        QFile::rename(backup, path);
        return Compaction::Failed;
    }
    return Compaction::Compacted;
}

RecordManager::RecordManager(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs)
    : m_database(database), m_images(images), m_dialogs(dialogs), m_records(database, dialogs)
{
}

bool RecordManager::OpenDatabase(const QString &path, bool mayCompact, QString &error)
{
    m_lastCompaction = mayCompact ? compactDatabaseFile(path) : Compaction::Missing;
    return m_database.open(path, error);
}

std::optional<QList<SetupSummary>> RecordManager::listSetups() { return m_records.listSetups(); }

int RecordManager::softwareVersion(qint64 id)
{
    try {
        const auto row = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { id });
        if (row)
            return leadingNumber(row->text(QStringLiteral("SWVersion"))).value_or(DefaultSoftwareVersion);
    } catch (const DatabaseError &) {
    }
    return DefaultSoftwareVersion;
}

std::optional<qint64> RecordManager::createSetup(const QString &name, const QString &description)
{
    return m_records.createSetup(name, description);
}

bool RecordManager::saveNames(qint64 id, const QString &name, const QString &description)
{
    try {
        run(m_database.connection(), QString::fromLatin1(UpdateNames), { name, description, id });
        return true;
    } catch (const SqlFailure &failure) {
        // The edit is discarded, so the user is told why.
        m_dialogs.message(failure.text, QString::fromLatin1(DatabaseMessages::SaveTitle), UserDialogs::Icon::Stop);
        return false;
    }
}

int RecordManager::DelThisIdRec(qint64 id, const char *statement, const char *tag, QString &progress)
{
    int count = 0;
    try {
        count = run(m_database.connection(), QString::fromLatin1(statement), { id }).numRowsAffected();
    } catch (const SqlFailure &failure) {
        reportError("DelThisIdRec", failure.number, failure.text);
        throw;
    }
    if (!progress.isEmpty()) {
        progress += QLatin1String(tag) + QString::number(count);
        m_dialogs.showStatus(progress);
    }
    return count;
}

bool RecordManager::deleteSetup(qint64 id, QString &progress)
{
    QSqlDatabase db = m_database.connection();
    try {
        if (!db.transaction())
            throw failureOf(db.lastError());
        for (const DeleteStep &step : DeleteSteps)
            DelThisIdRec(id, step.statement, step.tag, progress);
        if (!progress.isEmpty()) {
            progress += QLatin1String(RecordMessages::DeleteEnd);
            m_dialogs.showStatus(progress);
        }
        run(db, QString::fromLatin1(DeleteListRow), { id });
        if (!db.commit())
            throw failureOf(db.lastError());
        return true;
    } catch (const SqlFailure &failure) {
        db.rollback();
        m_dialogs.message(QString::fromLatin1(RecordMessages::DeleteFailed).arg(failure.number, failure.text));
        return false;
    }
}

QString RecordManager::copyDescription()
{
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(RecordMessages::CopyDescription))
        .arg(QRandomGenerator::global()->bounded(1, 1001));
}

std::optional<qint64> RecordManager::DBCopy(qint64 id)
{
    SetupBuild build(m_database, m_images, m_dialogs, id);
    build.unloadEditors = unloadEditors;
    if (!build.EEPromData()) {
        m_dialogs.showError(QString::fromLatin1(RecordMessages::InvalidData));
        return std::nullopt;
    }
    m_images.CommitStaging();

    QString name;
    try {
        const auto row = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { id });
        if (row)
            name = row->text(QStringLiteral("LastName"));
    } catch (const DatabaseError &e) {
        reportError("DBCopy", QString(), e.text);
    }
    const auto newId = m_records.createSetup(name, copyDescription());
    if (!newId)
        return std::nullopt;
    if (!m_records.setupExists(*newId)) {
        m_dialogs.showError(QString::fromLatin1(RecordMessages::NoListTable));
        return std::nullopt;
    }
    if (!SetupImport(m_database, m_images, m_dialogs, *newId).WriteToDataBase()) {
        QString quiet; // no progress texts for the removal of the half-made copy
        deleteSetup(*newId, quiet);
        return std::nullopt;
    }
    return newId;
}

bool RecordManager::beginEditorTransaction()
{
    QSqlDatabase db = m_database.connection();
    if (!db.transaction()) {
        const QSqlError error = db.lastError();
        reportError("CommitChange", error.nativeErrorCode(), error.text());
        return false;
    }
    m_editorTransaction = true;
    return true;
}

void RecordManager::CommitChange(bool &changed)
{
    const bool wasChanged = changed;
    changed = false;
    if (!m_editorTransaction)
        return; // nothing to end
    bool keep = true;
    if (wasChanged)
        keep = m_dialogs.question(QString::fromLatin1(RecordMessages::SaveChange),
                   QString::fromLatin1(RecordMessages::ProgramTitle), UserDialogs::Yes | UserDialogs::No,
                   UserDialogs::Yes, UserDialogs::Icon::Question)
            == UserDialogs::Yes;
    m_editorTransaction = false;
    QSqlDatabase db = m_database.connection();
    if (!(keep ? db.commit() : db.rollback())) {
        const QSqlError error = db.lastError();
        reportError("CommitChange", error.nativeErrorCode(), error.text());
    }
}

void RecordManager::reportError(const char *routine, const QString &number, const QString &text)
{
    if (runTimeError)
        runTimeError(QString::fromLatin1(routine), number, text);
}
