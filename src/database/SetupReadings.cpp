// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupReadings.h"

namespace SetupReadings {

int txMode(const FieldValues &tx) { return tx.integer(QStringLiteral("TXNonePTTHM"), 0); }

std::optional<FieldValues> callForwardChannel(const RecordAccess &records, qint64 setupId)
{
    auto channel = records.first(SetupQueries::CallForwardChannel, { setupId });
    if (channel && channel->isEmpty(QStringLiteral("Tx")))
        channel.reset();
    return channel;
}

} // namespace SetupReadings
