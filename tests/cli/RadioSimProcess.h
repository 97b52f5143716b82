// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <utility>

// corvane-radio-sim as a process of its own: its first line is where it serves the radio (a TCP
// port, or with --pty the pseudo-terminal's device), each later line how one transfer ended
// ("1 completed", "2 cut in record 7: no data in time").
class RadioSimProcess {
public:
    ~RadioSimProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // False when it did not start or printed no address.
    bool start(const QStringList &arguments)
    {
        m_process.start(QStringLiteral(CORVANE_RADIO_SIM), arguments);
        if (!m_process.waitForStarted())
            return false;
        const QDeadlineTimer deadline(10000);
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(100);
        m_address = QString::fromLatin1(m_process.readLine()).trimmed();
        return !m_address.isEmpty();
    }
    QString address() const { return m_address; }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

    // The transfers that ended since the last call, once count of them have (or after a few
    // seconds); a moment longer, so that one more would show too.
    QStringList transfers(int count)
    {
        const QDeadlineTimer deadline(8000);
        auto read = [this] {
            while (m_process.canReadLine())
                m_transfers << QString::fromLatin1(m_process.readLine()).trimmed();
        };
        for (read(); m_transfers.size() < count && !deadline.hasExpired(); read())
            m_process.waitForReadyRead(50);
        QTest::qWait(100);
        m_process.waitForReadyRead(0);
        read();
        return std::exchange(m_transfers, {});
    }

private:
    QProcess m_process;
    QString m_address;
    QStringList m_transfers;
};
