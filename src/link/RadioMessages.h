// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The messages of the radio commands, as the dialogs show them; the setup's jobs and the verify
// dialog show some of them too.
namespace RadioMessages {

constexpr const char *Corvane = "Corvane";
constexpr const char *ExtFound = "Extended EEProm found";
constexpr const char *ExtRead = "Extended Read !!!";
constexpr const char *UnknownVersion = "Unknown version";
constexpr const char *VersionTitle = "Software compile date and time";
constexpr const char *EraseFailed = "WARNING: EEPROM was not Erased";
constexpr const char *ExtEraseFailed = "WARNING: Extended eeprom was not erased";
constexpr const char *ExtNotErasedStatus = "Extended eeprom was not erased";
constexpr const char *ExtErasedStatus = "Extended eeprom erased";
constexpr const char *WriteError = "Write Error !!!";
constexpr const char *ExtWrite = "Extended Write !!!";
constexpr const char *NotRead = "WARNING: EEPROM was not Read";
constexpr const char *Read = "Read !!!";
constexpr const char *PortClosed = "Port closed";
// The steps between a write and its read-back.
constexpr const char *OffOnStatus = "Radio Off/On...";
constexpr const char *ReadingStatus = "Reading now...";
constexpr const char *ExtNotRead = "ERROR: Extended EEProm was not Read";
// A verify without differences.
constexpr const char *HappyYou = "         Happy You.             ";
constexpr const char *VerifyTitle = "Verify !!!";
constexpr const char *ExtVerifyTitle = "Extended Verify !!!";
constexpr const char *PowerOnFault
    = "The radio reported a fault when it was switched on:\n%1\nIt is switched off again.";
// Said once after a write that failed when the radio had taken part of the image; %1 is
// "EEPROM" or "extended EEPROM".
constexpr const char *PartlyWritten
    = "WARNING: The radio now holds a partly written %1. Write it again before it is used.";
// The same when the EEPROM before the write was kept (%2: the image's key).
constexpr const char *PartlyWrittenKept
    = "WARNING: The radio now holds a partly written %1. Write it again before it is used. The %1 as it "
      "was before the write is kept as radio image %2; restoring that image writes it back.";
// Asked after a partly written EEPROM whose image before the write was kept (%1: the image).
constexpr const char *RestoreQuestion = "Write radio image %1 back into the radio now?";
// A write or erase that did not start because the radio could not be read (and the image kept)
// before it; %1 is "EEPROM" or "extended EEPROM".
constexpr const char *BackupFailed
    = "The radio's %1 could not be read and kept before the write, so nothing was written. To write "
      "without that backup, give corvane-cli --no-backup, or set fBackupBeforeWrite=0 in section QX40 "
      "of ostrand.ini.";
// The same when the user's break ended that read.
constexpr const char *BackupCancelled
    = "The read of the radio's %1 before the write was cancelled, so nothing was written.";

} // namespace RadioMessages
