// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IniSettings.h"
#include "SoundOutput.h"

// The error, attention, siren and click sounds. Each plays its tones when its switch of
// "ostrand.ini" is set and a plain beep otherwise.
class Sounds {
public:
    enum class Sound { Error, Attention, Siren, Click };

    // The tones of each sound.
    static std::span<const Tone> tones(Sound sound);

    Sounds(SoundOutput &output, const IniFlags &flags);
    void setFlags(const IniFlags &flags) { m_flags = flags; }

    void play(Sound sound);
    void ErrorSound() { play(Sound::Error); }
    void AttentionSound() { play(Sound::Attention); }
    void SirenSound() { play(Sound::Siren); }
    void ClickSound() { play(Sound::Click); }

private:
    bool isSwitchedOn(Sound sound) const;

    SoundOutput &m_output;
    IniFlags m_flags;
};
