// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupFields.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class FieldValues;
class RecordAccess;

// One row of the channel table, as the channel editor and the setup report list it: a radio
// channel, stored as its list number minus 1, or the call-forward channel 100.
struct ChannelRow {
    static constexpr int CallForwardChannel = 100;
    static constexpr int NoChannel = -1; // read AsStored: a row whose channel is no number

    // How a value that cannot be read as its field needs is taken. The channel editor, which
    // writes back what it shows, refuses it (FieldError). The report shows whatever a file
    // holds: a channel without a number is left out, a frequency that is no number is listed
    // as stored, a sub-band reads as 0 and a flag as off.
    enum class Reading { Strict, AsStored };

    int channel = 0;
    std::optional<double> rxKHz; // none when empty
    std::optional<double> txKHz;
    // Read AsStored: the stored text of a frequency that is no number.
    QString rxAsStored;
    QString txAsStored;
    QString txInhabit;
    bool duplex = false;
    int rxBand = 0;
    int txBand = 0;
    bool extended = false;
    bool scan = false;

    bool holdsFrequency() const { return rxKHz.value_or(0) != 0 || txKHz.value_or(0) != 0; }

    // The radio channels of a setup in channel order; a channel stored twice is listed once, as
    // its first row. Throws DatabaseError, and reading Strict FieldError.
    static QList<ChannelRow> radioChannels(const RecordAccess &access, qint64 setupId, Reading reading);
    // The call-forward channel of a setup, when it has one.
    static std::optional<ChannelRow> callForward(const RecordAccess &access, qint64 setupId, Reading reading);
    // The row of a channel among rows, or null.
    static const ChannelRow *find(const QList<ChannelRow> &rows, int channel);

    // Stores fields of a channel as the channel editor's Save stores them: with the sub-bands of
    // its frequencies in band (RxBn, TxBn). A channel the setup has no row for is added as New
    // adds it (simplex, "NONE", neither scanned nor extended) and given the fields; true then.
    // Throws DatabaseError.
    static bool write(const RecordAccess &records, qint64 setupId, int channel, const QVariantMap &fields,
        const SetupFields::Band &band);

    // The line of the channel list for number (1-100) and its row, or a number without a row:
    // "02* Dup  150,000.00 03 155,000.00 05 ----", "03 -----".
    static QString listLine(int number, const ChannelRow *row);

private:
    static ChannelRow read(const FieldValues &values, Reading reading);
};
