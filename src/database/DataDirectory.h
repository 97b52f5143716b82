// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder of the program's files (the database, its backups, the INI file, reports): the
// folder given on the command line, else the one in the environment variable
// CORVANE_DATA_DIR, else the platform's per-user application data folder of the application
// "Corvane". The program and the command line both set that application name
// (QCoreApplication::setApplicationName(DataDirectory::ApplicationName)) before resolving.
class DataDirectory {
public:
    static constexpr const char *ApplicationName = "Corvane";
    static constexpr const char *EnvironmentVariable = "CORVANE_DATA_DIR";
    static constexpr const char *DatabaseFileName = "qx40.mdb";

    // The folder to use, by the order above; given is empty when no folder was named.
    static QString locate(const QString &given = QString());

    // The folder located and created when missing. On failure returns false and error says why.
    static bool resolve(const QString &given, QString &path, QString &error);
};
