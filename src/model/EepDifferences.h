// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QStringList>

// The verify comparison of a database image with a radio image: one text per address whose
// bytes differ and whose field name is not empty, in address order, as the verify list shows
// it: "Pos(165) 1A/2B Tx3Call" (the database byte first, then the radio byte).
QStringList mainDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio);
QStringList extDifferences(const EepromImages::Bytes &database, const EepromImages::Bytes &radio);
// The comparison of the images of a kind: main or extended.
QStringList differences(bool extended, const EepromImages::Bytes &database, const EepromImages::Bytes &radio);

// The text of one address; empty when its bytes are the same or its field is not reported.
QString mainDifference(int address, const EepromImages::Bytes &database, const EepromImages::Bytes &radio);
QString extDifference(int address, const EepromImages::Bytes &database, const EepromImages::Bytes &radio);
