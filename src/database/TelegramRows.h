// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldCodecs.h"

#include <QVariantMap>

#include <array>

struct TxSet;
struct RxSet;

// Which columns of a row hold each part of a telegram set: the three transmit sets of a Tx
// row, the call-forward channel's set and the transmit records of TxExt rows, the three
// receive sets of the List row and the receive records of RxExt rows. The build reads a set
// from these columns, the import writes it into them, the report and the editors show them.
struct TxSetColumns {
    const char *table;
    const char *repeat;
    const char *call;
    const char *tones;
    const char *identity; // null: the set keeps no identity telegram (the call-forward set)
    const char *repeatPause;
    const char *callIdPause;
    const char *separator;
    const char *wildcards;
    const char *ptt; // null: the transmit mode is no part of the set's row
    std::array<const char *, Codec::Positions().size()> extended;
    // The call with its tone count, and the two pauses, count only when both are filled.
    bool pairs;
};

struct RxSetColumns {
    const char *table;
    const char *callLength;
    const char *call;
    const char *ackLength; // null in the records, whose byte holds the display positions
    const char *ack;
    const char *ringLevel;
    const char *ringNumber;
    const char *ringFrequency;
    const char *pause;
    const char *checkCallId;
    const char *speaker;
    const char *externAlarm;
    const char *callForward;
    std::array<const char *, Codec::Positions().size()> display;
};

namespace TelegramRows {

// Transmit set i (0-2) of the Tx row; the mode is that of set 3 (TXNonePTTHM).
TxSetColumns mainTxSet(int i);
// The call-forward channel's set, in its TxExt row (channel 100, type 1).
TxSetColumns callForwardTxSet();
// A transmit record of the extended image, in a TxExt row.
TxSetColumns txRecord();

// Receive set i (0-2) of the List row.
RxSetColumns mainRxSet(int i);
// A receive record of the extended image, in an RxExt row.
RxSetColumns rxRecord();

// The set's values in the columns of its row, as the imports store them: every column the
// set has, the telegrams as read, flags as -1 and 0.
void write(QVariantMap &row, const TxSet &set, const TxSetColumns &columns);
void write(QVariantMap &row, const RxSet &set, const RxSetColumns &columns);

} // namespace TelegramRows
