// SPDX-License-Identifier: GPL-3.0-or-later
#include "Synthesizer.h"

#include <cmath>

namespace Synthesizer {

namespace {

// num / den rounded to the nearest whole number, halves to the even neighbour (den > 0).
qint64 divideRoundHalfEven(qint64 num, qint64 den)
{
    qint64 q = num / den;
    qint64 r = num % den;
    // Division truncates toward zero, so a negative num leaves a negative remainder; this turns it
    // into a floor division. -7 / 2 goes from -3 rest -1 to -4 rest 1.
    if (r < 0) {
        r += den;
        --q;
    }
    // On a tie only an odd q moves up: 5 / 2 stays 2, 7 / 2 becomes 4.
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

Divider divider(qint64 totalHz, double rasterKHz)
{
    const qint64 rasterHz = kilohertzToHz(rasterKHz);
    // A raster that rounds to 0 Hz would divide by zero below; the result is then all zeros.
    if (rasterHz <= 0)
        return {};
    // 160.0125 MHz at 12.5 kHz gives 12801 steps: N = 200, A = 1, and R = 1188.
    const qint64 total = divideRoundHalfEven(totalHz, rasterHz);
    return { int(divideRoundHalfEven(ReferenceHz, rasterHz)), int(total / Prescaler), int(total % Prescaler) };
}

} // namespace

bool fitsImage(const Divider &d)
{
    constexpr int TwoBytes = 0xFFFF;
    return d.R >= 0 && d.R <= TwoBytes && d.N >= 0 && d.N <= TwoBytes && d.A >= 0 && d.A < Prescaler;
}

qint64 megahertzToHz(double mhz) { return std::llround(mhz * 1e6); }

qint64 kilohertzToHz(double khz) { return std::llround(khz * 1e3); }

Divider ComputeRxDivider(double fMHz, double rasterKHz) { return divider(megahertzToHz(fMHz) + RxOffsetHz, rasterKHz); }

Divider ComputeTxDivider(double fMHz, double rasterKHz) { return divider(megahertzToHz(fMHz), rasterKHz); }

double rxFrequencyOfDivider(int N, int A, double rasterKHz)
{
    const qint64 hz = (qint64(N) * Prescaler + A) * kilohertzToHz(rasterKHz) - RxOffsetHz;
    return double(hz) / 1e6;
}

qint64 channelIndex(qint64 fHz, qint64 lowerHz, qint64 rasterHz) { return (fHz - lowerHz) / rasterHz; }

int vcoSubBand(qint64 fHz, qint64 lowerHz, qint64 upperHz)
{
    // lower + (k + 1) * span / 16 > f, compared in sixteenths to stay exact.
    const qint64 span = upperHz - lowerHz;
    // For a band of 160 to 176 MHz, 162 MHz gives k = 2, as 163 is the first bound above it. The
    // upper edge itself exceeds no bound and gives 0.
    for (int k = 0; k < SubBandCount; ++k) {
        if (lowerHz * SubBandCount + (k + 1) * span > fHz * SubBandCount)
            return k;
    }
    return 0;
}

} // namespace Synthesizer
