// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"

#include <QSerialPort>
#include <QTimer>

// A serial device (COM2, /dev/ttyUSB0, a pseudo-terminal) through QSerialPort. QSerialPort has
// no signal for the clear-to-send input, so the line polls it while open. A device that carries
// data only (a pseudo-terminal) cannot set request-to-send nor read clear-to-send: the calls
// fail with errorString() set, clear-to-send reads as off, and the polling stops.
class SerialPortLine : public SerialLine {
    Q_OBJECT

public:
    static constexpr int ClearToSendPollMs = 20;

    explicit SerialPortLine(const QString &device, QObject *parent = nullptr);

    QString portName() const override { return m_device; }

    bool open(const Settings &settings) override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    QString errorString() const override { return m_errorString; }
    // Why the last open failed; NoError after one that worked.
    QSerialPort::SerialPortError openError() const { return m_openError; }
    bool heldElsewhere() const override { return m_heldElsewhere; }

    qint64 write(const QByteArray &data) override;
    qint64 bytesAvailable() const override { return m_port.bytesAvailable(); }
    QByteArray read(qint64 maxSize) override { return m_port.read(maxSize); }
    qint64 bytesToWrite() const override { return m_port.bytesToWrite(); }
    // Until the kernel's output queue of the device is empty (checked every millisecond: it
    // holds the last few bytes written), then tcdrain() for what the adapter still holds. A
    // queue that does not empty in time (output stopped by flow control) is left as it is.
    void waitForSent(const QDeadlineTimer &deadline) override;
    void clearInput() override { m_port.clear(QSerialPort::Input); }

    bool setRequestToSend(bool on) override;
    bool isRequestToSend() const override { return m_requestToSend; }
    bool isClearToSend() const override { return m_clearToSend; }

private:
    bool fail();
    // An exclusive lock of the device itself (flock), whatever name it was opened by; it holds
    // for root too, whom the terminal's exclusive mode does not stop.
    bool lockDevice();
    // The serial driver's low latency (ASYNC_LOW_LATENCY): a USB adapter passes each byte on at
    // once instead of holding it up to its latency timer (16 ms on FTDI adapters, about half a
    // second per transfer). A device that does not take the flag is used as it is.
    void useLowLatency();
    void onPortError(QSerialPort::SerialPortError error);
    void pollClearToSend();

    QString m_device;
    QSerialPort m_port;
    QTimer m_ctsPoll;
    QString m_errorString;
    QSerialPort::SerialPortError m_openError = QSerialPort::NoError;
    bool m_heldElsewhere = false;
    bool m_requestToSend = false;
    bool m_clearToSend = false;
};
