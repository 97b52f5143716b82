// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandTable.h"

#include "EepLayout.h"

#include <array>

namespace BandTable {

namespace {
using Eep::FamilyUhf;
using Eep::FamilyVhf;
using Eep::FamilyVhf1;

constexpr std::array bands {
    Band { 0, "VHF1", 146, 174, FamilyVhf1 },
    Band { 5, "VHF1L", 132, 160, FamilyVhf1 },
    Band { 6, "VHF1H", 160, 188, FamilyVhf1 },
    Band { 2, "VHF", 68, 88, FamilyVhf },
    Band { 7, "VHFL", 58, 78, FamilyVhf },
    Band { 8, "VHFH", 78, 98, FamilyVhf },
    Band { 1, "UHF", 422, 470, FamilyUhf },
    Band { 3, "UHFL", 380, 428, FamilyUhf },
    Band { 4, "UHFH", 460, 508, FamilyUhf },
};
} // namespace

const Band *begin() { return bands.data(); }
const Band *end() { return bands.data() + bands.size(); }

std::optional<Band> byCode(int code)
{
    for (const Band &b : bands) {
        if (b.code == code)
            return b;
    }
    return std::nullopt;
}

std::optional<Band> byName(const QString &name)
{
    for (const Band &b : bands) {
        if (name == QLatin1String(b.name))
            return b;
    }
    return std::nullopt;
}

// The comparison is exact, which works because whole MHz values have exact doubles: 146.0 gives
// code 0, while 146.5 gives NoBand.
int BandOfFrequency(double fMHz)
{
    for (const Band &b : bands) {
        if (fMHz == b.lowerMHz)
            return b.code;
    }
    return NoBand;
}

// An unknown name can't be told from a VHF one here, as both give 0x30; use byName to tell them
// apart.
int familyOfTypeName(const QString &name)
{
    const auto band = byName(name);
    return band ? band->family : FamilyVhf;
}

} // namespace BandTable
