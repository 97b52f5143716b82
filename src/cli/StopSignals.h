// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// SIGINT, SIGTERM and SIGHUP while a fleet run supervises its rows: the signal handler only
// writes the signal's number into a pipe, and the event loop hands it on as received(), so that
// the run ends its rows instead of dying at once. The previous handlers come back when it goes;
// only one is installed at a time.
class StopSignals : public QObject {
    Q_OBJECT

public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // "SIGINT", "SIGTERM", "SIGHUP"
    static QString name(int signal);
    // The exit status after the signal: 130, 143, 129.
    static int exitStatus(int signal) { return 128 + signal; }

signals:
    void received(int signal);

private:
    void onSignal();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
