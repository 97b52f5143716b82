// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RecordMessages.h"
#include "SetupDatabase.h"
#include "SetupOrder.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The operations on whole setups that the main window's record commands run, on the database
// side: the record list, new, save, delete and copy of a setup. The start-up's file handling is
// DatabaseOpening's, the editors' transaction EditorTransaction's.
class RecordManager {
public:
    static constexpr int DefaultSoftwareVersion = 10;

    RecordManager(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs);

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
};
