// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliDialogs.h"
#include "EepromImages.h"
#include "SetupDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

// What one run of corvane-cli works with: its dialogs, the EEPROM images, and the database
// (--database, else sDatabase of the data directory's ostrand.ini, else its qx40.mdb), which
// are resolved, created and opened only when a command needs them.
class CliSession {
public:
    CliSession(CliDialogs::Answers answers, const QString &dataDirOption, const QString &databaseOption = QString());

    CliDialogs &dialogs() { return m_dialogs; }
    EepromImages &images() { return m_images; }

    // The data directory; prints why and returns false when it cannot be had.
    bool dataDirectory(QString &path);

    // The open database; prints why and returns null when it cannot be opened.
    SetupDatabase *database();
    // The open database when it holds the setup; prints why and returns null otherwise.
    SetupDatabase *setupDatabase(qint64 setupId);
    // Builds the main or the extended image of a setup into images() and prints the build's
    // warnings; prints why not, after the system's message failure when one is given.
    bool buildImage(SetupDatabase &database, qint64 setupId, bool extended, const char *failure = nullptr);

    // Prints a line on standard output.
    void printOut(const QString &line);
    // Prints text on standard output as it is.
    void printText(const QString &text);
    // The verify list, one line per difference, then their count.
    void printDifferences(const QStringList &differences);

    // A radio command was ended by a signal (SIGINT, SIGTERM, SIGHUP); 0: none.
    void setSignal(int signal) { m_signal = signal; }
    int signal() const { return m_signal; }

    // Prints "corvane-cli: TEXT" on standard error and returns the failure exit status.
    int fail(const QString &text);
    // Prints "corvane-cli: TEXT" on standard error: what else a command that did its work has to say.
    void note(const QString &text);
    // Prints "corvane-cli: warning: TEXT" on standard error.
    void warn(const QString &text);
    // The TEXT of the last fail().
    QString lastFailure() const { return m_lastFailure; }

private:
    CliDialogs m_dialogs;
    EepromImages m_images;
    QString m_dataDirOption;
    QString m_databaseOption;
    std::unique_ptr<SetupDatabase> m_database;
    int m_signal = 0;
    QString m_lastFailure;
};
