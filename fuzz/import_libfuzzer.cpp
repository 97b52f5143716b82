// SPDX-License-Identifier: GPL-3.0-or-later
// The import checks as a libFuzzer target (built with clang): the first input byte chooses the
// main (even) or extended (odd) image, the following bytes replace the start of the image
// built from the harness's setup.
#include "ImportHarness.h"

#include <QCoreApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const quint8 *data, size_t size)
{
    static ImportHarness harness;
    if (!harness.isReady())
        std::abort();
    harness.runInput(data, size);
    return 0;
}
