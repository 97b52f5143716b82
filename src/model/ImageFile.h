// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QByteArray>
#include <QString>

// A 512-byte EEPROM image kept in a file: raw bytes, or Intel HEX when the file name ends in
// ".hex" (any case). Intel HEX is written as data records of 16 bytes and an end-of-file
// record; reading accepts data records of any length, extended segment (02) and extended linear
// (04) address records that move the base of the data records after them, and ignores start
// address records (03, 05), as common tools write them. It requires every byte 0-511 exactly
// once, verified checksums, and nothing after the end-of-file record.
class ImageFile {
public:
    using Bytes = EepromImages::Bytes;

    static bool isIntelHexName(const QString &path);

    // On failure these return false and leave a one-line message naming the file in error.
    static bool read(const QString &path, Bytes &bytes, QString &error);
    static bool write(const QString &path, const Bytes &bytes, QString &error);

    static QByteArray toIntelHex(const Bytes &bytes);
    // The error text names the line; the caller puts the file name in front of it.
    static bool fromIntelHex(const QByteArray &text, Bytes &bytes, QString &error);
};
