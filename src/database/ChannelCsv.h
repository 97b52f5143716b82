// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class SetupDatabase;

// A setup's channel table as comma-separated text, for spreadsheets: a header row (Channel,
// Rx kHz, Tx kHz, TxInhabit, Dub, Scn, ChExt) and a row per channel in channel order, quoted as
// RFC 4180 asks. The sub-bands are not in the file: they follow from the frequencies.
namespace ChannelCsv {

std::optional<QString> write(SetupDatabase &database, qint64 setupId, QString &error);

// Replaces the setup's channel rows by the file's, in one transaction, once every row passed
// the field rules; false with the first fault (its line and column) in error, nothing changed.
bool read(SetupDatabase &database, qint64 setupId, const QString &text, QString &error);

} // namespace ChannelCsv
