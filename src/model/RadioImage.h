// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The radio an image came from, as the main image names it: its custom name, serial number and
// display identity, each without the fill and the blanks around it. An extended image names no
// radio by its bytes: it carries the identity of its radio's main image when that is known, and
// is unknown (empty optional fields) otherwise.
struct RadioIdentity {
    std::optional<QString> customName;
    std::optional<QString> serialNumber;
    std::optional<QString> displayId;

    // The identity a main image names; none for an extended one.
    static RadioIdentity of(const EepromImages::Bytes &bytes, bool extended);
    bool known() const { return customName.has_value(); }
    // "name / serial / display" ("-" for an empty one), "blank" when all three are empty, "?"
    // for an unknown radio; fromText reads it back.
    QString text() const;
    static RadioIdentity fromText(const QString &text);
    // What tells this radio from others where one word must do (a fleet plan's expect): its
    // serial number, else its custom name; empty when it has neither.
    QString shortName() const;
    // The radio holds expected as its serial number or as its custom name (blanks around it and
    // case ignored).
    bool matches(const QString &expected) const;
    bool operator==(const RadioIdentity &) const = default;
};

// One image read whole from a radio, as the archive keeps it.
struct RadioImage {
    // What read it: a read into a setup, a verify, the read-back of a write-and-verify, a raw
    // read, the read before a write, the read before an erase.
    enum class Origin { Read, Verify, WriteReadback, ReadImage, BeforeWrite, Erase };

    static QString originName(Origin origin); // "read", "write-readback", ...
    static std::optional<Origin> originNamed(const QString &name);
    static QString kindName(bool extended); // "main" or "extended"
    // The SHA-256 of the bytes as lower-case hexadecimal digits.
    static QString sha256(const EepromImages::Bytes &bytes);

    qint64 id = 0; // 0 until stored
    QDateTime time; // UTC
    Origin origin = Origin::Read;
    bool extended = false;
    QString port;
    std::optional<qint64> setupId;
    EepromImages::Bytes bytes {};
    QString hash; // sha256(bytes)
    RadioIdentity identity;

    // An image as a radio's session hands it over: identity and hash from the bytes, no time.
    static RadioImage made(Origin origin, bool extended, const QString &port, std::optional<qint64> setupId,
        const EepromImages::Bytes &bytes);
    // "image 12 (before-write, main, 2026-01-02 10:11:12 UTC)", as the messages name it.
    QString description() const;
};
