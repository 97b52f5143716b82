// SPDX-License-Identifier: GPL-3.0-or-later
#include "EchoMatcher.h"
#include "LineWait.h"
#include "LinkRig.h"
#include "RadioCommands.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using Fault = SimulatedRadio::Fault;
using namespace RadioCommand;

// Lets the tables below hold a fault in a column. The alias names the same type as
// SimulatedRadio::Fault.
Q_DECLARE_METATYPE(Fault)

namespace {

// The closing ESC as a byte array, the form in which it is compared with the end of what the radio
// received.
const QByteArray EscByte(1, Esc);

// The operations a table of cases can name.
enum class Op { ReadMain, WriteMain, ReadExt, WriteExt, Version };

// Version is neither a write nor a read here, so checks guarded by these two helpers pass it by.
bool isWrite(Op op) { return op == Op::WriteMain || op == Op::WriteExt; }
bool isRead(Op op) { return op == Op::ReadMain || op == Op::ReadExt; }

// Runs one operation and reduces its result to success or failure. A version succeeds when its
// text is not empty, and both writes send the same image.
bool run(LinkRig &rig, Op op)
{
    switch (op) {
    case Op::ReadMain:
        return rig.protocol.RadioRead(ReadMain);
    case Op::ReadExt:
        return rig.protocol.RadioRead(ReadExt);
    case Op::WriteMain:
        return rig.protocol.RadioWrite(WriteMain, testImage(1));
    case Op::WriteExt:
        return rig.protocol.RadioWrite(WriteExt, testImage(1));
    case Op::Version:
        return !rig.protocol.RadioReadVersion().isEmpty();
    }
    // Each named operation returns in the switch, so this is reached only by a value outside the
    // enumeration.
    return false;
}

} // namespace

// The macro has to stand at global scope and after the enumeration, which is why it follows the
// unnamed namespace.
Q_DECLARE_METATYPE(Op)

class TestRadioProtocol : public QObject {
    Q_OBJECT

private slots:
    void recordAck_data();
    void recordAck();
    void echoMatcher_data();
    void echoMatcher();

    void roundTrip_data();
    void roundTrip();
    void readAcknowledgesChecksum27As28();
    void noiseBeforeEchoIsSkipped();
    void progress_data();
    void progress();
    void recordsGoToTheLog_data();
    void recordsGoToTheLog();
    void closedLogGetsNothing();

    void version();
    void versionLeavesTextAfterLineFeed();
    void versionWithoutLineFeedEndsByDeadline();
    void erase_data();
    void erase();
    void eraseExtWithoutExtendedFails();

    void writeOfWrongLengthSendsNothing();
    void faults_data();
    void faults();
    void userBreak_data();
    void userBreak();
    void escAbortLeavesRadioReady();

    void backToBackTransfersEndWhole();
    void confirmedRead_data();
    void confirmedRead();
    void lineFailures_data();
    void lineFailures();
};

void TestRadioProtocol::recordAck_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<int>("ack");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("26") << 26 << 26;
    // 27 is ESC, which ends a transfer. A checksum of that value therefore travels as the next
    // number.
    QTest::newRow("27 travels as 28") << 27 << 28;
    QTest::newRow("28") << 28 << 28;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("256 wraps") << 256 << 0;
    // The sum is cut to a byte before the replacement: 283 - 256 = 27, which becomes 28. In the
    // other order an ESC would go out.
    QTest::newRow("283 is 27 modulo 256") << 283 << 28;
}

void TestRadioProtocol::recordAck()
{
    QFETCH(int, sum);
    QFETCH(int, ack);
    // The conversion to int makes a failure print numbers instead of characters.
    QCOMPARE(int(RecordAck(sum)), ack);
}

