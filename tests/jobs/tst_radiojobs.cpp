// SPDX-License-Identifier: GPL-3.0-or-later
// The radio jobs on a setup against the simulated radio and a setup of the database, beside the
// radio commands that need no setup where the two are told apart.
#include "JobsRig.h"
#include "RadioMessages.h"

#include <QtTest>

namespace {

// Pads to two digits with a leading zero and upper-cases, so 10 gives "0A". The expected
// difference texts are built with it and must match the job's own wording character for character.
QString hex(int byte) { return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper(); }

// Makes a copy of the first 512 bytes, so the container must hold at least that many. Callers
// compare these arrays, some of them through toHex(), so that a failing comparison prints readable
// bytes.
QByteArray bytesOf(const EepromImages::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), 512); }

// The jobs' rig, with extended setups at hand.
struct Bench : JobsRig {
    // The setup comes from SetupFixture::addSetup, handed on to the rig. Delivery is AtOnce unless
    // a test depends on the timing of the bytes, as the extra-byte rows of readsAreConfirmed do.
    explicit Bench(SimulatedRadio::Delivery delivery = SimulatedRadio::Delivery::AtOnce)
        : JobsRig(&SetupFixture::addSetup, delivery)
    {
    }
    // Channel 1 gets an extended receive and transmit setup.
    bool addExtendedSetups()
    {
        // The && chain stops at the first statement that fails and returns false, so a caller has
        // to check the result, or its test would go on with a half-prepared setup.
        return f.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = 1"), { id })
            && f.insert(
                "RxExt", { { "id", id }, { "Ch", 1 }, { "Type", 1 }, { "CallLen", "4" }, { "CallTlg", "1234" } })
            && f.insert(
                "TxExt", { { "id", id }, { "Ch", 1 }, { "Type", 1 }, { "NoOfTones", "3" }, { "Transmit", "12X" } });
    }
};

} // namespace

// QTest::addColumn and QFETCH carry a Fault inside a QVariant, which needs this declaration. It
// has to stand at global scope and ahead of the tests that use the type.
Q_DECLARE_METATYPE(SimulatedRadio::Fault)

class TestRadioJobs : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a
    // test: it fills the table for the slot of the same name, which then runs once for each row.
    void writeAndVerify();
    void verifyListsDifferences();
    void verifyIsPresentedWithBothImages();
    void readIntoSetup_data();
    void readIntoSetup();
    void extendedWriteAndVerify();
    void shortExtendedReadFails();
    void readsAreConfirmed_data();
    void readsAreConfirmed();
    void onlyStoredReadsAreReadTwice();
    void partlyWrittenRadioIsReported_data();
    void partlyWrittenRadioIsReported();
    void setupThatDoesNotBuild_data();
    void setupThatDoesNotBuild();
};

// The expected image is built only after the job has run, so the test hands the job no prepared
// image. The radio's content must then equal what a fresh build from the database gives.
void TestRadioJobs::writeAndVerify()
{
    Bench b;
    QVERIFY(b.switchOn());
    QVERIFY(b.jobs.writeAndVerifyMain());
    QVERIFY(b.f.build(b.id));
    QCOMPARE(bytesOf(b.radio.mainEeprom()).toHex(), bytesOf(b.f.images.EepStaging).toHex());
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Verify !!!:          Happy You.             ")));
    QVERIFY(b.jobs.lastDifferences().isEmpty());
    QVERIFY(!b.radio.isPoweredOn()); // off, on for the read-back, off again
}

