// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepSetters.h"

#include "BandTable.h"
#include "FieldCodecs.h"
#include "ImageView.h"
#include "Synthesizer.h"
#include "TelegramSets.h"

using Icon = UserDialogs::Icon;

// Both pointers refer to string literals, so messages can be constexpr and copied freely. The
// texts are converted as Latin-1 when shown.
struct SetterMessage {
    const char *text;
    const char *title;
};

struct ScaledField {
    SetterMessage message;
    Eep::ScaledByte field;
    // Whether a refused value also marks the main image as faulty. It is set for the three CCIR
    // rows and Call Seq Max; for the other rows a refusal shows the message and returns false, but
    // leaves the error flag as it was.
    bool setsFlag;
};

// How a telegram setter reads its text: where it writes, its messages, its digit alphabet.
struct EepSetters::Telegram {
    // Selects both the staging image that is written and the error flag that is raised.
    Area area;
    // Also shown when the four bytes would not fit in the image at the given address.
    SetterMessage tooLong;
    SetterMessage badDigit;
    Icon tooLongIcon = Icon::None;
};

namespace {

constexpr const char *OutOfRange = "ERR: Out of Range";
constexpr const char *IndexOutOfRange = "ERR: index out of range";

constexpr ScaledField CCIRNomField { { OutOfRange, "CCIR Nom" }, Eep::CCIRNomScale, true };
constexpr ScaledField ZVEINomField { { OutOfRange, "ZVEI Nom" }, Eep::ZVEINomScale, false };
constexpr ScaledField CCIRMinField { { OutOfRange, "CCIR Min" }, Eep::CCIRMinScale, true };
constexpr ScaledField ZVEIMinField { { OutOfRange, "ZVEI Min" }, Eep::ZVEIMinScale, false };
constexpr ScaledField CCIRMaxField { { OutOfRange, "CCIR Max" }, Eep::CCIRMaxScale, true };
constexpr ScaledField ZVEIMaxField { { OutOfRange, "ZVEI Max" }, Eep::ZVEIMaxScale, false };
constexpr ScaledField TimelagMaxField { { OutOfRange, "Timelag Max" }, Eep::TimelagMaxScale, false };
constexpr ScaledField CallSeqMaxField { { OutOfRange, "Call Seq Max" }, Eep::CallSeqMaxScale, true };
constexpr ScaledField TxOnField { { OutOfRange, "Tx On" }, Eep::TxOnScale, false };
constexpr ScaledField TxOffField { { OutOfRange, "Tx Off" }, Eep::TxOffScale, false };
constexpr ScaledField TimelagMinField { { OutOfRange, "Timelag Min" }, Eep::TimelagMinScale, false };
constexpr ScaledField TimelagDecField { { OutOfRange, "Timelag Dec" }, Eep::TimelagDecScale, false };
constexpr ScaledField TimelagEncField { { OutOfRange, "Timelag Enc" }, Eep::TimelagEncScale, false };

constexpr SetterMessage CCIRExtMessage { OutOfRange, "CCIR Ext" };
constexpr SetterMessage ZVEIExtMessage { OutOfRange, "ZVEI Ext" };

constexpr SetterMessage VersionMessage { "ERR: Version Number", "SetVersion" };
constexpr SetterMessage CheckSumMessage { "ERROR: CheckSum", "SetCheckSum" };
constexpr SetterMessage EnableFactMessage { "ERROR: Enable Fact", "SetEnableFact" };

// The text fields have no title of their own; the dialog receives an empty one.
constexpr SetterMessage CustomNameMessage { "ERROR: Custom Name", "" };
constexpr SetterMessage SerialNumberMessage { "ERROR: Serial Number", "" };
constexpr SetterMessage DisplayIdMessage { "ERROR: Display Id", "" };
constexpr SetterMessage NotUsedMessage { "ERROR: Not Used", "" };

constexpr SetterMessage ToneSystemMessage { "EEP: Unknown Tone System", "SetToneSystem" };
constexpr const char *ChannelRasterError = "Channel Raster";

constexpr SetterMessage RxCallIndexMessage { IndexOutOfRange, "SetRxCall" };
constexpr SetterMessage RxAckIndexMessage { "Err: Index not found", "SetRxAck" };
constexpr SetterMessage RxPauseIndexMessage { IndexOutOfRange, "RxPause" };
constexpr SetterMessage RxRingIndexMessage { IndexOutOfRange, "RxRing" };
constexpr SetterMessage RxRingLevelMessage { "ERR: Level", "RxRing" };
constexpr SetterMessage RxRingAlertMessage { "ERR: Alert No", "RxRing" };
constexpr SetterMessage RxFreqIndexMessage { IndexOutOfRange, "SetRxFreq" };
constexpr SetterMessage RxCallLenIndexMessage { IndexOutOfRange, "RxCallLen" };
constexpr SetterMessage RxAckLenIndexMessage { IndexOutOfRange, "RxAckLen" };
constexpr SetterMessage RxAckLenMessage { "ERR: Ack Tlgr length", "RxAckLen" };

constexpr SetterMessage TxNoOfTonesMessage { "ERR: No out of range", "TxNoOfTones" };
constexpr SetterMessage TxNoOfTonesExtMessage { "ERR: No out of range", "TxNoOfTonesExt" };
constexpr SetterMessage TxPauseIndexMessage { IndexOutOfRange, "TxPause" };
constexpr SetterMessage TxRepCallPauseMessage { "ERR: Rep-Call Pause", "TxPause" };
constexpr SetterMessage TxCallIdPauseMessage { "ERR: Call-Id Pause", "TxPause" };
// These three differ in their title alone; storeTxExt picks one by set number.
constexpr SetterMessage Tx1ExtMessage { IndexOutOfRange, "Tx1Ext" };
constexpr SetterMessage Tx2ExtMessage { IndexOutOfRange, "Tx2Ext" };
constexpr SetterMessage Tx3ExtMessage { IndexOutOfRange, "Tx3Ext" };
constexpr SetterMessage TxExtMessage { IndexOutOfRange, "TxExt" };
constexpr SetterMessage TxSeparatorMessage { "Err", "SetTxSeparator" };

constexpr SetterMessage ShortDialIndexMessage { "Err: Dial to long", "SetShortDial" };
constexpr SetterMessage ShortDialDigitMessage { "Err: Digit Out of Range", "SetShortDial" };

// A pause of a call-forward set or of a transmit record that is out of range is stored as 0.
struct PauseWarnings {
    SetterMessage repeat;
    SetterMessage callId;
};
constexpr PauseWarnings CallForwardPauseWarnings { { "Warning: Rep-Call Pause", "TxRepPause" },
    { "Warning: Call-Id Pause", "TxIdPause" } };
constexpr PauseWarnings TxRecordPauseWarnings { { "Warning: Rep-Call Pause", "TxRepPauseExt" },
    { "Warning: Call-Id Pause", "TxIdPauseExt" } };

constexpr int MaxTones = Eep::TelegramDigits;
// SetRxFlags compares with exactly this value, whereas storeExtMask takes any non-zero flag as
// set. Passing 1 would therefore work for a mask but read as clear in the receive flags.
constexpr int Flagged = -1; // a flag argument that is set

} // namespace

