// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopSound.h"

#include <QApplication>

// Passes each sound request to the desktop's beep; an empty tone list stays silent.
void DesktopSound::beep() { QApplication::beep(); }

void DesktopSound::play(std::span<const Tone> tones)
{
    if (!tones.empty())
        QApplication::beep();
}
