// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the record operations, the editors' transaction and the start-up file handling.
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