EepSetters::EepSetters(EepromImages &images, UserDialogs &dialogs) : m_images(images), m_dialogs(dialogs) { }

// The images are selected by an "extended" boolean, so any area other than Main means the extended
// one.
EepromImages::Bytes &EepSetters::bytes(Area area) { return m_images.staging(area != Area::Main); }

int &EepSetters::flag(Area area) { return m_images.setterError(area != Area::Main); }

// Shows the message without touching an error flag, which suits warnings and fields whose refusal
// does not mark the image.
void EepSetters::inform(const SetterMessage &message, Icon icon)
{
    m_dialogs.message(QString::fromLatin1(message.text), QString::fromLatin1(message.title), icon);
}

// Reports a refused value and marks its image. No setter here puts the flag back to 0, so one
// refusal stays visible after later fields succeed.
void EepSetters::reject(Area area, const SetterMessage &message, Icon icon)
{
    inform(message, icon);
    flag(area) = 1;
}

void EepSetters::store(Area area, int address, int value) { ImageWriter(bytes(area)).set(address, value); }

// ---------------------------------------------------------------- hexadecimal bytes

std::optional<int> EepSetters::hexByte(const QString &text, const SetterMessage *rejection)
{
    const auto value = Codec::encodeHexByte(text);
    // A null rejection makes bad text silent and leaves the fallback to the caller. A refusal is
    // booked on the main image, so a setter for the extended image could not use this helper as it
    // stands.
    if (!value && rejection)
        reject(Area::Main, *rejection);
    return value;
}

int EepSetters::SetVersion(const QString &text)
{
    const auto value = hexByte(text, &VersionMessage);
    // Bad text returns 0 and leaves the staged byte alone. The text "00" returns 0 as well, so the
    // error flag, not the result, tells the two apart.
    if (!value)
        return 0;
    store(Area::Main, Eep::Version, *value);
    return *value;
}

int EepSetters::SetSWRev(const QString &text)
{
    // Unlike the version, a revision that cannot be read is replaced by 0 and stored without a
    // message.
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
    // The length keeps a text inside its field. The fields adjoin: the custom name fills 3-10, the
    // serial number 11-18 and the display id 19-23, so one byte too many would change the next
    // field.
    const auto latin1 = Codec::encodeText(text, length);
    if (!latin1) {
        reject(Area::Main, message);
        return false;
    }
    ImageWriter(m_images.EepStaging)
        .setBytes(address, reinterpret_cast<const quint8 *>(latin1->constData()), int(latin1->size()));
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
    // The match is exact, so "ccir" is refused and the staged tone system stays unchanged.
    if (name == QLatin1String("CCIR")) {
        store(Area::Main, Eep::ToneSystem, Eep::ToneSystemCCIR);
    } else if (name == QLatin1String("ZVEI")) {
        store(Area::Main, Eep::ToneSystem, Eep::ToneSystemZVEI);
    } else {
        reject(Area::Main, ToneSystemMessage);
        return false;
    }
    return true;
}

