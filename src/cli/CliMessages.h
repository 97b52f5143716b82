// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The command line's own texts, printed after "corvane-cli: " on standard error (the
// difference count goes to standard output). The system's messages come through CliDialogs.
namespace CliMessages {

constexpr const char *NoSetup = "there is no setup with ID %1";
constexpr const char *NotListed = "the setups cannot be listed";
constexpr const char *NotStored = "the setup was not stored";
constexpr const char *NotBuilt = "the %1 image of setup %2 was not built"; // %1: MainImage or ExtImage
constexpr const char *NotImported = "the %1 image was not imported; setup %2 is unchanged";
constexpr const char *MainImage = "main";
constexpr const char *ExtImage = "extended";
constexpr const char *DifferenceCount = "Differences: %1";
constexpr const char *NotCopied = "setup %1 was not copied";
constexpr const char *NotDeleted = "setup %1 was not deleted; it is unchanged";
constexpr const char *BadPulse = "--pulse must be 99 to 9999 milliseconds";
constexpr const char *PortNotOpened = "cannot open the port %1"; // %1: "PORT: REASON"
constexpr const char *LogNotOpened = "cannot open the log file %1";
constexpr const char *NotLogged = "the command was not entered in the radio log: %1";
// A report that could not be written (%1 file, %2 reason).
constexpr const char *ReportNotWritten = "the report %1 was not written: %2";
// A question answered No without asking, because standard input is not a terminal.
constexpr const char *AnsweredNo = "answered No: not a terminal; use --yes";
// A signal that ends a radio command (%1 its name, SIGINT), and the same signal again while the
// command ends; without power control there is nothing to switch off. The radio log notes it.
constexpr const char *Ending = "%1: ending the command and switching the radio off ...";
constexpr const char *EndingWithoutPower = "%1: ending the command ...";
constexpr const char *StillEnding = "%1: still switching the radio off, it takes a few seconds more ...";
constexpr const char *StillEndingWithoutPower = "%1: still ending the command ...";
constexpr const char *EndedBy = "ended by %1";
// How the radio was left after a signal.
constexpr const char *SwitchedOff = "%1: the radio is switched off";
constexpr const char *StillOn = "%1: the radio did not switch off; switch it off by hand";
// The progress of a transfer on a terminal (%1 the record, %2 the records of an image).
constexpr const char *RecordProgress = "Record %1 of %2";
// migrate (%1 the target as messages name it, %2 why).
constexpr const char *MigrateToItself = "the target %1 is the database in use";
constexpr const char *NotMigrated = "nothing was migrated to %1: %2";
constexpr const char *Migrated = "migrated to %1, every setup checked:";
constexpr const char *WritersWait = "the writers of %1 wait until the migration has ended"; // %1: the source

// The radio image archive.
constexpr const char *NoImage = "there is no radio image %1";
constexpr const char *ImageNotRead = "radio image %1 cannot be read: %2";
constexpr const char *ImagesNotListed = "the radio images cannot be listed: %1";
constexpr const char *NotPruned = "the radio images were not pruned: %1";
constexpr const char *CompareWith = "image-compare needs either --setup ID or a second --image ID2";

inline QString text(const char *message) { return QString::fromLatin1(message); }
inline QString imageKind(bool extended) { return text(extended ? ExtImage : MainImage); }

} // namespace CliMessages
