// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitCodec.h"

#include "ByteOrder.h"

namespace DigitCodec {

namespace {
// "F" gives -1 here, as do lower-case letters, so the callers that accept "F" must map it before
// they call.
int decimalOrLetter(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('E'))
        return c.unicode() - 'A' + 10;
    return -1;
}
} // namespace

int telegramDigit(QChar c)
{
    // Upper-casing makes "x" a Blank and "a" 10; dialDigit and hexDigit take no such step and
    // refuse lower-case letters.
    c = c.toUpper();
    if (c == QLatin1Char('F') || c == QLatin1Char('X') || c == QLatin1Char('-'))
        return Blank;
    return decimalOrLetter(c);
}

int dialDigit(QChar c)
{
    if (c == QLatin1Char('F') || c == QLatin1Char('-') || c == QLatin1Char(' '))
        return Blank;
    return decimalOrLetter(c);
}

int hexDigit(QChar c)
{
    if (c == QLatin1Char('F'))
        return 15;
    return decimalOrLetter(c);
}

std::optional<int> parseHexByte(const QString &text)
{
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        // "1A" becomes 1, then 1 * 16 + 10 = 26.
        value = value * 16 + d;
    }
    return value;
}

void packDigits(const int *digits, int count, quint8 *out)
{
    // Digits 1, 2, 3, 4 give 0x12, 0x34. Each must lie in 0-15, or it spills into its neighbour's
    // nibble; the last digit of an odd count is not packed.
    for (int j = 0; j < count / 2; ++j)
        out[j] = quint8((digits[2 * j] << 4) | digits[2 * j + 1]);
}

QString hexByte(int value)
{
    // The reduction to a byte keeps the text at two digits: 300 gives "2C".
    return QStringLiteral("%1").arg(ByteOrder::lowByte(value), 2, 16, QLatin1Char('0')).toUpper();
}

QString hexBytes(const quint8 *bytes, int count)
{
    QString text;
    text.reserve(2 * count);
    for (int i = 0; i < count; ++i)
        text += hexByte(bytes[i]);
    return text;
}

QString cutAtF(const QString &text)
{
    const qsizetype f = text.indexOf(QLatin1Char('F'));
    return f < 0 ? text : text.left(f);
}

} // namespace DigitCodec
