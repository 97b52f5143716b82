// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "FieldCodecs.h"
#include "UserDialogs.h"

#include <QString>

#include <array>
#include <optional>

struct SetterMessage;
struct ScaledField;
struct TxSet;
struct RxSet;

// One routine per EEPROM field: each checks a value as the setup holds it, encodes it and
// stores it in the staging area at the field's address. A rejected value is reported through
// the dialogs, sets the error flag where the field asks for it, and leaves the staging bytes
// as they were.
class EepSetters {
public:
    EepSetters(EepromImages &images, UserDialogs &dialogs);

    // Hexadecimal bytes: one or two hex digits.
    int SetVersion(const QString &text);
    int SetSWRev(const QString &text);
    bool SetCheckSum(const QString &text);
    bool SetEnableFact(const QString &text);

    // Text fields, one character per byte.
    bool SetCustomName(const QString &text);
    bool SetSerialNumber(const QString &text);
    bool SetDisplayId(const QString &text);
    bool SetNotUsed(const QString &text);

    bool SetToneSystem(const QString &name);
    bool SetRadioType(const QString &typeName, double rasterKHz, double rangeMinMHz);

    // Unchecked bytes.
    void SetEarVolume(int value);
    void SetLsVolume(int value);
    void SetLastChannel(int value);

    // Scaled single bytes: value / divisor within 0 and the field's maximum.
    bool SetCCIRNom(int value);
    bool SetZVEINom(int value);
    bool SetCCIRMin(int value);
    bool SetZVEIMin(int value);
    bool SetCCIRMax(int value);
    bool SetZVEIMax(int value);
    bool SetTimelagMax(int value);
    bool SetCallSeqMax(int value);
    bool SetTxOn(int value);
    bool SetTxOff(int value);
    bool SetTimelagMin(int value);
    bool SetTimelagDec(int value);
    bool SetTimelagEnc(int value);
    bool SetCCIRExt(int ext, int nom);
    bool SetZVEIExt(int ext, int nom);

    // Receive sets, i = 0, 1, 2.
    bool SetRxCall(int i, const QString &telegram);
    bool SetRxAck(int i, const QString &telegram);
    void SetRxFlags(int address, int a, int b, int c);
    bool RxPause(int i, int value);
    bool RxRing(int i, int level, int alert);
    bool SetRxFreq(int i, double hz);
    bool RxCallLen(int i, int n);
    bool RxAckLen(int i, int n);

    // Transmit sets, addressed by the telegram's address.
    bool SetTxRepTlgr(int address, const QString &telegram);
    bool SetTxCallTlgr(int address, int n, const QString &telegram);
    bool SetTxIdTlgr(int address, const QString &telegram);
    bool TxNoOfTones(int address, int n);
    bool TxPause(int i, int repeatPause, int callIdPause);
    void SetTxSeparatorTone(int address, const QString &toneName);
    bool SetTxMode(int i, int mode);
    // Extended-tone masks, built up over positions k = 0..7 in gTxExtMask.
    bool SetTx1Ext(int k, int flag);
    bool SetTx2Ext(int k, int flag);
    bool SetTx3Ext(int k, int flag);
    bool SetTxExtMask(int address, int k, int flag);

    // Short-dial entry k; hi and lo are cut to their low nibbles in the caller's variables.
    bool SetShortDial(int k, int &hi, int &lo, const QString &first, const QString &second);

    // Entry k of a channel table of n channels. False when the table would not fit below the
    // call-forward record.
    bool SetChannel(int n, int k, int subBand, int channelNumber, int rxIndex, int txIndex);

    // Extended image, at addresses the caller lays out.
    bool SetRxAckExt(int address, const QString &telegram);
    bool SetRxCallExt(int address, const QString &telegram);
    bool SetTxCallTlgExt(int address, int n, const QString &telegram);
    bool SetTxIdTlgExt(int address, const QString &telegram);
    bool SetTxRepTlgExt(int address, const QString &telegram);
    bool SetTxExtMaskExt(int address, int k, int flag);
    bool SetTxSeparator(int address, const QString &toneName);
    void SetNibblePairExt(int address, int hi, int lo);

    // Whole telegram sets, field by field in the order above. The main transmit sets keep the
    // transmit mode in set 3; the call-forward set and the transmit records store a pause out of
    // range as 0 with a warning. A receive set's display mask replaces its acknowledge length in
    // the main sets when displayMask is set (software version 10 on), always in the records.
    void SetTxSets(const std::array<TxSet, Eep::TxSetCount> &sets);
    void SetCallForwardTxSet(const TxSet &set);
    void SetTxRecordExt(int address, const TxSet &set);
    void SetRxSets(const std::array<RxSet, Eep::RxSetCount> &sets, bool displayMask);
    void SetRxRecordExt(int address, const RxSet &set);

    // Shared by every extended-tone mask call; the caller sets it to 255 before position 0.
    quint8 gTxExtMask = 0xFF;

private:
    enum class Area { Main, Ext };
    struct Telegram;

    EepromImages::Bytes &bytes(Area area);
    int &flag(Area area);
    void reject(Area area, const SetterMessage &message, UserDialogs::Icon icon = UserDialogs::Icon::None);
    void inform(const SetterMessage &message, UserDialogs::Icon icon = UserDialogs::Icon::None);
    void store(Area area, int address, int value);

    std::optional<int> hexByte(const QString &text, const SetterMessage *rejection);
    bool setText(int address, int length, const QString &text, const SetterMessage &message);
    bool storeScaled(const ScaledField &field, int value);
    bool storeExtFactor(int address, int ext, int nom, const SetterMessage &message, bool setsFlag);
    bool storeTelegram(const Telegram &t, int address, const QString &telegram, int examined = -1);
    bool rxSetIndex(int i, const SetterMessage &message, UserDialogs::Icon icon = UserDialogs::Icon::None);
    bool storeCallTelegram(Area area, const Telegram &t, int address, int n, const QString &telegram);
    bool storeExtMask(Area area, int address, int k, int flag, const SetterMessage &indexMessage);
    bool storeTxExt(int i, int k, int flag);
    int warnedPause(int pause, const SetterMessage &warning);
    void storeExtMaskFlags(bool (EepSetters::*setter)(int, int, int), int address, const Codec::Positions &flags);

    EepromImages &m_images;
    UserDialogs &m_dialogs;
};
