// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QString>

// One setup database file ("qx40.mdb", an SQLite 3 database) on a connection of its own, so that
// several databases can be open in one process.
class SetupDatabase {
public:
    // How long every connection of the program and of corvane-cli waits for a lock that another
    // connection holds before its statement fails with "database is locked". Writers queue for
    // the file's write lock this long, so it covers a long queue of short writes and the
    // compaction of a large file at a program's start.
    static constexpr int BusyTimeoutMs = 30000;
    // The connect options that give a connection that timeout (and, when readOnly, no writes).
    static QString connectOptions(bool readOnly = false, int busyTimeoutMs = BusyTimeoutMs);

    SetupDatabase();
    ~SetupDatabase();
    SetupDatabase(const SetupDatabase &) = delete;
    SetupDatabase &operator=(const SetupDatabase &) = delete;

    // Opens the file at path. A missing file is created with every table and no setups; tables
    // and fields missing from an existing file are added. False, with the reason in error, when
    // the file cannot be opened, is not a database, or cannot be given its tables.
    bool open(const QString &path, QString &error);
    void close();
    bool isOpen() const;
    QString path() const;

    QSqlDatabase connection() const;

private:
    bool check(QString &error);

    QString m_connectionName;
    QString m_path;
};
