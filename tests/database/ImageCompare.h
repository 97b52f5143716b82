// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QString>
#include <QStringList>

// The addresses at which two images differ, as "address: actual/expected" in hexadecimal, so
// that a failed comparison names the bytes.
inline QString imageDifferences(const EepromImages::Bytes &actual, const EepromImages::Bytes &expected)
{
    QStringList lines;
    for (int a = 0; a < int(actual.size()); ++a) {
        if (actual[a] != expected[a])
            lines.append(QStringLiteral("%1: %2/%3")
                             .arg(a)
                             .arg(actual[a], 2, 16, QLatin1Char('0'))
                             .arg(expected[a], 2, 16, QLatin1Char('0')));
    }
    return lines.join(QStringLiteral(", "));
}