namespace {
// R and N take two bytes each and A takes one, so a divider fills five bytes: 239-243 for receive
// and 244-248 for transmit.
void storeDivider(EepromImages::Bytes &staging, int addressR, int addressN, int addressA, const Synthesizer::Divider &d)
{
    ImageWriter image(staging);
    image.setWord(addressR, d.R);
    image.setWord(addressN, d.N);
    image.set(addressA, d.A);
}
} // namespace

bool EepSetters::SetRadioType(const QString &typeName, double rasterKHz, double rangeMinMHz)
{
    // A raster of 0 or less has no divider, and the staged constants then stay as they are. A
    // positive raster is computed even if it has no raster code.
    if (rasterKHz > 0) {
        storeDivider(
            m_images.EepStaging, Eep::RxR, Eep::RxN, Eep::RxA, Synthesizer::ComputeRxDivider(rangeMinMHz, rasterKHz));
        storeDivider(
            m_images.EepStaging, Eep::TxR, Eep::TxN, Eep::TxA, Synthesizer::ComputeTxDivider(rangeMinMHz, rasterKHz));
    }
    const auto code = Codec::rasterCode(rasterKHz);
    if (!code) {
        // The value 2 sets this fault apart from the 1 that the other setters store. The two can
        // overwrite each other, so the flag shows the latest fault rather than a sum.
        m_images.fEepError = 2;
        m_dialogs.showError(QString::fromLatin1(ChannelRasterError));
    }
    // The byte is stored even after a raster fault, with the empty code passed on to the encoder.
    // By the layout, UHF with 25 kHz is 0x20 for the family plus raster code 2, or 0x22. An
    // unknown type name is not reported, because familyOfTypeName falls back to VHF.
    store(Area::Main, Eep::RadioType, Codec::encodeRadioType(BandTable::familyOfTypeName(typeName), code));
    return code.has_value();
}

// ---------------------------------------------------------------- unchecked bytes

void EepSetters::SetEarVolume(int value) { store(Area::Main, Eep::EarVolume, value); }

void EepSetters::SetLsVolume(int value) { store(Area::Main, Eep::LsVolume, value); }

void EepSetters::SetLastChannel(int value) { store(Area::Main, Eep::LastChannel, value); }

// ---------------------------------------------------------------- scaled bytes

bool EepSetters::storeScaled(const ScaledField &field, int value)
{
    // The scale brings the address, divisor and maximum, so the public setters differ just in the
    // row they pass. A refused value leaves the staged byte unchanged.
    const auto scaled = Codec::encodeScaled(field.field, value);
    if (!scaled) {
        // This is inform and not reject, because the flag depends on the row.
        inform(field.message);
        if (field.setsFlag)
            m_images.fEepError = 1;
        return false;
    }
    store(Area::Main, field.field.address, *scaled);
    return true;
}

bool EepSetters::SetCCIRNom(int value) { return storeScaled(CCIRNomField, value); }
bool EepSetters::SetZVEINom(int value) { return storeScaled(ZVEINomField, value); }
bool EepSetters::SetCCIRMin(int value) { return storeScaled(CCIRMinField, value); }
bool EepSetters::SetZVEIMin(int value) { return storeScaled(ZVEIMinField, value); }
bool EepSetters::SetCCIRMax(int value) { return storeScaled(CCIRMaxField, value); }
bool EepSetters::SetZVEIMax(int value) { return storeScaled(ZVEIMaxField, value); }
bool EepSetters::SetTimelagMax(int value) { return storeScaled(TimelagMaxField, value); }
// The maximum here is 99, not the 255 of the other rows.
bool EepSetters::SetCallSeqMax(int value) { return storeScaled(CallSeqMaxField, value); }
bool EepSetters::SetTxOn(int value) { return storeScaled(TxOnField, value); }
bool EepSetters::SetTxOff(int value) { return storeScaled(TxOffField, value); }
bool EepSetters::SetTimelagMin(int value) { return storeScaled(TimelagMinField, value); }
bool EepSetters::SetTimelagDec(int value) { return storeScaled(TimelagDecField, value); }
// With a divisor of 50, a value of 500 is held as 10.
bool EepSetters::SetTimelagEnc(int value) { return storeScaled(TimelagEncField, value); }

bool EepSetters::storeExtFactor(int address, int ext, int nom, const SetterMessage &message, bool setsFlag)
{
    // A nominal length of 0 has no factor; it is refused like any other value out of range.
    const auto factor = Codec::encodeExtFactor(ext, nom);
    // The factor depends on both lengths, so a changed nominal length needs this byte to be
    // computed again.
    if (!factor) {
        inform(message);
        if (setsFlag)
            m_images.fEepError = 1;
        return false;
    }
    store(Area::Main, address, *factor);
    return true;
}

