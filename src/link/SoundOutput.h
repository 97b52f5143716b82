// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// One tone of a sound; a frequency of 0 is a pause.
struct Tone {
    int frequencyHz;
    int durationMs;
};

// Where the sounds go. The program beeps through the desktop and plays tones; the command line
// and tests need no audio device (TerminalBell, or a recorder).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    virtual void beep() = 0;
    virtual void play(std::span<const Tone> tones) = 0;
};
