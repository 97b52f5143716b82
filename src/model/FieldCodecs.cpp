// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldCodecs.h"

#include "ByteOrder.h"
#include "DigitCodec.h"
#include "TextField.h"

#include <algorithm>
#include <cmath>

namespace Codec {

namespace {
// Converts setup values to EEPROM bytes and back, one encode and decode pair for most field kinds.
// Encoders that can refuse a value return an empty optional, or a fault for telegrams; the others
// mask the value or fall back to a default. Nothing here touches an image or reports to the user,
// so callers must check the result before they store it.
constexpr int NibbleValues = Eep::NibbleMax + 1;
constexpr int TopBit = 0x80;
constexpr int ByteMax = 0xFF;
constexpr int SeparatorNone = Eep::NoValue;
const QLatin1String ToneName("Tone ");
const QLatin1String NoToneName("No Tone");
} // namespace

// ---------------------------------------------------------------- scaled byte

std::optional<int> encodeScaled(const Eep::ScaledByte &field, int value)
{
    // Integer division drops the remainder before the range check: with divisor 10, 57 is stored
    // as 5 and reads back as 50.
    const int scaled = value / field.divisor;
    if (scaled < 0 || scaled > field.maximum)
        return std::nullopt;
    return scaled;
}

int decodeScaled(const Eep::ScaledByte &field, int byte) { return byte * field.divisor; }

std::optional<int> encodeExtFactor(int ext, int nom)
{
    // The byte holds the ratio less one: ext 300 with nom 100 gives 2, and decodeExtFactor returns
    // 100 * 3. An ext below nom gives -1 and is refused, as is a nom of zero or less, which is
    // never divided by.
    const int factor = nom > 0 ? ext / nom - 1 : -1;
    if (factor < 0 || factor > ByteMax)
        return std::nullopt;
    return factor;
}

int decodeExtFactor(int factor, int nom) { return nom * (factor + 1); }

// ---------------------------------------------------------------- nibble pair

int lowNibble(int value) { return value & Eep::NibbleMax; }

int nibbleOrZero(int value) { return isNibble(value) ? value : 0; }

// Both halves are masked first, so an oversized low value cannot carry into the high nibble.
int encodeNibbles(int high, int low) { return lowNibble(high) * NibbleValues + lowNibble(low); }

Nibbles decodeNibbles(int byte) { return { byte / NibbleValues, lowNibble(byte) }; }

// ---------------------------------------------------------------- flag byte

int encodeFlags(std::initializer_list<std::pair<bool, int>> flags)
{
    int byte = 0;
    for (const auto &[set, bit] : flags) {
        if (set)
            byte |= bit;
    }
    return byte;
}

bool decodeFlag(int byte, int bit) { return (byte & bit) != 0; }

// The nibble is not masked here, so the caller must pass one that leaves the flag bit clear.
int encodeNibbleWithFlag(int nibble, bool set, int bit) { return nibble | (set ? bit : 0); }

// Position 0 is the highest bit, so k = 2 gives 0x20; k must stay within 0 to 7.
int positionBit(int k) { return TopBit >> k; }

int encodePositions(const Positions &positions)
{
    int mask = 0;
    for (int k = 0; k < Eep::Positions; ++k) {
        if (positions[k])
            mask |= positionBit(k);
    }
    return mask;
}

Positions decodePositions(int mask)
{
    Positions positions {};
    for (int k = 0; k < Eep::Positions; ++k)
        positions[k] = decodeFlag(mask, positionBit(k));
    return positions;
}

// Suits a mask built downwards from 255: clearing position 0 gives 0x7F, then position 1 gives
// 0x3F.
int clearPosition(int mask, int k) { return mask & ~positionBit(k) & ByteMax; }

int encodeAutoScan(int time, bool start) { return (time & Eep::ScanAutoTimeMask) | (start ? Eep::ScanAutoStart : 0); }

int decodeAutoScanTime(int byte) { return byte & Eep::ScanAutoTimeMask; }

// ---------------------------------------------------------------- big-endian word

std::optional<std::array<quint8, 2>> encodeWord(int value)
{
    if (value < 0 || value > WordMax)
        return std::nullopt;
    return ByteOrder::bigEndian<2>(quint64(value));
}

int decodeWord(int high, int low) { return ByteOrder::word(high, low); }

int decodeChannelIndex(int word) { return word % Eep::ChannelIndexLimit; }

// The part that decodeChannelIndex drops, so index and flags add up to the word again.
int channelIndexFlags(int word) { return word - decodeChannelIndex(word); }

// ---------------------------------------------------------------- ring period

int encodeRingPeriod(double hz)
{
    // Written as a negation so that NaN, which fails every comparison, also ends up as NoTone.
    if (!(hz > 0 && hz <= MaxToneHz))
        return NoTone;
    // The period is in whole microseconds, so 1000 Hz gives 1000. It is compared as a double
    // because a very low tone could give a period too large for int.
    const double microseconds = std::nearbyint(1'000'000.0 / hz);
    return microseconds < NoTone ? int(microseconds) : NoTone;
}

std::optional<int> decodeRingPeriod(int period)
{
    if (period == NoTone)
        return std::nullopt;
    // A zero period yields 0 Hz instead of a division by zero.
    return period > 0 ? int(std::nearbyint(1'000'000.0 / period)) : 0;
}

// ---------------------------------------------------------------- digit telegram

EncodedTelegram encodeTelegram(const QString &telegram, int examined)
{
    EncodedTelegram encoded;
    // This check also keeps the loop below inside the digits array.
    if (telegram.size() > Eep::TelegramDigits) {
        encoded.fault = TelegramFault::TooLong;
        return encoded;
    }
    int digits[Eep::TelegramDigits];
    std::fill(std::begin(digits), std::end(digits), DigitCodec::Blank);
    // A negative count examines the whole telegram. Characters past the count are not validated
    // and stay blank in the packed bytes.
    const qsizetype count = examined < 0 ? telegram.size() : std::min<qsizetype>(examined, telegram.size());
    for (qsizetype j = 0; j < count; ++j) {
        digits[j] = DigitCodec::telegramDigit(telegram[j]);
        if (digits[j] < 0) {
            encoded.fault = TelegramFault::BadDigit;
            return encoded;
        }
    }
    DigitCodec::packDigits(digits, Eep::TelegramDigits, encoded.bytes.data());
    return encoded;
}

QString decodeTelegram(const quint8 *bytes) { return DigitCodec::hexBytes(bytes, Eep::TelegramLength); }

QString decodeTelegramToF(const quint8 *bytes) { return DigitCodec::cutAtF(decodeTelegram(bytes)); }

QString decodeCallTelegram(const quint8 *bytes, int n)
{
    if (n < 1 || n > Eep::TelegramDigits)
        return {};
    return decodeTelegram(bytes).left(n).replace(QLatin1Char('F'), QLatin1Char('X'));
}

int wildcardCount(const QString &telegram, int n)
{
    // QString::left returns the whole string for a negative length, hence the clamp to zero. For
    // "12F-X" and n = 4, the result is 2.
    const QString examined = telegram.left(std::max(n, 0)).toUpper();
    return int(examined.count(QLatin1Char('F')) + examined.count(QLatin1Char('X')) + examined.count(QLatin1Char('-')));
}

std::optional<DialBytes> encodeDialNumbers(const QString &first, const QString &second)
{
    constexpr int NumberDigits = Eep::TelegramDigits;
    int digits[2 * NumberDigits];
    std::fill(std::begin(digits), std::end(digits), DigitCodec::Blank);
    // Longer numbers are cut, not refused as in encodeTelegram, so each stays within its own half.
    const QString numbers[2] = { first.left(NumberDigits), second.left(NumberDigits) };
    for (int half = 0; half < 2; ++half) {
        for (qsizetype j = 0; j < numbers[half].size(); ++j) {
            const int d = DigitCodec::dialDigit(numbers[half][j]);
            if (d < 0)
                return std::nullopt;
            // The second number starts at a fixed offset, however short the first one is.
            digits[half * NumberDigits + j] = d;
        }
    }
    DialBytes bytes {};
    DigitCodec::packDigits(digits, 2 * NumberDigits, bytes.data());
    return bytes;
}

int decodeToneCount(int byte)
{
    const int n = lowNibble(byte);
    return n > Eep::TelegramDigits ? 0 : n;
}

int encodeTxMode(int toneCountByte, int mode)
{
    // The table is read only for a mode in range; any other mode leaves just the tone count, which
    // decodeTxMode reports as 0 unless a table entry has no bits set.
    const int bits = mode >= 1 && mode <= Eep::TxModeMax ? Eep::TxModeBits[mode] : 0;
    return lowNibble(toneCountByte) | bits;
}

int decodeTxMode(int toneCountByte)
{
    for (int mode = 1; mode <= Eep::TxModeMax; ++mode) {
        if ((toneCountByte & Eep::TxModeMask) == Eep::TxModeBits[mode])
            return mode;
    }
    return 0;
}

std::optional<int> encodeSeparator(const QString &toneName)
{
    if (toneName == NoToneName || toneName == ToneName + QLatin1Char('F'))
        return SeparatorNone;
    // Exactly one character may follow the prefix, so back() is the tone digit.
    if (toneName.size() == ToneName.size() + 1 && toneName.startsWith(ToneName)) {
        const int digit = DigitCodec::hexDigit(toneName.back());
        if (digit >= 0 && digit < DigitCodec::Blank)
            return digit;
    }
    return std::nullopt;
}

// Yields a "Tone " name for every byte, never "No Tone".
QString decodeSeparator(int byte) { return ToneName + DigitCodec::hexByte(lowNibble(byte)).right(1); }

const QStringList &separatorToneNames()
{
    static const QStringList names = [] {
        QStringList list { NoToneName };
        for (QChar digit : QStringLiteral("0123456789ABCDE"))
            list.append(ToneName + digit);
        return list;
    }();
    return names;
}

// ---------------------------------------------------------------- text field

std::optional<QByteArray> encodeText(const QString &text, int length)
{
    // Only the characters that will be kept are checked. The result can be shorter than the field,
    // so padding is left to the caller.
    if (text.isEmpty() || TextField::firstUnholdable(text.left(length)) >= 0)
        return std::nullopt;
    return text.left(length).toLatin1();
}

QString decodeText(const quint8 *bytes, int count)
{
    QString text;
    for (int j = 0; j < count; ++j)
        text += QChar(bytes[j]);
    return text;
}

QString decodeTrimmedText(const quint8 *bytes, int count)
{
    QString text = decodeText(bytes, count);
    // Fill bytes and spaces can alternate at the end, so both are removed in one loop; fill
    // characters before other text stay.
    while (!text.isEmpty() && (text.back() == QChar(Eep::Fill) || text.back().isSpace()))
        text.chop(1);
    return text.trimmed();
}

// ---------------------------------------------------------------- hexadecimal byte

std::optional<int> encodeHexByte(const QString &text) { return DigitCodec::parseHexByte(text.trimmed().toUpper()); }

QString decodeHexByte(int byte) { return DigitCodec::hexByte(byte); }

// ---------------------------------------------------------------- radio type

std::optional<int> rasterCode(double rasterKHz)
{
    for (int code = 0; code <= Eep::RasterCodeMask; ++code) {
        // Doubles are matched with a small tolerance, and the first matching code wins.
        if (std::abs(rasterKHz - Eep::RasterKHz[code]) < 1e-9)
            return code;
    }
    return std::nullopt;
}

// The code is merged by OR, so the family value must have its raster bits clear.
int encodeRadioType(int family, std::optional<int> code) { return family | code.value_or(Eep::NoRasterCode); }

int decodeFamily(int typeByte) { return typeByte & Eep::BandFamilyMask; }

double decodeRasterKHz(int typeByte) { return Eep::RasterKHz[typeByte & Eep::RasterCodeMask]; }

} // namespace Codec
