// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialPortLine.h"

#include "Latin.h"
#include "PortTexts.h"

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#endif
#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QSerialPort::Parity parityOf(SerialLine::Parity parity)
{
    switch (parity) {
    case SerialLine::Parity::Odd:
        return QSerialPort::OddParity;
    case SerialLine::Parity::Even:
        return QSerialPort::EvenParity;
    case SerialLine::Parity::None:
        break;
    }
    return QSerialPort::NoParity;
}

// Request-to-send handshaking is hardware flow control; the port cannot do both at once.
QSerialPort::FlowControl flowOf(SerialLine::FlowControl flow)
{
    switch (flow) {
    case SerialLine::FlowControl::XonXoff:
        return QSerialPort::SoftwareControl;
    case SerialLine::FlowControl::Rts:
    case SerialLine::FlowControl::Both:
        return QSerialPort::HardwareControl;
    case SerialLine::FlowControl::None:
        break;
    }
    return QSerialPort::NoFlowControl;
}

} // namespace

SerialPortLine::SerialPortLine(const QString &device, QObject *parent) : SerialLine(parent), m_device(device)
{
    m_port.setPortName(device);
    m_ctsPoll.setInterval(ClearToSendPollMs);
    connect(&m_ctsPoll, &QTimer::timeout, this, &SerialPortLine::pollClearToSend);
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLine::readyRead);
    connect(&m_port, &QSerialPort::bytesWritten, this, &SerialLine::bytesWritten);
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialPortLine::onPortError);
}

bool SerialPortLine::fail()
{
    m_errorString = m_port.errorString();
    m_port.clearError();
    return false;
}

bool SerialPortLine::open(const Settings &settings)
{
    if (m_port.isOpen())
        return true;
    m_openError = QSerialPort::NoError;
    m_heldElsewhere = false;
    if (m_device.isEmpty()) { // QSerialPort refuses it with the text "No error"
        m_errorString = QStringLiteral("no serial device named");
        return false;
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_openError = m_port.error();
        return fail();
    }
    if (!lockDevice()) {
        m_port.close();
        return false;
    }
    useLowLatency();
    if (!m_port.setBaudRate(settings.baud) || !m_port.setParity(parityOf(settings.parity))
        || !m_port.setDataBits(QSerialPort::DataBits(settings.dataBits))
        || !m_port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop)
        || !m_port.setFlowControl(flowOf(settings.flow))) {
        fail();
        m_port.close();
        return false;
    }
    m_errorString.clear();
    m_requestToSend = false;
    m_clearToSend = false;
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) { // no modem lines: nothing to poll
        m_port.clearError();
        return true;
    }
    m_requestToSend = pins.testFlag(QSerialPort::RequestToSendSignal);
    m_ctsPoll.start();
    pollClearToSend();
    return true;
}

bool SerialPortLine::lockDevice()
{
#ifdef Q_OS_UNIX
    if (::flock(int(m_port.handle()), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_heldElsewhere = true;
        m_openError = QSerialPort::PermissionError;
        m_errorString = latin(PortTexts::Locked);
        return false;
    }
#endif
    return true;
}

void SerialPortLine::useLowLatency()
{
#ifdef Q_OS_LINUX
    const int fd = int(m_port.handle());
    serial_struct serial {};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY))
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#endif
}

void SerialPortLine::close()
{
    m_ctsPoll.stop();
    m_port.close();
    m_requestToSend = false;
    if (m_clearToSend) {
        m_clearToSend = false;
        emit clearToSendChanged(false);
    }
}

qint64 SerialPortLine::write(const QByteArray &data)
{
    if (!m_port.isOpen()) {
        m_errorString = QStringLiteral("The port is not open");
        return -1;
    }
    const qint64 written = m_port.write(data);
    if (written < 0)
        fail();
    return written;
}

void SerialPortLine::waitForSent(const QDeadlineTimer &deadline)
{
#ifdef Q_OS_UNIX
    const int fd = int(m_port.handle());
    int queued = 0;
    while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
        if (deadline.hasExpired())
            return;
        ::usleep(1000);
    }
    ::tcdrain(fd);
#else
    Q_UNUSED(deadline);
    m_port.flush();
#endif
}

bool SerialPortLine::setRequestToSend(bool on)
{
    if (!m_port.isOpen() || !m_port.setRequestToSend(on))
        return fail();
    m_requestToSend = on;
    return true;
}

void SerialPortLine::pollClearToSend()
{
    const QSerialPort::PinoutSignals pins = m_port.pinoutSignals();
    if (m_port.error() != QSerialPort::NoError) {
        m_ctsPoll.stop();
        fail();
        return;
    }
    const bool on = pins.testFlag(QSerialPort::ClearToSendSignal);
    if (on != m_clearToSend) {
        m_clearToSend = on;
        emit clearToSendChanged(on);
    }
}

// Failures of calls that return a result (an unsupported modem line, a refused setting) are
// reported by that result; only the errors that arrive on their own become errorOccurred().
// A read that fails means the device went away, whichever of the two errors QSerialPort makes
// of it (it judges by the errno that happens to be left): the port closes, or it would report
// the failure again for every attempt to read.
void SerialPortLine::onPortError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
    case QSerialPort::UnknownError:
        break;
    default:
        return;
    }
    const bool gone = error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
    const QString text
        = gone ? QStringLiteral("The device went away (%1)").arg(m_port.errorString()) : m_port.errorString();
    m_errorString = text;
    m_port.clearError();
    if (gone)
        close();
    emit errorOccurred(text);
}
