#include "LineWait.h"
#include "SerialPortLine.h"

#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A pseudo-terminal: the test holds the master end, the line opens the slave device.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_device = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }

    QString device() const { return m_device; }
    void send(const QByteArray &bytes) { QCOMPARE(::write(m_master, bytes.constData(), bytes.size()), bytes.size()); }

    // What the line sent, waiting for it while the event loop runs.
    QByteArray receive(int count)
    {
        QByteArray got;
        const bool noBreak = false;
        waitUntil(
            [&] {
                char buffer[256];
                const ssize_t n = ::read(m_master, buffer, sizeof buffer);
                if (n > 0)
                    got.append(buffer, int(n));
                return got.size() >= count;
            },
            QDeadlineTimer(10000), noBreak);
        return got;
    }

private:
    int m_master = -1;
    QString m_device;
};

// A raw line, so that the terminal passes every byte unchanged.
SerialLine::Settings rawSettings() { return SerialLine::Settings(); }

} // namespace

class TestSerialPortLine : public QObject {
    Q_OBJECT

private slots:
    void dataCrossesBothWays();
    void modemLinesOfPseudoTerminalFailWithText();
    void missingDeviceFailsWithText_data();
    void missingDeviceFailsWithText();
    void refusedSettingFailsAndLeavesPortClosed();
};

void TestSerialPortLine::dataCrossesBothWays()
{
    PseudoTerminal pty;
    QVERIFY(!pty.device().isEmpty());
    SerialPortLine line(pty.device());
    QVERIFY2(line.open(rawSettings()), qPrintable(line.errorString()));
    QCOMPARE(line.portName(), pty.device());

    const QByteArray toLine("\x1B"
                            "1"
                            "\x00\xFF",
        4);
    pty.send(toLine);
    const bool noBreak = false;
    QVERIFY(waitUntil([&] { return line.bytesAvailable() >= toLine.size(); }, QDeadlineTimer(10000), noBreak, &line));
    QCOMPARE(line.read(100), toLine);

    QCOMPARE(line.write("\x1B"
                        "2"),
        2);
    QCOMPARE(pty.receive(2),
        QByteArray("\x1B"
                   "2"));
    line.close();
    QVERIFY(!line.isOpen());
}

void TestSerialPortLine::modemLinesOfPseudoTerminalFailWithText()
{
    PseudoTerminal pty;
    SerialPortLine line(pty.device());
    QVERIFY(line.open(rawSettings()));
    QVERIFY(!line.setRequestToSend(true));
    QVERIFY(!line.errorString().isEmpty());
    QVERIFY(!line.isRequestToSend());
    QVERIFY(!line.isClearToSend());
    // The line still carries data.
    QCOMPARE(line.write("A"), 1);
    QCOMPARE(pty.receive(1), QByteArray("A"));
}

void TestSerialPortLine::missingDeviceFailsWithText_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("missing") << "/dev/corvane-no-such-device";
    QTest::newRow("empty name") << "";
}

void TestSerialPortLine::missingDeviceFailsWithText()
{
    QFETCH(QString, device);
    SerialPortLine line(device);
    QVERIFY(!line.open(rawSettings()));
    QVERIFY(!line.isOpen());
    QVERIFY(!line.errorString().isEmpty());
    QVERIFY2(line.errorString() != QLatin1String("No error"), qPrintable(line.errorString()));
}

void TestSerialPortLine::refusedSettingFailsAndLeavesPortClosed()
{
    PseudoTerminal pty;
    SerialPortLine line(pty.device());
    SerialLine::Settings settings;
    settings.parity = SerialLine::Parity::Even;
    settings.dataBits = 7;
    QVERIFY(!line.open(settings));
    QVERIFY(!line.isOpen());
    QVERIFY(!line.errorString().isEmpty());
}

QTEST_GUILESS_MAIN(TestSerialPortLine)
#include "tst_serialportline.moc"