void TestRadioProtocol::echoMatcher_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("matchedAt"); // index of the byte that completes the echo, -1 none
    // The literal is split because a hex escape takes all hex digits that follow: in one piece,
    // the 1 would become part of the escape.
    QTest::newRow("echo") << QByteArray("\x1B"
                                        "1")
                          << 1;
    // The pair ESC X is dropped as a whole and the search starts afresh, so the echo is complete
    // at index 3.
    QTest::newRow("first pair ignored") << QByteArray("\x1B"
                                                      "X"
                                                      "\x1B"
                                                      "1")
                                        << 3;
    // The noise holds a zero byte, so the length of 5 is given. Without it the array would end at
    // that byte, before the echo.
    QTest::newRow("noise first") << QByteArray("ab\x00"
                                               "\x1B"
                                               "1",
        5) << 4;
    // The second ESC is used up as the partner of the first. The 1 then stands alone, and no echo
    // is found.
    QTest::newRow("second ESC does not count") << QByteArray("\x1B\x1B"
                                                             "1")
                                               << -1;
    QTest::newRow("command without ESC") << QByteArray("1") << -1;
    QTest::newRow("byte between") << QByteArray("\x1B"
                                                "X1")
                                  << -1;
    QTest::newRow("other command") << QByteArray("\x1B"
                                                 "2")
                                   << -1;
}

void TestRadioProtocol::echoMatcher()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, matchedAt);
    EchoMatcher matcher(ReadMain);
    int at = -1;
    // Feeding stops at the first match, so the index is that of the byte that completed the echo.
    for (int i = 0; i < answer.size() && at < 0; ++i) {
        if (matcher.feed(answer[i]))
            at = i;
    }
    QCOMPARE(at, matchedAt);
}

void TestRadioProtocol::roundTrip_data()
{
    QTest::addColumn<char>("writeCmd");
    QTest::addColumn<char>("readCmd");
    QTest::newRow("main") << WriteMain << ReadMain;
    QTest::newRow("extended") << WriteExt << ReadExt;
}

void TestRadioProtocol::roundTrip()
{
    QFETCH(char, writeCmd);
    QFETCH(char, readCmd);
    LinkRig rig;
    const bool main = readCmd == ReadMain;
    // Each memory gets its own image, so the main and the extended row do not work on the same
    // bytes.
    const QByteArray image = testImage(main ? 1 : 2);

    QVERIFY(rig.protocol.RadioWrite(writeCmd, image));
    // The radio's memory is checked before it is read back. A mistake made alike in both
    // directions would cancel out in the round trip and show only here.
    QCOMPARE(bytesOf(main ? rig.radio.mainEeprom() : rig.radio.extEeprom()), image);
    QVERIFY(rig.radio.received().endsWith(EscByte));

    QVERIFY(rig.protocol.RadioRead(readCmd));
    if (main) {
        QCOMPARE(bytesOf(rig.images.EepImage.Data), image);
        QCOMPARE(rig.images.EepImage.Length, 512);
    } else {
        QCOMPARE(bytesOf(rig.images.EepExtImage), image);
        QCOMPARE(rig.images.EepExtLength, 512);
    }
    QVERIFY(rig.radio.received().endsWith(EscByte));
    // One write and one read, both carried through to the end in the radio's own count.
    QCOMPARE(rig.radio.completedTransfers(), 2);
    // The last command stays recorded after the transfer, while the busy flag is released.
    QCOMPARE(rig.state.lastCommand, readCmd);
    QVERIFY(!rig.state.fBusy);
    QVERIFY(rig.dialogs.shown.isEmpty());
}

void TestRadioProtocol::readAcknowledgesChecksum27As28()
{
    LinkRig rig;
    copyInto(rig.radio.mainEeprom(), testImage(3));
    QVERIFY(rig.protocol.RadioRead(ReadMain));
    // ESC, "1", then one acknowledgement per record, then the closing ESC.
    const QByteArray sent = rig.radio.received();
    // The command pair, 32 acknowledgements for 32 records of 16 bytes, and the closing ESC: 35
    // bytes.
    QCOMPARE(sent.size(), 2 + 32 + 1);
    // Index 4 is the acknowledgement of the third record, as the first two bytes are the command.
    QCOMPARE(int(quint8(sent[2 + 2])), 28);
    // An ESC in this place would tell the radio to stop, so no acknowledgement may have that
    // value.
    for (int r = 0; r < 32; ++r)
        QVERIFY(sent[2 + r] != Esc);
}

