// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rfc2217Line.h"

#include "ByteOrder.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <utility>

namespace {

namespace Telnet {
constexpr quint8 Se = 240;
constexpr quint8 Sb = 250;
constexpr quint8 Will = 251;
constexpr quint8 Wont = 252;
constexpr quint8 Do = 253;
constexpr quint8 Dont = 254;
constexpr quint8 Iac = 255;

constexpr quint8 Binary = 0;
constexpr quint8 SuppressGoAhead = 3;
constexpr quint8 ComPortOption = 44;
} // namespace Telnet

// Client commands of COM-PORT-OPTION; the server answers with the command plus ServerOffset.
namespace ComPort {
constexpr quint8 SetBaudRate = 1;
constexpr quint8 SetDataSize = 2;
constexpr quint8 SetParity = 3;
constexpr quint8 SetStopSize = 4;
constexpr quint8 SetControl = 5;
constexpr quint8 NotifyModemState = 7;
constexpr quint8 SetModemStateMask = 11;
constexpr quint8 PurgeData = 12;
constexpr quint8 ServerOffset = 100;

constexpr quint8 ControlNoFlow = 1;
constexpr quint8 ControlXonXoff = 2;
constexpr quint8 ControlHardwareFlow = 3;
constexpr quint8 ControlRequestRts = 10;
constexpr quint8 ControlRtsOn = 11;
constexpr quint8 ControlRtsOff = 12;

constexpr quint8 ParityNone = 1;
constexpr quint8 ParityOdd = 2;
constexpr quint8 ParityEven = 3;

constexpr quint8 PurgeReceiveBuffer = 1; // what the server's port received

constexpr quint8 ModemCtsChanged = 0x01;
constexpr quint8 ModemCts = 0x10;
} // namespace ComPort

// Longer subnegotiations are cut; no answer of COM-PORT-OPTION comes near this.
constexpr int MaxSubnegotiation = 64;

namespace Text {
const char *const BadName = "Invalid port name; expected rfc2217://HOST:PORT";
const char *const AlreadyOpening = "The port is being opened";
const char *const NotOpen = "The port is not open";
const char *const BadStopBits = "Invalid number of stop bits: %1";
const char *const NoAnswer = "The server did not answer in time";
const char *const NoNegotiation = "The server did not complete the RFC 2217 negotiation in time";
const char *const NoComPort = "The server refused RFC 2217 (COM-PORT-OPTION)";
const char *const NoBinary = "The server refused Telnet binary mode";
const char *const Refused = "The server refused %1";
const char *const ClosedByPeer = "The server closed the connection";
const char *const ClosedWhileOpening = "The port was closed while it was being opened";
} // namespace Text

QString message(const char *text) { return QString::fromLatin1(text); }

QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray out;
    for (quint8 v : values)
        out.append(char(v));
    return out;
}

QByteArray bigEndian32(quint32 value)
{
    const auto big = ByteOrder::bigEndian<4>(value);
    return QByteArray(reinterpret_cast<const char *>(big.data()), int(big.size()));
}

QByteArray doubleIac(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + data.count(char(Telnet::Iac)));
    for (char c : data) {
        out.append(c);
        if (quint8(c) == Telnet::Iac)
            out.append(c);
    }
    return out;
}

quint8 parityCode(SerialLine::Parity parity)
{
    switch (parity) {
    case SerialLine::Parity::Odd:
        return ComPort::ParityOdd;
    case SerialLine::Parity::Even:
        return ComPort::ParityEven;
    case SerialLine::Parity::None:
        break;
    }
    return ComPort::ParityNone;
}

// RFC 2217 has no combined XON/XOFF and RTS/CTS flow control; both means hardware flow control,
// as on a local serial port.
quint8 flowCode(SerialLine::FlowControl flow)
{
    switch (flow) {
    case SerialLine::FlowControl::XonXoff:
        return ComPort::ControlXonXoff;
    case SerialLine::FlowControl::Rts:
    case SerialLine::FlowControl::Both:
        return ComPort::ControlHardwareFlow;
    case SerialLine::FlowControl::None:
        break;
    }
    return ComPort::ControlNoFlow;
}

// SET-CONTROL answers share one command; they answer the request of their own kind.
int controlKind(quint8 value)
{
    if (value <= ComPort::ControlHardwareFlow)
        return 0;
    if (value >= ComPort::ControlRequestRts && value <= ComPort::ControlRtsOff)
        return 1;
    return value;
}

