// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fixed number of random and mutated images through the import checks, from a fixed
// seed, so that every run of the test suite tries the same images:
//   fuzz_import_driver [--runs N] [--seed S]
#include "ImportHarness.h"

#include "EepLayout.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>
#include <random>
#include <utility>

namespace {

// Values that sit on the edges of the import's rules: counts, nibbles, markers, fill bytes.
constexpr std::array<quint8, 18> edgeValues { 0, 1, 2, 3, 8, 9, 15, 16, 17, 99, 100, 101, 127, 128, 165, 254, 255,
    0x40 };

// Addresses whose bytes steer the import: band and raster, synthesizer constants, channel
// table header and start, call-forward record, scan parameters (main); header, channel list
// and offsets (extended).
int steeringAddress(std::mt19937 &random, bool ext)
{
    if (ext)
        return int(random() % 96);
    constexpr std::array<std::pair<int, int>, 5> ranges { { { 0, 3 }, { Eep::CCIRNom, Eep::TimelagDec + 1 },
        { Eep::RxR, Eep::ChannelTable + 48 }, { Eep::CallForward, Eep::CallForward + Eep::CallForwardLength },
        { Eep::ScanLockTime, Eep::Size } } };
    const auto &[from, to] = ranges[random() % ranges.size()];
    return from + int(random() % unsigned(to - from));
}

EepromImages::Bytes mutated(EepromImages::Bytes bytes, std::mt19937 &random, bool ext)
{
    const int changes = 1 + int(random() % 8);
    for (int i = 0; i < changes; ++i) {
        const int address = random() % 2 ? steeringAddress(random, ext) : int(random() % bytes.size());
        switch (random() % 3) {
        case 0:
            bytes[address] = quint8(random());
            break;
        case 1:
            bytes[address] = edgeValues[random() % edgeValues.size()];
            break;
        default:
            bytes[address] ^= quint8(1u << (random() % 8));
            break;
        }
    }
    return bytes;
}

EepromImages::Bytes randomImage(std::mt19937 &random)
{
    EepromImages::Bytes bytes;
    for (quint8 &b : bytes)
        b = quint8(random());
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 400;
    unsigned seed = 1;
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--runs"))
            runs = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--seed"))
            seed = arguments[i + 1].toUInt();
    }

    ImportHarness harness;
    if (!harness.isReady())
        return 1;
    EepromImages::Bytes erased;
    erased.fill(Eep::Fill);
    const std::array<EepromImages::Bytes, 2> mainSeeds { harness.seedMain(), erased };
    const std::array<EepromImages::Bytes, 2> extSeeds { harness.seedExt(), erased };

    std::mt19937 random(seed);
    for (int run = 0; run < runs; ++run) {
        const bool ext = run % 2;
        const auto &[built, erased] = ext ? extSeeds : mainSeeds;
        const EepromImages::Bytes bytes
            = random() % 8 == 0 ? randomImage(random) : mutated(random() % 4 ? built : erased, random, ext);
        harness.runImage(bytes, ext);
    }
    std::printf("%d images: %d imported (%d built back to the same image, %d back whole from JSON and CSV), %d "
                "refused\n",
        runs, harness.imported(), harness.rebuilt(), harness.textForms(), harness.refused());
    return 0;
}