void TestRadioProtocol::noiseBeforeEchoIsSkipped()
{
    LinkRig rig;
    copyInto(rig.radio.mainEeprom(), testImage(4));
    rig.radio.setFault(Fault::NoiseBeforeEcho);
    QVERIFY(rig.protocol.RadioRead(ReadMain));
    // The noise must be gone before storing starts. A single stray byte in the image would shift
    // all that follow.
    QCOMPARE(bytesOf(rig.images.EepImage.Data), testImage(4));
}

void TestRadioProtocol::progress_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QStringList>("firstTexts");
    QTest::addColumn<QString>("lastText");
    // Record 00 is shown once the command is through, before any record, so the count runs from 00
    // to 32 for 32 records.
    QTest::newRow("read") << false
                          << QStringList { "Sending Read command...",
                                 "Reading: Record No. 00: ", "Reading: Record No. 01: ", "Reading: Record No. 02: " }
                          << "Reading: Record No. 32: ";
    // When writing, just the text for record 00 has a colon, and no text ends in a space. The read
    // texts have both throughout.
    QTest::newRow("write") << true
                           << QStringList { "Sending Write command...",
                                  "Writing: Record No. 00:", "Writing: Record No. 01", "Writing: Record No. 02" }
                           << "Writing: Record No. 32";
}

void TestRadioProtocol::progress()
{
    QFETCH(bool, write);
    QFETCH(QStringList, firstTexts);
    QFETCH(QString, lastText);
    LinkRig rig;
    QSignalSpy records(&rig.protocol, &RadioProtocol::recordStarted);
    QVERIFY(write ? rig.protocol.RadioWrite(WriteMain, testImage(5)) : rig.protocol.RadioRead(ReadMain));

    QCOMPARE(rig.dialogs.statusTexts.mid(0, 4), firstTexts);
    // One text for the command and one for record 00, then one for each of the 32 records: 34.
    QCOMPARE(rig.dialogs.statusTexts.size(), 2 + 32);
    QCOMPARE(rig.dialogs.statusTexts.last(), lastText);
    QCOMPARE(records.size(), 32);
    // The signal counts records from 1, as the texts do.
    for (int r = 0; r < 32; ++r)
        QCOMPARE(records[r][0].toInt(), r + 1);
}

void TestRadioProtocol::recordsGoToTheLog_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("read") << false;
    QTest::newRow("write") << true;
}

void TestRadioProtocol::recordsGoToTheLog()
{
    QFETCH(bool, write);
    LinkRig rig;
    QTemporaryDir dir;
    const QString path = dir.filePath("traffic.log");
    // The log asks for its path through a function. Here it answers at once, where a program could
    // ask the user.
    rig.log.OpenLogFile([&] { return path; });
    QVERIFY(rig.log.isOpen());

    const QByteArray image = testImage(6);
    if (write) {
        QVERIFY(rig.protocol.RadioWrite(WriteMain, image));
    } else {
        copyInto(rig.radio.mainEeprom(), image);
        QVERIFY(rig.protocol.RadioRead(ReadMain));
    }

    // The expected log is built from the image alone and is the same for reading and writing: a
    // line per record with its number, then 16 bytes in hex.
    QString expected;
    for (int r = 0; r < 32; ++r) {
        // The record number is decimal with two digits, so the first line begins with 01 and the
        // last with 32.
        expected += QStringLiteral("%1: ").arg(r + 1, 2, 10, QLatin1Char('0'));
        // Each byte has two capital hex digits and a space, also the last one, so a line is 4 + 16
        // * 3 = 52 characters and the line end.
        for (int i = 0; i < 16; ++i)
            expected += QStringLiteral("%1 ").arg(quint8(image[r * 16 + i]), 2, 16, QLatin1Char('0')).toUpper();
        expected += QStringLiteral("\r\n");
    }
    QCOMPARE(rig.log.Term().text(), expected);
    // Closing brings buffered text to disk, so the file can be compared in full.
    rig.log.CloseLogFile();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected.toLatin1());
}

