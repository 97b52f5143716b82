// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseFiles.h"
#include "DatabaseLocation.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QString>

#include <atomic>
#include <thread>

// The start-up file handling of the program: recovers a missing database file from its
// backups, opens it, and compacts and backs it up beside the program's own work.
class DatabaseOpening {
public:
    DatabaseOpening(SetupDatabase &database, UserDialogs &dialogs);
    // Waits for a compaction that still runs.
    ~DatabaseOpening();
    DatabaseOpening(const DatabaseOpening &) = delete;
    DatabaseOpening &operator=(const DatabaseOpening &) = delete;

    // Recovers a missing file from its backups and opens it, creating a missing one when there
    // is no backup either. When mayCompact (no other instance of the program uses it) and the
    // file was there, its compaction and backup (DatabaseFiles::compact) begin first, on a
    // thread of their own: the program reads the file meanwhile, and waits for them
    // (finishCompaction) before it writes. False, with the reason in error, when the file
    // cannot be recovered or opened.
    bool OpenDatabase(const QString &path, bool mayCompact, QString &error);
    // The same for any location: a PostgreSQL database is opened as it is (the server keeps it).
    bool OpenDatabase(const DatabaseLocation &location, bool mayCompact, QString &error);
    // True while the compaction that OpenDatabase began runs.
    bool isCompacting() const { return m_compacting; }
    void finishCompaction();
    // The outcome of the last compaction OpenDatabase ran (Missing when it ran none), once it
    // has ended: waits for it.
    DatabaseFiles::Compaction lastCompaction();
    // True when the last OpenDatabase made a new, empty file.
    bool createdFile() const { return m_createdFile; }

private:
    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    DatabaseFiles::Compaction m_lastCompaction = DatabaseFiles::Compaction::Missing;
    std::thread m_compaction;
    std::atomic<bool> m_compacting = false;
    bool m_createdFile = false;
};
