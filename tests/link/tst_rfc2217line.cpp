// SPDX-License-Identifier: GPL-3.0-or-later
#include "Rfc2217Line.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

namespace {

// The upper limit for the QTRY waits. They return as soon as their condition holds, so the full
// five seconds pass only in a test that fails.
constexpr int EchoTimeoutMs = 5000;

// Taking ints lets a test write 255 directly, where a list of char could refuse it as a narrowing
// conversion. The cast keeps the low eight bits, so 255 becomes the byte FF.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The counter is an int because an eight-bit one could never reach the limit of 256. The result
// holds 256 bytes, with 00, CR and FF among them.
QByteArray allByteValues()
{
    QByteArray out;
    for (int v = 0; v < 256; ++v)
        out.append(char(v));
    return out;
}

// pyserial's RFC 2217 PortManager serving its loopback port loop:// (tests/link).
class LoopServer {
public:
    // Also runs when a failed check returns early from a test, so the child process does not
    // outlive its owner.
    ~LoopServer() { stop(); }

    // Starts the server; on failure returns false and error says why.
    bool start(QString &error)
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        if (!QFile::exists(python)) {
            error = QStringLiteral("%1 is missing; scripts/setup installs python3 and python3-serial").arg(python);
            return false;
        }
        m_process.start(python, { QStringLiteral(RFC2217_LOOP_SERVER) });
        // Each wait lasts up to five seconds and is repeated until a whole line can be read. A
        // process that ends, or that could not be started, is in the state NotRunning and ends the
        // loop as well.
        while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(5000);
        bool ok = false;
        // The first line of output has to be the port in decimal. An empty line, other text or a
        // number above 65535 clears ok, so this one check also covers a process that ended without
        // printing.
        m_port = m_process.readLine().trimmed().toUShort(&ok);
        if (!ok) {
            // Waiting for the end gives the process time to write its whole error text before that
            // text is read into the message.
            m_process.waitForFinished(2000);
            error = QStringLiteral("the RFC 2217 test server did not start: ")
                + QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
            return false;
        }
        return true;
    }

    // Does nothing when no process runs, so the destructor may follow an explicit stop(). Waiting
    // after the kill means the process, and with it its connections, is normally gone on return.
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Meaningful only after start() has returned true, since the port is 0 until then.
    QString url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

// A Telnet peer scripted by the test: it sends its greeting when the client connects, records
// what the client sends and, when it answers settings, answers each IAC SB 44 <command> ...
// IAC SE with the same value under <command + 100>, as a server that accepts every setting.
class ScriptedPeer : public QObject {
public:
    // Accepts binary mode both ways and COM-PORT-OPTION.
    static QByteArray agreeing() { return bytes({ 255, 253, 0, 255, 251, 0, 255, 253, 44 }); }

    // Listening without naming a port takes a free one, so url() can be used right after
    // construction. The greeting is captured by value because the client connects later, when the
    // caller's argument may be gone. The peer shares the test's thread and therefore acts only
    // while events are processed.
    ScriptedPeer(const QByteArray &greeting, bool answerSettings) : m_answerSettings(answerSettings)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this, greeting] {
            // The server object owns the socket it hands out, so m_client is never deleted here.
            m_client = m_server.nextPendingConnection();
            connect(m_client, &QTcpSocket::readyRead, this, &ScriptedPeer::onReadyRead);
            send(greeting);
        });
    }

    QString url() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(m_server.serverPort()); }

    // Needs a connected client, as m_client is null before that. The flush hands the bytes to the
    // system at once instead of leaving them to be joined with the next call's.
    void send(const QByteArray &data)
    {
        m_client->write(data);
        m_client->flush();
    }

    // Holds the raw bytes, negotiation from open() included. A test interested only in later
    // traffic clears it first.
    QByteArray received;