bool EepSetters::SetCCIRExt(int ext, int nom) { return storeExtFactor(Eep::CCIRExt, ext, nom, CCIRExtMessage, true); }

bool EepSetters::SetZVEIExt(int ext, int nom) { return storeExtFactor(Eep::ZVEIExt, ext, nom, ZVEIExtMessage, false); }

// ---------------------------------------------------------------- telegrams

// Stores a telegram of at most 8 digits as 4 nibble-packed bytes. Only the first `examined`
// characters are read (all of them when it is negative); the rest of the digits are 15.
bool EepSetters::storeTelegram(const Telegram &t, int address, const QString &telegram, int examined)
{
    const Codec::EncodedTelegram encoded = Codec::encodeTelegram(telegram, examined);
    // The last address that fits is 508, as 508 + 4 = 512. The test comes before any write, so a
    // refused telegram leaves its old bytes whole.
    if (encoded.fault == Codec::TelegramFault::TooLong || address < 0 || address + Eep::TelegramLength > Eep::Size) {
        reject(t.area, t.tooLong, t.tooLongIcon);
        return false;
    }
    if (encoded.fault == Codec::TelegramFault::BadDigit) {
        reject(t.area, t.badDigit);
        return false;
    }
    ImageWriter(bytes(t.area)).setBytes(address, encoded.bytes);
    return true;
}

bool EepSetters::rxSetIndex(int i, const SetterMessage &message, Icon icon)
{
    // The index must pass before an address is built from it: rxSet(3) is 177 + 45 = 222, which is
    // the first tone timing register.
    if (i >= 0 && i < Eep::RxSetCount)
        return true;
    reject(Area::Main, message, icon);
    return false;
}

bool EepSetters::SetRxCall(int i, const QString &telegram)
{
    static const Telegram t { Area::Main, { "ERROR: Length", "SetRxCall" },
        { "Err: Digit Out of Range", "SetRxCall" } };
    // The short circuit keeps storeTelegram from running with a bad index, whose address could
    // still lie inside the image and pass its own range check.
    return rxSetIndex(i, RxCallIndexMessage, Icon::Stop)
        && storeTelegram(t, Eep::rxSet(i) + Eep::RxField::Call, telegram);
}

bool EepSetters::SetRxAck(int i, const QString &telegram)
{
    static const Telegram t { Area::Main, { "Err: Tlgr to long", "SetRxAck" },
        { "Err: Digit Out of Range", "SetRxAck" } };
    return rxSetIndex(i, RxAckIndexMessage) && storeTelegram(t, Eep::rxSet(i) + Eep::RxField::Ack, telegram);
}

// The arguments stand for speaker, extern alarm and call forward, in that order. With a and c
// equal to -1, the layout's bits give 0x01 + 0x02 = 0x03. The address is that of the flag byte
// itself, not of the set.
void EepSetters::SetRxFlags(int address, int a, int b, int c)
{
    RxSet set;
    set.speaker = a == Flagged;
    set.externAlarm = b == Flagged;
    set.callForward = c == Flagged;
    store(Area::Main, address, set.flagByte());
}

bool EepSetters::RxPause(int i, int value)
{
    if (!rxSetIndex(i, RxPauseIndexMessage))
        return false;
    // The byte is stored as given. SetRxSets passes RxSet::pauseByte, which has already joined the
    // pause with its flag.
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::Pause, value);
    return true;
}

bool EepSetters::RxRing(int i, int level, int alert)
{
    if (!rxSetIndex(i, RxRingIndexMessage))
        return false;
    // Level and alert share one byte, so each must fit in four bits. They are tested one by one so
    // that the message names the one at fault; level 2 with alert 5 is stored as 0x25.
    if (!Codec::isNibble(level)) {
        reject(Area::Main, RxRingLevelMessage);
        return false;
    }
    if (!Codec::isNibble(alert)) {
        reject(Area::Main, RxRingAlertMessage);
        return false;
    }
    ImageWriter(m_images.EepStaging).setNibbles(Eep::rxSet(i) + Eep::RxField::Ring, level, alert);
    return true;
}

bool EepSetters::SetRxFreq(int i, double hz)
{
    if (!rxSetIndex(i, RxFreqIndexMessage))
        return false;
    ImageWriter(m_images.EepStaging).setWord(Eep::rxSet(i) + Eep::RxField::RingPeriod, Codec::encodeRingPeriod(hz));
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
    // A length of 0 is stored as 0xFF, the mark for a field that holds none.
    store(Area::Main, Eep::rxSet(i) + Eep::RxField::AckLength, n == 0 ? Eep::NoValue : n);
    return true;
}

bool EepSetters::SetTxRepTlgr(int address, const QString &telegram)
{
    // The caller passes an address instead of a set index, so this serves the three transmit sets
    // and the call-forward record alike.
    static const Telegram t { Area::Main, { "ERROR: Tlgr to long", "SetTxRepTlgr" },
        { "ERROR: Digit Out of Range", "SetTxRepTlgr" } };
    return storeTelegram(t, address, telegram);
}

