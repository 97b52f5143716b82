#pragma once

#include "EepLayout.h"

#include <QString>

#include <QtGlobal>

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

// A text field of an image, trimmed: the fill bytes after its last character are no
// part of it, nor are blanks before or after it. (A character 0xFF at the end of a text cannot
// be told from the fill, so it is none.)
inline QString fromImage(const quint8 *bytes, int count)
{
    QString text;
    for (int j = 0; j < count; ++j)
        text += QChar(bytes[j]);
    while (!text.isEmpty() && (text.back() == QChar(Eep::Fill) || text.back().isSpace()))
        text.chop(1);
    return text.trimmed();
}

} // namespace TextField
