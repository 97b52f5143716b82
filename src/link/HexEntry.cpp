// SPDX-License-Identifier: GPL-3.0-or-later
#include "HexEntry.h"

#include "DigitCodec.h"
#include "UserDialogs.h"

namespace HexEntry {

int AsciiToHex(QChar c, UserDialogs &dialogs)
{
    if (c == QLatin1Char('-'))
        return DigitCodec::Blank;
    const int value = DigitCodec::hexDigit(c);
    if (value >= 0)
        return value;
    // The caller gets the same value as for "-", so the message is the only sign of a wrong
    // character.
    dialogs.message(QStringLiteral("ERR: ASCIITOHEX"));
    return DigitCodec::Blank;
}

QChar filterKey(QChar typed)
{
    constexpr QChar Backspace(0x08);
    const QChar upper = typed.toUpper();
    // The test runs on the upper-case form, so "b" is kept as "B"; backspace has no case and
    // passes unchanged.
    return upper == Backspace || DigitCodec::hexDigit(upper) >= 0 ? upper : QChar();
}

} // namespace HexEntry
