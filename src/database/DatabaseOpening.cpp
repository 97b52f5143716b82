// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseOpening.h"

#include <QFileInfo>

// Runs the start of a database in a fixed order: wait for an earlier compaction, recover a missing
// file, begin the compaction on a thread, then open the connection. The thread writes
// m_lastCompaction, a plain field, so it is read or reset only after finishCompaction() has
// joined; m_compacting is atomic and can be polled meanwhile.
DatabaseOpening::DatabaseOpening(SetupDatabase &database, UserDialogs &dialogs)
    : m_database(database), m_dialogs(dialogs)
{
}

DatabaseOpening::~DatabaseOpening() { finishCompaction(); }

bool DatabaseOpening::OpenDatabase(const DatabaseLocation &location, bool mayCompact, QString &error)
{
    if (location.isSqlite())
        return OpenDatabase(location.path(), mayCompact, error);
    finishCompaction();
    m_lastCompaction = DatabaseFiles::Compaction::Missing;
    m_createdFile = false;
    return m_database.open(location, error);
}

bool DatabaseOpening::OpenDatabase(const QString &path, bool mayCompact, QString &error)
{
    // Assigning to a std::thread that is still joinable ends the program, so the old one must be
    // joined first.
    finishCompaction();
    m_lastCompaction = DatabaseFiles::Compaction::Missing;
    if (!DatabaseFiles::recover(path, m_dialogs, error))
        return false;
    // Must be asked before the open below, which creates a missing file.
    m_createdFile = !QFileInfo::exists(path);
    if (mayCompact && !m_createdFile) {
        // Begun before the program's connection opens the file, which may add to its schema: the
        // backup is a copy of the file as it was.
        m_compacting = true;
        m_compaction = std::thread([this, path] {
            m_lastCompaction = DatabaseFiles::compact(path);
            m_compacting = false;
        });
    }
    return m_database.open(path, error);
}

void DatabaseOpening::finishCompaction()
{
    // A joined thread is no longer joinable, so repeated calls, the destructor's included, do
    // nothing.
    if (m_compaction.joinable())
        m_compaction.join();
}

DatabaseFiles::Compaction DatabaseOpening::lastCompaction()
{
    finishCompaction();
    return m_lastCompaction;
}
