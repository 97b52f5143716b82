// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The field name of an EEPROM address, as the verify list shows it. An empty name means the
// address is not compared (the version, revision, check and volume bytes, the last channel).
QString mainFieldName(int address);
QString extFieldName(int address);