void TestRadioProtocol::closedLogGetsNothing()
{
    LinkRig rig;
    // The log was not opened in this test. The transfer must work without it and leave its text
    // empty.
    QVERIFY(rig.protocol.RadioRead(ReadMain));
    QVERIFY(rig.log.Term().text().isEmpty());
}

void TestRadioProtocol::version()
{
    LinkRig rig;
    QCOMPARE(rig.protocol.RadioReadVersion(), QString::fromLatin1(SimulatedRadio::DefaultVersionText));
    QCOMPARE(rig.dialogs.statusTexts, QStringList { "Reading now..." });
    // The command is ESC and 3. The closing ESC follows once the text has been read.
    QCOMPARE(rig.radio.received(),
        QByteArray("\x1B"
                   "3"
                   "\x1B"));
    QVERIFY(!rig.state.fBusy);
}

void TestRadioProtocol::versionLeavesTextAfterLineFeed()
{
    LinkRig rig;
    rig.radio.setVersionText("V2.0\nXYZ");
    QCOMPARE(rig.protocol.RadioReadVersion(), QStringLiteral("V2.0\n"));
    // Reading stops at the line feed, so the three bytes after it are still on the line for
    // whoever reads next.
    QCOMPARE(rig.radio.read(10), QByteArray("XYZ"));
}

void TestRadioProtocol::versionWithoutLineFeedEndsByDeadline()
{
    LinkRig rig;
    rig.radio.setVersionText("V2.0");
    // Without a line feed the wait runs to its deadline. The text so far is then the result and,
    // as the checks below show, no warning appears.
    QCOMPARE(rig.protocol.RadioReadVersion(), QStringLiteral("V2.0"));
    QVERIFY(rig.radio.received().endsWith(EscByte));
    QVERIFY(rig.dialogs.shown.isEmpty());
}

void TestRadioProtocol::erase_data()
{
    QTest::addColumn<bool>("main");
    QTest::newRow("main") << true;
    QTest::newRow("extended") << false;
}

void TestRadioProtocol::erase()
{
    QFETCH(bool, main);
    LinkRig rig;
    // Both memories are filled, with different images, so that erasing the wrong one or both would
    // show.
    copyInto(rig.radio.mainEeprom(), testImage(7));
    copyInto(rig.radio.extEeprom(), testImage(8));

    QVERIFY(main ? rig.protocol.RadioErase() : rig.protocol.RadioEraseExt());
    QCOMPARE(bytesOf(rig.radio.mainEeprom()), main ? QByteArray(512, char(0xFF)) : testImage(7));
    QCOMPARE(bytesOf(rig.radio.extEeprom()), main ? testImage(8) : QByteArray(512, char(0xFF)));
    // An erase is three bytes: ESC, the command and a closing ESC. No data goes with it.
    QCOMPARE(rig.radio.received(), QByteArray(1, Esc) + (main ? EraseMain : EraseExt) + Esc);
    QStringList status { "Sending Erase command..." };
    // The main erase ends with an empty status text, the extended one leaves its text standing.
    if (main)
        status << QString();
    QCOMPARE(rig.dialogs.statusTexts, status);
    QVERIFY(!rig.state.fBusy);
}

void TestRadioProtocol::eraseExtWithoutExtendedFails()
{
    LinkRig rig;
    rig.radio.setExtendedPresent(false);
    copyInto(rig.radio.extEeprom(), testImage(8));
    QVERIFY(!rig.protocol.RadioEraseExt());
    // Without extended memory the command gets no echo, so the erase fails as a timeout. The
    // number in the message tells which command it was.
    QCOMPARE(rig.dialogs.lines(), QStringList { "RadioExecute Cmd -6: Timeout" });
    QCOMPARE(rig.dialogs.errorSounds, 1);
    QCOMPARE(bytesOf(rig.radio.extEeprom()), testImage(8));
}

