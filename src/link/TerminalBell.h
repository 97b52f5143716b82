// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SoundOutput.h"

#include <cstdio>

// The sound output without an audio device: the BEL character on a terminal, nothing when the
// stream is a file or a pipe. A sound of tones rings the bell once.
class TerminalBell : public SoundOutput {
public:
    explicit TerminalBell(std::FILE *out = stderr);

    void beep() override;
    void play(std::span<const Tone>) override { beep(); }

private:
    std::FILE *m_out;
};
