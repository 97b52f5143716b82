// SPDX-License-Identifier: GPL-3.0-or-later
// The radio image archive against the simulated radio and a database: what each radio command
// keeps, the backup before every write, restoring, duplicates and pruning.
#include "ImageArchive.h"
#include "JobsRig.h"
#include "RadioCommands.h"
#include "RadioMessages.h"

#include <QtTest>

namespace {

using Origin = RadioImage::Origin;

// The jobs' rig on a setup with extended setups whose image the radio holds, switched on, and
// the archive of the session.
struct Bench : JobsRig {
    ImageArchive archive { rig.session, f.database };

    Bench() : JobsRig(&SetupFixture::addExtendedSetup)
    {
        f.build(id);
        radio.mainEeprom() = f.images.EepStaging;
        for (int i = 0; i < EepromImages::EepSize; ++i)
            radio.extEeprom()[i] = quint8(i * 7);
        rig.switchOn();
    }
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

} // namespace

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
    void everyReadingIsARowOfItsOwn();
    void extendedImagesBelongToTheirRadio_data();
    void extendedImagesBelongToTheirRadio();
    void twoRadiosKeepTheirExtendedImages();
    void pruneKeepsTheNewestOfEachRadio();
    void schemaIsAddedToAnOlderFile();
    void olderRowsKeepTheirBytesAndTheirRadios();
};

void TestImageArchive::eachReadKeepsWhatItRead_data()
{
    QTest::addColumn<JobCommand>("command");
    QTest::addColumn<Origin>("origin");
    QTest::addColumn<bool>("extended");
    QTest::newRow("read") << JobCommand::Read << Origin::Read << false;
    QTest::newRow("read extended") << JobCommand::ReadExt << Origin::Read << true;
    QTest::newRow("verify") << JobCommand::Verify << Origin::Verify << false;
    QTest::newRow("verify extended") << JobCommand::VerifyExt << Origin::Verify << true;
    QTest::newRow("write and verify") << JobCommand::WriteVerify << Origin::WriteReadback << false;
    QTest::newRow("write and verify extended") << JobCommand::WriteVerifyExt << Origin::WriteReadback << true;
    QTest::newRow("read-image") << JobCommand::ReadImage << Origin::ReadImage << false;
    QTest::newRow("read-image extended") << JobCommand::ReadExtImage << Origin::ReadImage << true;
}

void TestImageArchive::eachReadKeepsWhatItRead()
{
    QFETCH(JobCommand, command);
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
    const bool onSetup = command != JobCommand::ReadImage && command != JobCommand::ReadExtImage;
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
    for (const JobCommand command :
        { JobCommand::Read, JobCommand::Verify, JobCommand::ReadImage, JobCommand::ReadExtImage }) {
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

// Each reading is a row of its own, with its time, command, port and setup, so that the archive
// tells what happened when; readings of the same bytes (the same radio read again, or another
// radio programmed from the same setup) share one copy of them.
void TestImageArchive::everyReadingIsARowOfItsOwn()
{
    Bench b;
    QVERIFY(b.jobs.verifyMain());
    QTest::qWait(5);
    QVERIFY(b.ops().readImage(false));
    RadioImage other
        = RadioImage::made(Origin::Verify, false, QStringLiteral("sim:/dev/other"), std::nullopt, b.radio.mainEeprom());
    other.time = QDateTime::currentDateTimeUtc().addSecs(1);
    QString error;
    QVERIFY2(RadioImages(b.f.database).keep(other, error), qPrintable(error));

    const QList<RadioImage> kept = b.images();
    QCOMPARE(kept.size(), 3);
    QCOMPARE(kept[0].port, QStringLiteral("sim:/dev/other"));
    QCOMPARE(kept[1].origin, Origin::ReadImage);
    QCOMPARE(kept[2].origin, Origin::Verify);
    QCOMPARE(kept[2].setupId.value_or(0), b.id);
    QVERIFY(kept[1].time > kept[2].time);
    for (const RadioImage &image : kept)
        QVERIFY(image.bytes == b.radio.mainEeprom());
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 1);

    // Other bytes are stored beside them.
    b.radio.mainEeprom()[200] ^= 0xFF;
    QVERIFY(b.ops().readImage(false));
    QCOMPARE(b.images().size(), 4);
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 2);
}

enum class Before { Nothing, ReadMain, WriteMain, ReadMainAndReopen };
Q_DECLARE_METATYPE(Before)