void TestRadioProtocol::writeOfWrongLengthSendsNothing()
{
    LinkRig rig;
    // One byte short of 512. The length is checked before the command goes out, so the radio does
    // not notice the attempt.
    QVERIFY(!rig.protocol.RadioWrite(WriteMain, testImage(1).left(511)));
    QCOMPARE(rig.dialogs.lines(), QStringList { "RadioWrite: ERROR: Data length error" });
    QVERIFY(rig.radio.received().isEmpty());
    QVERIFY(!rig.state.fBusy);
}

void TestRadioProtocol::faults_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Fault>("fault");
    // The record, counted from 1, in which the fault strikes. It has no bearing on rows without an
    // echo, which end before the first record.
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("stored"); // bytes kept in the image of a failed read

    QTest::newRow("no echo, read") << Op::ReadMain << Fault::NoEcho << 1 << "RadioExecute Cmd -1: Timeout" << 0;
    QTest::newRow("no echo, write") << Op::WriteMain << Fault::NoEcho << 1 << "RadioExecute Cmd -2: Timeout" << 0;
    QTest::newRow("no echo, extended read") << Op::ReadExt << Fault::NoEcho << 1 << "RadioExecute Cmd -4: Timeout" << 0;
    QTest::newRow("no echo, version") << Op::Version << Fault::NoEcho << 1 << "RadioExecute Cmd -3: Timeout" << 0;
    // 16 whole records and half of record 17 arrived: 16 * 16 + 8 = 264 bytes.
    QTest::newRow("stall, read") << Op::ReadMain << Fault::StallInRecord << 17 << "Warning: Timeout" << 16 * 16 + 8;
    QTest::newRow("stall, extended read") << Op::ReadExt << Fault::StallInRecord << 2 << "Warning: Timeout" << 16 + 8;
    QTest::newRow("stall, write") << Op::WriteMain << Fault::StallInRecord << 17 << "Warning: Target Timeout" << 0;
    QTest::newRow("wrong ack, write") << Op::WriteMain << Fault::WrongAck << 3 << "Warning: Checksum Error" << 0;
    // A write checks the last acknowledgement too, so an error in record 32 is still found.
    QTest::newRow("wrong ack, last record") << Op::WriteExt << Fault::WrongAck << 32 << "Warning: Checksum Error" << 0;
    // Three whole records and 15 bytes of the fourth make 63. The read waits for the 16th byte
    // until time runs out.
    QTest::newRow("dropped byte, read") << Op::ReadMain << Fault::DropByte << 4 << "Warning: Timeout" << 3 * 16 + 15;
    QTest::newRow("dropped byte, write") << Op::WriteMain << Fault::DropByte << 4 << "Warning: Target Timeout" << 0;
    // Record 4 brings 17 bytes. The surplus one is stored as the first of record 5, of which
    // nothing more comes: 4 * 16 + 1 = 65.
    QTest::newRow("extra byte, read") << Op::ReadMain << Fault::ExtraByte << 4 << "Warning: Timeout" << 4 * 16 + 1;
    // After record 32 the image is full, so the surplus byte has no place. The length stays at 512
    // and the message names the overflow instead of a timeout.
    QTest::newRow("extra byte, last record")
        << Op::ReadMain << Fault::ExtraByte << 32 << "Warning: Length > 512" << 512;
    QTest::newRow("extra byte, write") << Op::WriteMain << Fault::ExtraByte << 4 << "Warning: Checksum Error" << 0;
    // Nothing of record 10 arrives, so the length is that of the nine records before it, 144.
    QTest::newRow("power lost, read") << Op::ReadMain << Fault::PowerLost << 10 << "Warning: Timeout" << 9 * 16;
    QTest::newRow("power lost, first record") << Op::ReadExt << Fault::PowerLost << 1 << "Warning: Timeout" << 0;
    QTest::newRow("power lost, write") << Op::WriteMain << Fault::PowerLost << 10 << "Warning: Target Timeout" << 0;
}

