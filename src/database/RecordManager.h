// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseFiles.h"
#include "EepromImages.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupOrder.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// The texts of the record operations.
namespace RecordMessages {
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *InvalidData = "Invalid data in Record";
constexpr const char *NoListTable = "No List Table found";
constexpr const char *SaveChange = "Save Change ?";
constexpr const char *EditorNotStored = "%1; the changes made in the editor were not stored"; // %1: why
constexpr const char *DeleteStart = "Run now...";
constexpr const char *DeleteEnd = "/...";
constexpr const char *CopyDescription = "Copy";
// A failed delete: the error number, " :: " and the error text.
constexpr const char *DeleteFailed = "%1 :: %2";
// A missing database file at start-up (%1: its name, %2: the backup, %3: why it failed).
constexpr const char *Recovered = "The database %1 was missing. It has been recovered from its backup %2.";
constexpr const char *NotRecovered = "The database %1 is missing and could not be recovered from %2: %3";
constexpr const char *NoSoundBackup
    = "The database %1 is missing, and none of its backups (%2) passes its integrity check. Nothing was changed.";
} // namespace RecordMessages

// The operations on whole setups that the main window's record commands run, on the database
// side: the start-up repair and compaction of the file, the record list, new, save, delete and
// copy of a setup, and the transaction of the editors that edit a setup in place.
class RecordManager {
public:
    static constexpr int DefaultSoftwareVersion = 10;

    RecordManager(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs);
    // Waits for a compaction that still runs.
    ~RecordManager();
    RecordManager(const RecordManager &) = delete;
    RecordManager &operator=(const RecordManager &) = delete;

    // The start-up file handling: recovers a missing file from its backups and opens it,
    // creating a missing one when there is no backup either. When mayCompact (no other instance
    // of the program uses it) and the file was there, its compaction and backup
    // (DatabaseFiles::compact) begin first, on a thread of their own: the program reads the file
    // meanwhile, and waits for them (finishCompaction) before it writes. False, with the reason
    // in error, when the file cannot be recovered or opened.
    bool OpenDatabase(const QString &path, bool mayCompact, QString &error);
    // True while the compaction that OpenDatabase began runs.
    bool isCompacting() const { return m_compacting; }
    void finishCompaction();
    // The outcome of the last compaction OpenDatabase ran (Missing when it ran none), once it
    // has ended: waits for it.
    DatabaseFiles::Compaction lastCompaction();
    // The same for any location: a PostgreSQL database is opened as it is (the server keeps it).
    bool OpenDatabase(const DatabaseLocation &location, bool mayCompact, QString &error);
    // True when the last OpenDatabase made a new, empty file.
    bool createdFile() const { return m_createdFile; }

    std::optional<QList<SetupSummary>> listSetups();
    // The record list's order, its rows read on demand (headings: see SetupOrder::read); a
    // failure is shown, titled as the list's.
    std::optional<SetupOrder> setupOrder(const char *headings);
    // The setup's software version: the leading decimal number of SWVersion, 10 when the field
    // is missing or holds no number.
    int softwareVersion(qint64 id);

    // A new setup with its List, Tx, Dial and Channels rows, and its first version (made by
    // Save); nothing when it could not be stored.
    std::optional<qint64> createSetup(const QString &name, const QString &description);
    // The setup's names as stored, with its change counter read in the same statement: every
    // save of its names counts one more. Empty when the setup cannot be read.
    struct StoredNames {
        QString lastName;
        QString firstName;
        qint64 changeCount = 0;
    };
    std::optional<StoredNames> storedNames(qint64 id);
    enum class Saved { Stored, ChangedElsewhere, Failed };
    // Stores the name and description of an existing setup when its counter is still seenCount
    // (ChangedElsewhere when another connection saved it meanwhile: nothing is stored), with the
    // version that makes when they changed; a refusal of the database is shown, titled
    // "SaveRecord".
    Saved saveNames(qint64 id, const QString &name, const QString &description, qint64 seenCount);

    // Deletes the setup: its rows in every dependent table (with the rows that belong to no
    // setup) and its List row, all in one transaction. progress starts as the caller gives it
    // (DeleteStart) and gets each table's tag and count and DeleteEnd; each step is shown as
    // status. On a failure nothing is deleted and the error is shown.
    bool deleteSetup(qint64 id, QString &progress);

    // The database side of Copy: builds the setup's main image, stores a new setup with the
    // same name and the description "Copy" and a number from 1 to 1000, and imports the image
    // into it, the new setup, its import and its first version (made by source) in one
    // transaction. The new ID, or nothing when the build, the new record or the import failed
    // (nothing is stored then).
    std::optional<qint64> DBCopy(qint64 id, const QString &source);
    // "Copy" followed by a blank and a random number from 1 to 1000.
    static QString copyDescription();

    // The transaction of the register, transmit-telegram and channel editors: begun before
    // one opens, ended by CommitChange when it closes. It is a write transaction like every
    // other, so it holds the file's write lock while the editor is open: other writers wait
    // for it (the busy timeout) and then fail, and the editor's own writes never do. When it
    // cannot begin (a writer kept the lock too long, a read-only file), the error is reported
    // and the editor writes without one.
    bool beginEditorTransaction();
    bool hasEditorTransaction() const { return m_editorTransaction.has_value(); }
    // Commits, or asks "Save Change ?" when changed is set (Yes commits, No rolls back) and
    // clears it. Without an open transaction it does nothing.
    void CommitChange(bool &changed);

    // Reports a database error of a routine (the window's ShowRunTimeError); silent when empty.
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;
    // Closes every editor before a build; empty by default.
    std::function<void()> unloadEditors;

private:
    // Deletes one table's rows of the setup (statement), appends tag and count to a progress
    // text that is not empty and shows it.
    int DelThisIdRec(qint64 id, const char *statement, const char *tag, QString &progress);
    void reportError(const char *routine, const QString &number, const QString &text);

    SetupDatabase &m_database;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    SetupRecords m_records;
    DatabaseFiles::Compaction m_lastCompaction = DatabaseFiles::Compaction::Missing;
    std::thread m_compaction;
    std::atomic<bool> m_compacting = false;
    bool m_createdFile = false;
    std::optional<Transaction> m_editorTransaction;
};