bool answers(const QByteArray &answer, quint8 command, const QByteArray &request)
{
    if (command != ComPort::SetControl)
        return true;
    return !answer.isEmpty() && !request.isEmpty() && controlKind(quint8(answer[0])) == controlKind(quint8(request[0]));
}

} // namespace

bool Rfc2217Line::isRfc2217Name(const QString &portName)
{
    return portName.startsWith(QLatin1String(Scheme), Qt::CaseInsensitive);
}

Rfc2217Line::Rfc2217Line(const QString &portName, QObject *parent) : SerialLine(parent), m_portName(portName) { }

bool Rfc2217Line::open(const Settings &settings)
{
    if (m_phase == Phase::Open)
        return true; // as a local serial port: the settings stay as they are
    if (m_phase == Phase::Negotiating) {
        m_errorString = named(message(Text::AlreadyOpening));
        return false;
    }
    QString host;
    quint16 port = 0;
    if (!parsePortName(host, port))
        return failOpen(message(Text::BadName));
    if (settings.stopBits != 1 && settings.stopBits != 2)
        return failOpen(message(Text::BadStopBits).arg(settings.stopBits));

    m_settings = settings;
    m_options = {};
    for (quint8 option : { Telnet::Binary, Telnet::SuppressGoAhead, Telnet::ComPortOption })
        m_options[option].accepted = true;
    m_pending.clear();
    m_settingsSent = false;
    m_negotiationFailure.clear();
    m_decode = Decode::Data;
    m_input.clear();
    m_requestToSend = false;
    m_clearToSend = false;
    m_errorString.clear();

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &Rfc2217Line::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &Rfc2217Line::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SerialLine::bytesWritten);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Rfc2217Line::onSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &Rfc2217Line::onSocketError);
    m_phase = Phase::Negotiating;
    m_socket->connectToHost(host, port);
    return waitForNegotiation();
}

QString Rfc2217Line::named(const QString &text) const { return m_portName + QStringLiteral(": ") + text; }

bool Rfc2217Line::parsePortName(QString &host, quint16 &port)
{
    if (!isRfc2217Name(m_portName))
        return false;
    const QUrl url(m_portName, QUrl::StrictMode);
    const bool bare = url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/"))
        && !url.hasQuery() && !url.hasFragment();
    if (!url.isValid() || !bare || url.host().isEmpty() || url.port() <= 0)
        return false;
    host = url.host();
    port = quint16(url.port());
    return true;
}

// The connection ends at once, and nothing of it reaches the line any more.
void Rfc2217Line::dropSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

bool Rfc2217Line::failOpen(const QString &text)
{
    dropSocket();
    m_phase = Phase::Closed;
    m_errorString = named(text);
    return false;
}

bool Rfc2217Line::waitForNegotiation()
{
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &Rfc2217Line::negotiationEnded, &loop, &QEventLoop::quit);
    deadline.start(m_openTimeoutMs);
    if (m_phase == Phase::Negotiating && m_negotiationFailure.isEmpty())
        loop.exec();

    if (m_phase == Phase::Open)
        return true;
    if (!m_negotiationFailure.isEmpty())
        return failOpen(m_negotiationFailure);
    const bool connected = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    return failOpen(message(connected ? Text::NoNegotiation : Text::NoAnswer));
}

void Rfc2217Line::endNegotiation(const QString &failure)
{
    if (m_phase != Phase::Negotiating || !m_negotiationFailure.isEmpty())
        return;
    if (failure.isEmpty())
        m_phase = Phase::Open;
    else
        m_negotiationFailure = failure;
    emit negotiationEnded();
}

