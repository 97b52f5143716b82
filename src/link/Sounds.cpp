// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sounds.h"

namespace {

// A falling pair, low and long: something went wrong.
constexpr Tone ErrorTones[] = { { 880, 150 }, { 440, 350 } };
// A rising chime (C6, E6, G6): look here.
constexpr Tone AttentionTones[] = { { 1047, 100 }, { 0, 40 }, { 1319, 100 }, { 0, 40 }, { 1568, 200 } };
// A two-tone siren, four cycles of 960 Hz and 770 Hz.
constexpr Tone SirenTones[] = { { 960, 250 }, { 770, 250 }, { 960, 250 }, { 770, 250 }, { 960, 250 }, { 770, 250 },
    { 960, 250 }, { 770, 250 } };
// A short high tick.
constexpr Tone ClickTones[] = { { 3000, 8 } };

} // namespace

std::span<const Tone> Sounds::tones(Sound sound)
{
    switch (sound) {
    case Sound::Error:
        return ErrorTones;
    case Sound::Attention:
        return AttentionTones;
    case Sound::Siren:
        return SirenTones;
    case Sound::Click:
        break;
    }
    return ClickTones;
}

Sounds::Sounds(SoundOutput &output, const IniFlags &flags) : m_output(output), m_flags(flags) { }

void Sounds::play(Sound sound)
{
    if (isSwitchedOn(sound))
        m_output.play(tones(sound));
    else
        m_output.beep();
}

bool Sounds::isSwitchedOn(Sound sound) const
{
    switch (sound) {
    case Sound::Error:
        return m_flags.fErrorSound1;
    case Sound::Attention:
        return m_flags.fAttenSound1;
    case Sound::Siren:
        return m_flags.fSirenSound1;
    case Sound::Click:
        break;
    }
    return m_flags.fClickSound1;
}
