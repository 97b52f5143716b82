// SPDX-License-Identifier: GPL-3.0-or-later
// The RFC 2217 line's Telnet codec and its COM-PORT-OPTION side, without a socket: what bytes
// decode to, cut anywhere between reads; the answers to the peer's negotiations; the settings'
// subnegotiations and what the server's answers say.
#include "ComPortControl.h"
#include "TelnetCodec.h"

#include <QtTest>

namespace {

// Feeds literal byte sequences to the codec and the COM-PORT-OPTION side and compares the results
// as readable text. Decoding rows pass through decoded, which puts data and messages back in wire
// order, and merged, which rejoins data that was split between reads. Negotiation rows replay
// their steps on one codec and then check both the replies and the final option state. The
// ComPortControl tests work on bare payloads: settings makes the requests, received matches each
// answer to what is pending, and isSettled tells when nothing is awaited.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    // Taking ints lets the rows write 240 or 255 without a cast; the conversion to char keeps the
    // low eight bits, so 255 becomes the byte 0xFF.
    for (int v : values)
        out.append(char(v));
    return out;
}

QString hex(const QByteArray &b) { return QString::fromLatin1(b.toHex(' ')); }

QString commandName(quint8 command)
{
    // Another command is shown by its number, so that an unexpected message appears in the failure
    // text instead of being lost.
    switch (command) {
    case TelnetCodec::Will:
        return QStringLiteral("WILL");
    case TelnetCodec::Wont:
        return QStringLiteral("WONT");
    case TelnetCodec::Do:
        return QStringLiteral("DO");
    case TelnetCodec::Dont:
        return QStringLiteral("DONT");
    }
    return QString::number(command);
}

// What decode gave, in order: "data HEX", "DO 0", "SB 44 HEX".
QStringList decoded(const QByteArray &data, const QList<TelnetCodec::Message> &messages)
{
    QStringList out;
    // Count of data bytes already written to out.
    qsizetype taken = 0;
    // Emits the data between the last position and upTo, and nothing if there is none, so two
    // messages in a row have no empty piece between them. With data "AB" and messages at 1 and 2
    // it gives "data 41", the first message, "data 42", the second.
    const auto takeData = [&](qsizetype upTo) {
        if (upTo > taken)
            out << QStringLiteral("data ") + hex(data.mid(taken, upTo - taken));
        taken = upTo;
    };
    for (const TelnetCodec::Message &m : messages) {
        // dataBefore is an offset into the data of this same decode call, so data and messages
        // from different calls must not be mixed.
        takeData(m.dataBefore);
        // The trim removes the space that an empty payload would leave after the option number.
        if (m.negotiation)
            out << QStringLiteral("%1 %2").arg(commandName(m.command)).arg(m.option);
        else
            out << QStringLiteral("SB %1 %2").arg(m.option).arg(hex(m.payload)).trimmed();
    }
    // What came after the last message, or all the data if there was no message.
    takeData(data.size());
    return out;
}

// Data pieces that decode in one read and in many come together again.
QStringList merged(const QStringList &pieces)
{
    QStringList out;
    for (const QString &piece : pieces) {
        // Only neighbours that are both data join, so a message between them keeps them apart.
        // mid(4) drops the word "data" but keeps the space: "data 41" and "data 42" become "data
        // 41 42".
        if (!out.isEmpty() && out.last().startsWith(QLatin1String("data ")) && piece.startsWith(QLatin1String("data ")))
            out.last() += piece.mid(4);
        else
            out << piece;
    }
    return out;
}

} // namespace

class TelnetCodecTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void answersNegotiations_data();
    void answersNegotiations();
    void encodes();
    void sendsSettings_data();
    void sendsSettings();
    void readsTheServersAnswers();
    void answersOfSetControlMatchTheirKind();
    void reportsClearToSend();
};