// A call telegram: its first n digits, the tone count n and the count of wildcard digits.
bool EepSetters::storeCallTelegram(Area area, const Telegram &t, int address, int n, const QString &telegram)
{
    // The wildcard count lies 11 bytes after the call, so 500 is the last address accepted.
    // Testing it first avoids a record with a new telegram but no counts. A negative address is
    // caught later, by storeTelegram.
    if (address + Eep::TxField::CallToWildcardCount >= Eep::Size) {
        reject(area, t.tooLong);
        return false;
    }
    // A negative count would tell storeTelegram to read every character. Raising it to 0 makes it
    // read none, and all the digits become 15.
    if (!storeTelegram(t, address, telegram, std::max(n, 0)))
        return false;
    const int toneCountAddress = address + Eep::TxField::CallToNoOfTones;
    if (area == Area::Main) {
        // The main image goes through TxNoOfTones, which turns 0 into 0xFF. The extended branch
        // below stores a plain 0, which SetTxRecordExt replaces afterwards.
        TxNoOfTones(toneCountAddress, n);
    } else if (n < 0 || n > MaxTones) {
        // A refused count raises the flag but does not end the call: the wildcard count is still
        // written and the result is true. The result speaks for the telegram, the flag for the
        // count.
        reject(area, TxNoOfTonesExtMessage);
    } else {
        store(area, toneCountAddress, n);
    }
    store(area, address + Eep::TxField::CallToWildcardCount, Codec::wildcardCount(telegram, n));
    return true;
}

bool EepSetters::SetTxCallTlgr(int address, int n, const QString &telegram)
{
    static const Telegram t { Area::Main, { "Err: Tlgr to long", "SetTxCallTlg" },
        { "Err: Digit Out of Range", "SetTxCallTlgr" } };
    return storeCallTelegram(Area::Main, t, address, n, telegram);
}

bool EepSetters::SetTxIdTlgr(int address, const QString &telegram)
{
    static const Telegram t { Area::Main, { "Err: Tlgr to long", "SetTxIdTlgr" },
        { "Err: Digit Out of Range", "SetTxIdTlgr" } };
    return storeTelegram(t, address, telegram);
}

bool EepSetters::TxNoOfTones(int address, int n)
{
    // 0xFF is let through although it exceeds 8, since it is the stored form of "none"; 0 and 0xFF
    // both end up as 0xFF.
    if ((n < 0 || n > MaxTones) && n != Eep::NoValue) {
        reject(Area::Main, TxNoOfTonesMessage);
        return false;
    }
    store(Area::Main, address, n == 0 ? Eep::NoValue : n);
    return true;
}

bool EepSetters::TxPause(int i, int repeatPause, int callIdPause)
{
    // An index of 3 would give 126 + 51 = 177, the start of the receive sets.
    if (i < 0 || i >= Eep::TxSetCount) {
        reject(Area::Main, TxPauseIndexMessage);
        return false;
    }
    // A pause out of range is reported and fails the build. The byte is not written, so that
    // neither pause spills into the other.
    bool ok = true;
    // The first fault does not return, so that both pauses are reported in one call.
    if (!Codec::isNibble(repeatPause)) {
        reject(Area::Main, TxRepCallPauseMessage);
        ok = false;
    }
    if (!Codec::isNibble(callIdPause)) {
        reject(Area::Main, TxCallIdPauseMessage);
        ok = false;
    }
    // The repeat pause goes in the high nibble: 3 and 5 give 0x35.
    if (ok)
        ImageWriter(m_images.EepStaging).setNibbles(Eep::txSet(i) + Eep::TxField::Pauses, repeatPause, callIdPause);
    return ok;
}

void EepSetters::SetTxSeparatorTone(int address, const QString &toneName)
{
    // An unknown tone name is stored as 0 with no message. SetTxSeparator, its counterpart for the
    // extended image, refuses such a name.
    store(Area::Main, address, Codec::encodeSeparator(toneName).value_or(0));
}

bool EepSetters::SetTxMode(int i, int mode)
{
    // The first two sets have no mode bits. They count as success with nothing written, so a
    // caller may loop over all the sets.
    if (i == 0 || i == 1)
        return true;
    if (i != Eep::TxModeSet) {
        m_images.fEepError = 1;
        return false;
    }
    // The mode shares byte 174 with the third set's tone count, so the staged byte is read and
    // merged. The count must be stored first; storing it later would wipe the mode. By TxModeBits,
    // a count of 5 with mode 1 is 0xC5.
    store(Area::Main, Eep::TxMode, Codec::encodeTxMode(m_images.EepStaging[Eep::TxMode], mode));
    return true;
}

