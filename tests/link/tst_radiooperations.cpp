#include "DeadLine.h"
#include "LinkState.h"
#include "RadioOperations.h"
#include "RadioProtocol.h"
#include "SetupFixture.h"
#include "SimulatedRadio.h"
#include "Sounds.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

class CountingSound : public SoundOutput {
public:
    void beep() override { ++beeps; }
    void play(std::span<const Tone>) override { ++played; }
    int beeps = 0;
    int played = 0;
};

RadioOperations::Timings quickTimings()
{
    RadioOperations::Timings t;
    t.pulsePhaseCapMs = 50;
    t.clearToSendMs = 100;
    t.powerOnOutputMs = 20;
    t.powerOnSettleMs = 1;
    t.offOnPauseMs = 1;
    t.readBackPauseMs = 1;
    t.extReadBackPauseMs = 1;
    return t;
}

QString hex(int byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(); }

QByteArray bytesOf(const EepromImages::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), 512); }

// A setup, the simulated radio (switched off) on an open line, and the radio commands. A paced
// radio sends its bytes at 9600 baud.
struct Bench {
    SetupFixture f;
    qint64 id = f.addSetup();
    SimulatedRadio radio;
    LinkState state;
    RadioProtocol protocol { radio, state, f.images, f.dialogs };
    CountingSound sound;
    Sounds sounds { sound, IniFlags {} };
    RadioOperations ops { radio, state, protocol, f.images, f.dialogs, sounds };

    explicit Bench(SimulatedRadio::Delivery delivery = SimulatedRadio::Delivery::AtOnce) : radio(delivery)
    {
        SerialLine::Settings settings;
        settings.baud = 9600;
        radio.open(settings);
        RadioProtocol::Deadlines d;
        d.echoMs = 300;
        d.recordMs = 300;
        d.versionMs = 300;
        protocol.setDeadlines(d);
        ops.setTimings(quickTimings());
        ops.setPulseInterval(10);
        ops.setSetup(&f.database, id);
    }
    bool switchOn()
    {
        const bool on = ops.ToggleRadio();
        radio.clear();
        f.dialogs.clear();
        return on;
    }
    // Channel 1 gets an extended receive and transmit setup.
    bool addExtendedSetups()
    {
        return f.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = 1"), { id })
            && f.insert(
                "RxExt", { { "id", id }, { "Ch", 1 }, { "Type", 1 }, { "CallLen", "4" }, { "CallTlg", "1234" } })
            && f.insert(
                "TxExt", { { "id", id }, { "Ch", 1 }, { "Type", 1 }, { "NoOfTones", "3" }, { "Transmit", "12X" } });
    }
};

// The radio commands a table of cases can name.
enum class Command { Read, ReadExt, ReadImage, ReadExtImage, Write, WriteVerify, WriteExt, WriteVerifyExt, WriteImage };

