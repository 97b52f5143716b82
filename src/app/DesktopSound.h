// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundOutput.h"

// The program's sound output: the desktop's beep. The program opens no audio device, so a
// sound of tones sounds as one beep as well.
class DesktopSound : public SoundOutput {
public:
    void beep() override;
    void play(std::span<const Tone> tones) override;
};
