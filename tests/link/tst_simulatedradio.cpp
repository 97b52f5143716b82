// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkRig.h"
#include "RadioCommands.h"
#include "Rfc2217Line.h"
#include "SerialLineFactory.h"
#include "SerialPortLine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace RadioCommand;

namespace {

// Tests the simulated radio both as a bare serial line and under RadioProtocol. Pulses on RTS
// switch its power and CTS reports it; transfers run against the EEPROMs it holds, which a file
// can back; and a port name decides which line class is built. Each test makes its own radio and
// opens it before using it. The pulse helper leaves RTS high, so that pulses can follow one
// another directly. Files that are opened live in a QTemporaryDir, so no test sees another's
// EEPROM.
void pulse(SerialLine &line)
{
    line.setRequestToSend(true);
    line.setRequestToSend(false);
    line.setRequestToSend(true);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The local QFile closes and flushes when the function returns, so the bytes are on disk
    // before the caller opens the same path.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test calls the private slots as tests, and a slot ending in _data fills the table for the
// test of the same name. The class has no fields, so nothing carries over from one test to the
// next.
class TestSimulatedRadio : public QObject {
    Q_OBJECT

private slots:
    void pulseTogglesPower();
    void radioThatIsOffStaysSilent();
    void fileKeepsBothEepromsBetweenRuns();
    void fileOfMainEepromOnlyHasNoExtended();
    void fileOfWrongSizeIsRefused();
    void fileServesOneRadioAtATime();
    void pacedRadioRoundTrip();
    void radioGivesUpACutTransfer_data();
    void radioGivesUpACutTransfer();
    void factory_data();
    void factory();
};

void TestSimulatedRadio::pulseTogglesPower()
{
    SimulatedRadio radio;
    QVERIFY(radio.open(SerialLine::Settings()));
    // The spy counts from here on, so the size of 1 below also shows that the first rising edge
    // sent no signal.
    QSignalSpy cts(&radio, &SerialLine::clearToSendChanged);
    QVERIFY(!radio.isClearToSend());

    radio.setRequestToSend(true); // a rising edge alone does nothing
    QVERIFY(!radio.isClearToSend());
    // CTS is checked only after the line has gone low and high again, so the test does not pin
    // which of these two edges switches the power.
    radio.setRequestToSend(false);
    radio.setRequestToSend(true);
    QVERIFY(radio.isClearToSend());
    QCOMPARE(cts.size(), 1);
    QCOMPARE(cts[0][0].toBool(), true);
    // The greeting can be read at once, without running the event loop. The 100 is only an upper
    // limit for the read.
    QCOMPARE(radio.read(100), QByteArray(SimulatedRadio::DefaultPowerOnText));

    pulse(radio); // the line stays high between pulses
    QVERIFY(!radio.isClearToSend());
    QCOMPARE(cts.size(), 2);
    QCOMPARE(cts[1][0].toBool(), false);
}

void TestSimulatedRadio::radioThatIsOffStaysSilent()
{
    LinkRig rig;
    // The rig's radio is switched off before the command, which then gets no answer: the result is
    // 0 and exactly one timeout message is shown.
    rig.radio.setPoweredOn(false);
    QCOMPARE(rig.protocol.RadioExecute(ReadMain), 0);
    QCOMPARE(rig.dialogs.lines(), QStringList { "RadioExecute Cmd -1: Timeout" });
}

void TestSimulatedRadio::fileKeepsBothEepromsBetweenRuns()
{
    // Declared first and so destroyed last: the radio lets go of its file before the directory is
    // removed.
    QTemporaryDir dir;
    const QString name = SimulatedRadio::FilePrefix + dir.filePath("radio.eep");
    {
        // The inner scope ends the first run. Its radio must be gone before the second one opens
        // the file, since a file serves one radio at a time. The protocol is declared last, so it
        // goes before the objects it was given.
        LinkState state;
        EepromImages images;
        ScriptedDialogs dialogs;
        SimulatedRadio radio(name, SimulatedRadio::Delivery::AtOnce);
        QVERIFY(radio.open(SerialLine::Settings()));
        radio.setPoweredOn(true);
        RadioProtocol protocol(radio, state, images, dialogs);
        QVERIFY(protocol.RadioWrite(WriteMain, testImage(1)));
        QVERIFY(protocol.RadioWrite(WriteExt, testImage(2)));
    }
    // Two EEPROMs of 512 bytes each: the file did not exist before, and writing both images
    // brought it to its full size.
    QCOMPARE(QFileInfo(dir.filePath("radio.eep")).size(), 1024);
    SimulatedRadio radio(name, SimulatedRadio::Delivery::AtOnce);
    QVERIFY(radio.open(SerialLine::Settings()));
    QVERIFY(radio.hasExtended());
    QCOMPARE(bytesOf(radio.mainEeprom()), testImage(1));
    QCOMPARE(bytesOf(radio.extEeprom()), testImage(2));
}

void TestSimulatedRadio::fileOfMainEepromOnlyHasNoExtended()
{
    QTemporaryDir dir;
    // One image without a second half. The radio has to conclude from this file that it has no
    // extended EEPROM, and still load the main one.
    writeFile(dir.filePath("main.eep"), testImage(3));
    SimulatedRadio radio(SimulatedRadio::FilePrefix + dir.filePath("main.eep"), SimulatedRadio::Delivery::AtOnce);
    QVERIFY(radio.open(SerialLine::Settings()));
    QVERIFY(!radio.hasExtended());
    QCOMPARE(bytesOf(radio.mainEeprom()), testImage(3));
}

void TestSimulatedRadio::fileOfWrongSizeIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.eep");
    // 100 bytes are neither one image nor two, so the open fails and the error text has to name
    // the file.
    writeFile(path, QByteArray(100, 0));
    SimulatedRadio radio(SimulatedRadio::FilePrefix + path, SimulatedRadio::Delivery::AtOnce);
    QVERIFY(!radio.open(SerialLine::Settings()));
    QVERIFY(!radio.isOpen());
    QVERIFY(radio.errorString().contains(path));
}

// Two spellings of one file are one radio: while one line has it open, another is refused.
void TestSimulatedRadio::fileServesOneRadioAtATime()
{
    QTemporaryDir dir;
    SimulatedRadio first(SimulatedRadio::FilePrefix + dir.filePath("radio.eep"), SimulatedRadio::Delivery::AtOnce);
    QVERIFY2(first.open(SerialLine::Settings()), qPrintable(first.errorString()));
    // The "/./" makes a different string of the same path, so comparing port names as text would
    // not notice the clash.
    SimulatedRadio second(SimulatedRadio::FilePrefix + dir.path() + "/./radio.eep", SimulatedRadio::Delivery::AtOnce);
    QVERIFY(!second.open(SerialLine::Settings()));
    QVERIFY(second.heldElsewhere());
    QCOMPARE(second.errorString(), QStringLiteral("locked by another program"));
    first.close();
    // The same object can try again after a refusal, and the success has to clear the
    // held-elsewhere state.
    QVERIFY2(second.open(SerialLine::Settings()), qPrintable(second.errorString()));
    QVERIFY(!second.heldElsewhere());
}

// Paced bytes take their time on the line, and the transfers still come out right.
void TestSimulatedRadio::pacedRadioRoundTrip()
{
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    SimulatedRadio radio(SimulatedRadio::Delivery::Paced);
    SerialLine::Settings settings;
    // A high rate keeps the test short: at ten bits a byte, 512 bytes take about 44 ms on the
    // line.
    settings.baud = 115200;
    QVERIFY(radio.open(settings));
    radio.setPoweredOn(true);
    RadioProtocol protocol(radio, state, images, dialogs);

    // These bytes hold no ESC and so start no command. All 16 still count as unsent right after
    // the write, and the transfer that follows has to cope with them being ahead of it.
    radio.write(QByteArray(16, 'x'));
    QCOMPARE(radio.bytesToWrite(), 16);
    QVERIFY(protocol.RadioWrite(WriteMain, testImage(4)));
    QVERIFY(protocol.RadioRead(ReadMain));
    QCOMPARE(bytesOf(images.EepImage.Data), testImage(4));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestSimulatedRadio::radioGivesUpACutTransfer_data()
{
    QTest::addColumn<QByteArray>("sent"); // after ESC and the command
    QTest::addColumn<char>("command");
    QTest::addColumn<QString>("account");
    const QByteArray record(16, 0x01);
    QTest::newRow("ESC in a read") << QByteArray(1, Esc) << ReadMain << "1 cut in record 1: ESC";
    QTest::newRow("wrong acknowledgement")
        << QByteArray(1, 0x11) << ReadMain << "1 cut in record 1: wrong acknowledgement";
    QTest::newRow("no acknowledgement") << QByteArray() << ReadMain << "1 cut in record 1: no acknowledgement in time";
    // 16 + 3 bytes: the first record is complete and the second stops after three bytes, hence
    // "record 2".
    QTest::newRow("write that stops") << record + record.left(3) << WriteMain << "2 cut in record 2: no data in time";
}

// A radio ends a transfer that the program cuts short, and then counts a command only after an
// ESC of its own: the ESC that ends a read is not the next command's.
void TestSimulatedRadio::radioGivesUpACutTransfer()
{
    QFETCH(QByteArray, sent);
    QFETCH(char, command);
    QFETCH(QString, account);
    SimulatedRadio radio;
    QVERIFY(radio.open(SerialLine::Settings()));
    radio.setPoweredOn(true);
    radio.write(QByteArray(1, Esc) + command + sent);
    // The rows without an acknowledgement or with missing data end only when the radio's own timer
    // runs out, so the wait is twice that time and keeps the event loop running.
    QTRY_COMPARE_WITH_TIMEOUT(radio.transfers(), QStringList { account }, 2 * SimulatedRadio::AnswerTimeoutMs);
    // Drops what the radio sent during the cut transfer, so that the next check sees only answers
    // to the bare command.
    radio.read(radio.bytesAvailable());
    radio.write(QByteArray(1, ReadVersion));
    QCOMPARE(radio.bytesAvailable(), 0);
    radio.write(QByteArray(1, Esc) + ReadVersion);
    // The radio echoes ESC and the command before the version text.
    QCOMPARE(radio.read(100), QByteArray(1, Esc) + ReadVersion + SimulatedRadio::DefaultVersionText);
}

void TestSimulatedRadio::factory_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("className");
    QTest::newRow("sim") << "sim"
                         << "SimulatedRadio";
    QTest::newRow("sim with a file") << "sim:/tmp/radio.eep"
                                     << "SimulatedRadio";
    QTest::newRow("rfc2217") << "rfc2217://localhost:7000"
                             << "Rfc2217Line";
    QTest::newRow("device") << "/dev/ttyUSB0"
                            << "SerialPortLine";
    QTest::newRow("com port") << "COM2"
                              << "SerialPortLine";
    // It begins with "sim" but is neither "sim" alone nor followed by a colon, so a prefix test on
    // three letters would pick the wrong class.
    QTest::newRow("not quite sim") << "simple"
                                   << "SerialPortLine";
}

void TestSimulatedRadio::factory()
{
    QFETCH(QString, portName);
    QFETCH(QString, className);
    // The line is built but not opened, so the rows need no device, server or file.
    const std::unique_ptr<SerialLine> line = makeSerialLine(portName);
    QCOMPARE(QString::fromLatin1(line->metaObject()->className()), className);
    QCOMPARE(line->portName(), portName);
}

QTEST_GUILESS_MAIN(TestSimulatedRadio)
#include "tst_simulatedradio.moc"
