// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioLog.h"

#include "SetupColumnNames.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"

#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Writes, trims, measures and reads back the rows of the radio log, turning a database or field
// failure into a false or empty result with its text in error. Times go in as UTC text cut to
// whole seconds, such as 2024-05-01T08:30:00Z, so their text order is their time order, and they
// are parsed from the same form when read. Appending and pruning each run in a transaction that
// undoes its work unless the commit is reached, while the other queries only read.
QString isoTime(const QDateTime &time) { return time.toUTC().toString(Qt::ISODate); }

// Runs a statement group; false with the reason in error when the database refused it.
template<typename Body> bool guarded(QString &error, Body body)
{
    // A Transaction inside the body is destroyed while the exception unwinds, so its rollback has
    // run before the error text is set here. Exceptions of other types pass through to the caller.
    try {
        body();
        return true;
    } catch (const DatabaseError &e) {
        error = e.text;
    } catch (const FieldError &e) {
        error = e.message();
    }
    return false;
}

} // namespace

bool RadioLog::append(RadioLogEntry entry, QString &error, int keptDays)
{
    return guarded(error, [&] {
        const RecordAccess records(m_database.connection());
        // Begun before the lookups, so that the write lock is already held while the name and
        // version are read for the new row.
        Transaction transaction(records.database());
        // A name that the caller gave is kept; a setup that is not found leaves the name empty.
        if (entry.setupId > 0 && entry.setupName.isEmpty()) {
            if (const auto row = records.first(SetupQueries::SetupName, { entry.setupId }))
                entry.setupName = row->text(Col::List::LastName);
        }
        if (entry.version == 0 && !entry.imageHash.isEmpty() && !entry.identity.isEmpty()) {
            const QVariant setup = entry.setupId > 0 ? QVariant(entry.setupId) : QVariant();
            if (const auto row = records.first(SetupQueries::VersionOfImage, { entry.imageHash, setup })) {
                entry.versionSetup = row->stored(QStringLiteral("VersionSetup")).toLongLong();
                entry.version = row->stored(QStringLiteral("Version")).toLongLong();
            }
        }
        // Zero means none in the entry but is stored as NULL. The setup of a version is kept only
        // together with a version: versionSetup 7 with version 0 stores NULL for both.
        const auto orNull = [](qint64 value) { return value > 0 ? QVariant(value) : QVariant(); };
        // The map sorts its fields by name, and insert takes both names and values in that order,
        // so the order written here does not matter.
        records.insert("RadioLog",
            { { QStringLiteral("Time"), isoTime(entry.time) }, { QStringLiteral("Host"), entry.host },
                { QStringLiteral("UserName"), entry.user }, { QStringLiteral("Port"), entry.port },
                { QStringLiteral("Operation"), entry.operation }, { QStringLiteral("SetupId"), orNull(entry.setupId) },
                { QStringLiteral("SetupName"), entry.setupName }, { QStringLiteral("ImageHash"), entry.imageHash },
                { QStringLiteral("Identity"), entry.identity }, { QStringLiteral("Result"), entry.result },
                { QStringLiteral("DurationMs"), entry.durationMs }, { QStringLiteral("Label"), entry.label },
                { QStringLiteral("Written"), entry.written ? -1 : 0 },
                { QStringLiteral("VersionSetup"), orNull(entry.version > 0 ? entry.versionSetup : 0) },
                { QStringLiteral("Version"), orNull(entry.version) } });
        // The limit counts back from the entry's own time, not from now: an entry of 31 May with
        // keptDays 30 removes rows from before 1 May. A failure here also undoes the insert.
        if (keptDays > 0)
            records.exec(SetupQueries::DeleteRadioLogBefore, { isoTime(entry.time.addDays(-keptDays)) });
        transaction.commit();
    });
}

std::optional<int> RadioLog::prune(const QDateTime &before, QString &error)
{
    int removed = 0;
    const bool ok = guarded(error, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        removed = records.exec(SetupQueries::DeleteRadioLogBefore, { isoTime(before) });
        transaction.commit();
    });
    // The count is set before the commit, so it is given out only when the commit succeeded too.
    return ok ? std::optional<int>(removed) : std::nullopt;
}

std::optional<RadioLog::Size> RadioLog::size(QString &error)
{
    Size size;
    const bool ok = guarded(error, [&] {
        const auto row = RecordAccess(m_database.connection()).first(SetupQueries::RadioLogSize, {});
        // Leaves only the lambda, so guarded still reports success and the caller gets a size of
        // zeros.
        if (!row)
            return;
        size.rows = row->integer(QStringLiteral("Number"), 0);
        size.characters = qint64(row->number(QStringLiteral("Characters"), 0));
        if (size.rows > 0)
            size.oldest = QDateTime::fromString(row->text(QStringLiteral("Oldest")), Qt::ISODate);
    });
    return ok ? std::optional<Size>(size) : std::nullopt;
}

std::optional<QList<RadioLogEntry>> RadioLog::entries(
    std::optional<qint64> setupId, std::optional<QDateTime> since, QString &error)
{
    const QVariant setup = setupId ? QVariant(*setupId) : QVariant();
    const QVariant from = since ? QVariant(isoTime(*since)) : QVariant();
    QList<RadioLogEntry> entries;
    const bool ok = guarded(error, [&] {
        const RecordAccess records(m_database.connection());
        // Values are bound by position, so each filter is passed twice; a null stands for a filter
        // that was not given.
        for (const FieldValues &row : records.select(SetupQueries::RadioLogRows, { setup, setup, from, from })) {
            RadioLogEntry e;
            e.time = QDateTime::fromString(row.text(QStringLiteral("Time")), Qt::ISODate);
            e.host = row.text(QStringLiteral("Host"));
            e.user = row.text(QStringLiteral("UserName"));
            e.port = row.text(QStringLiteral("Port"));
            e.operation = row.text(QStringLiteral("Operation"));
            e.setupId = row.integer(QStringLiteral("SetupId"), 0);
            e.setupName = row.text(QStringLiteral("SetupName"));
            e.imageHash = row.text(QStringLiteral("ImageHash"));
            e.identity = row.text(QStringLiteral("Identity"));
            e.result = row.text(QStringLiteral("Result"));
            e.durationMs = row.integer(QStringLiteral("DurationMs"), 0);
            e.label = row.text(QStringLiteral("Label"));
            e.written = row.isTrue(QStringLiteral("Written"));
            e.versionSetup = row.stored(QStringLiteral("VersionSetup")).toLongLong();
            e.version = row.stored(QStringLiteral("Version")).toLongLong();
            entries.append(e);
        }
    });
    // Rows gathered before a failure are dropped rather than returned as a partial list.
    if (!ok)
        return std::nullopt;
    return entries;
}

QString RadioLog::hostName() { return QSysInfo::machineHostName(); }

QString RadioLog::userName()
{
    // The first variable that is not empty wins; one that is set but empty is passed over.
    for (const char *variable : { "USER", "LOGNAME", "USERNAME" }) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
#ifdef Q_OS_UNIX
    // getpwuid gives null when the user has no entry, and its result lies in storage that a later
    // call may overwrite, so the name is copied at once.
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
#endif
    return {};
}
