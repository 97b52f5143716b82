// SPDX-License-Identifier: GPL-3.0-or-later
// The radio image archive against the simulated radio and a database: what each radio command
// keeps, the backup before every write, restoring, duplicates and pruning.
#include "ImageArchive.h"
#include "RadioCommands.h"
#include "RadioJobs.h"
#include "RadioMessages.h"
#include "SessionRig.h"
#include "SetupFixture.h"

#include <QtTest>

namespace {

using Origin = RadioImage::Origin;

// A setup whose image the radio holds, the simulated radio (switched on), the jobs on the
// setup and the archive of the session.
struct Bench {
    SetupFixture f;
    qint64 id = f.addExtendedSetup();
    SessionRig rig { f.dialogs };
    SimulatedRadio &radio = rig.radio;
    RadioJobs jobs { rig.session, f.database };
    ImageArchive archive { rig.session, f.database };

    Bench()
    {
        jobs.setSetup(id);
        f.build(id);
        radio.mainEeprom() = f.images.EepStaging;
        for (int i = 0; i < EepromImages::EepSize; ++i)
            radio.extEeprom()[i] = quint8(i * 7);
        rig.switchOn();
    }
    RadioOperations &ops() { return rig.ops(); }
    QList<RadioImage> images()
    {
        QString error;
        const auto all = RadioImages(f.database).list(std::nullopt, error);
        return all.value_or(QList<RadioImage>());
    }
    // The images an origin made, newest first.
    QList<RadioImage> images(Origin origin)
    {
        QList<RadioImage> made;
        for (const RadioImage &image : images())
            if (image.origin == origin)
                made.append(image);
        return made;
    }
    // Cancel, as the window's button gives it, once the write has sent record k.
    void cancelWriteAt(int k)
    {
        QObject::connect(
            rig.session.protocol(), &RadioProtocol::recordStarted, rig.session.protocol(), [this, k](int r) {
                if (rig.session.state().lastCommand == RadioCommand::WriteMain && r == k)
                    rig.session.state().fUserBreak = true;
            });
    }
};

EepromImages::Bytes filled(quint8 value)
{
    EepromImages::Bytes bytes;
    bytes.fill(value);
    return bytes;
}

enum class Command { Read, ReadExt, Verify, VerifyExt, WriteVerify, WriteVerifyExt, ReadImage, ReadExtImage };

bool run(Bench &b, Command command)
{
    switch (command) {
    case Command::Read:
        return b.jobs.CmdRead();
    case Command::ReadExt:
        return b.jobs.readExt();
    case Command::Verify:
        return b.jobs.verifyMain();
    case Command::VerifyExt:
        return b.jobs.verifyExt();
    case Command::WriteVerify:
        return b.jobs.writeAndVerifyMain();
    case Command::WriteVerifyExt:
        return b.jobs.writeAndVerifyExt();
    case Command::ReadImage:
        return b.ops().readImage(false);
    case Command::ReadExtImage:
        return b.ops().readImage(true);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(RadioImage::Origin)

class TestImageArchive : public QObject {
    Q_OBJECT

private slots:
    void eachReadKeepsWhatItRead_data();
    void eachReadKeepsWhatItRead();
    void failedReadKeepsNothing();
    void everyWriteIsBackedUpFirst_data();
    void everyWriteIsBackedUpFirst();
    void failedBackupStopsTheWrite();
    void backupCanBeSwitchedOff();
    void cutWriteNamesTheBackupAndRestoreTakesItBack();
    void restoreReportsARadioThatDoesNotHoldTheImage();
    void duplicatesRefreshTheNewestImage();
    void pruneKeepsTheNewestOfEachRadio();
    void schemaIsAddedToAnOlderFile();
};

void TestImageArchive::eachReadKeepsWhatItRead_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<bool>("extended");
    QTest::newRow("read") << Command::Read << Origin::Read << false;
    QTest::newRow("read extended") << Command::ReadExt << Origin::Read << true;
    QTest::newRow("verify") << Command::Verify << Origin::Verify << false;
    QTest::newRow("verify extended") << Command::VerifyExt << Origin::Verify << true;
    QTest::newRow("write and verify") << Command::WriteVerify << Origin::WriteReadback << false;
    QTest::newRow("write and verify extended") << Command::WriteVerifyExt << Origin::WriteReadback << true;
    QTest::newRow("read-image") << Command::ReadImage << Origin::ReadImage << false;
    QTest::newRow("read-image extended") << Command::ReadExtImage << Origin::ReadImage << true;
}

void TestImageArchive::eachReadKeepsWhatItRead()
{
    QFETCH(Command, command);
    QFETCH(Origin, origin);
    QFETCH(bool, extended);
    Bench b;
    b.f.dialogs.answerNext(UserDialogs::No); // a read is not saved into the setup
    if (origin == Origin::WriteReadback) // else the read-back is the image kept before the write
        (extended ? b.radio.extEeprom() : b.radio.mainEeprom()) = filled(0x11);
    run(b, command);

    const QList<RadioImage> kept = b.images(origin);
    QCOMPARE(kept.size(), 1);
    const RadioImage &image = kept.first();
    QCOMPARE(image.extended, extended);
    QVERIFY(image.bytes == (extended ? b.radio.extEeprom() : b.radio.mainEeprom()));
    QCOMPARE(image.hash, RadioImage::sha256(image.bytes));
    QCOMPARE(image.port, QStringLiteral("sim"));
    const bool onSetup = command != Command::ReadImage && command != Command::ReadExtImage;
    QCOMPARE(image.setupId.has_value(), onSetup);
    if (onSetup)
        QCOMPARE(*image.setupId, b.id);
    QVERIFY(qAbs(image.time.secsTo(QDateTime::currentDateTimeUtc())) < 60);
    if (extended) {
        QVERIFY(!image.identity.known());
    } else {
        QCOMPARE(image.identity.text(), QStringLiteral("CORVANE1 / SN004711 / 12345"));
    }
}

void TestImageArchive::failedReadKeepsNothing()
{
    for (const Command command : { Command::Read, Command::Verify, Command::ReadImage, Command::ReadExtImage }) {
        Bench b;
        b.radio.setFault(SimulatedRadio::Fault::StallInRecord, 20);
        QVERIFY(!run(b, command));
        QVERIFY(b.images().isEmpty());
    }
}

void TestImageArchive::everyWriteIsBackedUpFirst_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<bool>("extended");
    QTest::newRow("write") << 0 << Origin::BeforeWrite << false;
    QTest::newRow("write extended") << 1 << Origin::BeforeWrite << true;
    QTest::newRow("write-image") << 2 << Origin::BeforeWrite << false;
    QTest::newRow("erase") << 3 << Origin::Erase << false;
    QTest::newRow("erase extended") << 4 << Origin::Erase << true;
}

void TestImageArchive::everyWriteIsBackedUpFirst()
{
    QFETCH(int, command);
    QFETCH(Origin, origin);
    QFETCH(bool, extended);
    Bench b;
    b.radio.mainEeprom() = filled(0x11); // differs from the setup's image
    const EepromImages::Bytes before = extended ? b.radio.extEeprom() : b.radio.mainEeprom();
    switch (command) {
    case 0:
        QVERIFY(b.jobs.writeMain());
        break;
    case 1:
        QVERIFY(b.ops().writeImage(filled(0x22), true));
        break;
    case 2:
        QVERIFY(b.ops().writeImage(filled(0x22), false));
        break;
    case 3:
        QVERIFY(b.ops().eraseMain());
        break;
    case 4:
        QVERIFY(b.ops().eraseExt());
        break;
    }
    QVERIFY(before != (extended ? b.radio.extEeprom() : b.radio.mainEeprom()));
    const QList<RadioImage> kept = b.images();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().origin, origin);
    QCOMPARE(kept.first().extended, extended);
    QVERIFY(kept.first().bytes == before);
    QCOMPARE(b.ops().lastBackup().value_or(-1), kept.first().id);
}

