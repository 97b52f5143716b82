// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseLocation.h"

#include <QSqlDatabase>
#include <QString>

// What waits for the write lock that another connection holds, instead of the connection's busy
// timeout: a window that stays alive and offers Cancel.
class LockWait {
public:
    virtual ~LockWait() = default;
    // Called again and again while another connection holds the lock (holder: who, as messages
    // name it; waitedMs: since when): true to try once more, false to give up.
    virtual bool stillWaiting(const QString &holder, qint64 waitedMs) = 0;
    // The wait has ended: the lock was had, or given up.
    virtual void ended() = 0;
};

// One setup database (the SQLite file "qx40.mdb", or a PostgreSQL database) on a connection of
// its own, so that several databases can be open in one process.
class SetupDatabase {
public:
    // How long every connection of the program and of corvane-cli waits for a lock that another
    // connection holds before its statement fails with "database is locked". Writers queue for
    // the file's write lock this long, so it covers a long queue of short writes and the
    // compaction of a large file at a program's start. A PostgreSQL connection waits as long
    // (its lock timeout) for the write lock of the database.
    static constexpr int BusyTimeoutMs = 30000;
    // The connect options that give an SQLite connection that timeout (and, when readOnly, no
    // writes).
    static QString connectOptions(bool readOnly = false, int busyTimeoutMs = BusyTimeoutMs);

    SetupDatabase();
    ~SetupDatabase();
    SetupDatabase(const SetupDatabase &) = delete;
    SetupDatabase &operator=(const SetupDatabase &) = delete;

    // Opens the file at path. A missing file is created with every table and no setups; tables
    // and fields missing from an existing file are added. False, with the reason in error, when
    // the file cannot be opened, is not a database, or cannot be given its tables.
    bool open(const QString &path, QString &error);
    // The same for any location; a PostgreSQL database must exist (its tables are made). The
    // error names the location without a password.
    bool open(const DatabaseLocation &location, QString &error);
    void close();
    bool isOpen() const;
    QString path() const; // the SQLite file; empty for PostgreSQL
    const DatabaseLocation &location() const { return m_location; }

    QSqlDatabase connection() const;

    // Makes the connection to a server that was lost again, with what every new connection is
    // given. False, with the reason in error, when the server does not take it.
    static bool reconnect(const QSqlDatabase &connection, QString &error);
    // Who holds the write lock that the connection waits for, as messages name it: another seat,
    // and what it does, where and since when when that is known.
    static QString lockHolder(const QSqlDatabase &connection);
    // Tells the other seats what holds the write lock for a long time ("editor"), or that it no
    // longer does (empty).
    static void noteHold(const QSqlDatabase &connection, const QString &activity);

    // The name of the user this program runs as.
    static QString seatUser();

    // The wait for the write lock of this database's connection; null: its busy timeout.
    void setLockWait(LockWait *wait);
    static LockWait *lockWaitOf(const QSqlDatabase &connection);

private:
    bool check(QString &error);

    QString m_connectionName;
    DatabaseLocation m_location;
};