private:
    void onReadyRead()
    {
        const QByteArray data = m_client->readAll();
        received += data;
        if (!m_answerSettings)
            return;
        m_unanswered += data;
        const QByteArray start = bytes({ 255, 250, 44 });
        for (;;) {
            const qsizetype at = m_unanswered.indexOf(start);
            // The search for the end begins behind the three start bytes. If either mark is
            // missing, the loop stops and the bytes stay in m_unanswered, so a sequence cut
            // between two reads is answered once its rest arrives.
            const qsizetype end = m_unanswered.indexOf(bytes({ 255, 240 }), at + 3);
            if (at < 0 || end < 0)
                break;
            // For 255 250 44 12 1 255 240 at the front, at is 0 and end is 5, so seven bytes are
            // copied. Index 3 is the command behind the start bytes: 12 becomes 112, and the value
            // 1 goes back unchanged.
            QByteArray answer = m_unanswered.mid(at, end + 2 - at);
            answer[3] = char(quint8(answer[3]) + 100);
            send(answer);
            // Removes what stood before the sequence too, such as option replies, so every pass
            // shortens the buffer and the next search finds the following request.
            m_unanswered.remove(0, end + 2);
        }
    }

    bool m_answerSettings;
    QTcpServer m_server;
    QTcpSocket *m_client = nullptr;
    QByteArray m_unanswered;
};

} // namespace

