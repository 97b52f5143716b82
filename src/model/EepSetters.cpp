// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepSetters.h"

#include "BandTable.h"
#include "DigitCodec.h"
#include "RingTone.h"
#include "Synthesizer.h"
#include "TextField.h"

#include <cmath>

using Icon = UserDialogs::Icon;

struct SetterMessage {
    const char *text;
    const char *title;
};

struct ScaledField {
    SetterMessage message;
    int divisor;
    int maximum;
    int address;
    bool setsFlag;
};

// How a telegram setter reads its text: where it writes, its messages, its digit alphabet.
struct EepSetters::Telegram {
    Area area;
    SetterMessage tooLong;
    SetterMessage badDigit;
    Icon tooLongIcon = Icon::None;
};

namespace {

constexpr const char *OutOfRange = "ERR: Out of Range";
constexpr const char *IndexOutOfRange = "ERR: index out of range";

constexpr ScaledField CCIRNomField{{OutOfRange, "CCIR Nom"}, 1, 255, Eep::CCIRNom, true};
constexpr ScaledField ZVEINomField{{OutOfRange, "ZVEI Nom"}, 1, 255, Eep::ZVEINom, false};
constexpr ScaledField CCIRMinField{{OutOfRange, "CCIR Min"}, 10, 255, Eep::CCIRMin, true};
constexpr ScaledField ZVEIMinField{{OutOfRange, "ZVEI Min"}, 10, 255, Eep::ZVEIMin, false};
constexpr ScaledField CCIRMaxField{{OutOfRange, "CCIR Max"}, 10, 255, Eep::CCIRMax, true};
constexpr ScaledField ZVEIMaxField{{OutOfRange, "ZVEI Max"}, 10, 255, Eep::ZVEIMax, false};
constexpr ScaledField TimelagMaxField{{OutOfRange, "Timelag Max"}, 10, 255, Eep::TimelagMax, false};
constexpr ScaledField CallSeqMaxField{{OutOfRange, "Call Seq Max"}, 1, 99, Eep::CallSeqMax, true};
constexpr ScaledField TxOnField{{OutOfRange, "Tx On"}, 10, 255, Eep::TxOn, false};
constexpr ScaledField TxOffField{{OutOfRange, "Tx Off"}, 1, 255, Eep::TxOff, false};
constexpr ScaledField TimelagMinField{{OutOfRange, "Timelag Min"}, 10, 255, Eep::TimelagMin, false};
constexpr ScaledField TimelagDecField{{OutOfRange, "Timelag Dec"}, 50, 255, Eep::TimelagDec, false};
constexpr ScaledField TimelagEncField{{OutOfRange, "Timelag Enc"}, 50, 255, Eep::TimelagEnc, false};

constexpr SetterMessage CCIRExtMessage{OutOfRange, "CCIR Ext"};
constexpr SetterMessage ZVEIExtMessage{OutOfRange, "ZVEI Ext"};

constexpr SetterMessage VersionMessage{"ERR: Version Number", "SetVersion"};
constexpr SetterMessage CheckSumMessage{"ERROR: CheckSum", "SetCheckSum"};
constexpr SetterMessage EnableFactMessage{"ERROR: Enable Fact", "SetEnableFact"};

constexpr SetterMessage CustomNameMessage{"ERROR: Custom Name", ""};
constexpr SetterMessage SerialNumberMessage{"ERROR: Serial Number", ""};
constexpr SetterMessage DisplayIdMessage{"ERROR: Display Id", ""};
constexpr SetterMessage NotUsedMessage{"ERROR: Not Used", ""};

constexpr SetterMessage ToneSystemMessage{"EEP: Unknown Tone System", "SetToneSystem"};
constexpr const char *ChannelRasterError = "Channel Raster";

constexpr SetterMessage RxCallIndexMessage{IndexOutOfRange, "SetRxCall"};
constexpr SetterMessage RxAckIndexMessage{"Err: Index not found", "SetRxAck"};
constexpr SetterMessage RxPauseIndexMessage{IndexOutOfRange, "RxPause"};
constexpr SetterMessage RxRingIndexMessage{IndexOutOfRange, "RxRing"};
constexpr SetterMessage RxRingLevelMessage{"ERR: Level", "RxRing"};
constexpr SetterMessage RxRingAlertMessage{"ERR: Alert No", "RxRing"};
constexpr SetterMessage RxFreqIndexMessage{IndexOutOfRange, "SetRxFreq"};
constexpr SetterMessage RxCallLenIndexMessage{IndexOutOfRange, "RxCallLen"};
constexpr SetterMessage RxAckLenIndexMessage{IndexOutOfRange, "RxAckLen"};
constexpr SetterMessage RxAckLenMessage{"ERR: Ack Tlgr length", "RxAckLen"};

constexpr SetterMessage TxNoOfTonesMessage{"ERR: No out of range", "TxNoOfTones"};
constexpr SetterMessage TxNoOfTonesExtMessage{"ERR: No out of range", "TxNoOfTonesExt"};
constexpr SetterMessage TxPauseIndexMessage{IndexOutOfRange, "TxPause"};
constexpr SetterMessage TxRepCallPauseMessage{"ERR: Rep-Call Pause", "TxPause"};
constexpr SetterMessage TxCallIdPauseMessage{"ERR: Call-Id Pause", "TxPause"};
constexpr SetterMessage Tx1ExtMessage{IndexOutOfRange, "Tx1Ext"};
constexpr SetterMessage Tx2ExtMessage{IndexOutOfRange, "Tx2Ext"};
constexpr SetterMessage Tx3ExtMessage{IndexOutOfRange, "Tx3Ext"};
constexpr SetterMessage TxExtMessage{IndexOutOfRange, "TxExt"};
constexpr SetterMessage TxSeparatorMessage{"Err", "SetTxSeparator"};

constexpr SetterMessage ShortDialIndexMessage{"Err: Dial to long", "SetShortDial"};
constexpr SetterMessage ShortDialDigitMessage{"Err: Digit Out of Range", "SetShortDial"};

constexpr int NoneByte = 0xFF;
constexpr int MaxTones = 8;
constexpr int MaxNibble = 15;

} // namespace

