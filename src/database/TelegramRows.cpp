// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramRows.h"

#include "SetupColumnNames.h"
#include "TelegramSets.h"

namespace TelegramRows {

namespace {

template<class Names> std::array<const char *, Codec::Positions().size()> positions(const Names &names)
{
    std::array<const char *, Codec::Positions().size()> columns {};
    std::copy(std::begin(names), std::end(names), columns.begin());
    return columns;
}

int flagOf(bool set) { return set ? -1 : 0; }

void writePositions(QVariantMap &row, const Codec::Positions &positions, const std::array<const char *, 8> &columns)
{
    for (size_t k = 0; k < columns.size(); ++k)
        row[QLatin1String(columns[k])] = flagOf(positions[k]);
}

} // namespace

TxSetColumns mainTxSet(int i)
{
    namespace T = Col::Tx;
    constexpr int ModeSet = 2;
    return { T::Table, T::RepTlgr[i], T::Transmit[i], T::NoOfTones[i], T::ReturId[i], T::Pause[i], T::IdPause[i],
        T::Sep[i], T::Choice[i], i == ModeSet ? T::TXNonePTTHM : nullptr, positions(T::Ext[i]), true };
}

TxSetColumns callForwardTxSet()
{
    TxSetColumns columns = txRecord();
    columns.identity = nullptr;
    columns.pairs = true;
    return columns;
}

TxSetColumns txRecord()
{
    namespace T = Col::TxExt;
    return { T::Table, T::RepTlg, T::Transmit, T::NoOfTones, T::ReturId, T::Pause, T::IdPause, T::Sep, T::Chocie,
        T::Ptt, positions(T::Ext), false };
}

RxSetColumns mainRxSet(int i)
{
    namespace L = Col::List;
    return { L::Table, L::RxCallLen[i], L::RxCallTlgr[i], L::RxAckLen[i], L::RxAckTlgr[i], L::RxRingLevel[i],
        L::RxRingNo[i], L::RxRingFreq[i], L::RxPause[i], L::ChkCallIdPause[i], L::RxSpeakerStatus[i],
        L::RxExternAlarm[i], L::RxEnaCallForward[i], positions(L::RxDsp[i]) };
}

RxSetColumns rxRecord()
{
    namespace R = Col::RxExt;
    return { R::Table, R::CallLen, R::CallTlg, nullptr, R::AckTlg, R::RingLev, R::RingNo, R::RingFreq, R::Pause,
        R::CallIdPause, R::SpeakerStatus, R::ExternAlarm, R::EnaCallForward, positions(R::RxDsp) };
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
    row[QLatin1String(c.ringFrequency)] = set.ringHz ? QVariant(int(*set.ringHz)) : QVariant();
    row[QLatin1String(c.pause)] = set.pause;
    row[QLatin1String(c.checkCallId)] = flagOf(set.checkCallId);
    row[QLatin1String(c.speaker)] = flagOf(set.speaker);
    row[QLatin1String(c.externAlarm)] = flagOf(set.externAlarm);
    row[QLatin1String(c.callForward)] = flagOf(set.callForward);
    writePositions(row, set.display, c.display);
}

} // namespace TelegramRows
