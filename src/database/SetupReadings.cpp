// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupReadings.h"

#include "SetupColumnNames.h"

namespace SetupReadings {

int txMode(const FieldValues &tx) { return tx.integer(Col::Tx::TXNonePTTHM, 0); }

std::optional<FieldValues> callForwardChannel(const RecordAccess &records, qint64 setupId)
{
    auto channel = records.first(SetupQueries::CallForwardChannel, { setupId });
    // A row without a transmit frequency is turned into an empty result, so callers test one
    // condition for both a missing and a cleared channel.
    if (channel && channel->isEmpty(Col::Channels::Tx))
        channel.reset();
    return channel;
}

} // namespace SetupReadings