bool run(Bench &b, Command command)
{
    switch (command) {
    case Command::Read:
        return b.ops.CmdRead();
    case Command::ReadExt:
        return b.ops.readExt();
    case Command::ReadImage:
        return b.ops.readImage(false);
    case Command::ReadExtImage:
        return b.ops.readImage(true);
    case Command::Write:
        return b.ops.writeMain();
    case Command::WriteVerify:
        return b.ops.writeAndVerifyMain();
    case Command::WriteExt:
        return b.ops.writeExt();
    case Command::WriteVerifyExt:
        return b.ops.writeAndVerifyExt();
    case Command::WriteImage:
        return b.ops.writeImage(bytesOf(b.f.images.EepStaging), false);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(SimulatedRadio::Fault)

class TestRadioOperations : public QObject {
    Q_OBJECT

private slots:
    void pulseTogglesThePower();
    void radioThatNeverAnswersIsOff();
    void withoutPowerControlNothingIsSent();
    void writeAndVerify();
    void verifyListsDifferences();
    void verifyIsPresentedWithBothImages();
    void readIntoSetup_data();
    void readIntoSetup();
    void extendedWriteAndVerify();
    void shortExtendedReadFails();
    void versionText();
    void extendedProbe();
    void eraseMain();
    void powerOnFaultSwitchesOff();
    void readsAreConfirmed_data();
    void readsAreConfirmed();
    void onlyStoredReadsAreReadTwice();
    void partlyWrittenRadioIsReported_data();
    void partlyWrittenRadioIsReported();
};

void TestRadioOperations::pulseTogglesThePower()
{
    Bench b;
    QSignalSpy captions(&b.ops, &RadioOperations::targetCaptionChanged);
    QVERIFY(b.ops.ToggleRadio());
    QVERIFY(b.radio.isPoweredOn());
    QVERIFY(b.radio.isRequestToSend());
    QStringList seen;
    for (const auto &c : captions)
        seen << c.first().toString();
    QCOMPARE(seen, QStringList({ "...10", "... ...", "... ... ...10", "Radio On   " }));

    b.ops.fExtEEProm = true;
    QVERIFY(!b.ops.ToggleRadio());
    QVERIFY(!b.radio.isPoweredOn());
    QCOMPARE(captions.last().first().toString(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.ops.fExtEEProm);
}

void TestRadioOperations::radioThatNeverAnswersIsOff()
{
    DeadLine line;
    line.open({});
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    RadioProtocol protocol(line, state, images, dialogs);
    CountingSound sound;
    Sounds sounds(sound, IniFlags {});
    RadioOperations ops(line, state, protocol, images, dialogs, sounds);
    ops.setTimings(quickTimings());
    ops.setPulseInterval(10);
    QVERIFY(!ops.ToggleRadio());
    QCOMPARE(line.rts, QList<bool>({ true, false, true }));
    QVERIFY(!ops.isRadioOn());
}

void TestRadioOperations::withoutPowerControlNothingIsSent()
{
    DeadLine line;
    line.open({});
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    RadioProtocol protocol(line, state, images, dialogs);
    CountingSound sound;
    Sounds sounds(sound, IniFlags {});
    RadioOperations ops(line, state, protocol, images, dialogs, sounds);
    ops.setPowerControl(false);
    QVERIFY(ops.ToggleRadio());
    QVERIFY(ops.isRadioOn());
    QVERIFY(line.rts.isEmpty());
}

void TestRadioOperations::writeAndVerify()
{
    Bench b;
    QVERIFY(b.switchOn());
    QVERIFY(b.ops.writeAndVerifyMain());
    QVERIFY(b.f.build(b.id));
    QCOMPARE(bytesOf(b.radio.mainEeprom()).toHex(), bytesOf(b.f.images.EepStaging).toHex());
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Verify !!!:          Happy You.             ")));
    QVERIFY(b.ops.lastDifferences().isEmpty());
    QVERIFY(!b.radio.isPoweredOn()); // off, on for the read-back, off again
}

void TestRadioOperations::verifyListsDifferences()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    const quint8 database = b.radio.mainEeprom()[165];
    b.radio.mainEeprom()[165] = quint8(database ^ 0x31);
    b.radio.mainEeprom()[30] = quint8(b.radio.mainEeprom()[30] ^ 0xFF); // never compared
    QVERIFY(b.switchOn());

    QVERIFY(!b.ops.verifyMain());
    QCOMPARE(b.ops.lastDifferences(),
        QStringList({ QStringLiteral("Pos(165) %1/%2 Tx3Call").arg(hex(database), hex(database ^ 0x31)) }));
}

// The window's verify dialog gets the database image and the radio image and decides the result.
void TestRadioOperations::verifyIsPresentedWithBothImages()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    const EepromImages::Bytes database = b.f.images.EepStaging;
    b.radio.mainEeprom() = database;
    b.radio.mainEeprom()[165] = quint8(database[165] ^ 0x31);
    QVERIFY(b.switchOn());
    QList<bool> calls;
    b.ops.presentVerify = [&](const EepromImages::Bytes &db, const EepromImages::Bytes &radio, bool extended) {
        calls.append(extended);
        return db == database && radio == b.radio.mainEeprom();
    };

    QVERIFY(b.ops.verifyMain());
    QCOMPARE(calls, QList<bool> { false });
    QCOMPARE(b.ops.lastDifferences().size(), 1);
    QVERIFY(b.f.dialogs.shown.isEmpty()); // the dialog speaks for itself
}

void TestRadioOperations::readIntoSetup_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("not saved") << false;
}

