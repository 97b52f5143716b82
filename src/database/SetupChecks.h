// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <optional>

class FieldValues;
class RecordAccess;

// The checks of a setup that no single field can make: what the channel editor's Save refuses
// and what would make a build fail although every field keeps its own rule. set, import-setup
// and channels --in run them before they store anything, so that a setup that built keeps
// building:
//   - a channel frequency lies on the raster from the lower band edge, within the 4096 raster
//     steps that the radio's channel table holds;
//   - a radio channel with a receive frequency has a transmit frequency, and the other way round;
//     a channel that set adds has both;
//   - no channel number and no tone setup (channel and type) is given twice;
//   - the channel table and the scan list fit the image, and the extended channels with their
//     tone setups the extended image;
//   - the extended tone lengths are 1 to 256 times their nominal lengths, and the lower band
//     edge gives synthesizer constants that the image holds.
namespace SetupChecks {

// A setup's rows as field names and stored values.
struct Rows {
    QVariantMap list;
    QList<QVariantMap> channels; // every channel row, the call-forward channel too
    QList<QVariantMap> rxExt;
    QList<QVariantMap> txExt;
    QVariantMap scan; // empty: none
};

// What a change touched; a file touches everything.
struct Scope {
    bool everything = true;
    QSet<QString> listFields; // fields of List
    QSet<int> channels; // rows of Rows::channels (their index)
    QSet<int> addedChannels;
    bool toneSetups = false; // RxExt or TxExt rows
    bool scan = false;
};

// Where a check failed: the table, the row's index in its list of Rows (-1 for List and Scan),
// the field, and why.
struct Fault {
    const char *table;
    int row = -1;
    QString field;
    QString text;
};

std::optional<Fault> check(const Rows &rows, const Scope &scope);

// A setup's rows as the database holds them. Throws DatabaseError.
Rows read(const RecordAccess &records, qint64 setupId);

} // namespace SetupChecks
