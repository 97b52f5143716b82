// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rfc2217Line.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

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

} // namespace

// Looks only at the prefix, in any letter case, so a name that passes may still lack a host or
// port; parsePortName() checks the rest.
bool Rfc2217Line::isRfc2217Name(const QString &portName)
{
    return portName.startsWith(QLatin1String(Scheme), Qt::CaseInsensitive);
}

Rfc2217Line::Rfc2217Line(const QString &portName, QObject *parent) : SerialLine(parent), m_portName(portName) { }

bool Rfc2217Line::open(const Settings &settings)
{
    if (m_phase == Phase::Open)
        return true; // as a local serial port: the settings stay as they are
    // The event loop runs while open() waits, so a slot can call open() again. That second call
    // must not go through failOpen(), which would drop the socket the first call is waiting on.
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
    // The codec, the option control and the input buffer still hold the state of an earlier
    // connection, which must not count towards this negotiation.
    m_telnet.reset({ TelnetCodec::Binary, TelnetCodec::SuppressGoAhead, ComPortControl::Option });
    m_comPort.reset();
    m_negotiationFailure.clear();
    m_input.clear();
    m_requestToSend = false;
    m_clearToSend = false;
    m_errorString.clear();

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &Rfc2217Line::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &Rfc2217Line::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &SerialLine::bytesWritten);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Rfc2217Line::onSocketError);
    // A lost connection can raise both signals. The second one does nothing: by then the failure
    // is already recorded, or the socket has been dropped.
    connect(m_socket, &QTcpSocket::disconnected, this, &Rfc2217Line::onSocketError);
    // Set before connecting, because endNegotiation() ignores every result that arrives outside
    // this phase.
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
    // The signals are cut first, so that abort() can't call back into onSocketError(). The
    // deletion is deferred because this may run inside one of the socket's own signals.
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
    // A failure recorded before the loop starts has already emitted its signal, and quit() has no
    // effect on a loop that isn't running. Without this test the wait would last until the
    // deadline.
    if (m_phase == Phase::Negotiating && m_negotiationFailure.isEmpty())
        loop.exec();

    // The result is read from the phase and the recorded failure, not from which signal ended the
    // loop; with neither set, the deadline has passed.
    if (m_phase == Phase::Open)
        return true;
    if (!m_negotiationFailure.isEmpty())
        return failOpen(m_negotiationFailure);
    const bool connected = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    return failOpen(message(connected ? Text::NoNegotiation : Text::NoAnswer));
}

