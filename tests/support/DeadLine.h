// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"

#include <QList>

// A line whose far end never answers: nothing arrives, a power pulse changes nothing, and
// what is written is taken at once. It records the request-to-send levels it was given.
class DeadLine : public SerialLine {
public:
    QString portName() const override { return QStringLiteral("dead"); }
    bool open(const Settings &) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return {}; }
    qint64 write(const QByteArray &data) override { return data.size(); }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray read(qint64) override { return {}; }
    qint64 bytesToWrite() const override { return 0; }
    void clearInput() override { }
    bool setRequestToSend(bool on) override
    {
        rts.append(on);
        return true;
    }
    bool isRequestToSend() const override { return !rts.isEmpty() && rts.last(); }
    bool isClearToSend() const override { return false; }

    QList<bool> rts;

private:
    bool m_open = false;
};