EepSetters::EepSetters(EepromImages &images, UserDialogs &dialogs) : m_images(images), m_dialogs(dialogs) {}

EepromImages::Bytes &EepSetters::bytes(Area area)
{
    return area == Area::Main ? m_images.EepStaging : m_images.EepExtStaging;
}

int &EepSetters::flag(Area area) { return area == Area::Main ? m_images.fEepError : m_images.fEepExtError; }

void EepSetters::inform(const SetterMessage &message, Icon icon)
{
    m_dialogs.message(QString::fromLatin1(message.text), QString::fromLatin1(message.title), icon);
}

void EepSetters::reject(Area area, const SetterMessage &message, Icon icon)
{
    inform(message, icon);
    flag(area) = 1;
}

void EepSetters::store(Area area, int address, int value) { bytes(area)[address] = quint8(value); }

// ---------------------------------------------------------------- hexadecimal bytes

std::optional<int> EepSetters::hexByte(const QString &text, const SetterMessage *rejection)
{
    const auto value = DigitCodec::parseHexByte(text.trimmed().toUpper());
    if (!value && rejection)
        reject(Area::Main, *rejection);
    return value;
}

int EepSetters::SetVersion(const QString &text)
{
    const auto value = hexByte(text, &VersionMessage);
    if (!value)
        return 0;
    store(Area::Main, Eep::Version, *value);
    return *value;
}

int EepSetters::SetSWRev(const QString &text)
{
    const int value = hexByte(text, nullptr).value_or(0);
    store(Area::Main, Eep::SWRev, value);
    return value;
}

bool EepSetters::SetCheckSum(const QString &text)
{
    const auto value = hexByte(text, &CheckSumMessage);
    if (value)
        store(Area::Main, Eep::CheckSum, *value);
    return value.has_value();
}

bool EepSetters::SetEnableFact(const QString &text)
{
    const auto value = hexByte(text, &EnableFactMessage);
    if (value)
        store(Area::Main, Eep::EnableFact, *value);
    return value.has_value();
}