void TestImageArchive::failedBackupStopsTheWrite()
{
    Bench b;
    const EepromImages::Bytes before = b.radio.mainEeprom();
    b.radio.setFault(SimulatedRadio::Fault::StallInRecord, 3, 1); // the backup read only
    const int sentBefore = b.radio.received().size();

    QVERIFY(!b.ops().writeImage(filled(0x22), false));
    QVERIFY(b.radio.mainEeprom() == before);
    QVERIFY(!b.radio.received().mid(sentBefore).contains(QByteArray("\x1b\x32")));
    QVERIFY(b.images().isEmpty());
    const QString expected = QString::fromLatin1(RadioMessages::BackupFailed).arg(QStringLiteral("EEPROM"));
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Corvane: ") + expected));
    QVERIFY(
        expected.contains(QStringLiteral("--no-backup")) && expected.contains(QStringLiteral("fBackupBeforeWrite")));

    // An erase is stopped the same way.
    b.radio.setFault(SimulatedRadio::Fault::StallInRecord, 3, 1);
    QVERIFY(!b.ops().eraseMain());
    QVERIFY(b.radio.mainEeprom() == before);
}

void TestImageArchive::backupCanBeSwitchedOff()
{
    Bench b;
    b.rig.session.setBackupBeforeWrite(false);
    const int sentBefore = b.radio.received().size();
    QVERIFY(b.ops().writeImage(filled(0x22), false));
    QVERIFY(b.images().isEmpty());
    QVERIFY(!b.radio.received().mid(sentBefore).contains(QByteArray("\x1b\x31"))); // no read before
    QVERIFY(b.radio.mainEeprom() == filled(0x22));
}