void TestRadioOperations::readIntoSetup()
{
    QFETCH(bool, save);
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    const QVariant original = b.f.value(QStringLiteral("SELECT CCIRNom FROM List WHERE ID = ?"), { b.id });
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET CCIRNom = 77 WHERE ID = ?"), { b.id }));
    QVERIFY(b.switchOn());

    b.f.dialogs.answerNext(save ? UserDialogs::Yes : UserDialogs::No);
    QVERIFY(b.ops.CmdRead());
    QCOMPARE(b.f.dialogs.shown.first().text, QStringLiteral("Save in current record ?"));
    QCOMPARE(b.f.dialogs.shown.first().title, QStringLiteral("Corvane"));
    const QVariant now = b.f.value(QStringLiteral("SELECT CCIRNom FROM List WHERE ID = ?"), { b.id });
    QCOMPARE(now.toInt(), save ? original.toInt() : 77);
}

void TestRadioOperations::extendedWriteAndVerify()
{
    Bench b;
    QVERIFY(b.f.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = 1"), { b.id }));
    QVERIFY(
        b.f.insert("RxExt", { { "id", b.id }, { "Ch", 1 }, { "Type", 1 }, { "CallLen", "4" }, { "CallTlg", "1234" } }));
    QVERIFY(b.f.insert(
        "TxExt", { { "id", b.id }, { "Ch", 1 }, { "Type", 1 }, { "NoOfTones", "3" }, { "Transmit", "12X" } }));
    QVERIFY(b.switchOn());
    QVERIFY(b.ops.writeAndVerifyExt());
    QVERIFY(b.f.buildExt(b.id));
    QCOMPARE(bytesOf(b.radio.extEeprom()).toHex(), bytesOf(b.f.images.EepExtStaging).toHex());
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Extended Verify !!!:          Happy You.             ")));
}

void TestRadioOperations::shortExtendedReadFails()
{
    Bench b;
    QVERIFY(b.switchOn());
    b.radio.setFault(SimulatedRadio::Fault::StallInRecord, 17);
    QVERIFY(!b.ops.readExt());
    QCOMPARE(b.f.dialogs.lines().last(), QStringLiteral("ERROR: Extended EEProm was not Read"));
}

void TestRadioOperations::versionText()
{
    Bench b;
    QVERIFY(b.switchOn());
    QCOMPARE(b.ops.softwareVersion(), QStringLiteral("Mar 03 1998 14:21:07\n"));
    QCOMPARE(b.f.dialogs.lines().last(),
        QStringLiteral(
            "Software compile date and time:      Mar 03 1998 14:21:07\n\nHit OK to save in database.     \n"));

    b.radio.setFault(SimulatedRadio::Fault::NoEcho);
    QCOMPARE(b.ops.softwareVersion(), QString());
    QVERIFY(b.f.dialogs.lines().last().contains(QLatin1String("     Unknown version\n")));
}

void TestRadioOperations::extendedProbe()
{
    Bench b;
    QVERIFY(b.switchOn());
    QVERIFY(b.ops.checkExtEEProm());
    QVERIFY(b.ops.fExtEEProm);
    QCOMPARE(b.f.dialogs.lines().last(), QStringLiteral("Extended EEProm found"));
    QCOMPARE(b.sound.beeps, 1); // the attention sound, switched off: a beep

    b.radio.setExtendedPresent(false);
    b.ops.fExtEEProm = false;
    QVERIFY(!b.ops.checkExtEEProm());
    QVERIFY(!b.ops.fExtEEProm);
    QCOMPARE(b.f.dialogs.lines().last(), QStringLiteral("ERROR!: Extended Read !!!"));
}

void TestRadioOperations::eraseMain()
{
    Bench b;
    b.radio.mainEeprom().fill(0x12);
    QVERIFY(b.switchOn());
    QVERIFY(b.ops.eraseMain());
    QVERIFY(std::all_of(b.radio.mainEeprom().begin(), b.radio.mainEeprom().end(), [](quint8 x) { return x == 0xFF; }));
    QVERIFY(!b.radio.isPoweredOn()); // power-cycled: the pulse switches it off

    b.radio.setFault(SimulatedRadio::Fault::NoEcho);
    QVERIFY(b.switchOn());
    QVERIFY(!b.ops.eraseMain());
    QCOMPARE(b.f.dialogs.lines().last(), QStringLiteral("WARNING: EEPROM was not Erased"));
}

void TestRadioOperations::powerOnFaultSwitchesOff()
{
    Bench b;
    b.radio.setPowerOnText("Battery low\r\n");
    QVERIFY(b.ops.ToggleRadio());
    QVERIFY(b.ops.postPowerOnCheck());
    QVERIFY(!b.radio.isPoweredOn());
    QVERIFY(b.f.dialogs.lines().first().contains(QLatin1String("Battery low")));

    Bench quiet;
    QVERIFY(quiet.ops.ToggleRadio());
    QVERIFY(!quiet.ops.postPowerOnCheck());
    QVERIFY(quiet.radio.isPoweredOn());
}

void TestRadioOperations::readsAreConfirmed_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<SimulatedRadio::Fault>("fault");
    QTest::addColumn<bool>("paced");
    QTest::addColumn<QString>("notRead");

    const QString main = QStringLiteral("Corvane: WARNING: EEPROM was not Read");
    const QString ext = QStringLiteral("ERROR: Extended EEProm was not Read");
    const QString extImage = QStringLiteral("Corvane: ERROR: Extended EEProm was not Read");
    using F = SimulatedRadio::Fault;
    // On a paced line the byte that the stray byte pushes out of the last record arrives
    // after the program has taken its 16 bytes.
    QTest::newRow("read, bit flipped") << Command::Read << F::FlipBit << false << main;
    QTest::newRow("read, extra byte") << Command::Read << F::ExtraByte << true << main;
    QTest::newRow("extended read, bit flipped") << Command::ReadExt << F::FlipBit << false << ext;
    QTest::newRow("extended read, extra byte") << Command::ReadExt << F::ExtraByte << true << ext;
    QTest::newRow("image, bit flipped") << Command::ReadImage << F::FlipBit << false << main;
    QTest::newRow("image, extra byte") << Command::ReadImage << F::ExtraByte << true << main;
    QTest::newRow("extended image, bit flipped") << Command::ReadExtImage << F::FlipBit << false << extImage;
}