// ---------------------------------------------------------------- text fields

// A text that is empty, or has a character without a byte, is refused with the field's message.
bool EepSetters::setText(int address, int length, const QString &text, const SetterMessage &message)
{
    if (text.isEmpty() || TextField::firstUnholdable(text.left(length)) >= 0) {
        reject(Area::Main, message);
        return false;
    }
    const QByteArray latin1 = text.left(length).toLatin1();
    for (int j = 0; j < latin1.size(); ++j)
        store(Area::Main, address + j, quint8(latin1[j]));
    return true;
}

bool EepSetters::SetCustomName(const QString &text)
{
    return setText(Eep::CustomName, Eep::CustomNameLength, text, CustomNameMessage);
}

bool EepSetters::SetSerialNumber(const QString &text)
{
    return setText(Eep::SerialNumber, Eep::SerialNumberLength, text, SerialNumberMessage);
}

bool EepSetters::SetDisplayId(const QString &text)
{
    return setText(Eep::DisplayId, Eep::DisplayIdLength, text, DisplayIdMessage);
}

bool EepSetters::SetNotUsed(const QString &text)
{
    return setText(Eep::NotUsed, Eep::NotUsedLength, text, NotUsedMessage);
}

// ---------------------------------------------------------------- radio type and tone system

bool EepSetters::SetToneSystem(const QString &name)
{
    if (name == QLatin1String("CCIR")) {
        store(Area::Main, Eep::ToneSystem, 0x40);
    } else if (name == QLatin1String("ZVEI")) {
        store(Area::Main, Eep::ToneSystem, 0x41);
    } else {
        reject(Area::Main, ToneSystemMessage);
        return false;
    }
    return true;
}

namespace {
// The raster code of the radio-type byte's low bits; nothing for a raster the radio lacks.
std::optional<int> rasterCode(double rasterKHz)
{
    struct Raster {
        double kHz;
        int code;
    };
    static constexpr Raster rasters[] = {{12.5, 0}, {10, 1}, {25, 2}, {20, 3}};
    for (const Raster &r : rasters) {
        if (std::abs(rasterKHz - r.kHz) < 1e-9)
            return r.code;
    }
    return std::nullopt;
}

void storeDivider(EepromImages::Bytes &staging, int addressR, int addressN, int addressA,
                  const Synthesizer::Divider &d)
{
    staging[addressR] = quint8(d.R >> 8);
    staging[addressR + 1] = quint8(d.R);
    staging[addressN] = quint8(d.N >> 8);
    staging[addressN + 1] = quint8(d.N);
    staging[addressA] = quint8(d.A);
}
} // namespace

bool EepSetters::SetRadioType(const QString &typeName, double rasterKHz, double rangeMinMHz)
{
    if (rasterKHz > 0) {
        storeDivider(m_images.EepStaging, Eep::RxR, Eep::RxN, Eep::RxA,
                     Synthesizer::ComputeRxDivider(rangeMinMHz, rasterKHz));
        storeDivider(m_images.EepStaging, Eep::TxR, Eep::TxN, Eep::TxA,
                     Synthesizer::ComputeTxDivider(rangeMinMHz, rasterKHz));
    }
    int typeByte = BandTable::familyOfTypeName(typeName);
    const auto code = rasterCode(rasterKHz);
    if (code) {
        typeByte |= *code;
    } else {
        m_images.fEepError = 2;
        m_dialogs.showError(QString::fromLatin1(ChannelRasterError));
        typeByte |= 0x0F;
    }
    store(Area::Main, Eep::RadioType, typeByte);
    return code.has_value();
}

// ---------------------------------------------------------------- unchecked bytes

void EepSetters::SetEarVolume(int value) { store(Area::Main, Eep::EarVolume, value); }

void EepSetters::SetLsVolume(int value) { store(Area::Main, Eep::LsVolume, value); }

void EepSetters::SetLastChannel(int value) { store(Area::Main, Eep::LastChannel, value); }

// ---------------------------------------------------------------- scaled bytes

