// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A setup's band as the channel editor offers it and the report shows it: the option buttons of
// the radio type and of the sub-type, with the band name of each pair, and the raster buttons.
namespace BandOptions {

inline constexpr const char *RadioTypes[] = { "VHF1", "UHF", "VHF" };
inline constexpr const char *SubTypes[] = { "Standard", "Low", "High" };
// The band name of each type (row) and sub-type (column).
inline constexpr const char *TypeNames[3][3] = {
    { "VHF1", "VHF1L", "VHF1H" },
    { "UHF", "UHFL", "UHFH" },
    { "VHF", "VHFL", "VHFH" },
};
// A stored name that is also read as the standard UHF band.
constexpr const char *UhfAlias = "UHF1";

struct Raster {
    const char *caption;
    double kHz;
};
inline constexpr Raster Rasters[] = { { "10,0", 10 }, { "12,5", 12.5 }, { "20,0", 20 }, { "25,0", 25 } };

} // namespace BandOptions
