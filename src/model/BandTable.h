// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The radio bands: a code, a type name, the band edges in whole MHz and the family bits that
// the radio-type byte carries.
struct Band {
    int code;
    const char *name;
    int lowerMHz;
    int upperMHz;
    int family;
};

namespace BandTable {

constexpr int NoBand = 100;

// Every band, in the order in which a frequency is matched against the lower edges.
const Band *begin();
const Band *end();

std::optional<Band> byCode(int code);
std::optional<Band> byName(const QString &name);

// The code of the first band whose lower edge is exactly f MHz; NoBand when none is.
int BandOfFrequency(double fMHz);

// The family bits of a radio type name (Eep::FamilyVhf1, FamilyUhf, FamilyVhf): VHF for any
// other name.
int familyOfTypeName(const QString &name);

} // namespace BandTable