void Rfc2217Line::close()
{
    if (m_phase == Phase::Negotiating) {
        endNegotiation(message(Text::ClosedWhileOpening));
        return; // open() tears the socket down when its wait ends
    }
    m_phase = Phase::Closed;
    if (!m_socket)
        return;
    // Whatever is still queued goes out before the connection ends.
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void Rfc2217Line::connectionLost(const QString &text)
{
    if (m_socket->isReadable())
        decode(m_socket->readAll()); // what arrived before the end stays readable
    dropSocket();
    m_phase = Phase::Closed;
    reportError(text);
}

void Rfc2217Line::reportError(const QString &text)
{
    m_errorString = named(text);
    emit errorOccurred(m_errorString);
}

void Rfc2217Line::onConnected()
{
    sendOption(Telnet::Will, Telnet::Binary);
    sendOption(Telnet::Do, Telnet::Binary);
    sendOption(Telnet::Will, Telnet::SuppressGoAhead);
    sendOption(Telnet::Do, Telnet::SuppressGoAhead);
    sendOption(Telnet::Will, Telnet::ComPortOption);
}

void Rfc2217Line::onReadyRead()
{
    if (m_socket)
        decode(m_socket->readAll());
}

void Rfc2217Line::onSocketError()
{
    if (!m_socket)
        return;
    // A peer that closes without an error leaves UnknownSocketError behind.
    const auto error = m_socket->error();
    const QString text = error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError
        ? message(Text::ClosedByPeer)
        : m_socket->errorString();
    if (m_phase == Phase::Negotiating)
        endNegotiation(text);
    else if (m_phase == Phase::Open)
        connectionLost(text);
}

void Rfc2217Line::decode(const QByteArray &received)
{
    const qint64 before = m_input.size();
    for (char c : received) {
        const quint8 b = quint8(c);
        switch (m_decode) {
        case Decode::Data:
            if (b == Telnet::Iac)
                m_decode = Decode::Iac;
            else
                m_input.append(c);
            break;
        case Decode::Iac:
            m_decode = Decode::Data;
            if (b == Telnet::Iac) {
                m_input.append(c);
            } else if (b >= Telnet::Will && b <= Telnet::Dont) {
                m_optionCommand = b;
                m_decode = Decode::Option;
            } else if (b == Telnet::Sb) {
                m_sub.clear();
                m_decode = Decode::Sub;
            } // other commands (NOP, GA, ...) carry nothing for a serial line
            break;
        case Decode::Option:
            m_decode = Decode::Data;
            onNegotiation(m_optionCommand, b);
            break;
        case Decode::Sub:
            if (b == Telnet::Iac)
                m_decode = Decode::SubIac;
            else if (m_sub.size() < MaxSubnegotiation)
                m_sub.append(c);
            break;
        case Decode::SubIac:
            if (b == Telnet::Iac) {
                if (m_sub.size() < MaxSubnegotiation)
                    m_sub.append(c);
                m_decode = Decode::Sub;
            } else {
                m_decode = Decode::Data; // IAC SE ends it; anything else abandons it
                if (b == Telnet::Se)
                    onSubnegotiation(m_sub);
            }
            break;
        }
    }
    if (m_input.size() > before)
        emit readyRead();
}

// Each side of an option is on or off; a request we sent is answered, a request of the server
// gets our answer, and a message that confirms the current state gets none.
void Rfc2217Line::onNegotiation(quint8 command, quint8 option)
{
    OptionState &state = m_options[option];
    switch (command) {
    case Telnet::Will:
        if (!state.accepted) {
            sendOption(Telnet::Dont, option);
        } else if (!state.himOn) {
            state.himOn = true;
            if (!std::exchange(state.himAsked, false))
                sendOption(Telnet::Do, option);
        }
        break;
    case Telnet::Wont:
        if (std::exchange(state.himAsked, false))
            state.himRefused = true;
        else if (state.himOn)
            sendOption(Telnet::Dont, option);
        state.himOn = false;
        break;
    case Telnet::Do:
        if (!state.accepted) {
            sendOption(Telnet::Wont, option);
        } else if (!state.usOn) {
            state.usOn = true;
            if (!std::exchange(state.usAsked, false))
                sendOption(Telnet::Will, option);
        }
        break;
    case Telnet::Dont:
        if (std::exchange(state.usAsked, false))
            state.usRefused = true;
        else if (state.usOn)
            sendOption(Telnet::Wont, option);
        state.usOn = false;
        break;
    }
    checkNegotiation();
}

void Rfc2217Line::onSubnegotiation(const QByteArray &sub)
{
    if (sub.size() < 2 || quint8(sub[0]) != Telnet::ComPortOption)
        return;
    const quint8 command = quint8(sub[1]);
    const QByteArray value = sub.mid(2);
    if (command == ComPort::ServerOffset + ComPort::NotifyModemState && !value.isEmpty())
        onModemState(quint8(value[0]));
    else if (command > ComPort::ServerOffset)
        onServerAnswer(command - ComPort::ServerOffset, value);
    checkNegotiation();
}

// The server answers a setting with the value it now uses: another value means it refused ours.
void Rfc2217Line::onServerAnswer(quint8 command, const QByteArray &value)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const PendingAnswer pending = m_pending[i];
        if (pending.command != command || !answers(value, command, pending.value))
            continue;
        m_pending.removeAt(i);
        if (value == pending.value)
            return;
        const QString text = message(Text::Refused).arg(pending.what);
        if (m_phase == Phase::Negotiating)
            endNegotiation(text);
        else
            reportError(text);
        return;
    }
}