void TelnetCodecTest::decodes_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("data") << QByteArray("AB\r\n") << QStringList { "data 41 42 0d 0a" };
    QTest::newRow("IAC IAC is one 0xFF") << bytes({ 255, 255, 'A', 255, 255 }) << QStringList { "data ff 41 ff" };
    QTest::newRow("NOP and GA carry nothing")
        << bytes({ 'A', 255, 241, 'B', 255, 249 }) << QStringList { "data 41 42" };
    QTest::newRow("negotiations among the data")
        << bytes({ 'A', 255, 251, 0, 'B', 255, 254, 44 }) << QStringList { "data 41", "WILL 0", "data 42", "DONT 44" };
    // Of the three 255s in a row, the first two are one data byte 0xFF and the third begins the
    // IAC SE that ends the message. The option, 44, is not part of the payload.
    QTest::newRow("subnegotiation, IAC doubled inside")
        << bytes({ 255, 250, 44, 101, 0, 0, 0, 255, 255, 255, 240, 'A' })
        << QStringList { "SB 44 65 00 00 00 ff", "data 41" };
    // An IAC followed by anything but IAC or SE drops the message begun so far, and the bytes
    // after it are ordinary data again.
    QTest::newRow("subnegotiation abandoned by another command")
        << bytes({ 255, 250, 44, 107, 255, 241, 'A' }) << QStringList { "data 41" };
    // The IAC stands where the option should be, so no message is reported, yet the data after SE
    // must still come through.
    QTest::newRow("subnegotiation without an option")
        << bytes({ 255, 250, 255, 240, 'A' }) << QStringList { "data 41" };
    // Only the first 63 payload bytes are kept. The other 37 are swallowed up to IAC SE and must
    // not turn up as data.
    QTest::newRow("long subnegotiation cut") << bytes({ 255, 250, 44 }) + QByteArray(100, 'x') + bytes({ 255, 240 })
                                             << QStringList { "SB 44 " + hex(QByteArray(63, 'x')) };
}

void TelnetCodecTest::decodes()
{
    QFETCH(QByteArray, wire);
    QFETCH(QStringList, expected);
    TelnetCodec whole;
    QByteArray data;
    QList<TelnetCodec::Message> messages;
    whole.decode(wire, data, messages);
    QCOMPARE(decoded(data, messages), expected);

    // Cut after every byte, each read on its own.
    TelnetCodec cut;
    // A sequence may be split between any two reads, so the codec has to remember where it stands:
    // a lone 255 gives nothing until the next byte tells what it means.
    QStringList pieces;
    for (char c : wire) {
        QByteArray pieceData;
        QList<TelnetCodec::Message> pieceMessages;
        // The outputs are fresh for each byte, so the offsets in the messages count from this one
        // read.
        cut.decode(QByteArray(1, c), pieceData, pieceMessages);
        pieces << decoded(pieceData, pieceMessages);
    }
    QCOMPARE(merged(pieces), expected);
}

void TelnetCodecTest::answersNegotiations_data()
{
    // Steps: "we WILL 0" is a request of ours, "peer DO 0" a negotiation the peer sends; the
    // answers are what we send back, in order. Options 0 and 44 are accepted, 1 is not.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("state"); // of option 0 or 44 at the end: us on/off, him on/off, refusals
    QTest::newRow("peer asks, we agree") << QStringList { "peer DO 0", "peer WILL 0" }
                                         << QStringList { "ff fb 00", "ff fd 00" } << "0: us on, him on";
    // The peer's DO and WILL here are replies to our own requests. Answering them again could keep
    // both sides confirming forever.
    QTest::newRow("our requests confirmed: no answer")
        << QStringList { "we WILL 0", "we DO 0", "peer DO 0", "peer WILL 0" } << QStringList {} << "0: us on, him on";
    QTest::newRow("a confirmation of what is on: no answer")
        << QStringList { "peer DO 0", "peer DO 0" } << QStringList { "ff fb 00" } << "0: us on, him off";
    // Option 1 is not on the accepted list, so DO gets WONT (fc) and WILL gets DONT (fe).
    QTest::newRow("an option we do not take")
        << QStringList { "peer DO 1", "peer WILL 1" } << QStringList { "ff fc 01", "ff fe 01" } << "1: us off, him off";
    // DONT is the peer's reply to our WILL: it is noted as a refusal and needs no answer.
    QTest::newRow("our request refused") << QStringList { "we WILL 44", "peer DONT 44" } << QStringList {}
                                         << "44: us off, him off, us refused";
    QTest::newRow("his refused") << QStringList { "we DO 0", "peer WONT 0" } << QStringList {}
                                 << "0: us off, him off, him refused";
    // Each switch-off is confirmed once, with WONT and then DONT. It is not noted as a refusal,
    // because the option was on and no request of ours was pending.
    QTest::newRow("switched off by the peer")
        << QStringList { "peer DO 0", "peer WILL 0", "peer DONT 0", "peer WONT 0" }
        << QStringList { "ff fb 00", "ff fd 00", "ff fc 00", "ff fe 00" } << "0: us off, him off";
}

