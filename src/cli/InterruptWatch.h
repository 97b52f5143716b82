// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

struct LinkState;

// Ctrl-C (SIGINT), SIGTERM and SIGHUP while a radio command runs: the signal handler only writes
// the signal's number into a pipe; the event loop, which every wait of the radio link runs,
// reads it and ends the command as Cancel does in the window (LinkState::cancelled, with
// fUserBreak), at once. The first signal does that and is told (first); every later one is
// only answered (again), so that the radio is still switched off. Only one watch is installed
// at a time; the previous handlers come back when it goes.
class InterruptWatch : public QObject {
    Q_OBJECT

public:
    explicit InterruptWatch(LinkState &state, QObject *parent = nullptr);
    ~InterruptWatch() override;

    // The first signal that came, counting one that the event loop has not seen yet; 0 while
    // none did.
    int received();
    std::function<void(int signal)> first;
    std::function<void(int signal)> again;

    // "SIGINT", "SIGTERM", "SIGHUP".
    static QString signalName(int signal);
    // The last signal that the installed watch caught, as its handler saw it (also while the
    // event loop does not run); 0 when none did.
    static int caught();

private:
    void onSignal();

    LinkState &m_state;
    int m_signal = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
