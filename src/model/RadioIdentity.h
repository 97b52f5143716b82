#pragma once

#include "EepromImages.h"

#include <QString>

// Who a radio is, as its main image tells: the serial number and the custom name it holds.
struct RadioIdentity {
    QString serialNumber;
    QString customName;

    static RadioIdentity of(const EepromImages::Bytes &image);

    // "serial / name", either alone when the other is empty; empty for an erased radio.
    QString text() const;
    // The radio holds expected as its serial number or as its custom name (blanks around it and
    // case ignored).
    bool matches(const QString &expected) const;
};