void TelnetCodecTest::answersNegotiations()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, answers);
    QFETCH(QString, state);
    const QMap<QString, quint8> commands { { "WILL", TelnetCodec::Will }, { "WONT", TelnetCodec::Wont },
        { "DO", TelnetCodec::Do }, { "DONT", TelnetCodec::Dont } };
    TelnetCodec codec;
    // Sets the options the codec agrees to; it has to come before the first step.
    codec.reset({ TelnetCodec::Binary, ComPortControl::Option });
    QStringList sent;
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '));
        const quint8 command = commands.value(words[1]);
        const quint8 option = quint8(words[2].toInt());
        // Our own requests are checked on the spot and kept out of sent, so the answers column
        // lists replies only.
        if (words[0] == QLatin1String("we")) {
            QCOMPARE(codec.request(command, option), bytes({ 255, command, option }));
        } else if (const QByteArray answer = codec.answer(command, option); !answer.isEmpty()) {
            sent << hex(answer);
        }
    }
    QCOMPARE(sent, answers);

    // The expected text also names the option to look at, so each row picks its own.
    const int option = state.section(QLatin1Char(':'), 0, 0).toInt();
    const TelnetCodec::OptionState &s = codec.option(quint8(option));
    QStringList described { s.usOn ? "us on" : "us off", s.himOn ? "him on" : "him off" };
    if (s.usRefused)
        described << "us refused";
    if (s.himRefused)
        described << "him refused";
    QCOMPARE(QStringLiteral("%1: %2").arg(option).arg(described.join(QStringLiteral(", "))), state);
}

void TelnetCodecTest::encodes()
{
    QCOMPARE(hex(TelnetCodec::escaped(bytes({ 255, 'A', 255 }))), QStringLiteral("ff ff 41 ff ff"));
    QCOMPARE(hex(TelnetCodec::escaped(QByteArray("plain"))), hex("plain"));
    // The baud rate 255 as SET-BAUDRATE: IAC SB COM-PORT-OPTION 1 00 00 00 FF(doubled) IAC SE.
    QCOMPARE(hex(TelnetCodec::subnegotiation(ComPortControl::Option, bytes({ 1, 0, 0, 0, 255 }))),
        QStringLiteral("ff fa 2c 01 00 00 00 ff ff ff f0"));
    // This is the bare payload; subnegotiation adds the IAC framing and the doubling.
    QCOMPARE(hex(ComPortControl::purgeReceiveBuffer()), QStringLiteral("0c 01"));
}

void TelnetCodecTest::sendsSettings_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("flow");
    QTest::addColumn<QStringList>("payloads");
    // Baud rate, data size, parity, stop size, flow control, RTS off, the modem-state mask (CTS
    // and its change).
    QTest::newRow("9600 8N1") << 9600 << int(SerialLine::Parity::None) << 8 << 1 << int(SerialLine::FlowControl::None)
                              << QStringList { "01 00 00 25 80", "02 08", "03 01", "04 01", "05 01", "05 0c", "0b 11" };
    // The rate goes as four bytes, highest first: 300 is 0x012C, so 00 00 01 2c.
    QTest::newRow("300 7E2 XON/XOFF") << 300 << int(SerialLine::Parity::Even) << 7 << 2
                                      << int(SerialLine::FlowControl::XonXoff)
                                      << QStringList { "01 00 00 01 2c", "02 07", "03 03", "04 02", "05 02", "05 0c",
                                             "0b 11" };
    // Both and RTS/CTS end up as the same control value, 05 03. The rate 115200 is 0x0001C200.
    QTest::newRow("115200 8O1, both flow controls as RTS/CTS")
        << 115200 << int(SerialLine::Parity::Odd) << 8 << 1 << int(SerialLine::FlowControl::Both)
        << QStringList { "01 00 01 c2 00", "02 08", "03 02", "04 01", "05 03", "05 0c", "0b 11" };
}

