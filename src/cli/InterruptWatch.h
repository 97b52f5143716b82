// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// Ctrl-C (SIGINT), SIGTERM and SIGHUP while a radio command or a fleet run goes on: the signal
// handler only writes the signal's number into a pipe; the event loop, which every wait of the
// radio link runs, reads it and hands it on, so that the command ends its radio as Cancel does
// in the window instead of dying at once. The first signal goes to first; every later one to
// again (the radio is still being switched off, a fleet run passes it on). Only one watch is
// installed at a time; the previous handlers come back when it goes.
class InterruptWatch : public QObject {
    Q_OBJECT

public:
    explicit InterruptWatch(QObject *parent = nullptr);
    ~InterruptWatch() override;

    // The first signal that came, counting one that the event loop has not seen yet; 0 while
    // none did.
    int received();
    std::function<void(int signal)> first;
    std::function<void(int signal)> again;
    // Takes signal as if it had come: for an end that no signal brings (the fleet command that
    // ran a row is gone).
    void interrupt(int signal);

    // "SIGINT", "SIGTERM", "SIGHUP".
    static QString signalName(int signal);
    // The last signal that the installed watch caught, as its handler saw it (also while the
    // event loop does not run); 0 when none did.
    static int caught();

private:
    void onSignal();

    int m_signal = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
