// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The messages of the radio image archive, as the dialogs show them (%1 an image's key, or its
// description, or the database's text).
namespace ArchiveMessages {

constexpr const char *NotKept = "The image read from the radio was not kept in the archive: %1";
constexpr const char *NoImage = "There is no radio image %1.";
constexpr const char *NotFound = "Radio image %1 cannot be read: %2";
constexpr const char *Restored = "The radio holds %1 again.";
constexpr const char *NotRestored = "The radio does not hold %1: the read-back differs from it.";
constexpr const char *RestoreTitle = "Restore";

} // namespace ArchiveMessages
