// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioSession.h"
#include "ScriptedDialogs.h"
#include "SimulatedRadio.h"
#include "SoundOutput.h"

#include <memory>

// A sound output that counts beeps and sounds of tones.
class CountingSound : public SoundOutput {
public:
    void beep() override { ++beeps; }
    void play(std::span<const Tone>) override { ++played; }
    int beeps = 0;
    int played = 0;
};

// Pulses and pauses short enough for tests.
inline RadioOperations::Timings quickTimings()
{
    RadioOperations::Timings t;
    t.pulsePhaseCapMs = 50;
    t.clearToSendMs = 100;
    t.powerOnOutputMs = 20;
    t.powerOnSettleMs = 1;
    t.offOnPauseMs = 1;
    t.readBackPauseMs = 1;
    t.extReadBackPauseMs = 1;
    return t;
}

// A radio session on the simulated radio (switched off) on an open line at 9600 baud, with
// short deadlines and pauses. A paced radio sends its bytes at that rate.
struct SessionRig {
    ScriptedDialogs &dialogs;
    CountingSound sound;
    RadioSession session;
    SimulatedRadio &radio;

    explicit SessionRig(ScriptedDialogs &dialogs, SimulatedRadio::Delivery delivery = SimulatedRadio::Delivery::AtOnce)
        : dialogs(dialogs), session(dialogs, sound, IniFlags {}), radio(attach(session, delivery))
    {
        SerialLine::Settings settings;
        settings.baud = 9600;
        radio.open(settings);
        RadioProtocol::Deadlines d;
        d.echoMs = 300;
        d.recordMs = 300;
        d.versionMs = 300;
        session.setDeadlines(d);
        session.setTimings(quickTimings());
        session.setPulseInterval(10);
    }

    RadioOperations &ops() { return *session.operations(); }

    // Switches the radio on and forgets its power-on output and what the dialogs showed.
    bool switchOn()
    {
        const bool on = ops().ToggleRadio();
        radio.clearInput();
        dialogs.clear();
        return on;
    }

private:
    static SimulatedRadio &attach(RadioSession &session, SimulatedRadio::Delivery delivery)
    {
        auto line = std::make_unique<SimulatedRadio>(delivery);
        SimulatedRadio &radio = *line;
        session.attach(std::move(line));
        return radio;
    }
};
