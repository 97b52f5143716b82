// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramRows.h"

#include "SetupColumnNames.h"
#include "TelegramSets.h"

namespace TelegramRows {

namespace {

// Maps the parts of a telegram set to database column names and writes a set's values into a row
// under those names. Four functions build a column description, by index for the main sets and
// without one for the extended records. The two write() overloads follow such a description and
// skip the parts whose column is null where a set may lack them. No SQL is run and no state is
// kept here; the caller owns the row map.
template<class Names> std::array<const char *, Codec::Positions().size()> positions(const Names &names)
{
    std::array<const char *, Codec::Positions().size()> columns {};
    std::copy(std::begin(names), std::end(names), columns.begin());
    return columns;
}

int flagOf(bool set) { return set ? -1 : 0; }

// The size 8 must equal Codec::Positions().size(), or the arrays that positions() makes would no
// longer match this parameter. columns[k] names the column of positions[k], so the order of the
// names decides which flag goes where.
void writePositions(QVariantMap &row, const Codec::Positions &positions, const std::array<const char *, 8> &columns)
{
    for (size_t k = 0; k < columns.size(); ++k)
        row[QLatin1String(columns[k])] = flagOf(positions[k]);
}

} // namespace

TxSetColumns mainTxSet(int i)
{
    namespace Tx = Col::Tx;
    // Index 2 is the third set, the only one whose description names the mode column; sets 0 and 1
    // get a null there, and write() then leaves the mode out of the row.
    constexpr int ModeSet = 2;
    return { Tx::Table, Tx::RepTlgr[i], Tx::Transmit[i], Tx::NoOfTones[i], Tx::ReturId[i], Tx::Pause[i], Tx::IdPause[i],
        Tx::Sep[i], Tx::Choice[i], i == ModeSet ? Tx::TXNonePTTHM : nullptr, positions(Tx::Ext[i]), true };
}

TxSetColumns callForwardTxSet()
{
    TxSetColumns columns = txRecord();
    // With a null identity write() does not touch that key, so a value the map already holds there
    // stays.
    columns.identity = nullptr;
    columns.pairs = true;
    return columns;
}

TxSetColumns txRecord()
{
    namespace TxExt = Col::TxExt;
    return { TxExt::Table, TxExt::RepTlg, TxExt::Transmit, TxExt::NoOfTones, TxExt::ReturId, TxExt::Pause,
        TxExt::IdPause, TxExt::Sep, TxExt::Chocie, TxExt::Ptt, positions(TxExt::Ext), false };
}

RxSetColumns mainRxSet(int i)
{
    namespace List = Col::List;
    return { List::Table, List::RxCallLen[i], List::RxCallTlgr[i], List::RxAckLen[i], List::RxAckTlgr[i],
        List::RxRingLevel[i], List::RxRingNo[i], List::RxRingFreq[i], List::RxPause[i], List::ChkCallIdPause[i],
        List::RxSpeakerStatus[i], List::RxExternAlarm[i], List::RxEnaCallForward[i], positions(List::RxDsp[i]) };
}

RxSetColumns rxRecord()
{
    namespace RxExt = Col::RxExt;
    return { RxExt::Table, RxExt::CallLen, RxExt::CallTlg, nullptr, RxExt::AckTlg, RxExt::RingLev, RxExt::RingNo,
        RxExt::RingFreq, RxExt::Pause, RxExt::CallIdPause, RxExt::SpeakerStatus, RxExt::ExternAlarm,
        RxExt::EnaCallForward, positions(RxExt::RxDsp) };
}

void write(QVariantMap &row, const TxSet &set, const TxSetColumns &c)
{
    row[QLatin1String(c.repeat)] = set.repeat;
    row[QLatin1String(c.call)] = set.call;
    row[QLatin1String(c.tones)] = set.tones;
    if (c.identity)
        row[QLatin1String(c.identity)] = set.identity;
    row[QLatin1String(c.repeatPause)] = set.repeatPause;
    row[QLatin1String(c.callIdPause)] = set.callIdPause;
    row[QLatin1String(c.separator)] = set.separator;
    row[QLatin1String(c.wildcards)] = set.wildcards;
    if (c.ptt)
        row[QLatin1String(c.ptt)] = set.ptt;
    writePositions(row, set.extended, c.extended);
}

void write(QVariantMap &row, const RxSet &set, const RxSetColumns &c)
{
    row[QLatin1String(c.callLength)] = set.callLength;
    row[QLatin1String(c.call)] = set.call;
    if (c.ackLength)
        row[QLatin1String(c.ackLength)] = set.ackLength;
    row[QLatin1String(c.ack)] = set.ack;
    row[QLatin1String(c.ringLevel)] = set.ringLevel;
    row[QLatin1String(c.ringNumber)] = set.ringNumber;
    // Without a ring frequency the key is still set, to an invalid QVariant, so a frequency
    // already in the map is replaced and not left over.
    row[QLatin1String(c.ringFrequency)] = set.ringHz ? QVariant(int(*set.ringHz)) : QVariant();
    row[QLatin1String(c.pause)] = set.pause;
    row[QLatin1String(c.checkCallId)] = flagOf(set.checkCallId);
    row[QLatin1String(c.speaker)] = flagOf(set.speaker);
    row[QLatin1String(c.externAlarm)] = flagOf(set.externAlarm);
    row[QLatin1String(c.callForward)] = flagOf(set.callForward);
    writePositions(row, set.display, c.display);
}

} // namespace TelegramRows