// Each fault fails the operation with its message. A command without echo sends nothing more;
// a failed read ends with ESC and keeps what arrived; a failed write sends no more than the
// records up to the failing one, and no closing ESC.
void TestRadioProtocol::faults()
{
    QFETCH(Op, op);
    QFETCH(Fault, fault);
    QFETCH(int, record);
    QFETCH(QString, message);
    QFETCH(int, stored);
    LinkRig rig;
    // Both memories hold data, so each row can read from either one.
    copyInto(rig.radio.mainEeprom(), testImage(9));
    copyInto(rig.radio.extEeprom(), testImage(9));
    rig.radio.setFault(fault, record);

    QVERIFY(!run(rig, op));
    QCOMPARE(rig.dialogs.lines(), QStringList { message });
    QVERIFY(!rig.state.fBusy);

    const QByteArray sent = rig.radio.received();
    // No echo means no transfer: neither a closing ESC nor a stored length is expected, so the
    // checks below are skipped.
    if (fault == Fault::NoEcho) {
        QCOMPARE(sent.size(), 2); // the command alone
        return;
    }
    if (isRead(op)) {
        QVERIFY(sent.endsWith(EscByte));
        const int length = op == Op::ReadMain ? rig.images.EepImage.Length : rig.images.EepExtLength;
        QCOMPARE(length, stored);
    }
    // The command pair and the records up to the failing one. For record 17 that is 2 + 17 * 16 =
    // 274, which leaves no room for a closing ESC.
    if (isWrite(op))
        QCOMPARE(sent.size(), 2 + record * 16);
}

void TestRadioProtocol::userBreak_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("waiting for the echo")
        << Op::ReadMain << Fault::NoEcho << QStringList { "RadioExecute(2) Cmd -1: User Break" };
    QTest::newRow("waiting for the version echo")
        << Op::Version << Fault::NoEcho << QStringList { "RadioExecute(2) Cmd -3: User Break" };
    // A break while reading ends without a message, while the same break during a write is
    // reported.
    QTest::newRow("reading") << Op::ReadMain << Fault::StallInRecord << QStringList();
    QTest::newRow("writing") << Op::WriteMain << Fault::StallInRecord << QStringList { "Warning: User Break" };
}

// A Cancel while the radio keeps silent ends the wait long before any deadline.
void TestRadioProtocol::userBreak()
{
    QFETCH(Op, op);
    QFETCH(Fault, fault);
    QFETCH(QStringList, messages);
    LinkRig rig;
    // Ten minutes, so a test that ends soon was ended by the break and not by a deadline.
    rig.setAllDeadlines(600000);
    rig.radio.setFault(fault, 5);
    // The timer fires only while the transfer lets the event loop run, so this also checks that
    // the waiting does not block it.
    QTimer::singleShot(20, [&] { rig.state.fUserBreak = true; });

    QVERIFY(!run(rig, op));
    QCOMPARE(rig.dialogs.lines(), messages);
    QVERIFY(!rig.state.fBusy);
    // Without an echo the read has not begun, and there is nothing to close.
    if (isRead(op) && fault != Fault::NoEcho)
        QVERIFY(rig.radio.received().endsWith(EscByte));
}