void TestImageArchive::extendedImagesBelongToTheirRadio_data()
{
    QTest::addColumn<Before>("before"); // what the session did before the extended read
    QTest::addColumn<QString>("radio"); // the identity the extended image carries
    QTest::newRow("no main image") << Before::Nothing << "?";
    QTest::newRow("main image read") << Before::ReadMain << "RADIO A / SN000001 / 1";
    QTest::newRow("main image written") << Before::WriteMain << "CORVANE1 / SN004711 / 12345";
    QTest::newRow("port closed since") << Before::ReadMainAndReopen << "?";
}

// An extended image carries the identity of its radio's main image when the same session read
// or wrote it; otherwise it is an unknown radio of its own.
void TestImageArchive::extendedImagesBelongToTheirRadio()
{
    QFETCH(Before, before);
    QFETCH(QString, radio);
    Bench b;
    b.radio.mainEeprom() = filled(0xFF);
    const QByteArray name = "RADIO A SN000001"; // the custom name, then the serial number
    for (int i = 0; i < name.size(); ++i)
        b.radio.mainEeprom()[Eep::CustomName + i] = quint8(name[i]);
    b.radio.mainEeprom()[Eep::DisplayId] = '1';
    switch (before) {
    case Before::Nothing:
        break;
    case Before::ReadMain:
    case Before::ReadMainAndReopen:
        QVERIFY(b.ops().readImage(false));
        QCOMPARE(b.images().first().identity.text(), QStringLiteral("RADIO A / SN000001 / 1"));
        break;
    case Before::WriteMain:
        QVERIFY(b.jobs.writeMain());
        QVERIFY(b.rig.switchOn());
        break;
    }
    if (before == Before::ReadMainAndReopen) {
        b.rig.session.close();
        SerialLine::Settings settings;
        settings.baud = 9600;
        QVERIFY(b.radio.open(settings));
    }
    QVERIFY(b.ops().readImage(true));
    const RadioImage kept = b.images().first();
    QVERIFY(kept.extended);
    QCOMPARE(kept.identity.text(), radio);
}

// Two radios, each read whole once and then their extended EEPROMs many times in turn (both
// erased, so their extended images hold the same bytes): pruning to one image a radio keeps the
// newest extended image of each, not of one of them alone.
void TestImageArchive::twoRadiosKeepTheirExtendedImages()
{
    SetupFixture f;
    SessionRig first(f.dialogs);
    SessionRig second(f.dialogs);
    ImageArchive firstArchive(first.session, f.database);
    ImageArchive secondArchive(second.session, f.database);
    first.radio.mainEeprom()[Eep::SerialNumber] = '1';
    second.radio.mainEeprom()[Eep::SerialNumber] = '2';
    QList<SessionRig *> rigs { &first, &second };
    for (SessionRig *rig : rigs) {
        QVERIFY(rig->switchOn());
        QVERIFY(rig->ops().readImage(false));
    }
    for (int round = 0; round < 15; ++round) {
        for (SessionRig *rig : rigs)
            QVERIFY(rig->ops().readImage(true));
    }
    QString error;
    RadioImages archive(f.database);
    QCOMPARE(archive.list(std::nullopt, error).value().size(), 32);
    QCOMPARE(archive.prune(1, error).value_or(-1), 28);
    QStringList left;
    const QList<RadioImage> kept = archive.list(std::nullopt, error).value();
    for (const RadioImage &image : kept)
        left << RadioImage::kindName(image.extended) + QStringLiteral(" ") + image.identity.text();
    left.sort();
    QCOMPARE(left, (QStringList { "extended - / 1 / -", "extended - / 2 / -", "main - / 1 / -", "main - / 2 / -" }));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 3);
}