bool EepSetters::storeScaled(const ScaledField &field, int value)
{
    const int scaled = value / field.divisor;
    if (scaled < 0 || scaled > field.maximum) {
        inform(field.message);
        if (field.setsFlag)
            m_images.fEepError = 1;
        return false;
    }
    store(Area::Main, field.address, scaled);
    return true;
}

bool EepSetters::SetCCIRNom(int value) { return storeScaled(CCIRNomField, value); }
bool EepSetters::SetZVEINom(int value) { return storeScaled(ZVEINomField, value); }
bool EepSetters::SetCCIRMin(int value) { return storeScaled(CCIRMinField, value); }
bool EepSetters::SetZVEIMin(int value) { return storeScaled(ZVEIMinField, value); }
bool EepSetters::SetCCIRMax(int value) { return storeScaled(CCIRMaxField, value); }
bool EepSetters::SetZVEIMax(int value) { return storeScaled(ZVEIMaxField, value); }
bool EepSetters::SetTimelagMax(int value) { return storeScaled(TimelagMaxField, value); }
bool EepSetters::SetCallSeqMax(int value) { return storeScaled(CallSeqMaxField, value); }
bool EepSetters::SetTxOn(int value) { return storeScaled(TxOnField, value); }
bool EepSetters::SetTxOff(int value) { return storeScaled(TxOffField, value); }
bool EepSetters::SetTimelagMin(int value) { return storeScaled(TimelagMinField, value); }
bool EepSetters::SetTimelagDec(int value) { return storeScaled(TimelagDecField, value); }
bool EepSetters::SetTimelagEnc(int value) { return storeScaled(TimelagEncField, value); }

bool EepSetters::storeExtFactor(int address, int ext, int nom, const SetterMessage &message, bool setsFlag)
{
    // A nominal length of 0 has no factor; it is refused like any other value out of range.
    const int factor = nom > 0 ? ext / nom - 1 : -1;
    if (factor < 0 || factor > 255) {
        inform(message);
        if (setsFlag)
            m_images.fEepError = 1;
        return false;
    }
    store(Area::Main, address, factor);
    return true;
}

bool EepSetters::SetCCIRExt(int ext, int nom) { return storeExtFactor(Eep::CCIRExt, ext, nom, CCIRExtMessage, true); }

bool EepSetters::SetZVEIExt(int ext, int nom)
{
    return storeExtFactor(Eep::ZVEIExt, ext, nom, ZVEIExtMessage, false);
}

// ---------------------------------------------------------------- telegrams

// Stores a telegram of at most 8 digits as 4 nibble-packed bytes. Only the first `examined`
// characters are read (all of them when it is negative); the rest of the digits are 15.
bool EepSetters::storeTelegram(const Telegram &t, int address, const QString &telegram, int examined)
{
    if (telegram.size() > Eep::TelegramDigits || address < 0 || address + Eep::TelegramLength > Eep::Size) {
        reject(t.area, t.tooLong, t.tooLongIcon);
        return false;
    }
    int digits[Eep::TelegramDigits];
    std::fill(std::begin(digits), std::end(digits), DigitCodec::Blank);
    const qsizetype count = examined < 0 ? telegram.size() : std::min<qsizetype>(examined, telegram.size());
    for (qsizetype j = 0; j < count; ++j) {
        digits[j] = DigitCodec::telegramDigit(telegram[j]);
        if (digits[j] < 0) {
            reject(t.area, t.badDigit);
            return false;
        }
    }
    DigitCodec::packDigits(digits, Eep::TelegramDigits, bytes(t.area).data() + address);
    return true;
}

bool EepSetters::rxSetIndex(int i, const SetterMessage &message, Icon icon)
{
    if (i >= 0 && i < Eep::RxSetCount)
        return true;
    reject(Area::Main, message, icon);
    return false;
}

bool EepSetters::SetRxCall(int i, const QString &telegram)
{
    static const Telegram t{Area::Main, {"ERROR: Length", "SetRxCall"}, {"Err: Digit Out of Range", "SetRxCall"}};
    return rxSetIndex(i, RxCallIndexMessage, Icon::Stop)
           && storeTelegram(t, Eep::rxSet(i) + Eep::RxField::Call, telegram);
}

