// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepLayout.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

// One codec for each kind of field of the images: encode and decode side by side. An encoder
// that can refuse a value returns nothing for it; the setters say why.
namespace Codec {

// ---------------------------------------------------------------- scaled byte
// The value divided by the field's divisor, within 0 and the field's maximum.
std::optional<int> encodeScaled(const Eep::ScaledByte &field, int value);
int decodeScaled(const Eep::ScaledByte &field, int byte);

// The extension factor of a tone: ext = nom * (factor + 1); a nominal length of 0 has none.
std::optional<int> encodeExtFactor(int ext, int nom);
int decodeExtFactor(int factor, int nom);

// ---------------------------------------------------------------- nibble pair
struct Nibbles {
    int high = 0;
    int low = 0;
};
constexpr bool isNibble(int value) { return value >= 0 && value <= Eep::NibbleMax; }
// A value cut to its low four bits.
int lowNibble(int value);
// A value outside 0-15 taken as 0.
int nibbleOrZero(int value);
// Two values in one byte, each cut to four bits, the first in the high nibble.
int encodeNibbles(int high, int low);
Nibbles decodeNibbles(int byte);

// ---------------------------------------------------------------- flag byte
// The bits of the flags that are set.
int encodeFlags(std::initializer_list<std::pair<bool, int>> flags);
bool decodeFlag(int byte, int bit);
// A nibble with flag bits above it (a pause with its check flag, a ring number with its speaker).
int encodeNibbleWithFlag(int nibble, bool set, int bit);

// Eight positions as a mask byte: position 1 in bit 7 down to position 8 in bit 0.
using Positions = std::array<bool, Eep::Positions>;
int positionBit(int k); // k = 0 for position 1
int encodePositions(const Positions &positions);
Positions decodePositions(int mask);
// Clears position k's bit in a mask.
int clearPosition(int mask, int k);

// A byte that keeps a seven-bit value with a flag in bit 7 (the auto scan byte); the time is cut
// to its low seven bits.
int encodeAutoScan(int time, bool start);
int decodeAutoScanTime(int byte);

// ---------------------------------------------------------------- big-endian word
constexpr int WordMax = 0xFFFF;
// Two bytes, high byte first; nothing for a value below 0 or above 0xFFFF.
std::optional<std::array<quint8, 2>> encodeWord(int value);
int decodeWord(int high, int low);

// A channel index word: the index in the low 12 bits, the transmit flags above it.
int decodeChannelIndex(int word);
int channelIndexFlags(int word);

// ---------------------------------------------------------------- ring period
// The ring tone of a receive set: its period in microseconds in a word. The period of hz hertz
// is 1 000 000 / hz to the nearest microsecond; no tone (0 or below), a tone above 9999 Hz and
// one too low for the word (below 16 Hz) are NoTone.
constexpr int NoTone = WordMax;
constexpr double MaxToneHz = 9999;
int encodeRingPeriod(double hz);
// The frequency of a period, to the nearest hertz; nothing for NoTone, 0 for a period of 0.
std::optional<int> decodeRingPeriod(int period);

// ---------------------------------------------------------------- digit telegram
// A telegram of at most eight digits, packed two to a byte in four bytes.
using TelegramBytes = std::array<quint8, Eep::TelegramLength>;
enum class TelegramFault { None, TooLong, BadDigit };
struct EncodedTelegram {
    TelegramFault fault = TelegramFault::None;
    TelegramBytes bytes {};
};
// Only the first `examined` characters are read (all of them when it is negative); the other
// digits are 15.
EncodedTelegram encodeTelegram(const QString &telegram, int examined = -1);
// The eight digits as hexadecimal text.
QString decodeTelegram(const quint8 *bytes);
// The text before the first free digit "F".
QString decodeTelegramToF(const quint8 *bytes);
// The first n digits of a call telegram, "F" written as "X"; empty for no tones.
QString decodeCallTelegram(const quint8 *bytes, int n);
// The wildcard digits ("F", "X", "-") among a call telegram's first n characters.
int wildcardCount(const QString &telegram, int n);

// A short-dial entry: two numbers of eight short-dial digits in eight bytes; nothing when a
// digit is none.
using DialBytes = std::array<quint8, 2 * Eep::TelegramLength>;
std::optional<DialBytes> encodeDialNumbers(const QString &first, const QString &second);

// The tone count of a call telegram, with the transmit mode (PTT selection) in bits 6 and 7.
int decodeToneCount(int byte); // a count above eight is none
int encodeTxMode(int toneCountByte, int mode);
int decodeTxMode(int toneCountByte);

// The separator tone byte, by the tone's name ("No Tone", "Tone 0" ... "Tone E", "Tone F").
std::optional<int> encodeSeparator(const QString &toneName);
QString decodeSeparator(int byte);
// The separator tones in the order the editors' spinners step through them.
const QStringList &separatorToneNames();

// ---------------------------------------------------------------- text field
// One byte a character, Latin-1. Nothing for an empty text or one with a character above U+00FF
// among its first `length`.
std::optional<QByteArray> encodeText(const QString &text, int length);
QString decodeText(const quint8 *bytes, int count);
// A text field that is trimmed: the fill bytes after its last character are no part of it, nor
// are blanks before or after it. (A character 0xFF at the end of a text cannot be told from the
// fill, so it is none.)
QString decodeTrimmedText(const quint8 *bytes, int count);

// ---------------------------------------------------------------- hexadecimal byte
// One or two hexadecimal digits, blanks around them dropped and upper-cased first.
std::optional<int> encodeHexByte(const QString &text);
QString decodeHexByte(int byte);

// ---------------------------------------------------------------- radio type
// The band family bits and the raster code; a raster the radio lacks gives nothing.
std::optional<int> rasterCode(double rasterKHz);
int encodeRadioType(int family, std::optional<int> rasterCode);
int decodeFamily(int typeByte);
double decodeRasterKHz(int typeByte);

} // namespace Codec
