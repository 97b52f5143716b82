// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

class SetupDatabase;

// A setup's channel table as comma-separated text, for spreadsheets: a header row (Channel,
// Rx kHz, Tx kHz, TxInhabit, Dub, Scn, ChExt) and a row per channel in channel order, quoted as
// RFC 4180 asks. The sub-bands are not in the file: they follow from the frequencies, as the
// channel editor stores them (ChannelRow::write).
namespace ChannelCsv {

std::optional<QString> write(SetupDatabase &database, qint64 setupId, QString &error);

// Replaces the setup's channel rows by the file's, in one transaction, once every row passed
// the field rules and the channel table the checks of a whole setup (SetupChecks); false with
// the first fault (after the source, when one is named: the line and the column) in error, and
// nothing changed. A file without a channel row is refused.
bool read(SetupDatabase &database, qint64 setupId, const QString &text, const QString &source, QString &error);

} // namespace ChannelCsv
