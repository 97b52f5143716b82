// SPDX-License-Identifier: GPL-3.0-or-later
#include "TermBuffer.h"

namespace {
constexpr QChar Backspace(0x08);
constexpr QChar LineFeed(0x0A);
constexpr QChar CarriageReturn(0x0D);
} // namespace

QString TermBuffer::append(QString text)
{
    if (m_text.size() > Limit)
        m_text.remove(0, Drop);

    // A backspace erases the character before it; one at the very start erases the last
    // character already in the box.
    qsizetype replaced = 0;
    for (qsizetype i = text.indexOf(Backspace); i >= 0; i = text.indexOf(Backspace)) {
        if (i == 0) {
            replaced = m_text.isEmpty() ? 0 : 1;
            text.remove(0, 1);
        } else {
            text.remove(i - 1, 2);
        }
    }
    text.remove(LineFeed);
    text.replace(CarriageReturn, QStringLiteral("\r\n"));

    m_text.chop(replaced);
    m_text += text;
    return text;
}