// The tests share one loopback server, started before the first of them, and each opens a line of
// its own. Where the loopback behaves too well, a test uses a ScriptedPeer to choose the exact
// bytes sent or to inspect those received. A failure in initTestCase() keeps the other tests from
// running.
class TestRfc2217Line : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        if (!m_server.start(error))
            QFAIL(qPrintable(error));
    }

    void echoesData_data()
    {
        QTest::addColumn<QByteArray>("data");
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the 1 would become part of the escape.
        QTest::newRow("text") << QByteArray("ESC\x1b"
                                            "1 record\r\n");
        // FF stands first, last and twice in a row. Each is doubled on the wire, so these 6 bytes
        // travel as 10 and must come back as 6.
        QTest::newRow("IAC bytes") << bytes({ 0xFF, 0x41, 0xFF, 0xFF, 0x42, 0xFF });
        // Read as Telnet, this would be an option offer followed by a complete subnegotiation. It
        // has to arrive as plain data.
        QTest::newRow("data that looks like Telnet")
            << bytes({ 0xFF, 0xFB, 0x00, 0xFF, 0xFA, 44, 107, 0x10, 0xFF, 0xF0 });
        // Telnet's text mode gives a NUL after CR a special meaning; in binary mode both bytes
        // must pass unchanged.
        QTest::newRow("CR NUL") << bytes({ 0x0D, 0x00, 0x0D, 0x0A });
        QTest::newRow("all byte values") << allByteValues();
        QTest::newRow("all byte values backwards") << [] {
            QByteArray data = allByteValues();
            std::reverse(data.begin(), data.end());
            return data;
        }();
    }

    void echoesData()
    {
        QFETCH(QByteArray, data);
        Rfc2217Line line(m_server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        QSignalSpy readyRead(&line, &SerialLine::readyRead);

        QCOMPARE(line.write(data), qint64(data.size()));
        QTRY_COMPARE_WITH_TIMEOUT(line.bytesAvailable(), qint64(data.size()), EchoTimeoutMs);
        QCOMPARE(line.read(data.size()), data);
        QCOMPARE(line.bytesAvailable(), qint64(0));
        QVERIFY(!readyRead.isEmpty());
    }

    void largeBlockDrains()
    {
        Rfc2217Line line(m_server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        const QByteArray data = allByteValues().repeated(64);

        QCOMPARE(line.write(data), qint64(data.size()));
        // Checked before events are processed again, while output of the 16384 bytes is still
        // pending.
        QVERIFY(line.bytesToWrite() > 0);
        QByteArray echoed;
        // Each poll first appends what has arrived and then compares the size, so the echo may
        // come in any number of pieces. The extra parentheses keep the comma expression a single
        // macro argument.
        QTRY_VERIFY_WITH_TIMEOUT((echoed += line.read(data.size()), echoed.size() >= data.size()), EchoTimeoutMs);
        QCOMPARE(echoed, data);
        QCOMPARE(line.bytesToWrite(), qint64(0));
    }

    void acceptsSettings_data()
    {
        // The enum values travel as int and are cast back in acceptsSettings().
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::newRow("9600 8N1") << 9600 << int(SerialLine::Parity::None) << 8 << 1
                                  << int(SerialLine::FlowControl::None);
        QTest::newRow("300 7E2") << 300 << int(SerialLine::Parity::Even) << 7 << 2
                                 << int(SerialLine::FlowControl::None);
        QTest::newRow("1200 8O1 XON/XOFF")
            << 1200 << int(SerialLine::Parity::Odd) << 8 << 1 << int(SerialLine::FlowControl::XonXoff);
        QTest::newRow("115200 8N1 RTS/CTS")
            << 115200 << int(SerialLine::Parity::None) << 8 << 1 << int(SerialLine::FlowControl::Rts);
        QTest::newRow("2400 8N1, both flow controls as RTS/CTS")
            << 2400 << int(SerialLine::Parity::None) << 8 << 1 << int(SerialLine::FlowControl::Both);
        // 255 is 00 00 00 FF on the wire: IAC doubled inside a subnegotiation, both ways.
        QTest::newRow("255 baud") << 255 << int(SerialLine::Parity::None) << 8 << 1
                                  << int(SerialLine::FlowControl::None);
    }

    void acceptsSettings()
    {
        QFETCH(int, baud);
        QFETCH(int, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        QFETCH(int, flow);
        Rfc2217Line line(m_server.url());
        const SerialLine::Settings settings { baud, SerialLine::Parity(parity), dataBits, stopBits,
            SerialLine::FlowControl(flow) };

        QVERIFY2(line.open(settings), qPrintable(line.errorString()));
        QVERIFY(line.isOpen());
        QCOMPARE(line.portName(), m_server.url());
        QVERIFY(line.errorString().isEmpty());
    }

    void rejectsSettings_data()
    {
        QTest::addColumn<int>("baud");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopBits");
        QTest::addColumn<int>("flow");
        QTest::addColumn<QString>("error");
        // The server answers with the value it keeps.
        QTest::newRow("9 data bits") << 9600 << 9 << 1 << int(SerialLine::FlowControl::None)
                                     << QStringLiteral("The server refused 9 data bits");
        QTest::newRow("baud 0") << 0 << 8 << 1 << int(SerialLine::FlowControl::None)
                                << QStringLiteral("The server refused the baud rate 0");
        // Settings that RFC 2217 cannot carry never reach the server.
        QTest::newRow("3 stop bits") << 9600 << 8 << 3 << int(SerialLine::FlowControl::None)
                                     << QStringLiteral("Invalid number of stop bits: 3");
    }

    void rejectsSettings()
    {
        QFETCH(int, baud);
        QFETCH(int, dataBits);
        QFETCH(int, stopBits);
        QFETCH(int, flow);
        QFETCH(QString, error);
        Rfc2217Line line(m_server.url());
        const SerialLine::Settings settings { baud, SerialLine::Parity::None, dataBits, stopBits,
            SerialLine::FlowControl(flow) };

        QVERIFY(!line.open(settings));
        QVERIFY(!line.isOpen());
        // The text starts with the port name, and the failed open leaves a line on which write()
        // returns -1.
        QCOMPARE(line.errorString(), m_server.url() + QStringLiteral(": ") + error);
        QCOMPARE(line.write("x"), qint64(-1));
    }

    void requestToSendDrivesClearToSend()
    {
        Rfc2217Line line(m_server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        QVERIFY(!line.isRequestToSend());
        // open() drops RTS; the loopback's CTS follows it.
        QTRY_VERIFY_WITH_TIMEOUT(!line.isClearToSend(), EchoTimeoutMs);
        // The spy starts only after CTS has settled low. A change still under way from open()
        // would otherwise be counted with the two expected below.
        QSignalSpy changes(&line, &SerialLine::clearToSendChanged);

        QVERIFY(line.setRequestToSend(true));
        // The RTS state is expected right after the call, whereas CTS has to travel back from the
        // server and is waited for.
        QVERIFY(line.isRequestToSend());
        QTRY_VERIFY_WITH_TIMEOUT(line.isClearToSend(), EchoTimeoutMs);
        QVERIFY(line.setRequestToSend(false));
        QVERIFY(!line.isRequestToSend());
        QTRY_VERIFY_WITH_TIMEOUT(!line.isClearToSend(), EchoTimeoutMs);

        QCOMPARE(changes.size(), 2);
        QCOMPARE(changes[0][0].toBool(), true);
        QCOMPARE(changes[1][0].toBool(), false);
        QVERIFY(line.errorString().isEmpty());
    }

    void clearDropsWaitingInput()
    {
        Rfc2217Line line(m_server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        line.write("stale");
        // All five bytes must be in before the clear, or a late part of the echo would arrive
        // afterwards and mix with the next one.
        QTRY_COMPARE_WITH_TIMEOUT(line.bytesAvailable(), qint64(5), EchoTimeoutMs);

        line.clearInput();
        QCOMPARE(line.bytesAvailable(), qint64(0));
        line.write("fresh");
        QTRY_COMPARE_WITH_TIMEOUT(line.bytesAvailable(), qint64(5), EchoTimeoutMs);
        QCOMPARE(line.read(100), QByteArray("fresh"));
    }

    // Only the server's receive buffer: what was written must still reach the radio.
    void clearPurgesServerReceiveBuffer()
    {
        ScriptedPeer peer(ScriptedPeer::agreeing(), true);
        Rfc2217Line line(peer.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        // Drops the negotiation and settings traffic of open(), so the comparison below sees
        // nothing but what clearInput() sends.
        peer.received.clear();

        line.clearInput();
        // An exact match: a request to purge another buffer, or any further command, would fail
        // the test.
        QTRY_COMPARE(peer.received, bytes({ 255, 250, 44, 12, 1, 255, 240 }));
    }

    void reopensAfterClose()
    {
        Rfc2217Line line(m_server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        // Opening a line that is already open succeeds and leaves it open.
        QVERIFY(line.open({}));
        QVERIFY(line.isOpen());
        line.close();
        QVERIFY(!line.isOpen());
        QCOMPARE(line.write("x"), qint64(-1));
        QVERIFY(!line.setRequestToSend(true));

        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        line.write("again");
        QTRY_COMPARE_WITH_TIMEOUT(line.bytesAvailable(), qint64(5), EchoTimeoutMs);
        QCOMPARE(line.read(5), QByteArray("again"));
    }

    void refusedConnectionFails()
    {
        // Listening and closing again yields a port that was free a moment ago, so nothing should
        // accept the connection.
        QTcpServer unused;
        QVERIFY(unused.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("rfc2217://127.0.0.1:%1").arg(unused.serverPort());
        unused.close();
        Rfc2217Line line(url);

        QVERIFY(!line.open({}));
        QVERIFY(!line.isOpen());
        QCOMPARE(line.errorString(), url + QStringLiteral(": Connection refused"));
    }

    void silentServerTimesOut()
    {
        // Accepts the connection but sends an empty greeting and answers nothing, so only the
        // timeout can end open(). The limit of 300 ms keeps the test short.
        ScriptedPeer peer({}, false);
        Rfc2217Line line(peer.url());
        line.setOpenTimeout(300);

        QVERIFY(!line.open({}));
        QVERIFY(!line.isOpen());
        QCOMPARE(line.errorString(),
            peer.url() + QStringLiteral(": The server did not complete the RFC 2217 negotiation in time"));
        // The client asked for binary mode both ways, SUPPRESS-GO-AHEAD and COM-PORT-OPTION.
        QCOMPARE(peer.received, bytes({ 255, 251, 0, 255, 253, 0, 255, 251, 3, 255, 253, 3, 255, 251, 44 }));
    }

    void serverRefusingComPortOptionFails()
    {
        // Both binary modes are accepted and only option 44 is declined (255 254 44), so the
        // failure can come from that option alone.
        ScriptedPeer peer(bytes({ 255, 253, 0, 255, 251, 0, 255, 254, 44 }), false);
        Rfc2217Line line(peer.url());

        QVERIFY(!line.open({}));
        QCOMPARE(line.errorString(), peer.url() + QStringLiteral(": The server refused RFC 2217 (COM-PORT-OPTION)"));
    }

    void badPortNamesFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no port") << QStringLiteral("rfc2217://127.0.0.1");
        QTest::newRow("port 0") << QStringLiteral("rfc2217://127.0.0.1:0");
        QTest::newRow("no host") << QStringLiteral("rfc2217://:2217");
        QTest::newRow("path") << QStringLiteral("rfc2217://127.0.0.1:2217/ttyS0");
        QTest::newRow("other scheme") << QStringLiteral("telnet://127.0.0.1:2217");
    }

    void badPortNamesFail()
    {
        QFETCH(QString, name);
        Rfc2217Line line(name);
        // No server is involved: each name has to fail on its form, with one common message that
        // repeats the name as given.
        QVERIFY(!line.open({}));
        QCOMPARE(line.errorString(), name + QStringLiteral(": Invalid port name; expected rfc2217://HOST:PORT"));
    }

    void decodesSequencesSplitAcrossReads()
    {
        ScriptedPeer peer(ScriptedPeer::agreeing(), true);
        Rfc2217Line line(peer.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        QSignalSpy changes(&line, &SerialLine::clearToSendChanged);

        // 0xFF, 'A', a CTS notification cut in four, 0xFF, and NOP and GA commands in between.
        const QList<QByteArray> pieces { bytes({ 255 }), bytes({ 255, 'A', 255 }), bytes({ 250 }), bytes({ 44, 107 }),
            bytes({ 0x11, 255 }), bytes({ 240, 255 }), bytes({ 255, 255, 241, 255, 249 }) };
        for (const QByteArray &piece : pieces) {
            peer.send(piece);
            // Lets the line read each piece before the next is sent; TCP could otherwise deliver
            // several together and hide the cuts.
            QTest::qWait(20);
        }

        QTRY_COMPARE(line.bytesAvailable(), qint64(3));
        QCOMPARE(line.read(3), bytes({ 255, 'A', 255 }));
        QVERIFY(line.isClearToSend());
        QCOMPARE(changes.size(), 1);
    }

    void connectionClosedByServerIsReported()
    {
        // A server of its own, because this test kills it and the shared one must go on serving
        // the others.
        LoopServer server;
        QString error;
        QVERIFY2(server.start(error), qPrintable(error));
        Rfc2217Line line(server.url());
        QVERIFY2(line.open({}), qPrintable(line.errorString()));
        QSignalSpy errors(&line, &SerialLine::errorOccurred);

        server.stop();
        // The loss is reported through one signal, and the line closes without a call to close().
        // The signal's text and errorString() must agree.
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, EchoTimeoutMs);
        QVERIFY(!line.isOpen());
        const QString expected = server.url() + QStringLiteral(": The server closed the connection");
        QCOMPARE(errors[0][0].toString(), expected);
        QCOMPARE(line.errorString(), expected);
        QCOMPARE(line.write("x"), qint64(-1));
    }

private:
    LoopServer m_server;
};

// Supplies an application object without a GUI, which the sockets and the child process need for
// their events.
QTEST_GUILESS_MAIN(TestRfc2217Line)
#include "tst_rfc2217line.moc"