bool EepSetters::SetRxAck(int i, const QString &telegram)
{
    static const Telegram t{Area::Main, {"Err: Tlgr to long", "SetRxAck"}, {"Err: Digit Out of Range", "SetRxAck"}};
    return rxSetIndex(i, RxAckIndexMessage) && storeTelegram(t, Eep::rxSet(i) + Eep::RxField::Ack, telegram);
}

void EepSetters::SetRxFlags(int address, int a, int b, int c)
{
    constexpr int True = -1;
    int value = b == True ? 0x10 : 0;
    if (a == True)
        value |= 0x01;
    if (c == True)
        value |= 0x02;
    store(Area::Main, address, value);
}

bool EepSetters::RxPause(int i, int value)
{
    if (!rxSetIndex(i, RxPauseIndexMessage))
        return false;
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::Pause, value);
    return true;
}

bool EepSetters::RxRing(int i, int level, int alert)
{
    if (!rxSetIndex(i, RxRingIndexMessage))
        return false;
    if (level < 0 || level > MaxNibble) {
        reject(Area::Main, RxRingLevelMessage);
        return false;
    }
    if (alert < 0 || alert > MaxNibble) {
        reject(Area::Main, RxRingAlertMessage);
        return false;
    }
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::Ring, level << 4 | alert);
    return true;
}

bool EepSetters::SetRxFreq(int i, double hz)
{
    if (!rxSetIndex(i, RxFreqIndexMessage))
        return false;
    const int period = RingTone::period(hz);
    const int address = Eep::rxSet(i) + Eep::RxField::RingPeriod;
    store(Area::Main, address, period >> 8);
    store(Area::Main, address + 1, period);
    return true;
}

bool EepSetters::RxCallLen(int i, int n)
{
    if (!rxSetIndex(i, RxCallLenIndexMessage))
        return false;
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::CallLength, n);
    return true;
}

bool EepSetters::RxAckLen(int i, int n)
{
    if (!rxSetIndex(i, RxAckLenIndexMessage))
        return false;
    if (n < 0 || n > MaxTones) {
        reject(Area::Main, RxAckLenMessage);
        return false;
    }
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::AckLength, n == 0 ? NoneByte : n);
    return true;
}

bool EepSetters::SetTxRepTlgr(int address, const QString &telegram)
{
    static const Telegram t{
        Area::Main, {"ERROR: Tlgr to long", "SetTxRepTlgr"}, {"ERROR: Digit Out of Range", "SetTxRepTlgr"}};
    return storeTelegram(t, address, telegram);
}

// A call telegram: its first n digits, the tone count n and the count of wildcard digits.
bool EepSetters::storeCallTelegram(Area area, const Telegram &t, int address, int n, const QString &telegram)
{
    if (address + Eep::TxField::CallToWildcardCount >= Eep::Size) {
        reject(area, t.tooLong);
        return false;
    }
    if (!storeTelegram(t, address, telegram, std::max(n, 0)))
        return false;
    const int toneCountAddress = address + Eep::TxField::CallToNoOfTones;
    if (area == Area::Main) {
        TxNoOfTones(toneCountAddress, n);
    } else if (n < 0 || n > MaxTones) {
        reject(area, TxNoOfTonesExtMessage);
    } else {
        store(area, toneCountAddress, n);
    }
    const QString examined = telegram.left(std::max(n, 0)).toUpper();
    const int wildcards = int(examined.count(QLatin1Char('F')) + examined.count(QLatin1Char('X'))
                              + examined.count(QLatin1Char('-')));
    store(area, address + Eep::TxField::CallToWildcardCount, wildcards);
    return true;
}

bool EepSetters::SetTxCallTlgr(int address, int n, const QString &telegram)
{
    static const Telegram t{
        Area::Main, {"Err: Tlgr to long", "SetTxCallTlg"}, {"Err: Digit Out of Range", "SetTxCallTlgr"}};
    return storeCallTelegram(Area::Main, t, address, n, telegram);
}

bool EepSetters::SetTxIdTlgr(int address, const QString &telegram)
{
    static const Telegram t{
        Area::Main, {"Err: Tlgr to long", "SetTxIdTlgr"}, {"Err: Digit Out of Range", "SetTxIdTlgr"}};
    return storeTelegram(t, address, telegram);
}