void TestRadioProtocol::escAbortLeavesRadioReady()
{
    LinkRig rig;
    copyInto(rig.radio.mainEeprom(), testImage(10));
    rig.setAllDeadlines(600000);
    rig.radio.setFault(Fault::StallInRecord, 5);
    QTimer::singleShot(20, [&] { rig.state.fUserBreak = true; });
    QVERIFY(!rig.protocol.RadioRead(ReadMain));
    // The closing ESC reached the radio in the middle of its record and made it give up the
    // transfer.
    QCOMPARE(rig.radio.abortedTransfers(), 1);

    rig.radio.setFault(Fault::None);
    // Nothing in this test resets the break flag, so the success of this read shows that an old
    // break does not carry over into the next transfer.
    QVERIFY(rig.protocol.RadioRead(ReadMain));
    QCOMPARE(bytesOf(rig.images.EepImage.Data), testImage(10));
}

// Transfers back to back, as a confirmed read and a write after its backup run them, with the
// bytes taking their time on the line: the last acknowledgement and the closing ESC of each
// reach the radio before the next command, so that none is cut.
void TestRadioProtocol::backToBackTransfersEndWhole()
{
    // The parts are set up by hand because the radio has to be paced. The protocol works on the
    // four others, so it is declared after them and destroyed first.
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    SimulatedRadio radio(SimulatedRadio::Delivery::Paced);
    SerialLine::Settings settings;
    // With paced delivery the bytes take time on the line, and the baud rate belongs to that.
    settings.baud = 115200;
    QVERIFY(radio.open(settings));
    radio.setPoweredOn(true);
    // Takes away whatever the radio sent when it was powered on, so that the first command starts
    // on an empty line.
    radio.read(radio.bytesAvailable());
    RadioProtocol protocol(radio, state, images, dialogs);
    copyInto(radio.mainEeprom(), testImage(12));

    QVERIFY(protocol.RadioReadConfirmed(ReadMain));
    QVERIFY(protocol.RadioWrite(WriteMain, testImage(13)));
    QVERIFY(protocol.RadioReadConfirmed(ReadMain));
    const bool noBreak = false;
    // The last ESC may still be on its way when the read returns. Without this wait the radio
    // might not yet have listed the fifth transfer as completed.
    QVERIFY(waitUntil([&] { return radio.bytesToWrite() == 0; }, QDeadlineTimer(5000), noBreak));
    // A confirmed read is two transfers: two reads, one write and two reads make the five entries.
    QCOMPARE(
        radio.transfers(), QStringList({ "1 completed", "1 completed", "2 completed", "1 completed", "1 completed" }));
    // The radio held image 12 at first, so image 13 must come from the read after the write.
    QCOMPARE(bytesOf(images.EepImage.Data), testImage(13));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestRadioProtocol::confirmedRead_data()
{
    QTest::addColumn<char>("cmd");
    QTest::addColumn<Fault>("fault"); // hits the first of the two reads only
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("message"); // empty: the read is confirmed
    QTest::addColumn<int>("commands"); // read commands sent

    const QString differ = QStringLiteral("Warning: the radio sent two different images");
    QTest::newRow("main") << ReadMain << Fault::None << 1 << QString() << 2;
    QTest::newRow("extended") << ReadExt << Fault::None << 1 << QString() << 2;
    // A flipped bit in the last record lets both reads finish, so two commands go out and only the
    // comparison finds the error.
    QTest::newRow("bit flipped in the last record") << ReadMain << Fault::FlipBit << 32 << differ << 2;
    QTest::newRow("bit flipped in the last extended record") << ReadExt << Fault::FlipBit << 32 << differ << 2;
    // The radio hears the wrong acknowledgement of an earlier record and stops sending.
    QTest::newRow("bit flipped in record 31") << ReadMain << Fault::FlipBit << 31 << "Warning: Timeout" << 1;
    // The first read fails by itself here, so the second is not started and one command is
    // counted.
    QTest::newRow("extra byte in the last record, seen at once")
        << ReadMain << Fault::ExtraByte << 32 << "Warning: Length > 512" << 1;
    QTest::newRow("stall") << ReadExt << Fault::StallInRecord << 7 << "Warning: Timeout" << 1;
}

// The image counts only when a second read brings the same bytes: the last record's
// acknowledgement is never answered, so a byte corrupted there shows only as a difference.
void TestRadioProtocol::confirmedRead()
{
    QFETCH(char, cmd);
    QFETCH(Fault, fault);
    QFETCH(int, record);
    QFETCH(QString, message);
    QFETCH(int, commands);
    LinkRig rig;
    copyInto(cmd == ReadMain ? rig.radio.mainEeprom() : rig.radio.extEeprom(), testImage(11));
    // The last argument limits the fault to one transfer. If it struck both reads alike, they
    // could agree on the same wrong bytes.
    rig.radio.setFault(fault, record, 1);

    // An empty message stands for success, so the expected result follows from it.
    QCOMPARE(rig.protocol.RadioReadConfirmed(cmd), message.isEmpty());
    QCOMPARE(rig.dialogs.lines(), message.isEmpty() ? QStringList() : QStringList { message });
    // Counts the pair of ESC and command. No acknowledgement has the value of ESC, so the bytes
    // between the commands cannot look like one.
    QCOMPARE(rig.radio.received().count(QByteArray(1, Esc) + cmd), commands);
    QVERIFY(rig.radio.received().endsWith(EscByte));
    QVERIFY(!rig.state.fBusy);
    // The stored bytes are compared only after a confirmed read. A row that fails makes no
    // statement about them.
    if (message.isEmpty())
        QCOMPARE(bytesOf(cmd == ReadMain ? rig.images.EepImage.Data : rig.images.EepExtImage), testImage(11));
}

void TestRadioProtocol::lineFailures_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("message");

    // The message is made of the port's name, sim, and the reason the line gives.
    const QString refused = QStringLiteral("Warning: Port Error - sim: The line refused the write");
    const QString closed = QStringLiteral("Warning: Port Error - sim: The line was closed");
    QTest::newRow("refused, write") << Op::WriteMain << Fault::WriteRefused << refused;
    QTest::newRow("refused, read") << Op::ReadMain << Fault::WriteRefused << refused;
    QTest::newRow("refused, extended write") << Op::WriteExt << Fault::WriteRefused << refused;
    QTest::newRow("closed, write") << Op::WriteMain << Fault::LineClosed << closed;
    QTest::newRow("closed, read") << Op::ReadMain << Fault::LineClosed << closed;
    QTest::newRow("closed, extended read") << Op::ReadExt << Fault::LineClosed << closed;
}

