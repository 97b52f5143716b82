// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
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

    virtual qint64 write(const QByteArray &data) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    virtual qint64 bytesToWrite() const = 0;
    // Drops what waits in the input and the output buffers.
    virtual void clear() = 0;

    virtual bool setRequestToSend(bool on) = 0;
    virtual bool isRequestToSend() const = 0;
    virtual bool isClearToSend() const = 0;

signals:
    void readyRead();
    void clearToSendChanged(bool on);
    void errorOccurred(const QString &text);
};
