// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ComPortControl.h"
#include "SerialLine.h"
#include "TelnetCodec.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

class QTcpSocket;

// A serial port reached over the network: an RFC 2217 (Telnet COM-PORT-OPTION) client for the
// port name "rfc2217://HOST:PORT".
//
// open() connects, negotiates Telnet BINARY in both directions and SUPPRESS-GO-AHEAD, offers
// COM-PORT-OPTION, sends the line settings (baud rate, data size, parity, stop size, flow
// control), drops RTS and asks the server to report changes of CTS. It returns once the server
// has acknowledged every setting, or fails when the connection is refused, the server refuses
// the option or a setting, or the deadline passes first. The event loop runs while it waits.
//
// Bytes 0xFF of the data are doubled on the wire in both directions. clearInput() drops the
// bytes received so far and asks the server to purge its receive buffer (what its serial port
// received and did not pass on yet); what was written still travels. isClearToSend() is false until the server has
// reported the state of CTS. A connection lost after open() closes the line and emits errorOccurred().
//
// The Telnet side of the stream is TelnetCodec's, the COM-PORT-OPTION side ComPortControl's;
// the line puts them on the socket.
class Rfc2217Line : public SerialLine {
    Q_OBJECT

public:
    static constexpr const char *Scheme = "rfc2217://";
    static constexpr int DefaultOpenTimeoutMs = 5000;

    static bool isRfc2217Name(const QString &portName);

    explicit Rfc2217Line(const QString &portName, QObject *parent = nullptr);

    // How long open() waits for the connection and the negotiation.
    void setOpenTimeout(int milliseconds) { m_openTimeoutMs = milliseconds; }

    QString portName() const override { return m_portName; }

    bool open(const Settings &settings) override;
    void close() override;
    bool isOpen() const override { return m_phase == Phase::Open; }
    QString errorString() const override { return m_errorString; }

    qint64 write(const QByteArray &data) override;
    qint64 bytesAvailable() const override { return m_input.size(); }
    QByteArray read(qint64 maxSize) override;
    qint64 bytesToWrite() const override;
    void clearInput() override;

    bool setRequestToSend(bool on) override;
    bool isRequestToSend() const override { return m_requestToSend; }
    bool isClearToSend() const override { return m_clearToSend; }

signals:
    // open() waits for this: the negotiation succeeded or failed.
    void negotiationEnded();

private:
    enum class Phase { Closed, Negotiating, Open };

    QString named(const QString &text) const; // "rfc2217://HOST:PORT: text"
    bool parsePortName(QString &host, quint16 &port);
    void dropSocket();
    bool failOpen(const QString &text);
    bool waitForNegotiation();
    void endNegotiation(const QString &failure);
    void connectionLost(const QString &text);
    void reportError(const QString &text);

    void onConnected();
    void onReadyRead();
    void onSocketError();

    void decode(const QByteArray &bytes);
    void onComPort(const QByteArray &payload);
    void checkNegotiation();

    void send(const QByteArray &bytes);
    void sendComPort(const QByteArray &payload);

    QString m_portName;
    int m_openTimeoutMs = DefaultOpenTimeoutMs;
    Settings m_settings;
    // A child of the line: when the line goes, the socket goes after the line's connections
    // are cut, so that its end reaches nothing here.
    QPointer<QTcpSocket> m_socket;
    Phase m_phase = Phase::Closed;
    QString m_errorString;
    QString m_negotiationFailure;
    TelnetCodec m_telnet;
    ComPortControl m_comPort;
    QByteArray m_input;

    bool m_requestToSend = false;
    bool m_clearToSend = false;
};
