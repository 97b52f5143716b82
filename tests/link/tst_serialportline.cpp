// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepromImages.h"
#include "LineWait.h"
#include "LinkState.h"
#include "PseudoTerminal.h"
#include "RadioProtocol.h"
#include "ScriptedDialogs.h"
#include "SerialPortLine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A raw line, so that the terminal passes every byte unchanged.
SerialLine::Settings rawSettings() { return SerialLine::Settings(); }

} // namespace

class TestSerialPortLine : public QObject {
    Q_OBJECT

private slots:
    void dataCrossesBothWays();
    void modemLinesOfPseudoTerminalFailWithText();
    void clearingInputKeepsWhatWasWritten();
    void serialPortOpensWithLowLatency();
    void missingDeviceFailsWithText_data();
    void missingDeviceFailsWithText();
    void refusedSettingFailsAndLeavesPortClosed();
    void farEndClosingClosesTheLine();
    void farEndClosingInARecordEndsTheRead();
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

// A byte written just before the input is cleared still reaches the far end.
void TestSerialPortLine::clearingInputKeepsWhatWasWritten()
{
    PseudoTerminal pty;
    SerialPortLine line(pty.device());
    QVERIFY(line.open(rawSettings()));
    pty.send("stale");
    const bool noBreak = false;
    QVERIFY(waitUntil([&] { return line.bytesAvailable() == 5; }, QDeadlineTimer(10000), noBreak, &line));
    QCOMPARE(line.write("\x1B"), 1);
    line.clearInput();
    QCOMPARE(line.bytesAvailable(), 0);
    QVERIFY(drainLine(line, QDeadlineTimer(10000), noBreak));
    QCOMPARE(line.bytesToWrite(), 0);
    QCOMPARE(pty.receive(1), QByteArray("\x1B"));
}

// A serial port whose driver takes the low-latency flag gets it (a pseudo-terminal, which has
// none, opens as it is: every other test here). The flag is put back as it was.
void TestSerialPortLine::serialPortOpensWithLowLatency()
{
    const QString device = QStringLiteral("/dev/ttyS0");
    const int probe = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    serial_struct before {};
    if (probe < 0 || ::ioctl(probe, TIOCGSERIAL, &before) != 0) {
        if (probe >= 0)
            ::close(probe);
        QSKIP("no serial port with a driver's flags to use here");
    }
    const auto restore = qScopeGuard([&] {
        ::ioctl(probe, TIOCSSERIAL, &before);
        ::close(probe);
    });
    SerialPortLine line(device);
    QVERIFY2(line.open(rawSettings()), qPrintable(line.errorString()));
    serial_struct now {};
    QCOMPARE(::ioctl(probe, TIOCGSERIAL, &now), 0);
    QVERIFY(now.flags & ASYNC_LOW_LATENCY);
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

// A far end that goes away leaves reads that fail, whatever reason the system gives: the line
// closes and says so once, instead of an error for every attempt to read.
void TestSerialPortLine::farEndClosingClosesTheLine()
{
    PseudoTerminal pty;
    SerialPortLine line(pty.device());
    QVERIFY(line.open(rawSettings()));
    QSignalSpy errors(&line, &SerialLine::errorOccurred);
    pty.send("abc");
    QTimer::singleShot(50, [&] { pty.hangUp(); });
    const bool noBreak = false;
    QVERIFY(waitUntil([&] { return !line.isOpen(); }, QDeadlineTimer(5000), noBreak, &line));
    QCOMPARE(errors.size(), 1);
    QVERIFY(!line.errorString().isEmpty());
    QCOMPARE(line.write("x"), qint64(-1));
}

// The far end echoes the read command and sends half a record, then goes away: the line closes,
// says so once, and the read ends at once with the device's name, long before its deadline.
void TestSerialPortLine::farEndClosingInARecordEndsTheRead()
{
    PseudoTerminal pty;
    SerialPortLine line(pty.device());
    QVERIFY(line.open(rawSettings()));
    QSignalSpy errors(&line, &SerialLine::errorOccurred);
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    RadioProtocol protocol(line, state, images, dialogs);
    protocol.setDeadlines({ 20000, 20000, 20000, 20000 });
    QTimer::singleShot(0, [&] {
        if (pty.receive(2)
            != QByteArray("\x1B"
                          "1"))
            return;
        pty.send(QByteArray("\x1B"
                            "1")
            + QByteArray(8, 'x'));
        QTimer::singleShot(50, [&] { pty.hangUp(); });
    });

    QVERIFY(!protocol.RadioRead('1'));
    QCOMPARE(images.EepImage.Length, 8);
    QVERIFY(!line.isOpen());
    QCOMPARE(errors.size(), 1);
    QCOMPARE(dialogs.lines().size(), 1);
    QVERIFY2(dialogs.lines().first().startsWith(QStringLiteral("Warning: Port Error - ") + pty.device() + ": "),
        qPrintable(dialogs.lines().first()));
}

QTEST_GUILESS_MAIN(TestSerialPortLine)
#include "tst_serialportline.moc"