bool EepSetters::TxNoOfTones(int address, int n)
{
    if ((n < 0 || n > MaxTones) && n != NoneByte) {
        reject(Area::Main, TxNoOfTonesMessage);
        return false;
    }
    store(Area::Main, address, n == 0 ? NoneByte : n);
    return true;
}

bool EepSetters::TxPause(int i, int repeatPause, int callIdPause)
{
    if (i < 0 || i >= Eep::TxSetCount) {
        reject(Area::Main, TxPauseIndexMessage);
        return false;
    }
    // A pause out of range is reported and fails the build. The byte is not written, so that
    // neither pause spills into the other.
    bool ok = true;
    if (repeatPause < 0 || repeatPause > MaxNibble) {
        reject(Area::Main, TxRepCallPauseMessage);
        ok = false;
    }
    if (callIdPause < 0 || callIdPause > MaxNibble) {
        reject(Area::Main, TxCallIdPauseMessage);
        ok = false;
    }
    if (ok)
        store(Area::Main, Eep::txSet(i) + Eep::TxField::Pauses, repeatPause * 16 | callIdPause);
    return ok;
}

std::optional<int> EepSetters::separatorTone(const QString &toneName) const
{
    if (toneName == QLatin1String("No Tone") || toneName == QLatin1String("Tone F"))
        return NoneByte;
    if (toneName.size() == 6 && toneName.startsWith(QLatin1String("Tone "))) {
        const int digit = DigitCodec::hexDigit(toneName[5]);
        if (digit >= 0 && digit < 15)
            return digit;
    }
    return std::nullopt;
}

void EepSetters::SetTxSeparatorTone(int address, const QString &toneName)
{
    store(Area::Main, address, separatorTone(toneName).value_or(0));
}

bool EepSetters::SetTxMode(int i, int mode)
{
    if (i == 0 || i == 1)
        return true;
    if (i != Eep::TxModeSet) {
        m_images.fEepError = 1;
        return false;
    }
    int bits = 0;
    switch (mode) {
    case 1: bits = 0xC0; break;
    case 2: bits = 0x40; break;
    case 3: bits = 0x80; break;
    default: break;
    }
    store(Area::Main, Eep::TxMode, (m_images.EepStaging[Eep::TxMode] & 0x0F) | bits);
    return true;
}

// Position k of an extended-tone mask: a clear flag clears bit 7 - k; position 0 starts the
// mask afresh.
bool EepSetters::storeExtMask(Area area, int address, int k, int flag, const SetterMessage &indexMessage)
{
    if (k < 0 || k > 7 || address < 0 || address >= Eep::Size) {
        reject(area, indexMessage);
        return false;
    }
    if (flag != 0)
        return true;
    if (k == 0)
        gTxExtMask = 0xFF;
    gTxExtMask &= quint8(~(0x80 >> k));
    store(area, address, gTxExtMask);
    return true;
}

bool EepSetters::SetTx1Ext(int k, int flag)
{
    return storeExtMask(Area::Main, Eep::txSet(0) + Eep::TxField::ExtMask, k, flag, Tx1ExtMessage);
}

bool EepSetters::SetTx2Ext(int k, int flag)
{
    return storeExtMask(Area::Main, Eep::txSet(1) + Eep::TxField::ExtMask, k, flag, Tx2ExtMessage);
}

bool EepSetters::SetTx3Ext(int k, int flag)
{
    return storeExtMask(Area::Main, Eep::txSet(2) + Eep::TxField::ExtMask, k, flag, Tx3ExtMessage);
}

bool EepSetters::SetTxExtMask(int address, int k, int flag)
{
    return storeExtMask(Area::Main, address, k, flag, TxExtMessage);
}

// ---------------------------------------------------------------- short dial and channels

