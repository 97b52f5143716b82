// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Arithmetic of the radio's synthesizer: a 14.85 MHz reference, a prescaler of modulus 64,
// the receive synthesizer 45 MHz above the receive frequency.
namespace Synthesizer {

constexpr qint64 ReferenceHz = 14'850'000;
constexpr int Prescaler = 64;
constexpr qint64 RxOffsetHz = 45'000'000;
constexpr int SubBandCount = 16;

// The largest frequency (and raster) the arithmetic takes, in MHz: up to it every value in whole
// hertz, and every sum and product that the divider and channel arithmetic form, fits in 64 bits.
constexpr double MaxFrequencyMHz = 100'000;
constexpr double MaxFrequencyKHz = MaxFrequencyMHz * 1000;

struct Divider {
    int R = 0; // reference divider
    int N = 0; // main divider
    int A = 0; // swallow count, 0-63
};

// Whether the image can hold the constants: R and N in two bytes each, A in 0-63.
bool fitsImage(const Divider &d);

// Frequencies in MHz, rasters in kHz, as the setup holds them; whole hertz inside.
qint64 megahertzToHz(double mhz);
qint64 kilohertzToHz(double khz);

// The divider constants of a frequency f (MHz) at a raster (kHz). N and A always describe
// the same total division N * 64 + A, the nearest whole multiple of the raster.
Divider ComputeRxDivider(double fMHz, double rasterKHz);
Divider ComputeTxDivider(double fMHz, double rasterKHz);

// The receive frequency in MHz that receive constants N and A stand for.
double rxFrequencyOfDivider(int N, int A, double rasterKHz);

// Raster steps from the lower band edge to a frequency, all in hertz (truncated toward zero).
qint64 channelIndex(qint64 fHz, qint64 lowerHz, qint64 rasterHz);

// The VCO sub-band of a frequency: the band is cut into 16 equal parts; the sub-band is the
// first k for which lower + (k + 1) parts exceeds the frequency, and 0 above the upper edge.
int vcoSubBand(qint64 fHz, qint64 lowerHz, qint64 upperHz);

} // namespace Synthesizer
