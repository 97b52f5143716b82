// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppFixture.h"
#include "RadioFeature.h"
#include "SimulatedRadio.h"

#include <QAction>
#include <QPushButton>

#include <functional>
#include <memory>

// Pulses, pauses and deadlines short enough for tests, the output's drains too.
inline RadioFeature::Timings quickTimings()
{
    RadioFeature::Timings t;
    t.radio.pulsePhaseCapMs = 10;
    t.radio.clearToSendMs = 100;
    t.radio.powerOnOutputMs = 20;
    t.radio.powerOnSettleMs = 1;
    t.radio.offOnPauseMs = 1;
    t.radio.readBackPauseMs = 1;
    t.radio.extReadBackPauseMs = 1;
    t.deadlines = { 300, 300, 300, 300 };
    t.drainMs = 50;
    t.drainRetryMs = 50;
    t.powerOnCheckMs = 10;
    return t;
}

// The window on the demo setups with a simulated radio behind its port "sim", which makeLine
// makes each time the port opens.
struct RadioWindowRig {
    AppFixture f;
    frmCorvane *w = nullptr;
    RadioFeature *radio = nullptr;
    SimulatedRadio *sim = nullptr; // the radio of the last line made
    QStringList portsAsked;
    std::function<std::unique_ptr<SerialLine>()> makeLine = [this] {
        auto line = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::AtOnce);
        sim = line.get();
        return line;
    };

    bool start()
    {
        w = f.start(true);
        if (!w)
            return false;
        radio = RadioFeature::of(*w);
        radio->setTimings(quickTimings());
        radio->setLineFactory([this](const QString &name) {
            portsAsked << name;
            return makeLine();
        });
        radio->setPortOverride(QStringLiteral("sim"));
        return true;
    }
    QPushButton *button(const char *name) const { return f.child<QPushButton>(name); }
    QAction *action(const char *name) const { return f.child<QAction>(name); }
    // The radio button, which opens the port and switches the radio on; forgets what the
    // dialogs showed.
    void switchOn()
    {
        button("cmdTarget")->click();
        f.dialogs.clear();
    }
};