void TestImageArchive::pruneKeepsTheNewestOfEachRadio()
{
    SetupFixture f;
    RadioImages archive(f.database);
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    // Radio A gets five main and three extended images, radio B two main images, and two
    // extended images come from radios that are not known.
    auto add = [&](const QString &name, bool extended, int minute) {
        EepromImages::Bytes bytes = filled(0xFF);
        for (int i = 0; i < name.size(); ++i)
            bytes[Eep::CustomName + i] = quint8(name.at(i).unicode());
        bytes[300] = quint8(minute);
        RadioImage image = RadioImage::made(Origin::Read, extended, QStringLiteral("sim"), std::nullopt, bytes);
        if (extended && !name.isEmpty())
            image.identity = RadioIdentity::of(bytes, false);
        image.time = start.addSecs(60 * minute);
        QString error;
        return archive.keep(image, error).value_or(0);
    };
    QList<qint64> a, aExt, bRadio, unknown;
    for (const int minute : { 1, 5, 3, 9, 7 })
        a.append(add(QStringLiteral("RADIO A"), false, minute));
    for (const int minute : { 11, 13, 12 })
        aExt.append(add(QStringLiteral("RADIO A"), true, minute));
    for (const int minute : { 2, 4 })
        bRadio.append(add(QStringLiteral("RADIO B"), false, minute));
    for (const int minute : { 6, 8 })
        unknown.append(add(QString(), true, minute));

    QString error;
    QCOMPARE(archive.prune(2, error).value_or(-1), 4);
    QList<qint64> left;
    const QList<RadioImage> kept = archive.list(std::nullopt, error).value();
    for (const RadioImage &image : kept)
        left.append(image.id);
    // Newest first: A ext 13, A ext 12, A 9, unknown 8, A 7, unknown 6, B 4, B 2.
    QCOMPARE(left, (QList<qint64> { aExt[1], aExt[2], a[3], unknown[1], a[4], unknown[0], bRadio[1], bRadio[0] }));
    QCOMPARE(archive.prune(2, error).value_or(-1), 0);
    // Only the bytes of the images left stay.
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 8);

    // The only image of a radio stays whatever is asked.
    QCOMPARE(archive.prune(0, error).value_or(-1), 3);
    QCOMPARE(archive.list(std::nullopt, error).value().size(), 5);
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

// Rows of a file from before: their bytes in the row itself, extended images without any
// identity. They are read as before, each such extended image is a radio of its own, and the
// images kept from now on share their bytes.
void TestImageArchive::olderRowsKeepTheirBytesAndTheirRadios()
{
    SetupFixture f;
    const DatabaseLocation location = f.database.location();
    QVERIFY(f.exec(QStringLiteral("DROP TABLE RadioImages")));
    QVERIFY(f.exec(QStringLiteral("DROP TABLE ImageBytes")));
    const auto engine = TestDatabase::isPostgres() ? SqlDialect::Engine::PostgreSQL : SqlDialect::Engine::SQLite;
    QVERIFY(f.exec(QStringLiteral("CREATE TABLE RadioImages (ID %1, Time TEXT, Operation TEXT, Kind TEXT, Port TEXT, "
                                  "SetupId INTEGER, Image %2, Sha256 TEXT, CustomName TEXT, SerialNumber TEXT, "
                                  "DisplayId TEXT)")
                       .arg(SqlDialect::columnType(engine, SqlDialect::FieldKind::Key),
                           SqlDialect::columnType(engine, SqlDialect::FieldKind::Blob))));
    const EepromImages::Bytes bytes = filled(0x5A);
    const QByteArray stored(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    for (int i = 1; i <= 4; ++i) {
        const bool extended = i > 2;
        QVERIFY(f.insert("RadioImages",
            { { "Time", QStringLiteral("2026-01-01T12:0%1:00.000Z").arg(i) }, { "Operation", "read" },
                { "Kind", extended ? "extended" : "main" }, { "Port", "sim" }, { "Image", stored },
                { "Sha256", RadioImage::sha256(bytes) }, { "CustomName", extended ? QVariant() : QVariant("OLD") },
                { "SerialNumber", extended ? QVariant() : QVariant("") },
                { "DisplayId", extended ? QVariant() : QVariant("") } }));
    }
    f.database.close();
    QString error;
    QVERIFY2(f.database.open(location, error), qPrintable(error));
    RadioImages archive(f.database);
    const QList<RadioImage> old = archive.list(std::nullopt, error).value();
    QCOMPARE(old.size(), 4);
    for (const RadioImage &image : old) {
        QVERIFY(image.bytes == bytes);
        QCOMPARE(image.identity.known(), !image.extended);
    }
    QVERIFY(archive.keep(RadioImage::made(Origin::Read, false, QStringLiteral("sim"), std::nullopt, bytes), error));
    QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM ImageBytes")).toInt(), 1);
    QCOMPARE(archive.prune(1, error).value_or(-1), 1); // the older main image of radio OLD
    QCOMPARE(archive.list(std::nullopt, error).value().size(), 4);
}

QTEST_GUILESS_MAIN(TestImageArchive)
#include "tst_imagearchive.moc"