void Rfc2217Line::onModemState(quint8 state)
{
    const bool on = state & ComPort::ModemCts;
    if (on == m_clearToSend)
        return;
    m_clearToSend = on;
    emit clearToSendChanged(on);
}

void Rfc2217Line::checkNegotiation()
{
    if (m_phase != Phase::Negotiating)
        return;
    const OptionState &binary = m_options[Telnet::Binary];
    const OptionState &comPort = m_options[Telnet::ComPortOption];
    if (comPort.usRefused)
        return endNegotiation(message(Text::NoComPort));
    if (binary.usRefused || binary.himRefused)
        return endNegotiation(message(Text::NoBinary));
    if (comPort.usOn && !m_settingsSent)
        sendSettings();
    if (m_settingsSent && m_pending.isEmpty() && binary.usOn && binary.himOn)
        endNegotiation({});
}

void Rfc2217Line::sendOption(quint8 command, quint8 option)
{
    OptionState &state = m_options[option];
    if (command == Telnet::Will)
        state.usAsked = !state.usOn;
    else if (command == Telnet::Do)
        state.himAsked = !state.himOn;
    m_socket->write(bytes({ Telnet::Iac, command, option }));
}

void Rfc2217Line::sendComPort(quint8 command, const QByteArray &value)
{
    m_socket->write(bytes({ Telnet::Iac, Telnet::Sb, Telnet::ComPortOption, command }) + doubleIac(value)
        + bytes({ Telnet::Iac, Telnet::Se }));
}

void Rfc2217Line::sendSettings()
{
    m_settingsSent = true;
    const Settings &s = m_settings;
    sendSetting(ComPort::SetBaudRate, bigEndian32(quint32(s.baud)), QStringLiteral("the baud rate %1").arg(s.baud));
    sendSetting(ComPort::SetDataSize, bytes({ quint8(s.dataBits) }), QStringLiteral("%1 data bits").arg(s.dataBits));
    sendSetting(ComPort::SetParity, bytes({ parityCode(s.parity) }), QStringLiteral("the parity"));
    sendSetting(ComPort::SetStopSize, bytes({ quint8(s.stopBits) }), QStringLiteral("%1 stop bits").arg(s.stopBits));
    sendSetting(ComPort::SetControl, bytes({ flowCode(s.flow) }), QStringLiteral("the flow control"));
    sendSetting(ComPort::SetControl, bytes({ ComPort::ControlRtsOff }), QStringLiteral("RTS off"));
    sendComPort(ComPort::SetModemStateMask, bytes({ quint8(ComPort::ModemCts | ComPort::ModemCtsChanged) }));
}

void Rfc2217Line::sendSetting(quint8 command, const QByteArray &value, const QString &what)
{
    m_pending.append({ command, value, what });
    sendComPort(command, value);
}

qint64 Rfc2217Line::write(const QByteArray &data)
{
    if (!isOpen()) {
        m_errorString = named(message(Text::NotOpen));
        return -1;
    }
    return m_socket->write(doubleIac(data)) < 0 ? -1 : data.size();
}

QByteArray Rfc2217Line::read(qint64 maxSize)
{
    const QByteArray out = m_input.left(maxSize);
    m_input.remove(0, out.size());
    return out;
}

qint64 Rfc2217Line::bytesToWrite() const { return m_socket ? m_socket->bytesToWrite() : 0; }

void Rfc2217Line::clearInput()
{
    m_input.clear();
    if (isOpen())
        sendComPort(ComPort::PurgeData, bytes({ ComPort::PurgeReceiveBuffer }));
}

bool Rfc2217Line::setRequestToSend(bool on)
{
    if (!isOpen()) {
        m_errorString = named(message(Text::NotOpen));
        return false;
    }
    m_requestToSend = on;
    sendSetting(ComPort::SetControl, bytes({ on ? ComPort::ControlRtsOn : ComPort::ControlRtsOff }),
        on ? QStringLiteral("RTS on") : QStringLiteral("RTS off"));
    return true;
}
