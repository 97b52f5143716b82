// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepLayout.h"

#include <QString>

// The text fields of an image (custom name, serial number, display identity) hold one byte a
// character, read as Latin-1: a character above U+00FF has no byte and cannot be stored.
namespace TextField {

inline bool holds(QChar c) { return c.unicode() <= 0xFF; }

// The position of the first character a text field cannot hold, or -1 when it holds them all.
inline qsizetype firstUnholdable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!holds(text.at(i)))
            return i;
    }
    return -1;
}

} // namespace TextField