// The radio starts with the database image and gets two changed bytes. Only position 165 may be
// listed, so the exact list also proves that position 30 is skipped.
void TestRadioJobs::verifyListsDifferences()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    // Taken before the byte is changed, as the report shows both values, the database's first. XOR
    // with a nonzero mask is sure to alter the byte: 0x12 would become 0x23 and be listed as
    // "Pos(165) 12/23 Tx3Call".
    const quint8 database = b.radio.mainEeprom()[165];
    b.radio.mainEeprom()[165] = quint8(database ^ 0x31);
    b.radio.mainEeprom()[30] = quint8(b.radio.mainEeprom()[30] ^ 0xFF); // never compared
    QVERIFY(b.switchOn());

    QVERIFY(!b.jobs.verifyMain());
    QCOMPARE(b.jobs.lastDifferences(),
        QStringList({ QStringLiteral("Pos(165) %1/%2 Tx3Call").arg(hex(database), hex(database ^ 0x31)) }));
}

// The window's verify dialog gets the database image and the radio image and decides the result.
void TestRadioJobs::verifyIsPresentedWithBothImages()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    // A copy, so the callback compares against the image as it was built here, whatever happens to
    // the staging image during the verify.
    const EepromImages::Bytes database = b.f.images.EepStaging;
    b.radio.mainEeprom() = database;
    b.radio.mainEeprom()[165] = quint8(database[165] ^ 0x31);
    QVERIFY(b.switchOn());
    QList<bool> calls;
    // The return value becomes the result of the verify: it is true here although the images
    // differ at position 165. The lambda holds references to locals of this test, so it must not
    // be called after the test ends.
    b.jobs.presentVerify = [&](const EepromImages::Bytes &db, const EepromImages::Bytes &radio, bool extended) {
        calls.append(extended);
        return db == database && radio == b.radio.mainEeprom();
    };

    QVERIFY(b.jobs.verifyMain());
    // One entry means the callback ran exactly once, and false means it was called for the main
    // image.
    QCOMPARE(calls, QList<bool> { false });
    // The differences are still collected when the callback takes over the presentation.
    QCOMPARE(b.jobs.lastDifferences().size(), 1);
    QVERIFY(b.f.dialogs.shown.isEmpty()); // the dialog speaks for itself
}

void TestRadioJobs::readIntoSetup_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("not saved") << false;
}

// The radio holds the image built from the original setup, and the record is changed to 77
// afterwards. Answering Yes must bring the original CCIRNom back from the radio; answering No must
// leave 77. Building after the update would put 77 in both places and prove nothing.
void TestRadioJobs::readIntoSetup()
{
    QFETCH(bool, save);
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    const QVariant original = b.f.value(QStringLiteral("SELECT CCIRNom FROM List WHERE ID = ?"), { b.id });
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET CCIRNom = 77 WHERE ID = ?"), { b.id }));
    QVERIFY(b.switchOn());

    // The answer is queued first because the question is asked inside CmdRead(). Declining the
    // save is no failure: the command returns true in both rows.
    b.f.dialogs.answerNext(save ? UserDialogs::Yes : UserDialogs::No);
    QVERIFY(b.jobs.CmdRead());
    QCOMPARE(b.f.dialogs.shown.first().text, QStringLiteral("Save in current record ?"));
    QCOMPARE(b.f.dialogs.shown.first().title, QStringLiteral("Corvane"));
    const QVariant now = b.f.value(QStringLiteral("SELECT CCIRNom FROM List WHERE ID = ?"), { b.id });
    QCOMPARE(now.toInt(), save ? original.toInt() : 77);
}

