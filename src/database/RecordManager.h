#pragma once

#include "EepromImages.h"
#include "SetupDatabase.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The texts of the record operations.
namespace RecordMessages {
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *InvalidData = "Invalid data in Record";
constexpr const char *NoListTable = "No List Table found";
constexpr const char *SaveChange = "Save Change ?";
constexpr const char *DeleteStart = "Run now...";
constexpr const char *DeleteEnd = "/...";
constexpr const char *CopyDescription = "Copy";
// A failed delete: the error number, " :: " and the error text.
constexpr const char *DeleteFailed = "%1 :: %2";
} // namespace RecordMessages

// The operations on whole setups that the main window's record commands run, on the database
// side: the start-up repair and compaction of the file, the record list, new, save, delete and
// copy of a setup, and the transaction of the editors that edit a setup in place.
class RecordManager {
public:
    static constexpr const char *CompactFileName = "QXNEW.MDB";
    static constexpr const char *BackupFileName = "QX40.BAK";
    // A backup name of earlier versions, removed before every compaction.
    static constexpr const char *OldCompactBackupName = "qxnew.bak";
    static constexpr int DefaultSoftwareVersion = 10;

    enum class Compaction {
        Compacted, // the file is the compacted copy, the previous file is QX40.BAK
        Missing, // there is no file yet
        NotWritable, // the file or its folder is read-only
        InUse, // another connection holds a lock on the file
        Damaged, // the file fails its integrity check (or is no database)
        Failed, // the copy could not be made, checked or swapped in; the file is as it was
    };

    // The repair and compaction of the database file at path, before any connection of the
    // program opens it: the file passes its integrity check, is compacted into QXNEW.MDB, the
    // copy passes its own check, and only then the file becomes QX40.BAK and the copy takes its
    // name. Whatever fails, the file at path stays usable.
    static Compaction compactDatabaseFile(const QString &path);

    // True when the file at path is an SQLite database that passes its integrity check.
    static bool passesIntegrityCheck(const QString &path);

    RecordManager(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs);

    // The start-up file handling: compacts the file when mayCompact (no other instance of the
    // program uses it), then opens it, creating a missing one. False, with the reason in
    // error, when the file cannot be opened.
    bool OpenDatabase(const QString &path, bool mayCompact, QString &error);
    // The outcome of the last compaction OpenDatabase ran (Missing when it ran none).
    Compaction lastCompaction() const { return m_lastCompaction; }

    std::optional<QList<SetupSummary>> listSetups();
    // The setup's software version: the leading decimal number of SWVersion, 10 when the field
    // is missing or holds no number.
    int softwareVersion(qint64 id);

    // A new setup with its List, Tx, Dial and Channels rows; nothing when it could not be stored.
    std::optional<qint64> createSetup(const QString &name, const QString &description);
    // Stores the name and description of an existing setup; a refusal is shown, titled "SaveRecord".
    bool saveNames(qint64 id, const QString &name, const QString &description);

    // Deletes the setup: its rows in every dependent table (with the rows that belong to no
    // setup) and its List row, all in one transaction. progress starts as the caller gives it
    // (DeleteStart) and gets each table's tag and count and DeleteEnd; each step is shown as
    // status. On a failure nothing is deleted and the error is shown.
    bool deleteSetup(qint64 id, QString &progress);

    // The database side of Copy: builds the setup's main image, stores a new setup with the
    // same name and the description "Copy" and a number from 1 to 1000, and imports the image
    // into it. The new ID, or nothing when the build, the new record or the import failed (a
    // copy whose import failed is removed again).
    std::optional<qint64> DBCopy(qint64 id);
    // "Copy" followed by a blank and a random number from 1 to 1000.
    static QString copyDescription();

    // The transaction of the register, transmit-telegram and channel editors: begun before
    // one opens, ended by CommitChange when it closes.
    bool beginEditorTransaction();
    bool hasEditorTransaction() const { return m_editorTransaction; }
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
    Compaction m_lastCompaction = Compaction::Missing;
    bool m_editorTransaction = false;
};