// A write cancelled half-way leaves the radio partly written; the message names the image kept
// before it, and restoring that image brings the radio back to its earlier bytes.
void TestImageArchive::cutWriteNamesTheBackupAndRestoreTakesItBack()
{
    Bench b;
    const EepromImages::Bytes before = b.radio.mainEeprom();
    b.cancelWriteAt(10);
    QVERIFY(!b.ops().writeImage(filled(0x22), false));
    QVERIFY(b.radio.mainEeprom() != before); // partly written
    QVERIFY(b.radio.mainEeprom() != filled(0x22));
    const QList<RadioImage> backups = b.images(Origin::BeforeWrite);
    QCOMPARE(backups.size(), 1);
    QVERIFY(backups.first().bytes == before);
    const QString named
        = QString::fromLatin1(RadioMessages::PartlyWrittenKept).arg(QStringLiteral("EEPROM")).arg(backups.first().id);
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("Corvane: ") + named));

    // The radio is left in the middle of a record; a power cycle ends that.
    QVERIFY(!b.ops().ToggleRadio());
    QVERIFY(b.rig.switchOn());
    // With the window's hook the message offers the restore instead.
    QList<qint64> offered;
    b.rig.session.hooks().offerRestore = [&](qint64 image, bool) { offered.append(image); };
    QVERIFY(!b.ops().writeImage(filled(0x33), false));
    QCOMPARE(offered.size(), 1);
    QVERIFY(offered.first() != backups.first().id); // the partly written EEPROM, kept before

    QObject::disconnect(b.rig.session.protocol(), &RadioProtocol::recordStarted, nullptr, nullptr);
    QVERIFY(!b.ops().ToggleRadio());
    b.f.dialogs.clear();
    QVERIFY(b.archive.restore(backups.first().id)); // switches the radio on first
    QVERIFY(b.radio.mainEeprom() == before);
    QVERIFY(b.archive.lastDifferences().isEmpty());
    QVERIFY(!b.radio.isPoweredOn()); // as after every write
    // The restore was itself backed up: the partly written EEPROM is kept too.
    QVERIFY(b.images(Origin::BeforeWrite).size() >= 2);
}

void TestImageArchive::restoreReportsARadioThatDoesNotHoldTheImage()
{
    Bench b;
    QVERIFY(b.ops().readImage(false));
    const qint64 id = b.images().first().id;
    // The radio changes one byte between the write and the read-back.
    bool written = false;
    QObject::connect(b.rig.session.protocol(), &RadioProtocol::recordStarted, b.rig.session.protocol(), [&](int r) {
        const char command = b.rig.session.state().lastCommand;
        if (command == RadioCommand::WriteMain) {
            written = true;
        } else if (command == RadioCommand::ReadMain && written && r == 1) {
            b.radio.mainEeprom()[165] ^= 0x01;
            written = false;
        }
    });
    QVERIFY(!b.archive.restore(id));
    QCOMPARE(b.archive.lastDifferences().size(), 1);
    QVERIFY(b.archive.lastDifferences().first().startsWith(QStringLiteral("Pos(165)")));

    QVERIFY(!b.archive.restore(id + 100));
    QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("ERROR!: There is no radio image %1.").arg(id + 100)));
}