// An empty text means success. The first result stands and later ones are ignored. After a failure
// the phase stays Negotiating and the socket stays up until waitForNegotiation() resumes and calls
// failOpen().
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
    // The line lets go of the socket first, so it can be opened again with a new one while the old
    // one finishes sending and then deletes itself.
    m_socket = nullptr;
    socket->disconnect(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    // A socket that was already unconnected emits no disconnected(), so it has to be deleted here.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void Rfc2217Line::connectionLost(const QString &text)
{
    // Done while the socket is still attached, since decoding may send answers through it.
    if (m_socket->isReadable())
        decode(m_socket->readAll()); // what arrived before the end stays readable
    dropSocket();
    // The phase changes before the error is emitted, so a slot that handles it already finds the
    // line closed.
    m_phase = Phase::Closed;
    reportError(text);
}

void Rfc2217Line::reportError(const QString &text)
{
    m_errorString = named(text);
    emit errorOccurred(m_errorString);
}

// Only options are offered here; the line settings wait until the server accepts COM-PORT-OPTION,
// which checkNegotiation() watches for. Will covers our direction and Do the server's.
void Rfc2217Line::onConnected()
{
    send(m_telnet.request(TelnetCodec::Will, TelnetCodec::Binary));
    send(m_telnet.request(TelnetCodec::Do, TelnetCodec::Binary));
    send(m_telnet.request(TelnetCodec::Will, TelnetCodec::SuppressGoAhead));
    send(m_telnet.request(TelnetCodec::Do, TelnetCodec::SuppressGoAhead));
    send(m_telnet.request(TelnetCodec::Will, ComPortControl::Option));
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

// Each negotiation gets the codec's answer and each COM-PORT-OPTION message its effect, in the
// order they came among the data.
void Rfc2217Line::decode(const QByteArray &received)
{
    const qint64 before = m_input.size();
    QByteArray data;
    QList<TelnetCodec::Message> messages;
    m_telnet.decode(received, data, messages);
    qsizetype taken = 0;
    for (const TelnetCodec::Message &m : std::as_const(messages)) {
        // dataBefore is the count of data bytes that precede the message. With data "ABCDE" and
        // one message at 3, "ABC" is appended, the message is handled, and "DE" follows after the
        // loop.
        m_input += data.mid(taken, m.dataBefore - taken);
        taken = m.dataBefore;
        if (m.negotiation) {
            send(m_telnet.answer(m.command, m.option));
            checkNegotiation();
        } else if (m.option == ComPortControl::Option && !m.payload.isEmpty()) {
            onComPort(m.payload);
            checkNegotiation();
        }
    }
    m_input += data.mid(taken);
    // Input made up solely of Telnet messages adds no data and so raises no readyRead().
    if (m_input.size() > before)
        emit readyRead();
}

void Rfc2217Line::onComPort(const QByteArray &payload)
{
    const ComPortControl::Reply reply = m_comPort.received(payload);
    // Repeated reports of the same state are dropped, and the member is updated before the signal
    // so that slots read the new value.
    if (reply.clearToSend && *reply.clearToSend != m_clearToSend) {
        m_clearToSend = *reply.clearToSend;
        emit clearToSendChanged(m_clearToSend);
    }
    if (reply.refused.isEmpty())
        return;
    const QString text = message(Text::Refused).arg(reply.refused);
    // During the negotiation a refusal makes open() fail; afterwards it is only reported, and the
    // line stays open.
    if (m_phase == Phase::Negotiating)
        endNegotiation(text);
    else
        reportError(text);
}

void Rfc2217Line::checkNegotiation()
{
    if (m_phase != Phase::Negotiating)
        return;
    const TelnetCodec::OptionState &binary = m_telnet.option(TelnetCodec::Binary);
    const TelnetCodec::OptionState &comPort = m_telnet.option(ComPortControl::Option);
    if (comPort.usRefused)
        return endNegotiation(message(Text::NoComPort));
    if (binary.usRefused || binary.himRefused)
        return endNegotiation(message(Text::NoBinary));
    // Runs after each message, so settingsSent() keeps the settings from going out twice.
    if (comPort.usOn && !m_comPort.settingsSent()) {
        for (const QByteArray &setting : m_comPort.settings(m_settings))
            sendComPort(setting);
    }
    // Binary mode must be on in both directions and the settings settled. SUPPRESS-GO-AHEAD isn't
    // checked, so refusing it doesn't stop the open.
    if (m_comPort.settingsSent() && m_comPort.isSettled() && binary.usOn && binary.himOn)
        endNegotiation({});
}

void Rfc2217Line::send(const QByteArray &bytes)
{
    if (m_socket && !bytes.isEmpty())
        m_socket->write(bytes);
}

void Rfc2217Line::sendComPort(const QByteArray &payload)
{
    send(TelnetCodec::subnegotiation(ComPortControl::Option, payload));
}

qint64 Rfc2217Line::write(const QByteArray &data)
{
    if (!isOpen()) {
        m_errorString = named(message(Text::NotOpen));
        return -1;
    }
    // Returns the caller's byte count, not the escaped one: FF 01 travels as three bytes, but the
    // result is 2.
    return m_socket->write(TelnetCodec::escaped(data)) < 0 ? -1 : data.size();
}

// Returns what is there, up to maxSize: with 3 bytes buffered, read(10) gives 3 and does not wait
// for more.
QByteArray Rfc2217Line::read(qint64 maxSize)
{
    const QByteArray out = m_input.left(maxSize);
    m_input.remove(0, out.size());
    return out;
}

// Counts bytes as they travel, including doubled 0xFF and Telnet messages, so it can exceed what
// write() returned.
qint64 Rfc2217Line::bytesToWrite() const { return m_socket ? m_socket->bytesToWrite() : 0; }

void Rfc2217Line::clearInput()
{
    m_input.clear();
    // The local buffer is emptied even on a closed line; the purge request needs an open one.
    if (isOpen())
        sendComPort(ComPortControl::purgeReceiveBuffer());
}

bool Rfc2217Line::setRequestToSend(bool on)
{
    if (!isOpen()) {
        m_errorString = named(message(Text::NotOpen));
        return false;
    }
    // Records what was asked for, without waiting for the server; a refusal arrives later through
    // onComPort().
    m_requestToSend = on;
    sendComPort(m_comPort.requestToSend(on));
    return true;
}
