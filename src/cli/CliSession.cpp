// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliSession.h"

#include "CliMessages.h"
#include "CommandLine.h"
#include "DataDirectory.h"
#include "DatabaseFiles.h"
#include "IniSettings.h"
#include "SetupBuild.h"
#include "SetupRecords.h"

#include <QDir>

#include <cstdio>

// Holds what one run shares and obtains it on demand: the constructor only stores the options, and
// the first call of database() resolves the data directory, chooses the location and opens the
// database, which later calls reuse. setupDatabase() adds the check that a setup exists, and
// buildImage() builds into the shared images. Failures go through fail(), which prints the reason,
// so a caller that gets false or null only has to return its exit status.
CliSession::CliSession(CliDialogs::Answers answers, const QString &dataDirOption, const QString &databaseOption)
    : m_dialogs(answers), m_dataDirOption(dataDirOption), m_databaseOption(databaseOption)
{
}

bool CliSession::dataDirectory(QString &path)
{
    QString error;
    if (DataDirectory::resolve(m_dataDirOption, path, error))
        return true;
    fail(error);
    return false;
}

SetupDatabase *CliSession::database()
{
    if (m_database)
        return m_database.get();
    QString dir;
    if (!dataDirectory(dir))
        return nullptr;
    DatabaseLocation location;
    QString error;
    // The ini file lies in the data directory, so the directory has to be resolved first, even
    // when --database is given.
    if (!DatabaseLocation::choose(m_databaseOption,
            IniSettings(IniSettings::pathIn(dir)).text(DatabaseLocation::IniKey), dir, location, error)) {
        fail(error);
        return nullptr;
    }
    // Becomes m_database only after open() has succeeded; after a failure the member stays null
    // and the next call starts over.
    auto database = std::make_unique<SetupDatabase>();
    // For an SQLite file recover() has to succeed before open() is tried; any other location goes
    // straight to open().
    if ((location.isSqlite() && !DatabaseFiles::recover(location.path(), m_dialogs, error))
        || !database->open(location, error)) {
        fail(error);
        return nullptr;
    }
    m_database = std::move(database);
    return m_database.get();
}

SetupDatabase *CliSession::setupDatabase(qint64 setupId)
{
    SetupDatabase *open = database();
    // A null database has already printed its reason in database(), so only the missing setup is
    // reported here.
    if (open && !SetupRecords(*open, m_dialogs).setupExists(setupId)) {
        fail(CliMessages::text(CliMessages::NoSetup).arg(setupId));
        return nullptr;
    }
    return open;
}

bool CliSession::buildImage(SetupDatabase &database, qint64 setupId, bool extended, const char *failure)
{
    SetupBuild build(database, m_images, m_dialogs, setupId);
    const bool built = build.buildImage(extended);
    // Printed before the result is looked at, so the warnings of a failed build appear too.
    for (const QString &warning : build.warnings())
        warn(warning);
    if (built)
        return true;
    if (failure) {
        m_dialogs.errorSound();
        m_dialogs.showError(CliMessages::text(failure));
    }
    fail(CliMessages::text(CliMessages::NotBuilt).arg(CliMessages::imageKind(extended)).arg(setupId));
    return false;
}

void CliSession::printOut(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void CliSession::printText(const QString &text) { std::fputs(text.toLocal8Bit().constData(), stdout); }

void CliSession::printDifferences(const QStringList &differences)
{
    for (const QString &line : differences)
        printOut(line);
    printOut(CliMessages::text(CliMessages::DifferenceCount).arg(differences.size()));
}

int CliSession::fail(const QString &text)
{
    m_lastFailure = text;
    m_dialogs.printError(QStringLiteral("corvane-cli: ") + text);
    return ExitFailure;
}

// Unlike fail(), leaves m_lastFailure as it is.
void CliSession::note(const QString &text) { m_dialogs.printError(QStringLiteral("corvane-cli: ") + text); }

void CliSession::warn(const QString &text) { m_dialogs.printError(QStringLiteral("corvane-cli: warning: ") + text); }
