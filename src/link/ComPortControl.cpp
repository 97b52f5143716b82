// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComPortControl.h"

#include "ByteOrder.h"

namespace {

// Client commands; the server answers with the command plus ServerOffset.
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

QByteArray byte(quint8 value) { return QByteArray(1, char(value)); }

// 9600 is 0x2580 and goes out as the four bytes 00 00 25 80, most significant first.
QByteArray bigEndian32(quint32 value)
{
    const auto big = ByteOrder::bigEndian<4>(value);
    return QByteArray(reinterpret_cast<const char *>(big.data()), int(big.size()));
}

quint8 parityCode(SerialLine::Parity parity)
{
    switch (parity) {
    case SerialLine::Parity::Odd:
        return ParityOdd;
    case SerialLine::Parity::Even:
        return ParityEven;
    case SerialLine::Parity::None:
        break;
    }
    return ParityNone;
}

// RFC 2217 has no combined XON/XOFF and RTS/CTS flow control; both means hardware flow control,
// as on a local serial port.
quint8 flowCode(SerialLine::FlowControl flow)
{
    switch (flow) {
    case SerialLine::FlowControl::XonXoff:
        return ControlXonXoff;
    case SerialLine::FlowControl::Rts:
    case SerialLine::FlowControl::Both:
        return ControlHardwareFlow;
    case SerialLine::FlowControl::None:
        break;
    }
    return ControlNoFlow;
}

// SET-CONTROL answers share one command; they answer the request of their own kind.
int controlKind(quint8 value)
{
    if (value <= ControlHardwareFlow)
        return 0;
    if (value >= ControlRequestRts && value <= ControlRtsOff)
        return 1;
    // Other values start at 4 here, so they cannot collide with kinds 0 and 1 and match no control
    // request built in this class.
    return value;
}

bool answers(const QByteArray &answer, quint8 command, const QByteArray &request)
{
    // For the other commands the command byte alone pairs answer and request, so even an empty
    // value settles the request, as a refusal.
    if (command != SetControl)
        return true;
    // With RTS on (11) pending, an answer of 12 is of the same kind and settles it as refused,
    // while an answer of 1 concerns flow control and leaves it waiting.
    return !answer.isEmpty() && !request.isEmpty() && controlKind(quint8(answer[0])) == controlKind(quint8(request[0]));
}

} // namespace

// Dropping the pending entries matters on a reconnect: a leftover one would take the first
// matching answer of the new connection and keep isSettled() false.
void ComPortControl::reset()
{
    m_settingsSent = false;
    m_pending.clear();
}

QList<QByteArray> ComPortControl::settings(const SerialLine::Settings &s)
{
    // The braced list is evaluated from left to right, so the pending entries stand in the order
    // of the returned payloads. The modem-state mask is not recorded as pending; an answer to it
    // finds no entry and is ignored.
    m_settingsSent = true;
    return {
        setting(SetBaudRate, bigEndian32(quint32(s.baud)), QStringLiteral("the baud rate %1").arg(s.baud)),
        setting(SetDataSize, byte(quint8(s.dataBits)), QStringLiteral("%1 data bits").arg(s.dataBits)),
        setting(SetParity, byte(parityCode(s.parity)), QStringLiteral("the parity")),
        setting(SetStopSize, byte(quint8(s.stopBits)), QStringLiteral("%1 stop bits").arg(s.stopBits)),
        setting(SetControl, byte(flowCode(s.flow)), QStringLiteral("the flow control")),
        requestToSend(false),
        byte(SetModemStateMask) + byte(ModemCts | ModemCtsChanged),
    };
}

QByteArray ComPortControl::requestToSend(bool on)
{
    return setting(
        SetControl, byte(on ? ControlRtsOn : ControlRtsOff), on ? QStringLiteral("RTS on") : QStringLiteral("RTS off"));
}

// Not recorded as pending, so isSettled() does not wait for the purge.
QByteArray ComPortControl::purgeReceiveBuffer() { return byte(PurgeData) + byte(PurgeReceiveBuffer); }

QByteArray ComPortControl::setting(quint8 command, const QByteArray &value, const QString &what)
{
    // The entry is made before the caller sends anything. A payload that is built but not sent
    // therefore keeps isSettled() false until reset() or a matching answer.
    m_pending.append({ command, value, what });
    return byte(command) + value;
}

ComPortControl::Reply ComPortControl::received(const QByteArray &payload)
{
    Reply reply;
    if (payload.isEmpty())
        return reply;
    const quint8 command = quint8(payload[0]);
    const QByteArray value = payload.mid(1);
    // Notifications carry 107 and belong to no request, so they are taken out before the answers.
    // Only the CTS level bit counts: 0x11 gives true, 0x01 (changed, now off) gives false.
    if (command == ServerOffset + NotifyModemState && !value.isEmpty())
        reply.clearToSend = (quint8(value[0]) & ModemCts) != 0;
    else if (command > ServerOffset)
        reply.refused = answered(command - ServerOffset, value);
    return reply;
}

// The pending setting that an answer belongs to is settled; what it set, when the server
// answered another value.
QString ComPortControl::answered(quint8 command, const QByteArray &value)
{
    // The oldest match wins, which relies on answers arriving in the order of the requests: with
    // RTS off and then RTS on pending, the first RTS answer settles the off.
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        // A copy, because removeAt() below would invalidate a reference into the list and the
        // value is still needed afterwards.
        const PendingAnswer pending = m_pending[i];
        if (pending.command != command || !answers(value, command, pending.value))
            continue;
        m_pending.removeAt(i);
        return value == pending.value ? QString() : pending.what;
    }
    return {};
}