// Channel 1 is marked as extended and given one receive and one transmit row before the job runs,
// because the extended image does not build without an extended channel.
void TestRadioJobs::extendedWriteAndVerify()
{
    Bench b;
    QVERIFY(b.f.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = 1"), { b.id }));
    QVERIFY(
        b.f.insert("RxExt", { { "id", b.id }, { "Ch", 1 }, { "Type", 1 }, { "CallLen", "4" }, { "CallTlg", "1234" } }));
    QVERIFY(b.f.insert(
        "TxExt", { { "id", b.id }, { "Ch", 1 }, { "Type", 1 }, { "NoOfTones", "3" }, { "Transmit", "12X" } }));
    QVERIFY(b.switchOn());
    QVERIFY(b.jobs.writeAndVerifyExt());
    QVERIFY(b.f.buildExt(b.id));
    QCOMPARE(bytesOf(b.radio.extEeprom()).toHex(), bytesOf(b.f.images.EepExtStaging).toHex());
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Extended Verify !!!:          Happy You.             ")));
}

void TestRadioJobs::shortExtendedReadFails()
{
    Bench b;
    QVERIFY(b.switchOn());
    // The transfer stalls in record 17 of 32, so about half of the image has arrived when the read
    // breaks off.
    b.radio.setFault(SimulatedRadio::Fault::StallInRecord, 17);
    QVERIFY(!b.jobs.readExt());
    // Only the last line is checked, which leaves room for messages shown before the command's
    // own.
    QCOMPARE(b.f.dialogs.lines().last(), QStringLiteral("ERROR: Extended EEProm was not Read"));
}

// Each row names the message that must come last. Rows with an extra byte use paced delivery, the
// others get their bytes at once.
void TestRadioJobs::readsAreConfirmed_data()
{
    QTest::addColumn<JobCommand>("command");
    QTest::addColumn<SimulatedRadio::Fault>("fault");
    QTest::addColumn<bool>("paced");
    QTest::addColumn<QString>("notRead");

    const QString main = QStringLiteral("Corvane: WARNING: EEPROM was not Read");
    const QString ext = QStringLiteral("ERROR: Extended EEProm was not Read");
    const QString extImage = QStringLiteral("Corvane: ERROR: Extended EEProm was not Read");
    using Fault = SimulatedRadio::Fault;
    // On a paced line the byte that the stray byte pushes out of the last record arrives
    // after the program has taken its 16 bytes.
    QTest::newRow("read, bit flipped") << JobCommand::Read << Fault::FlipBit << false << main;
    QTest::newRow("read, extra byte") << JobCommand::Read << Fault::ExtraByte << true << main;
    QTest::newRow("extended read, bit flipped") << JobCommand::ReadExt << Fault::FlipBit << false << ext;
    QTest::newRow("extended read, extra byte") << JobCommand::ReadExt << Fault::ExtraByte << true << ext;
    QTest::newRow("image, bit flipped") << JobCommand::ReadImage << Fault::FlipBit << false << main;
    QTest::newRow("image, extra byte") << JobCommand::ReadImage << Fault::ExtraByte << true << main;
    QTest::newRow("extended image, bit flipped") << JobCommand::ReadExtImage << Fault::FlipBit << false << extImage;
}

// A read that is stored, saved or shown for editing fails when the last record was corrupted
// on the way: the setup is left as it was and the save is not even offered.
void TestRadioJobs::readsAreConfirmed()
{
    QFETCH(JobCommand, command);
    QFETCH(SimulatedRadio::Fault, fault);
    QFETCH(bool, paced);
    QFETCH(QString, notRead);
    // The delivery is chosen at construction, so each row builds its own bench.
    Bench b(paced ? SimulatedRadio::Delivery::Paced : SimulatedRadio::Delivery::AtOnce);
    QVERIFY(b.addExtendedSetups());
    QVERIFY(b.f.build(b.id));
    QVERIFY(b.f.buildExt(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    b.radio.extEeprom() = b.f.images.EepExtStaging;
    // Makes the database differ from the image in the radio. If a corrupted read were stored after
    // all, CCIRNom would change and the dump taken next would no longer match.
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET CCIRNom = 77 WHERE ID = ?"), { b.id }));
    const QStringList before = b.f.dump(b.id);
    QVERIFY(b.switchOn());
    // Record 32 is the last one, as 32 records of 16 bytes make up the 512 bytes. Everything
    // before it arrives intact, so a check of the earlier records alone would not notice the
    // fault.
    b.radio.setFault(fault, 32, 1);
    // Yes is queued on purpose: if the save were offered, it would be accepted and the comparison
    // of the dumps would fail too.
    b.f.dialogs.answerNext(UserDialogs::Yes);

    QVERIFY(!run(b, command));
    const QStringList lines = b.f.dialogs.lines();
    QVERIFY2(!lines.contains(QStringLiteral("Corvane: Save in current record ?")), qPrintable(lines.join('|')));
    QCOMPARE(lines.last(), notRead);
    QCOMPARE(b.f.dump(b.id), before);
}

// Reads into the setup take two transfers; a verify, and the read-back of a write and verify,
// take one.
void TestRadioJobs::onlyStoredReadsAreReadTwice()
{
    Bench b;
    QVERIFY(b.f.build(b.id));
    b.radio.mainEeprom() = b.f.images.EepStaging;
    // Power is switched on directly and the session's power control is turned off, where the other
    // tests call switchOn().
    b.radio.setPoweredOn(true);
    b.rig.session.setPowerControl(false);

    // Declining the save does not spare the second transfer, as the read is confirmed before the
    // question is asked.
    b.f.dialogs.answerNext(UserDialogs::No);
    QVERIFY(b.jobs.CmdRead());
    // The counter runs on through the test, so each check adds to the one before: 2 for the read,
    // 2 more for the image, 1 for the verify, and 2 for the write with its read-back, which makes
    // 7.
    QCOMPARE(b.radio.completedTransfers(), 2);
    QVERIFY(b.ops().readImage(false));
    QCOMPARE(b.radio.completedTransfers(), 4);
    QVERIFY(b.jobs.verifyMain());
    QCOMPARE(b.radio.completedTransfers(), 5);
    QVERIFY(b.jobs.writeAndVerifyMain());
    QCOMPARE(b.radio.completedTransfers(), 7);
}

// The messages are listed in the order shown: the protocol's, the command's own, then the one
// about the partly written EEPROM. The last is left out where the radio took nothing.
void TestRadioJobs::partlyWrittenRadioIsReported_data()
{
    QTest::addColumn<JobCommand>("command");
    QTest::addColumn<SimulatedRadio::Fault>("fault");
    QTest::addColumn<int>("record");
    QTest::addColumn<QStringList>("messages");

    using Fault = SimulatedRadio::Fault;
    const QString partMain = QString::fromLatin1(RadioMessages::PartlyWritten).arg(QLatin1String("EEPROM"));
    const QString partExt = QString::fromLatin1(RadioMessages::PartlyWritten).arg(QLatin1String("extended EEPROM"));
    const QString main = QStringLiteral("Corvane: ") + partMain;
    const QString ext = QStringLiteral("Corvane: ") + partExt;
    QTest::newRow("write, wrong acknowledgement")
        << JobCommand::Write << Fault::WrongAck << 26
        << QStringList { "Warning: Checksum Error", "ERROR!: Write Error !!!", main };
    QTest::newRow("write, power lost") << JobCommand::Write << Fault::PowerLost << 3
                                       << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", main };
    QTest::newRow("write and verify, power lost")
        << JobCommand::WriteVerify << Fault::PowerLost << 26
        << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", main };
    // A wrong acknowledgement of the very first record already counts as partly written, because
    // the record was sent. The two rows at the end also fail at record 1, but there no record
    // reached the radio.
    QTest::newRow("extended write, wrong acknowledgement")
        << JobCommand::WriteExt << Fault::WrongAck << 1
        << QStringList { "Warning: Checksum Error", "ERROR!: Extended Write !!!", ext };
    QTest::newRow("extended write and verify, stall")
        << JobCommand::WriteVerifyExt << Fault::StallInRecord << 32
        << QStringList { "Warning: Target Timeout", "ERROR!: Write Error !!!", ext };
    QTest::newRow("image, line closed") << JobCommand::WriteImage << Fault::LineClosed << 5
                                        << QStringList { "Warning: Port Error - sim: The line was closed",
                                               "ERROR!: Write Error !!!", main };
    QTest::newRow("no echo: nothing written")
        << JobCommand::Write << Fault::NoEcho << 1
        << QStringList { "RadioExecute Cmd -2: Timeout", "ERROR!: Write Error !!!" };
    QTest::newRow("first record refused: nothing written")
        << JobCommand::WriteVerify << Fault::WriteRefused << 1
        << QStringList { "Warning: Port Error - sim: The line refused the write", "ERROR!: Write Error !!!" };
}

// A failed write shows the protocol's message, then its own after the error sound, and, when
// the radio took records, says once that the radio holds a partly written EEPROM.
void TestRadioJobs::partlyWrittenRadioIsReported()
{
    QFETCH(JobCommand, command);
    QFETCH(SimulatedRadio::Fault, fault);
    QFETCH(int, record);
    QFETCH(QStringList, messages);
    Bench b;
    QVERIFY(b.addExtendedSetups());
    QVERIFY(b.f.build(b.id));
    QVERIFY(b.switchOn());
    b.radio.setFault(fault, record);

    QVERIFY(!run(b, command));
    // The whole list is compared, so a repeated or additional message fails the test as well as a
    // missing one.
    QCOMPARE(b.f.dialogs.lines(), messages);
    QVERIFY(b.f.dialogs.errorSounds >= 1);
}

void TestRadioJobs::setupThatDoesNotBuild_data()
{
    QTest::addColumn<JobCommand>("command");
    QTest::addColumn<QStringList>("messages");

    const QString mainBuild = QStringLiteral("ERROR: Radio Type/Channel Raster");
    QTest::newRow("write") << JobCommand::Write << QStringList { mainBuild };
    QTest::newRow("write and verify") << JobCommand::WriteVerify
                                      << QStringList { mainBuild, "ERROR!: Error in DataBase !!!" };
    QTest::newRow("verify") << JobCommand::Verify << QStringList { mainBuild, "ERROR!: DataBase !!!" };
    // The setup has no extended channel: its extended image does not build, without a message.
    QTest::newRow("extended write") << JobCommand::WriteExt << QStringList { "ERROR!: Extended DataBase !!!" };
    QTest::newRow("extended write and verify")
        << JobCommand::WriteVerifyExt << QStringList { "ERROR!: Extended Database Error !!!" };
    QTest::newRow("extended verify") << JobCommand::VerifyExt << QStringList { "ERROR!: Extended DataBase !!!" };
}

// A write of a setup that does not build writes nothing; after the build's own messages each
// command shows its own, but the plain write of the main image.
void TestRadioJobs::setupThatDoesNotBuild()
{
    QFETCH(JobCommand, command);
    QFETCH(QStringList, messages);
    Bench b;
    // Without a radio type the main image does not build. The extended commands fail for their own
    // reason, the lack of an extended channel.
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET RadioType = NULL WHERE ID = ?"), { b.id }));
    QVERIFY(b.switchOn());
    // The content both EEPROMs of the simulated radio must still have after the command; a single
    // written byte other than 0xFF would show.
    const QByteArray erased(512, char(0xFF));

    QVERIFY(!run(b, command));
    QCOMPARE(b.f.dialogs.lines(), messages);
    // The command's own message comes after the error sound.
    QCOMPARE(b.f.dialogs.errorSounds, command == JobCommand::Write ? 0 : 1);
    // Both EEPROMs are checked for each command, so a write that went to the wrong one would be
    // caught too.
    QCOMPARE(bytesOf(b.radio.mainEeprom()), erased);
    QCOMPARE(bytesOf(b.radio.extEeprom()), erased);
}

// Runs the tests without a GUI application, so no real window can be shown and the dialogs'
// answers come from the rig. The moc include below is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_GUILESS_MAIN(TestRadioJobs)
#include "tst_radiojobs.moc"
