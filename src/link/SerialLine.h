// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>

// What the radio protocol needs of a serial line. The request-to-send output powers the radio
// and the clear-to-send input tells whether it is on.
class SerialLine : public QObject {
    Q_OBJECT

public:
    enum class Parity { None, Odd, Even };
    enum class FlowControl { None, XonXoff, Rts, Both };

    struct Settings {
        int baud = 9600;
        Parity parity = Parity::None;
        int dataBits = 8;
        int stopBits = 1;
        FlowControl flow = FlowControl::None;
    };

    using QObject::QObject;
    ~SerialLine() override = default;

    // The name the line was opened by: a device, "sim", "sim:FILE" or "rfc2217://HOST:PORT".
    virtual QString portName() const = 0;

    virtual bool open(const Settings &settings) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;
    // The last open failed because another process holds the port, under this name or another
    // (a link to the device, another spelling of a file): a line locks what it opened.
    virtual bool heldElsewhere() const { return false; }

    virtual qint64 write(const QByteArray &data) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    // What was written and has not left the program's buffer yet (bytesWritten() when it has).
    virtual qint64 bytesToWrite() const = 0;
    // Returns once what left the program's buffer has been sent by the device too (its queue in
    // the kernel, an adapter's own buffer), or when the deadline passes; at once for a line
    // without such a device.
    virtual void waitForSent(const QDeadlineTimer &) { }
    // Drops what was received and not yet read. Nothing drops what was written: the radio must
    // see every byte of a transfer, its closing ESC too, or it stays inside the transfer.
    virtual void clearInput() = 0;

    virtual bool setRequestToSend(bool on) = 0;
    virtual bool isRequestToSend() const = 0;
    virtual bool isClearToSend() const = 0;

signals:
    void readyRead();
    void bytesWritten();
    void clearToSendChanged(bool on);
    void errorOccurred(const QString &text);
};