// Position k of an extended-tone mask: a clear flag clears bit 7 - k; position 0 starts the
// mask afresh.
bool EepSetters::storeExtMask(Area area, int address, int k, int flag, const SetterMessage &indexMessage)
{
    if (k < 0 || k >= Eep::Positions || address < 0 || address >= Eep::Size) {
        reject(area, indexMessage);
        return false;
    }
    // A set flag returns before the store, so the byte is written just when a position is cleared.
    // Eight set flags leave the staged byte as it was.
    if (flag != 0)
        return true;
    // This restart is reached just when position 0 is itself clear. Callers that hand over a whole
    // mask therefore reset gTxExtMask themselves beforehand.
    if (k == 0)
        gTxExtMask = Eep::Fill;
    // The mask is carried from call to call, so the positions of one mask must be passed together,
    // without another mask in between. Clearing positions 0 and 2 takes it from 0xFF to 0x7F and
    // then to 0x5F.
    gTxExtMask = quint8(Codec::clearPosition(gTxExtMask, k));
    store(area, address, gTxExtMask);
    return true;
}

// Position k of transmit set i's extended-tone mask.
bool EepSetters::storeTxExt(int i, int k, int flag)
{
    static constexpr const SetterMessage *messages[] = { &Tx1ExtMessage, &Tx2ExtMessage, &Tx3ExtMessage };
    // The index selects the message without a check, so it must be 0-2. The three public setters
    // pass constants and SetTxSets loops within that range.
    return storeExtMask(Area::Main, Eep::txSet(i) + Eep::TxField::ExtMask, k, flag, *messages[i]);
}

bool EepSetters::SetTx1Ext(int k, int flag) { return storeTxExt(0, k, flag); }
bool EepSetters::SetTx2Ext(int k, int flag) { return storeTxExt(1, k, flag); }
bool EepSetters::SetTx3Ext(int k, int flag) { return storeTxExt(2, k, flag); }

// Takes the address of the mask byte, as needed for the call-forward record, which is not one of
// the numbered sets.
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
    // Both numbers are encoded before anything is written, so a bad digit in the second does not
    // leave a half-changed entry.
    const auto numbers = Codec::encodeDialNumbers(first, second);
    if (!numbers) {
        reject(Area::Main, ShortDialDigitMessage);
        return false;
    }
    ImageWriter image(m_images.EepStaging);
    // Entry 2 starts at 36 + 2 * 9 = 54, with its type byte at 62.
    const int address = Eep::shortDial(k);
    image.setBytes(address, *numbers);
    // Both are references: the caller sees the values cut to four bits, 18 becoming 2, exactly as
    // they are stored.
    hi = Codec::lowNibble(hi);
    lo = Codec::lowNibble(lo);
    image.setNibbles(address + Eep::ShortDialTypeOffset, hi, lo);
    return true;
}

bool EepSetters::SetChannel(int n, int k, int subBand, int channelNumber, int rxIndex, int txIndex)
{
    // Each array has one slot more than there are channels, for its terminator.
    const int entries = n + 1;
    // The four arrays must end at or before the call-forward record: 254 + 6 * 38 = 482 fits and
    // 488 does not, so 37 channels are the most. A refusal here shows no message and raises no
    // flag.
    if (n < 1 || k < 0 || k >= n || Eep::ChannelTable + Eep::ChannelEntryBytes * entries > Eep::CallForward)
        return false;
    // For two channels there are three slots per array: the numbers start at 254, the sub-bands at
    // 257, the receive indices at 260 and the transmit indices at 266, and the table ends before
    // 272.
    const int base = Eep::ChannelTable;
    ImageWriter image(m_images.EepStaging);
    // Writes an index and a zero word behind it. The next channel overwrites that zero, so the
    // last one stays as the terminator. Channels must thus be stored in ascending k; going
    // backwards, each would erase the index of its successor.
    const auto storeIndex = [&image](int address, int index) {
        image.setWord(address, index);
        image.setWord(address + 2, 0);
    };
    store(Area::Main, base + k, channelNumber);
    // The same moving terminator for the one-byte channel numbers, and the same need for ascending
    // order.
    store(Area::Main, base + k + 1, 0);
    store(Area::Main, base + entries + k, subBand);
    storeIndex(base + 2 * entries + 2 * k, rxIndex);
    storeIndex(base + 4 * entries + 2 * k, txIndex);
    return true;
}

// ---------------------------------------------------------------- extended image