bool EepSetters::SetShortDial(int k, int &hi, int &lo, const QString &first, const QString &second)
{
    if (k < 0 || k >= Eep::ShortDialCount) {
        reject(Area::Main, ShortDialIndexMessage);
        return false;
    }
    constexpr int NumberDigits = Eep::TelegramDigits;
    int digits[2 * NumberDigits];
    std::fill(std::begin(digits), std::end(digits), DigitCodec::Blank);
    const QString numbers[2] = {first.left(NumberDigits), second.left(NumberDigits)};
    for (int half = 0; half < 2; ++half) {
        for (qsizetype j = 0; j < numbers[half].size(); ++j) {
            const int d = DigitCodec::dialDigit(numbers[half][j]);
            if (d < 0) {
                reject(Area::Main, ShortDialDigitMessage);
                return false;
            }
            digits[half * NumberDigits + j] = d;
        }
    }
    const int address = Eep::shortDial(k);
    DigitCodec::packDigits(digits, 2 * NumberDigits, m_images.EepStaging.data() + address);
    hi &= MaxNibble;
    lo &= MaxNibble;
    store(Area::Main, address + Eep::ShortDialTypeOffset, hi << 4 | lo);
    return true;
}

bool EepSetters::SetChannel(int n, int k, int subBand, int channelNumber, int rxIndex, int txIndex)
{
    const int entries = n + 1;
    if (n < 1 || k < 0 || k >= n || Eep::ChannelTable + Eep::ChannelEntryBytes * entries > Eep::CallForward)
        return false;
    const int base = Eep::ChannelTable;
    const auto storeIndex = [this](int address, int index) {
        store(Area::Main, address, index >> 8);
        store(Area::Main, address + 1, index);
        store(Area::Main, address + 2, 0);
        store(Area::Main, address + 3, 0);
    };
    store(Area::Main, base + k, channelNumber);
    store(Area::Main, base + k + 1, 0);
    store(Area::Main, base + entries + k, subBand);
    storeIndex(base + 2 * entries + 2 * k, rxIndex);
    storeIndex(base + 4 * entries + 2 * k, txIndex);
    return true;
}

// ---------------------------------------------------------------- extended image

bool EepSetters::SetRxAckExt(int address, const QString &telegram)
{
    static const Telegram t{
        Area::Ext, {"Err: Tlg to long", "SetRxAckExt"}, {"Err: Digit Out of Range", "SetRxAckExt"}};
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetRxCallExt(int address, const QString &telegram)
{
    static const Telegram t{Area::Ext,
                            {"ERROR: SetRxCallExt", "SetRxCallExt"},
                            {"ERR: Digit Out of Range", "SetRxCallExt"},
                            Icon::Stop};
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxCallTlgExt(int address, int n, const QString &telegram)
{
    static const Telegram t{
        Area::Ext, {"Err: Tlg to long", "SetTxCallTlgExt"}, {"Err: Digit Out of Range", "SetTxCallTlgExt"}};
    return storeCallTelegram(Area::Ext, t, address, n, telegram);
}

bool EepSetters::SetTxIdTlgExt(int address, const QString &telegram)
{
    static const Telegram t{
        Area::Ext, {"Err: Tlg to long", "SetTxIdTlgExt"}, {"Err: Digit Out of Range", "SetTxIdTlgExt"}};
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxRepTlgExt(int address, const QString &telegram)
{
    static const Telegram t{Area::Ext, {"ERR: Tlg", "SetTxRepTlgExt"}, {"ERROR: Digit Out of Range", "SetTxRepTlgExt"}};
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxExtMaskExt(int address, int k, int flag)
{
    return storeExtMask(Area::Ext, address, k, flag, TxExtMessage);
}

bool EepSetters::SetTxSeparator(int address, const QString &toneName)
{
    const auto tone = separatorTone(toneName);
    if (!tone || address < 0 || address >= Eep::Size) {
        reject(Area::Ext, TxSeparatorMessage);
        return false;
    }
    store(Area::Ext, address, *tone);
    return true;
}

void EepSetters::SetNibblePairExt(int address, int hi, int lo)
{
    if (address < 0 || address >= Eep::Size)
        return;
    const auto nibble = [](int v) { return v < 0 || v > MaxNibble ? 0 : v; };
    store(Area::Ext, address, nibble(hi) << 4 | nibble(lo));
}
