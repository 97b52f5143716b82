// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

// Ctrl-C (SIGINT) while a radio command runs: the signal handler only writes a byte into a pipe;
// the event loop, which every wait of the radio link runs, reads it and sets the flag that
// Cancel sets in the window. The break stays set for the rest of the command, so that every
// later wait ends too. Only one watch is installed at a time; the previous handler comes back
// when it goes.
class InterruptWatch : public QObject {
    Q_OBJECT

public:
    // userBreak: the session's fUserBreak.
    explicit InterruptWatch(bool &userBreak, QObject *parent = nullptr);
    ~InterruptWatch() override;

    bool interrupted() const { return m_interrupted; }

private:
    void onSignal();

    bool &m_userBreak;
    bool m_interrupted = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QTimer m_holdBreak;
};
