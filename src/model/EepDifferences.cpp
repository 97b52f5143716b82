// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepDifferences.h"

#include "DigitCodec.h"
#include "EepFieldNames.h"

namespace {

using FieldName = QString (*)(int);

QString difference(int a, const EepromImages::Bytes &database, const EepromImages::Bytes &radio, FieldName fieldName)
{
    // The address indexes both images without a check, so a caller of the single-address functions
    // must keep it inside them.
    if (database[a] == radio[a])
        return {};
    const QString name = fieldName(a);
    // An empty name hides a difference, as for the software revision byte. The "----" of an
    // unnamed address is not empty, so such a difference is still listed.
    if (name.isEmpty())
        return {};
    // The address is decimal and the bytes are hexadecimal. Address 165 lies in the third transmit
    // set's call, which starts at 126 + 2 * 17 + 4 = 164, hence "Tx3Call".
    return QStringLiteral("Pos(%1) %2/%3 %4")
        .arg(a)
        .arg(DigitCodec::hexByte(database[a]), DigitCodec::hexByte(radio[a]), name);
}

QStringList differences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, FieldName fieldName)
{
    QStringList texts;
    // Scanning upwards gives the list its address order.
    for (int a = 0; a < EepromImages::EepSize; ++a) {
        const QString text = difference(a, database, radio, fieldName);
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts;
}

} // namespace

QStringList mainDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return differences(database, radio, mainFieldName);
}

QStringList extDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return differences(database, radio, extFieldName);
}

QStringList differences(bool extended, const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return differences(database, radio, extended ? extFieldName : mainFieldName);
}

QString mainDifference(int address, const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return difference(address, database, radio, mainFieldName);
}

QString extDifference(int address, const EepromImages::Bytes &database, const EepromImages::Bytes &radio)
{
    return difference(address, database, radio, extFieldName);
}
