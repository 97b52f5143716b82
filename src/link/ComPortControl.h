// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The client's side of RFC 2217's COM-PORT-OPTION, without the connection: the
// subnegotiations that set the server's serial port and its request-to-send output, and what
// the server's answers and modem-state notifications say. A setting waits for the server's
// answer, the value the server now uses: another value means that it refused ours.
class ComPortControl {
public:
    // The Telnet option.
    static constexpr quint8 Option = 44;

    // A new connection: nothing sent, nothing waits for an answer.
    void reset();

    // The subnegotiations (their payloads after the option) that send the line's settings (baud
    // rate, data size, parity, stop size, flow control), drop RTS and ask the server to report
    // changes of CTS; every setting waits for its answer.
    QList<QByteArray> settings(const SerialLine::Settings &settings);
    bool settingsSent() const { return m_settingsSent; }
    // Sets RTS; waits for its answer.
    QByteArray requestToSend(bool on);
    // Purges the server's receive buffer: what its serial port received and did not pass on.
    static QByteArray purgeReceiveBuffer();
    // Nothing sent waits for its answer.
    bool isSettled() const { return m_pending.isEmpty(); }

    // What a subnegotiation of the server said.
    struct Reply {
        std::optional<bool> clearToSend; // a notification of the modem state: CTS
        QString refused; // a setting the server refused: "the baud rate 9600", "RTS on", ...
    };
    Reply received(const QByteArray &payload);

private:
    // A setting sent to the server that waits for its answer.
    struct PendingAnswer {
        quint8 command;
        QByteArray value;
        QString what;
    };

    QByteArray setting(quint8 command, const QByteArray &value, const QString &what);
    QString answered(quint8 command, const QByteArray &value);

    bool m_settingsSent = false;
    QList<PendingAnswer> m_pending;
};
