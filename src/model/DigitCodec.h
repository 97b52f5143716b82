// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The digit and hexadecimal encodings of the EEPROM fields.
namespace DigitCodec {

constexpr int Blank = 15; // "F", "X", "-" and unfilled positions

// A telegram digit, upper-cased first: "0"-"9", "A"-"E", and "F", "X", "-" as 15; -1 otherwise.
int telegramDigit(QChar c);

// A short-dial digit, taken as it stands: "0"-"9", "A"-"E", and "F", "-", " " as 15; -1 otherwise.
int dialDigit(QChar c);

// A hexadecimal digit "0"-"9", "A"-"F"; -1 otherwise.
int hexDigit(QChar c);

// One or two hexadecimal digits as a byte; nothing for any other length or character.
std::optional<int> parseHexByte(const QString &text);

// Packs digits two to a byte, the first digit in the high nibble.
void packDigits(const int *digits, int count, quint8 *out);

// Bytes as upper-case hexadecimal text, two digits each.
QString hexByte(int value);
QString hexBytes(const quint8 *bytes, int count);

// The part of a text before its first "F".
QString cutAtF(const QString &text);

} // namespace DigitCodec
