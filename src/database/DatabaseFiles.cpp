// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseFiles.h"

#include "DataDirectory.h"
#include "RecordAccess.h"
#include "RecordMessages.h"
#include "SetupQueries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr const char *SqliteBusy = "5";
constexpr const char *SqliteLocked = "6";
constexpr const char *SqliteCorrupt = "11";
constexpr const char *SqliteNotADatabase = "26";
constexpr const char *JournalSuffix = "-journal";

// A connection of its own to one file, for the checks and the compaction before the program's
// connection opens the file.
class ScratchConnection {
public:
    ScratchConnection(const QString &path, bool readOnly, int busyTimeoutMs = SetupDatabase::BusyTimeoutMs)
        : m_name(QStringLiteral("corvane-scratch-%1").arg(++s_counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(SetupDatabase::connectOptions(readOnly, busyTimeoutMs));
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

QSqlQuery run(const QSqlDatabase &database, const char *statement, const QVariantList &values = {})
{
    return runQuery(database, statement, values);
}

bool isLockFailure(const DatabaseError &failure)
{
    return failure.number == QLatin1String(SqliteBusy) || failure.number == QLatin1String(SqliteLocked);
}

// True when the check (IntegrityCheck or QuickCheck) says "ok". Throws DatabaseError when the
// check could not run because another connection holds a lock; any other failure means the file
// is damaged.
bool checkOk(const QSqlDatabase &database, const char *check)
{
    try {
        QSqlQuery query = run(database, check);
        QStringList results;
        while (query.next())
            results.append(query.value(0).toString());
        return results == QStringList { QStringLiteral("ok") };
    } catch (const DatabaseError &failure) {
        if (isLockFailure(failure))
            throw;
        return false;
    }
}

bool isDamage(const DatabaseError &failure)
{
    return failure.number == QLatin1String(SqliteCorrupt) || failure.number == QLatin1String(SqliteNotADatabase);
}

// The file's pages, and how many of them are free.
struct Pages {
    qint64 count = 0;
    qint64 free = 0;

    // Worth a compaction in place, which rewrites the whole file, once a quarter of it is free.
    bool worthCompacting() const { return free > 0 && free * 4 >= count; }
};

// Nothing when the file is no database. Throws DatabaseError when another connection holds a lock.
std::optional<Pages> pagesOf(const QSqlDatabase &database)
{
    try {
        QSqlQuery count = run(database, SetupQueries::PageCount);
        QSqlQuery free = run(database, SetupQueries::FreePageCount);
        if (!count.next() || !free.next())
            return std::nullopt;
        return Pages { count.value(0).toLongLong(), free.value(0).toLongLong() };
    } catch (const DatabaseError &failure) {
        if (isLockFailure(failure))
            throw;
        return std::nullopt;
    }
}

bool holdsSetups(const QSqlDatabase &database)
{
    try {
        QSqlQuery query = run(database, SetupQueries::AnySetup);
        return query.next() && query.value(0).toBool();
    } catch (const DatabaseError &) {
        return false;
    }
}

// True when the file at path is sound and holds at least one setup.
bool isBackupOfSetups(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    ScratchConnection connection(path, true);
    try {
        return connection.isOpen() && checkOk(connection.database(), SetupQueries::IntegrityCheck)
            && holdsSetups(connection.database());
    } catch (const DatabaseError &) {
        return false;
    }
}

// The file that path names, following symbolic links: where SQLite keeps the database and its
// journal.
QString linkTarget(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40 && QFileInfo(target).isSymLink(); ++depth)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

QString besideFile(const QString &file, const QString &name) { return QFileInfo(file).absoluteDir().filePath(name); }

void removeWithJournal(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QLatin1String(JournalSuffix));
}

// Forces what was written to a file or to a folder (its names) onto the disk.
bool sync(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Renames from to to, replacing what was there in one step.
bool replaceFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Renames from to to in one step only when to does not exist; errno says why not.
bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a second name, then the first one goes.
    if (::link(source.constData(), destination.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// The lock of a folder, held while a missing file is recovered or a backup made, so that
// processes that start together recover the file once and make one backup at a time. The
// system releases it when the process ends in any way.
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd;
};

// The backups of the file at path that exist, the newest first.
QFileInfoList backupsOf(const QString &path)
{
    const DatabaseFiles::BackupNames names = DatabaseFiles::backupNames(path);
    QFileInfoList backups;
    for (const QString &name : { names.compacted, names.backup }) {
        const QFileInfo backup(besideFile(path, name));
        if (backup.isFile())
            backups.append(backup);
    }
    std::stable_sort(backups.begin(), backups.end(),
        [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    return backups;
}

// Makes target a copy of backup: a checked copy beside target is renamed to it, which fails when
// target has come into being meanwhile. False, with the reason in error, when that fails.
bool restore(const QString &backup, const QString &target, QString &error)
{
    const QString copy = besideFile(target, DatabaseFiles::backupNames(target).recovery);
    removeWithJournal(copy);
    QFile source(backup);
    if (!source.copy(copy)) {
        error = source.errorString();
        removeWithJournal(copy);
        return false;
    }
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ReadOwner | QFile::WriteOwner);
    if (!sync(copy) || !DatabaseFiles::passesIntegrityCheck(copy)) {
        error = QStringLiteral("%1 is not a sound copy").arg(QDir::toNativeSeparators(copy));
        removeWithJournal(copy);
        return false;
    }
    // A journal left by the file that is gone would be played back into the copy.
    QFile::remove(target + QLatin1String(JournalSuffix));
    if (!renameWithoutReplacing(copy, target)) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        removeWithJournal(copy);
        return false;
    }
    sync(QFileInfo(target).absolutePath());
    return true;
}

} // namespace

DatabaseFiles::BackupNames DatabaseFiles::backupNames(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name == QLatin1String(DataDirectory::DatabaseFileName))
        return { QStringLiteral("QXNEW.MDB"), QStringLiteral("QX40.BAK"), QStringLiteral("QXREC.MDB"),
            QStringLiteral("qxnew.bak") };
    return { name + QStringLiteral(".new"), name + QStringLiteral(".bak"), name + QStringLiteral(".rec"), QString() };
}

bool DatabaseFiles::isWritableFile(const QString &path)
{
    const QFileInfo info(path);
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.isWritable() && (info.permissions() & anyWrite);
}

bool DatabaseFiles::passesIntegrityCheck(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    ScratchConnection connection(path, true);
    try {
        return connection.isOpen() && checkOk(connection.database(), SetupQueries::IntegrityCheck);
    } catch (const DatabaseError &) {
        return false; // locked: not known to be sound
    }
}

namespace {

bool passesQuickCheck(const QString &path)
{
    ScratchConnection connection(path, true);
    try {
        return connection.isOpen() && checkOk(connection.database(), SetupQueries::QuickCheck);
    } catch (const DatabaseError &) {
        return false;
    }
}

// Replaces QX40.BAK beside path by a compacted copy of the file (db) that passes its quick check.
// VACUUM INTO reads every row of every table, so a damaged table fails it. Nothing, or the
// outcome of a failure; QX40.BAK is as it was then.
std::optional<DatabaseFiles::Compaction> replaceBackup(
    const QSqlDatabase &db, const QString &path, const QString &target)
{
    using Compaction = DatabaseFiles::Compaction;
    const DatabaseFiles::BackupNames names = DatabaseFiles::backupNames(path);
    const QString compacted = besideFile(path, names.compacted);
    const QString backup = besideFile(path, names.backup);
    // The file is sound: what an interrupted start or an earlier version left goes.
    if (!names.earlier.isEmpty())
        QFile::remove(besideFile(path, names.earlier));
    removeWithJournal(compacted);
    removeWithJournal(besideFile(target, DatabaseFiles::backupNames(target).recovery));
    try {
        run(db, SetupQueries::CompactInto, { compacted });
    } catch (const DatabaseError &failure) {
        removeWithJournal(compacted);
        if (isLockFailure(failure))
            return Compaction::InUse;
        return isDamage(failure) ? Compaction::Damaged : Compaction::Failed;
    }
    QFile::remove(backup + QLatin1String(JournalSuffix));
    if (!passesQuickCheck(compacted) || !sync(compacted) || !replaceFile(compacted, backup)) {
        removeWithJournal(compacted);
        return Compaction::Failed;
    }
    sync(QFileInfo(path).absolutePath());
    return std::nullopt;
}

} // namespace

DatabaseFiles::Compaction DatabaseFiles::compact(const QString &path, int busyTimeoutMs)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Compaction::Missing;
    const QString target = linkTarget(path);
    if (!isWritableFile(path) || !QFileInfo(info.absolutePath()).isWritable()
        || !QFileInfo(QFileInfo(target).absolutePath()).isWritable())
        return Compaction::NotWritable;

    ScratchConnection connection(path, false, busyTimeoutMs);
    if (!connection.isOpen())
        return Compaction::Failed;
    const QSqlDatabase db = connection.database();
    try {
        const std::optional<Pages> pages = pagesOf(db);
        if (!pages)
            return Compaction::Damaged;
        // A file without setups beside a backup with setups is most likely not the user's work
        // but an empty file made in its place: the backups stay as they are.
        const BackupNames names = backupNames(path);
        const bool keepBackups = !holdsSetups(db)
            && (isBackupOfSetups(besideFile(path, names.backup))
                || isBackupOfSetups(besideFile(path, names.compacted)));
        if (!keepBackups) {
            const FolderLock lock(info.absolutePath()); // one compaction or recovery at a time
            if (const auto failed = replaceBackup(db, path, target))
                return *failed;
        }
        if (!pages->worthCompacting())
            return Compaction::BackedUp;
        // In place, in one transaction of SQLite's: every other connection waits or is waited for.
        run(db, SetupQueries::CompactInPlace);
        return Compaction::Compacted;
    } catch (const DatabaseError &failure) {
        return isLockFailure(failure) ? Compaction::InUse : Compaction::Failed;
    }
}

bool DatabaseFiles::recover(const QString &path, UserDialogs &dialogs, QString &error)
{
    const QString target = linkTarget(path);
    if (QFileInfo::exists(target) || backupsOf(path).isEmpty())
        return true;
    const FolderLock lock(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(target))
        return true; // recovered by a process that started together with this one

    const QString name = QFileInfo(path).fileName();
    const QFileInfoList backups = backupsOf(path);
    QStringList names;
    for (const QFileInfo &backup : backups) {
        names.append(backup.fileName());
        if (!passesIntegrityCheck(backup.filePath()))
            continue;
        QString failure;
        if (!restore(backup.filePath(), target, failure)) {
            if (QFileInfo::exists(target))
                return true;
            error = QString::fromLatin1(RecordMessages::NotRecovered).arg(name, backup.fileName(), failure);
            return false;
        }
        dialogs.message(QString::fromLatin1(RecordMessages::Recovered).arg(name, backup.fileName()),
            QString::fromLatin1(RecordMessages::ProgramTitle), UserDialogs::Icon::Warning);
        return true;
    }
    error = QString::fromLatin1(RecordMessages::NoSoundBackup).arg(name, names.join(QStringLiteral(", ")));
    return false;
}