void TestImageArchive::duplicatesRefreshTheNewestImage()
{
    Bench b;
    QVERIFY(b.jobs.verifyMain());
    const RadioImage first = b.images().first();
    QTest::qWait(5);
    QVERIFY(b.jobs.verifyMain());
    QVERIFY(b.ops().readImage(false)); // the same bytes, another command: still the same image
    QList<RadioImage> kept = b.images();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().id, first.id);
    QVERIFY(kept.first().time > first.time);

    // Other bytes are a new image; the same bytes again after them a new one too, since the
    // newest image of the radio differs.
    b.radio.mainEeprom()[200] ^= 0xFF;
    QVERIFY(!b.jobs.verifyMain());
    b.radio.mainEeprom()[200] ^= 0xFF;
    QVERIFY(b.jobs.verifyMain());
    QCOMPARE(b.images().size(), 3);
    // The extended image of the same bytes is of another kind.
    b.radio.extEeprom() = b.radio.mainEeprom();
    QVERIFY(b.ops().readImage(true));
    QCOMPARE(b.images().size(), 4);
}

void TestImageArchive::pruneKeepsTheNewestOfEachRadio()
{
    SetupFixture f;
    RadioImages archive(f.database);
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // Radio A gets five images, radio B two, and three extended images (no identity).
    auto add = [&](const QString &name, bool extended, int minute) {
        EepromImages::Bytes bytes = filled(0xFF);
        for (int i = 0; i < name.size(); ++i)
            bytes[Eep::CustomName + i] = quint8(name.at(i).unicode());
        bytes[300] = quint8(minute);
        RadioImage image = RadioImage::made(Origin::Read, extended, QStringLiteral("sim"), std::nullopt, bytes);
        image.time = start.addSecs(60 * minute);
        QString error;
        return archive.keep(image, error).value_or(0);
    };
    QList<qint64> a, bRadio, ext;
    for (const int minute : { 1, 5, 3, 9, 7 })
        a.append(add(QStringLiteral("RADIO A"), false, minute));
    for (const int minute : { 2, 4 })
        bRadio.append(add(QStringLiteral("RADIO B"), false, minute));
    for (const int minute : { 6, 8, 10 })
        ext.append(add(QString(), true, minute));

    QString error;
    QCOMPARE(archive.prune(2, error).value_or(-1), 4);
    QList<qint64> left;
    const QList<RadioImage> kept = archive.list(std::nullopt, error).value();
    for (const RadioImage &image : kept)
        left.append(image.id);
    // Newest first: ext 10, A 9, ext 8, A 7, B 4, B 2.
    QCOMPARE(left, (QList<qint64> { ext[2], a[3], ext[1], a[4], bRadio[1], bRadio[0] }));
    QCOMPARE(archive.prune(2, error).value_or(-1), 0);
}

// A database made before the archive gets its table when it opens.
void TestImageArchive::schemaIsAddedToAnOlderFile()
{
    SetupFixture f;
    const DatabaseLocation location = f.database.location();
    QVERIFY(f.exec(QStringLiteral("DROP TABLE RadioImages")));
    f.database.close();
    QString error;
    QVERIFY2(f.database.open(location, error), qPrintable(error));
    RadioImages archive(f.database);
    QVERIFY(archive.keep(RadioImage::made(Origin::Read, false, QStringLiteral("sim"), 7, filled(0xFF)), error));
    const RadioImage kept = archive.list(7, error).value().first();
    QCOMPARE(kept.identity.text(), QStringLiteral("blank"));
    QVERIFY(archive.list(8, error).value().isEmpty());
}

QTEST_GUILESS_MAIN(TestImageArchive)
#include "tst_imagearchive.moc"