// A read that is stored, saved or shown for editing fails when the last record was corrupted
// on the way: the setup is left as it was and the save is not even offered.
void TestRadioOperations::readsAreConfirmed()
{
    QFETCH(Command, command);
    QFETCH(SimulatedRadio::Fault, fault);
    QFETCH(bool, paced);
    QFETCH(QString, notRead);
    Bench b(paced ? SimulatedRadio::Delivery::Paced : SimulatedRadio::Delivery::AtOnce);
    QVERIFY(b.addExtendedSetups());
    QVERIFY(b.f.build(b.id));
    QVERIFY(b.f.buildExt(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    b.radio.extEeprom() = b.f.images.EepExtStaging;
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET CCIRNom = 77 WHERE ID = ?"), { b.id }));
    const QStringList before = b.f.dump(b.id);
    QVERIFY(b.switchOn());
    b.radio.setFault(fault, 32, 1);
    b.f.dialogs.answerNext(UserDialogs::Yes);

    QVERIFY(!run(b, command));
    const QStringList lines = b.f.dialogs.lines();
    QVERIFY2(!lines.contains(QStringLiteral("Corvane: Save in current record ?")), qPrintable(lines.join('|')));
    QCOMPARE(lines.last(), notRead);
    QCOMPARE(b.f.dump(b.id), before);
}

// Reads into the setup take two transfers; a verify, and the read-back of a write and verify,
// take one.
void TestRadioOperations::onlyStoredReadsAreReadTwice()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    b.radio.setPoweredOn(true);
    b.ops.setPowerControl(false);

    b.f.dialogs.answerNext(UserDialogs::No);
    QVERIFY(b.ops.CmdRead());
    QCOMPARE(b.radio.completedTransfers(), 2);
    QVERIFY(b.ops.readImage(false));
    QCOMPARE(b.radio.completedTransfers(), 4);
    QVERIFY(b.ops.verifyMain());
    QCOMPARE(b.radio.completedTransfers(), 5);
    QVERIFY(b.ops.writeAndVerifyMain());
    QCOMPARE(b.radio.completedTransfers(), 7);
}

void TestRadioOperations::partlyWrittenRadioIsReported_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<SimulatedRadio::Fault>("fault");
    QTest::addColumn<int>("record");
    QTest::addColumn<QStringList>("messages");

    using F = SimulatedRadio::Fault;
    const QString partMain = QString::fromLatin1(RadioOperations::PartlyWritten).arg(QLatin1String("EEPROM"));
    const QString partExt = QString::fromLatin1(RadioOperations::PartlyWritten).arg(QLatin1String("extended EEPROM"));
    const QString main = QStringLiteral("Corvane: ") + partMain;
    const QString ext = QStringLiteral("Corvane: ") + partExt;
    QTest::newRow("write, wrong acknowledgement")
        << Command::Write << F::WrongAck << 26
        << QStringList { "Warning: Checksum Error", "ERROR!: Write Error !!!", main };
    QTest::newRow("write, power lost") << Command::Write << F::PowerLost << 3
                                       << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", main };
    QTest::newRow("write and verify, power lost")
        << Command::WriteVerify << F::PowerLost << 26
        << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", main };
    QTest::newRow("extended write, wrong acknowledgement")
        << Command::WriteExt << F::WrongAck << 1
        << QStringList { "Warning: Checksum Error", "ERROR!: Extended Write !!!", ext };
    QTest::newRow("extended write and verify, stall")
        << Command::WriteVerifyExt << F::StallInRecord << 32
        << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", ext };
    QTest::newRow("image, line closed") << Command::WriteImage << F::LineClosed << 5
                                        << QStringList { "Warning: Port Error - sim: The line was closed",
                                               "ERROR!: Write Error !!!", main };
    QTest::newRow("no echo: nothing written")
        << Command::Write << F::NoEcho << 1
        << QStringList { "RadioExecute Cmd -2: Timeout", "ERROR!: Write Error !!!" };
    QTest::newRow("first record refused: nothing written")
        << Command::WriteVerify << F::WriteRefused << 1
        << QStringList { "Warning: Port Error - sim: The line refused the write", "ERROR!: Write Error !!!" };
}

// A failed write shows the protocol's message, then its own after the error sound, and, when
// the radio took records, says once that the radio holds a partly written EEPROM.
void TestRadioOperations::partlyWrittenRadioIsReported()
{
    QFETCH(Command, command);
    QFETCH(SimulatedRadio::Fault, fault);
    QFETCH(int, record);
    QFETCH(QStringList, messages);
    Bench b;
    QVERIFY(b.addExtendedSetups());
    QVERIFY(b.f.build(b.id));
    QVERIFY(b.switchOn());
    b.radio.setFault(fault, record);

    QVERIFY(!run(b, command));
    QCOMPARE(b.f.dialogs.lines(), messages);
    QVERIFY(b.f.dialogs.errorSounds >= 1);
}

QTEST_GUILESS_MAIN(TestRadioOperations)
#include "tst_radiooperations.moc"