// A line that refuses a write or goes away in the middle of record 5 ends the transfer at
// once with the port's name and reason: the long deadlines would otherwise end it with a
// timeout. Later transfers on the dead line fail the same way, at their command.
void TestRadioProtocol::lineFailures()
{
    QFETCH(Op, op);
    QFETCH(Fault, fault);
    QFETCH(QString, message);
    LinkRig rig;
    // 20 seconds: long enough that a timeout cannot be what ends the transfer first.
    rig.setAllDeadlines(20000);
    rig.radio.setFault(fault, 5);

    QVERIFY(!run(rig, op));
    QCOMPARE(rig.dialogs.lines(), QStringList { message });
    QVERIFY(!rig.state.fBusy);
    // On a dead line no closing ESC can arrive. Reads are left out of this check.
    if (isWrite(op))
        QVERIFY(!rig.radio.received().endsWith(EscByte));

    // Removes the message of the first failure, so the count below covers the second operation
    // alone.
    rig.dialogs.clear();
    // The fault is left in place. A version is asked whatever the first operation was, to show
    // that the line itself is dead for any later command.
    QVERIFY(!run(rig, Op::Version));
    QCOMPARE(rig.dialogs.lines().size(), 1);
    // Only the start is compared, so the reason may be worded differently from the first failure.
    QVERIFY2(rig.dialogs.lines().first().startsWith(QLatin1String("Warning: Port Error - sim: ")),
        qPrintable(rig.dialogs.lines().first()));
}

// The core application brings the event loop on which the timers and waits of these tests depend.
QTEST_GUILESS_MAIN(TestRadioProtocol)
#include "tst_radioprotocol.moc"
