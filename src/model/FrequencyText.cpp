// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrequencyText.h"

#include <QLocale>

namespace FrequencyText {

QString mask(double kHz)
{
    // Rounding first lets a carry reach every group: 145999.96 becomes 1460000 tenths, then
    // "146,000.0".
    const qint64 tenths = qRound64(kHz * 10);
    return QStringLiteral("%1,%2.%3")
        .arg(tenths / 10000, 3, 10, QLatin1Char('0'))
        .arg(tenths / 10 % 1000, 3, 10, QLatin1Char('0'))
        .arg(tenths % 10);
}

QString listed(double kHz)
{
    QLocale c = QLocale::c();
    c.setNumberOptions({}); // with the group separators
    return c.toString(kHz, 'f', 2);
}

} // namespace FrequencyText