void TelnetCodecTest::sendsSettings()
{
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QFETCH(int, flow);
    QFETCH(QStringList, payloads);
    ComPortControl control;
    QVERIFY(!control.settingsSent());
    const QList<QByteArray> sent
        = control.settings({ baud, SerialLine::Parity(parity), dataBits, stopBits, SerialLine::FlowControl(flow) });
    QStringList shown;
    for (const QByteArray &payload : sent)
        shown << hex(payload);
    QCOMPARE(shown, payloads);
    QVERIFY(control.settingsSent());
    // Making the requests marks them as pending, so the control is unsettled until the answers
    // arrive.
    QVERIFY(!control.isSettled());
}

void TelnetCodecTest::readsTheServersAnswers()
{
    ComPortControl control;
    const QList<QByteArray> sent = control.settings({});
    // The server answers every setting but the data size with what it was sent.
    for (const QByteArray &payload : sent) {
        // The data size is held back to be refused below. The modem-state mask is never answered
        // here, and the control still settles, so nothing waits for it.
        if (quint8(payload[0]) == 2 || quint8(payload[0]) == 11)
            continue;
        // An answer carries the request's code plus 100 and the value now in force: request 1
        // comes back as 101 with the same four bytes.
        const ComPortControl::Reply reply = control.received(char(quint8(payload[0]) + 100) + payload.mid(1));
        QVERIFY2(reply.refused.isEmpty(), qPrintable(reply.refused));
        QVERIFY(!reply.clearToSend);
    }
    QVERIFY(!control.isSettled());
    // It keeps 7 data bits: our 8 are refused, and nothing waits any more.
    QCOMPARE(control.received(bytes({ 102, 7 })).refused, QStringLiteral("8 data bits"));
    QVERIFY(control.isSettled());
    // An answer that nothing waits for says nothing.
    QCOMPARE(control.received(bytes({ 102, 7 })).refused, QString());

    control.requestToSend(true);
    // 12 is the value for RTS off, so the server did not follow the request. A refusal ends the
    // wait just as agreement does.
    QCOMPARE(control.received(bytes({ 105, 12 })).refused, QStringLiteral("RTS on"));
    QVERIFY(control.isSettled());

    control.reset();
    QVERIFY(!control.settingsSent());
    // With nothing pending the control counts as settled even before any settings went out, so
    // only settingsSent tells "finished" from "not begun".
    QVERIFY(control.isSettled());
}

// The flow control and RTS both go as SET-CONTROL: an answer settles the request of its kind,
// whichever comes first.
void TelnetCodecTest::answersOfSetControlMatchTheirKind()
{
    ComPortControl control;
    control.settings({ 9600, SerialLine::Parity::None, 8, 1, SerialLine::FlowControl::Rts });
    // The RTS answer (12) arrives before the flow control answer (3), the reverse of the order
    // sent. Matching by order alone would compare 12 with the flow control and report a refusal.
    for (const QByteArray &answer : { bytes({ 101, 0, 0, 0x25, 0x80 }), bytes({ 102, 8 }), bytes({ 103, 1 }),
             bytes({ 104, 1 }), bytes({ 105, 12 }), bytes({ 105, 3 }) })
        QCOMPARE(control.received(answer).refused, QString());
    QVERIFY(control.isSettled());
}

void TelnetCodecTest::reportsClearToSend()
{
    ComPortControl control;
    // Nothing was requested before: the server reports modem state on its own. Bit 0x10 is CTS
    // itself and 0x01 only says that it changed, so 0x01 alone means CTS is now low.
    QCOMPARE(control.received(bytes({ 107, 0x10 })).clearToSend, std::optional<bool>(true));
    QCOMPARE(control.received(bytes({ 107, 0x11 })).clearToSend, std::optional<bool>(true));
    QCOMPARE(control.received(bytes({ 107, 0x01 })).clearToSend, std::optional<bool>(false));
    QVERIFY(!control.received(bytes({ 107 })).clearToSend); // no state in it
    QVERIFY(!control.received(bytes({ 106, 0x10 })).clearToSend); // the line state, not the modem's
}

QTEST_GUILESS_MAIN(TelnetCodecTest)
#include "tst_telnetcodec.moc"
