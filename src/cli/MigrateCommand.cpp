// SPDX-License-Identifier: GPL-3.0-or-later
#include "MigrateCommand.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "DatabaseCopy.h"

#include <QFile>
#include <QFileInfo>

namespace MigrateCommand {

using CliMessages::text;

// Every row into the target, all or nothing, then the counts of every table on standard output.
// An SQLite file made for the copy goes again when nothing was copied.
int migrate(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *source = session.database();
    if (!source)
        return ExitFailure;
    DatabaseLocation location;
    QString error;
    if (!DatabaseLocation::parse(arguments.value(QStringLiteral("--to")), location, error))
        return session.fail(error);
    const QString name = location.displayName();
    // The canonical path resolves links and relative parts, so another spelling of the source's
    // file is still found to be the same. It is empty for a target that does not exist yet, which
    // then differs from an existing source.
    const bool sameFile = location.isSqlite() && source->location().isSqlite()
        && QFileInfo(location.path()).canonicalFilePath() == QFileInfo(source->path()).canonicalFilePath();
    if (sameFile || (!location.isSqlite() && name == source->location().displayName()))
        return session.fail(text(CliMessages::MigrateToItself).arg(name));

    // Said before the copy starts, because that is when other writers of the source begin to wait.
    if (SqlDialect::snapshotHoldsWriters(source->location().engine()))
        session.dialogs().printError(
            QStringLiteral("corvane-cli: ") + text(CliMessages::WritersWait).arg(source->location().displayName()));
    // Asked before open(), which can create the file: afterwards a new file could not be told from
    // one that was there before, and a failed copy must not delete the latter.
    const bool newFile = location.isSqlite() && !QFileInfo::exists(location.path());
    DatabaseCopy::Result result;
    {
        // The block ends the target's life before the file may be removed below.
        SetupDatabase target;
        if (!target.open(location, error))
            return session.fail(text(CliMessages::NotMigrated).arg(name, error));
        result = DatabaseCopy::copy(*source, target);
    }
    if (!result.copied) {
        if (newFile)
            QFile::remove(location.path());
        return session.fail(text(CliMessages::NotMigrated).arg(name, result.error));
    }
    session.printOut(text(CliMessages::Migrated).arg(name));
    for (const QString &count : result.counts)
        session.printOut(count);
    return ExitSuccess;
}

} // namespace MigrateCommand
