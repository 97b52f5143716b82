// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineWait.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A pseudo-terminal: the test holds the master end, the line opens the slave device.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }

    QString device() const { return m_device; }
    // The far end goes away, as a pulled adapter does.
    void hangUp()
    {
        ::close(m_master);
        m_master = -1;
    }
    void send(const QByteArray &bytes) { QCOMPARE(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

    // What the line sent, waiting for it while the event loop runs.
    QByteArray receive(int count)
    {
        QByteArray got;
        const bool noBreak = false;
        waitUntil(
            [&] {
                char buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0)
                    got.append(buffer, int(n));
                return got.size() >= count;
            },
            QDeadlineTimer(10000), noBreak);
        return got;
    }

private:
    int m_master = -1;
    QString m_device;
};
