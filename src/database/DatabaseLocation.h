// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SqlDialect.h"

#include <QString>

// Where the setup database is: the SQLite file of the data directory (the default), another
// SQLite file, or a PostgreSQL database named by a libpq connection URI:
//
//   postgresql://[user@][host][:port]/dbname[?host=/socket/dir&port=N&sslmode=MODE&connect_timeout=S]
//
// (postgres:// too; a host that starts with "/" is the folder of the server's Unix socket). The
// URI carries no password: libpq takes it from ~/.pgpass or PGPASSWORD itself, so that it
// stands neither in ostrand.ini nor on a command line, and a URI that holds one is refused.
// Only the parameters above are taken; they are handed to the driver as separate values, never
// pasted into a connection string.
class DatabaseLocation {
public:
    // The key of ostrand.ini (section QX40) that names the database for every run.
    static constexpr const char *IniKey = "sDatabase";

    DatabaseLocation() = default;
    static DatabaseLocation sqliteFile(const QString &path);

    // A location as the option --database or the INI key gives it: a postgresql:// or
    // postgres:// URI, a file: URL or a path of an SQLite file. False, with the reason in error
    // (which never repeats a password), when it names no usable database.
    static bool parse(const QString &text, DatabaseLocation &location, QString &error);

    // The location of a run: the option when given, else the INI value when set, else the file
    // qx40.mdb of the data directory.
    static bool choose(const QString &option, const QString &iniValue, const QString &dataDirectory,
        DatabaseLocation &location, QString &error);

    SqlDialect::Engine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == SqlDialect::Engine::SQLite; }
    // The SQLite file.
    QString path() const { return m_path; }
    QString host() const { return m_host; }
    int port() const { return m_port; } // -1: libpq's default
    QString databaseName() const { return m_databaseName; }
    QString userName() const { return m_userName; }
    // Driver options, each checked: "sslmode=require;connect_timeout=5". Without a
    // connect_timeout of the URI a connection waits DefaultConnectTimeout seconds for the server.
    QString connectOptions() const;
    static constexpr int DefaultConnectTimeout = 10;
    int connectTimeoutSeconds() const { return m_connectTimeout; }
    // HOST:PORT of the server as messages name it (libpq's defaults when the URI names none).
    QString serverName() const;

    // The location as messages name it: the file's path, or the URI (it holds no password).
    QString displayName() const;
    // The location as parse() takes it back, for the option --database of a child process: the
    // SQLite file as an absolute file: URL, or the URI with its driver options.
    QString argument() const;

private:
    SqlDialect::Engine m_engine = SqlDialect::Engine::SQLite;
    QString m_path;
    QString m_host;
    int m_port = -1;
    QString m_databaseName;
    QString m_userName;
    QString m_connectOptions;
    int m_connectTimeout = DefaultConnectTimeout;
};