bool EepSetters::SetRxAckExt(int address, const QString &telegram)
{
    static const Telegram t { Area::Ext, { "Err: Tlg to long", "SetRxAckExt" },
        { "Err: Digit Out of Range", "SetRxAckExt" } };
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetRxCallExt(int address, const QString &telegram)
{
    // This telegram shows a stop icon when its text is too long or its address does not fit; the
    // icon is not used for a bad digit.
    static const Telegram t { Area::Ext, { "ERROR: SetRxCallExt", "SetRxCallExt" },
        { "ERR: Digit Out of Range", "SetRxCallExt" }, Icon::Stop };
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxCallTlgExt(int address, int n, const QString &telegram)
{
    static const Telegram t { Area::Ext, { "Err: Tlg to long", "SetTxCallTlgExt" },
        { "Err: Digit Out of Range", "SetTxCallTlgExt" } };
    return storeCallTelegram(Area::Ext, t, address, n, telegram);
}

bool EepSetters::SetTxIdTlgExt(int address, const QString &telegram)
{
    static const Telegram t { Area::Ext, { "Err: Tlg to long", "SetTxIdTlgExt" },
        { "Err: Digit Out of Range", "SetTxIdTlgExt" } };
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxRepTlgExt(int address, const QString &telegram)
{
    static const Telegram t { Area::Ext, { "ERR: Tlg", "SetTxRepTlgExt" },
        { "ERROR: Digit Out of Range", "SetTxRepTlgExt" } };
    return storeTelegram(t, address, telegram);
}

bool EepSetters::SetTxExtMaskExt(int address, int k, int flag)
{
    return storeExtMask(Area::Ext, address, k, flag, TxExtMessage);
}

bool EepSetters::SetTxSeparator(int address, const QString &toneName)
{
    const auto tone = Codec::encodeSeparator(toneName);
    // The address is tested here because it comes from the caller and store writes without a test
    // of its own.
    if (!tone || address < 0 || address >= Eep::Size) {
        reject(Area::Ext, TxSeparatorMessage);
        return false;
    }
    store(Area::Ext, address, *tone);
    return true;
}

void EepSetters::SetNibblePairExt(int address, int hi, int lo)
{
    // An address outside the image is passed over without a message or a flag.
    if (address < 0 || address >= Eep::Size)
        return;
    // A value outside 0-15 becomes 0 and is not cut to its low bits, so 16 and 17 both give 0.
    ImageWriter(m_images.EepExtStaging).setNibbles(address, Codec::nibbleOrZero(hi), Codec::nibbleOrZero(lo));
}

// ---------------------------------------------------------------- whole telegram sets

int EepSetters::warnedPause(int pause, const SetterMessage &warning)
{
    // Replaces a bad pause by 0 after a warning and raises no flag, so the build goes on. TxPause,
    // for the numbered sets, fails instead.
    if (Codec::isNibble(pause))
        return pause;
    inform(warning);
    return 0;
}

// The setter is a member pointer so that one loop serves SetTxExtMask for the main image and
// SetTxExtMaskExt for the extended one.
void EepSetters::storeExtMaskFlags(
    bool (EepSetters::*setter)(int, int, int), int address, const Codec::Positions &flags)
{
    // Needed when position 0 is set: the restart in storeExtMask is then skipped, and bits cleared
    // for the previous mask would carry over into this one.
    gTxExtMask = Eep::Fill;
    for (int k = 0; k < Eep::Positions; ++k)
        (this->*setter)(address, k, flags[k] ? Flagged : 0);
}

void EepSetters::SetTxSets(const std::array<TxSet, Eep::TxSetCount> &sets)
{
    // The results of the setters are not used. A refused field does not stop the others, and the
    // error flag carries the outcome.
    for (int i = 0; i < Eep::TxSetCount; ++i)
        SetTxRepTlgr(Eep::txSet(i) + Eep::TxField::Repeat, sets[i].repeat);
    for (int i = 0; i < Eep::TxSetCount; ++i)
        SetTxCallTlgr(Eep::txSet(i) + Eep::TxField::Call, sets[i].tones, sets[i].call);
    for (int i = 0; i < Eep::TxSetCount; ++i)
        SetTxIdTlgr(Eep::txSet(i) + Eep::TxField::Identity, sets[i].identity);
    for (int i = 0; i < Eep::TxSetCount; ++i)
        TxPause(i, sets[i].repeatPause, sets[i].callIdPause);
    for (int i = 0; i < Eep::TxSetCount; ++i)
        SetTxSeparatorTone(Eep::txSet(i) + Eep::TxField::Separator, sets[i].separator);
    // Must follow the loop that stores the calls, which writes the third set's whole tone-count
    // byte.
    SetTxMode(Eep::TxModeSet, sets[Eep::TxModeSet].ptt);
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        // Each set needs a fresh mask for the reason given at storeExtMaskFlags. That helper does
        // not fit here, because storeTxExt takes a set index and not an address.
        gTxExtMask = Eep::Fill;
        for (int k = 0; k < Eep::Positions; ++k)
            storeTxExt(i, k, sets[i].extended[k] ? Flagged : 0);
    }
}

void EepSetters::SetCallForwardTxSet(const TxSet &set)
{
    // The record is laid out as a transmit set and fills 487-503, ending just below the scan
    // parameters at 504.
    const int b = Eep::CallForwardTxSet;
    SetTxRepTlgr(b + Eep::TxField::Repeat, set.repeat);
    SetTxCallTlgr(b + Eep::TxField::Call, set.tones, set.call);
    SetTxIdTlgr(b + Eep::TxField::Identity, set.identity);
    // Both pauses are settled before the shared byte is written, so one bad pause does not cost
    // the other its value.
    const int repeat = warnedPause(set.repeatPause, CallForwardPauseWarnings.repeat);
    const int callId = warnedPause(set.callIdPause, CallForwardPauseWarnings.callId);
    ImageWriter(m_images.EepStaging).setNibbles(b + Eep::TxField::Pauses, repeat, callId);
    SetTxSeparatorTone(b + Eep::TxField::Separator, set.separator);
    storeExtMaskFlags(&EepSetters::SetTxExtMask, b + Eep::TxField::ExtMask, set.extended);
}

void EepSetters::SetTxRecordExt(int a, const TxSet &set)
{
    // The record needs 17 bytes from a on. The tone-count byte is read and written directly
    // further down, so the caller must make sure that the whole record lies inside the image.
    SetTxRepTlgExt(a + Eep::TxField::Repeat, set.repeat);
    SetTxCallTlgExt(a + Eep::TxField::Call, set.tones, set.call);
    // SetTxCallTlgExt has just stored a plain 0 for an empty call; the main image marks this case
    // with 0xFF, and so does the record after this line.
    if (set.tones == 0)
        store(Area::Ext, a + Eep::TxField::NoOfTones, Eep::NoValue);
    SetTxIdTlgExt(a + Eep::TxField::Identity, set.identity);
    const int repeat = warnedPause(set.repeatPause, TxRecordPauseWarnings.repeat);
    const int callId = warnedPause(set.callIdPause, TxRecordPauseWarnings.callId);
    SetNibblePairExt(a + Eep::TxField::Pauses, repeat, callId);
    SetTxSeparator(a + Eep::TxField::Separator, set.separator);
    const int toneCount = a + Eep::TxField::NoOfTones;
    // The transmit mode is merged into the staged count, so this must come after both stores of
    // the count. Every extended record carries a mode, whereas in the main image just the third
    // set does.
    store(Area::Ext, toneCount, Codec::encodeTxMode(m_images.EepExtStaging[toneCount], set.ptt));
    storeExtMaskFlags(&EepSetters::SetTxExtMaskExt, a + Eep::TxField::ExtMask, set.extended);
}

void EepSetters::SetRxSets(const std::array<RxSet, Eep::RxSetCount> &sets, bool displayMask)
{
    for (int i = 0; i < Eep::RxSetCount; ++i)
        RxCallLen(i, sets[i].callLength);
    for (int i = 0; i < Eep::RxSetCount; ++i)
        SetRxCall(i, sets[i].call);
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        // Writes the last byte of the set as a length; with displayMask that byte is replaced at
        // the end of this method.
        RxAckLen(i, sets[i].ackLength);
        SetRxAck(i, sets[i].ack);
    }
    for (int i = 0; i < Eep::RxSetCount; ++i)
        RxRing(i, sets[i].ringLevel, sets[i].ringNumber);
    for (int i = 0; i < Eep::RxSetCount; ++i)
        RxPause(i, sets[i].pauseByte());
    // A set without a ring frequency passes 0 Hz to the period encoder.
    for (int i = 0; i < Eep::RxSetCount; ++i)
        SetRxFreq(i, sets[i].ringHz.value_or(0));
    for (int i = 0; i < Eep::RxSetCount; ++i)
        store(Area::Main, Eep::rxSet(i) + Eep::RxField::Flags, sets[i].flagByte());
    // Must stay last: the mask occupies the same byte as the acknowledge length, and an earlier
    // write would be lost to RxAckLen. With position 1 in bit 7, showing positions 1 and 3 gives
    // 0xA0.
    if (displayMask) {
        for (int i = 0; i < Eep::RxSetCount; ++i)
            store(Area::Main, Eep::rxSet(i) + Eep::RxField::AckLength, Codec::encodePositions(sets[i].display));
    }
}

void EepSetters::SetRxRecordExt(int a, const RxSet &set)
{
    // A call length outside 1-8 and a pause outside 0-15 are taken as 0, as the ring's nibbles are.
    RxSet fitted = set;
    if (fitted.callLength < 1 || fitted.callLength > Eep::TelegramDigits)
        fitted.callLength = 0;
    // Done before pauseByte joins the pause with its flag: a pause of 16 would otherwise fall on
    // RxPauseCheckCallId, 0x10.
    fitted.pause = Codec::nibbleOrZero(set.pause);
    ImageWriter record(m_images.EepExtStaging);
    record.set(a + Eep::RxField::CallLength, fitted.callLength);
    SetRxCallExt(a + Eep::RxField::Call, set.call);
    SetRxAckExt(a + Eep::RxField::Ack, set.ack);
    record.set(a + Eep::RxField::Flags, set.flagByte());
    record.set(a + Eep::RxField::Pause, fitted.pauseByte());
    SetNibblePairExt(a + Eep::RxField::Ring, set.ringLevel, set.ringNumber);
    record.setWord(a + Eep::RxField::RingPeriod, Codec::encodeRingPeriod(set.ringHz.value_or(0)));
    // In an extended record this byte holds the display mask in all cases, so set.ackLength is not
    // stored.
    record.set(a + Eep::RxField::AckLength, Codec::encodePositions(set.display));
}
