// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

// The ring tone of a receive set, main and extended image alike: its period in microseconds in
// two bytes, high byte first.
namespace RingTone {

constexpr int NoTone = 0xFFFF;
constexpr double MaxHz = 9999;

// The period of a ring tone of hz hertz: 1 000 000 / hz to the nearest microsecond. No tone (0
// or below), a tone above 9999 Hz and one too low for two bytes (below 16 Hz) are NoTone.
inline int period(double hz)
{
    if (!(hz > 0 && hz <= MaxHz))
        return NoTone;
    const double microseconds = std::nearbyint(1'000'000.0 / hz);
    return microseconds < NoTone ? int(microseconds) : NoTone;
}

} // namespace RingTone
