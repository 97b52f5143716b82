// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldValues.h"
#include "RecordAccess.h"

#include <optional>

// Stored values that the editors, the build and the report must read alike, read once.
namespace SetupReadings {

// The transmit mode of the transmit sets (TXNonePTTHM); an empty field is 0, "None".
int txMode(const FieldValues &tx);

// The setup's call-forward channel (channel 100): its row, when it has a transmit frequency. A
// row whose frequency box was cleared is no call-forward channel: the build writes no
// call-forward record for it and the report shows no call-forward section.
std::optional<FieldValues> callForwardChannel(const RecordAccess &records, qint64 setupId);

} // namespace SetupReadings
