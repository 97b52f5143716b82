// SPDX-License-Identifier: GPL-3.0-or-later
// The radio image archive through corvane-cli on the simulated radio that keeps its EEPROMs in
// a file: what the commands keep, the listing, restore, pruning, and Ctrl-C during a write.
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// The status stays -1 and both texts stay empty when the command does not finish in the time cli()
// gives it, so a comparison with an expected exit status then fails.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Builds a 512-byte image that differs from seed to seed, while the seed's parity alone picks the
// radio name: 3, 5 and 7 give RADIO1, 4 gives RADIO0. The name fills bytes 3 to 8, and bytes 9 to
// 99 stay 0xFF.
QByteArray image(quint8 seed)
{
    QByteArray bytes(512, char(0xFF));
    const QByteArray name = "RADIO" + QByteArray::number(seed % 2); // two radios
    bytes.replace(3, name.size(), name);
    // The cast keeps the low byte of the product: at i = 100, seed 3 gives 300, stored as 0x2C,
    // and seed 5 gives 500, stored as 0xF4.
    for (int i = 100; i < 512; ++i)
        bytes[i] = char(i * seed);
    return bytes;
}

} // namespace

class TestImageCommands : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function. The new directory gives every test an empty
    // archive, no settings file and no radio file; replacing the pointer deletes the directory of
    // the test before.
    void init();
    void writesAndReadsAreKeptAndListed();
    void listFormats();
    void restoreWritesTheImageBack();
    void backupCanBeSwitchedOff();
    void pruneKeepsTheNewestPerRadio();
    void ctrlCEndsAWriteWith130();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // The radio's state lives in this file, so it carries over from one corvane-cli process to the
    // next within a test.
    QString port() const { return QStringLiteral("sim:") + path(QStringLiteral("radio.sim")); }
    QStringList radio() const
    {
        return { QStringLiteral("--port"), port(), QStringLiteral("--pulse"), QStringLiteral("100") };
    }
    // Replaces the whole file and is false on a failed open or a short write. As the test
    // directory is also the data directory, this is how a test sets or changes ostrand.ini.
    bool put(const QString &name, const QByteArray &bytes);
    // The read is itself kept in the archive, so each call adds a row to what listed() returns.
    // Empty means that the command or the opening of its output failed.
    QByteArray radioImage(); // read-image
    Run cli(const QStringList &arguments);
    // The image rows of "images": ID, time, kind, operation, ...
    QList<QStringList> listed();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestImageCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

bool TestImageCommands::put(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

Run TestImageCommands::cli(const QStringList &arguments)
{
    QProcess process;
    // The data directory comes before the command's own arguments, and it is the same for each
    // call, so the archive and the log build up over a test.
    process.start(QStringLiteral(CORVANE_CLI), QStringList { QStringLiteral("--data-dir"), m_dir->path() } + arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QByteArray TestImageCommands::radioImage()
{
    const Run run
        = cli(QStringList { QStringLiteral("read-image"), QStringLiteral("--out"), path("now.bin") } + radio());
    QFile file(path("now.bin"));
    // The status is checked first because now.bin may still hold the bytes of an earlier call.
    return run.status == 0 && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QStringList> TestImageCommands::listed()
{
    QList<QStringList> rows;
    // Only empty lines are dropped. Empty fields within a line stay, so the column numbers hold
    // for a radio without a setup or serial number: 3 is the operation, 6 the name, 9 the hash.
    for (const QString &line : cli({ QStringLiteral("images") }).out.split('\n', Qt::SkipEmptyParts))
        rows.append(line.split('\t'));
    return rows;
}

void TestImageCommands::writesAndReadsAreKeptAndListed()
{
    QVERIFY(put("a.bin", image(3)));
    QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin") } + radio()).status, 0);
    QCOMPARE(radioImage(), image(3));
    const QList<QStringList> rows = listed();
    // One write and one read give two rows: the write keeps what the radio held before it, not the
    // image it writes.
    QCOMPARE(rows.size(), 2);
    // Newest first: the read, then the erased radio as it was before the write.
    QCOMPARE(rows[0].mid(2, 4), (QStringList { "main", "read-image", port(), "" }));
    QCOMPARE(rows[0].mid(6, 3), (QStringList { "RADIO1", "", "" }));
    QCOMPARE(rows[1].mid(2, 2), (QStringList { "main", "before-write" }));
    QCOMPARE(rows[0][9].size(), 12);

    QCOMPARE(cli({ "image-out", "--image", rows[0][0], "--out", path("out.bin") }).status, 0);
    QFile out(path("out.bin"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), image(3));

    // The exit status tells the outcomes apart: 0 for equal images, 1 for different ones, 2 when
    // only one image is named.
    const Run same = cli({ "image-compare", "--image", rows[0][0], "--image", rows[0][0] });
    QCOMPARE(same.status, 0);
    QCOMPARE(same.out, QStringLiteral("Differences: 0\n"));
    const Run differ = cli({ "image-compare", "--image", rows[0][0], "--image", rows[1][0] });
    QCOMPARE(differ.status, 1);
    // 0x52 is the R of RADIO1 at byte 3, and FF is what the erased radio held there. The erased
    // image's byte is printed first although the read is named first.
    QVERIFY(differ.out.startsWith(QStringLiteral("Pos(3) FF/52 CustomName\n")));
    QCOMPARE(cli({ "image-compare", "--image", rows[0][0] }).status, 2);
    QCOMPARE(cli({ "image-out", "--image", "99", "--out", path("x.bin") }).err,
        QStringLiteral("corvane-cli: there is no radio image 99\n"));
}

void TestImageCommands::listFormats()
{
    QVERIFY(put("a.bin", image(3)));
    QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin") } + radio()).status, 0);
    // The CSV lines end in CR LF. The two lines are the header and the single image kept before
    // the write.
    const QStringList csv = cli({ "images", "--format", "csv" }).out.split("\r\n", Qt::SkipEmptyParts);
    QCOMPARE(csv.size(), 2);
    QCOMPARE(csv[0], QStringLiteral("ID,Time,Kind,Operation,Port,Setup,CustomName,SerialNumber,DisplayId,Hash"));
    const QJsonArray json = QJsonDocument::fromJson(cli({ "images", "--format", "json" }).out.toUtf8()).array();
    QCOMPARE(json.size(), 1);
    QCOMPARE(json[0].toObject().value("Operation").toString(), QStringLiteral("before-write"));
    // A missing setup is null in JSON, where the tab-separated listing has an empty field.
    QVERIFY(json[0].toObject().value("Setup").isNull());
    QCOMPARE(cli({ "images", "--format", "xml" }).status, 2);
    QCOMPARE(cli({ "images", "--setup", "5" }).out, QString());
}

// After a wrong write, the image kept before it is written back and checked.
void TestImageCommands::restoreWritesTheImageBack()
{
    QVERIFY(put("a.bin", image(3)));
    QVERIFY(put("b.bin", image(5)));
    QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin") } + radio()).status, 0);
    QCOMPARE(cli(QStringList { "write-image", "--in", path("b.bin") } + radio()).status, 0);
    const QList<QStringList> rows = listed();
    // The first write kept the erased radio and the second kept a.bin, so the newest row is the
    // one to restore.
    QCOMPARE(rows[0][3], QStringLiteral("before-write"));
    const QString before = rows[0][0]; // the radio holding a.bin

    const Run restored = cli(QStringList { "restore", "--image", before } + radio());
    QVERIFY2(restored.status == 0, qPrintable(restored.err));
    QCOMPARE(radioImage(), image(3));
    // The log's row names the image written back and the radio it makes.
    const QJsonArray log = QJsonDocument::fromJson(cli({ "log", "--format", "json" }).out.toUtf8()).array();
    QJsonObject restore;
    for (const QJsonValue &row : log) {
        if (row.toObject().value("Operation").toString() == QStringLiteral("restore"))
            restore = row.toObject();
    }
    QCOMPARE(restore.value("Result").toString(), QStringLiteral("ok"));
    // The log has the full SHA-256 in hex, taken over the image written back, while the listing's
    // hash has 12 characters.
    QCOMPARE(restore.value("Sha256").toString(),
        QString::fromLatin1(QCryptographicHash::hash(image(3), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(rows[0].mid(6, 3), (QStringList { "RADIO1", "", "" }));
    // The same three fields as in the listing, with a dash for each empty one.
    QCOMPARE(restore.value("Identity").toString(), QStringLiteral("RADIO1 / - / -"));
    QCOMPARE(cli(QStringList { "restore", "--image", "99" } + radio()).status, 1);
}

void TestImageCommands::backupCanBeSwitchedOff()
{
    QVERIFY(put("a.bin", image(3)));
    QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin"), "--no-backup" } + radio()).status, 0);
    QVERIFY(listed().isEmpty());
    // With the setting at 0 the erase keeps nothing, even without --no-backup on the command line.
    QVERIFY(put("ostrand.ini", "[QX40]\nfBackupBeforeWrite=0\n"));
    QCOMPARE(cli(QStringList { "erase" } + radio()).status, 0);
    QVERIFY(listed().isEmpty());
    QVERIFY(put("ostrand.ini", "[QX40]\nfBackupBeforeWrite=1\n"));
    QCOMPARE(cli(QStringList { "erase" } + radio()).status, 0);
    QCOMPARE(listed().size(), 1);
    // The backup carries the name of the command that made it, so an erase is not listed as
    // before-write.
    QCOMPARE(listed()[0][3], QStringLiteral("erase"));
}

void TestImageCommands::pruneKeepsTheNewestPerRadio()
{
    for (const quint8 seed : { 3, 5, 7, 4 }) { // radio 1 three times, radio 0 once
        QVERIFY(put("a.bin", image(seed)));
        // Without backups, the read on the next line is the only source of images: four rounds
        // give four rows.
        QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin"), "--no-backup" } + radio()).status, 0);
        QVERIFY(!radioImage().isEmpty());
    }
    const QList<QStringList> all = listed();
    QCOMPARE(all.size(), 4);
    const Run pruned = cli({ "images", "prune", "--keep", "1" });
    QCOMPARE(pruned.status, 0);
    // The output is the number of images removed: radio 1 loses two of its three, radio 0 keeps
    // its only one.
    QCOMPARE(pruned.out, QStringLiteral("2\n"));
    const QList<QStringList> left = listed();
    QCOMPARE(left.size(), 2);
    QCOMPARE(left[0][0], all[0][0]); // radio 0's only image
    QCOMPARE(left[1][0], all[1][0]); // radio 1's newest
    QCOMPARE(cli({ "images", "prune", "--keep", "0" }).status, 2);

    // Each command is a session of its own, which reads no main image before an extended read:
    // every extended image is an unknown radio of its own, and prune keeps each of them.
    for (const char *file : { "radio.sim", "other.sim", "radio.sim" })
        QCOMPARE(cli({ "read-image", "--ext", "--out", path("ext.bin"), "--port", QStringLiteral("sim:") + path(file),
                         "--no-power" })
                     .status,
            0);
    QCOMPARE(cli({ "images", "prune", "--keep", "1" }).out, QStringLiteral("0\n"));
    // The two main images left by the first prune and the three extended reads.
    QCOMPARE(listed().size(), 5);
}

// Ctrl-C while the records go out: the write ends as Cancel ends it, the partly written radio
// is reported with the image kept before the write, and the exit status is 130.
void TestImageCommands::ctrlCEndsAWriteWith130()
{
    QVERIFY(put("a.bin", image(3)));
    // Gives the radio known contents without keeping an image, so the only row listed at the end
    // is the backup of the interrupted write.
    QCOMPARE(cli(QStringList { "write-image", "--in", path("a.bin"), "--no-backup" } + radio()).status, 0);
    QVERIFY(put("b.bin", image(5)));
    QProcess process;
    // Started directly because cli() returns only after the command has ended, and the signal must
    // reach it while it runs.
    process.start(QStringLiteral(CORVANE_CLI),
        QStringList { "--data-dir", m_dir->path(), "write-image", "--in", path("b.bin"), "--log", path("log.txt") }
            + radio());
    QVERIFY(process.waitForStarted());
    // The backup read logs 32 records; the write's fifth record means the write is under way.
    QFile log(path("log.txt"));
    QDeadlineTimer deadline(30000);
    // The log may not exist yet, so a failed open just means another round. It is closed and
    // reopened each time to count from the start: 32 lines for the backup read plus 5 make 37.
    while (!deadline.hasExpired() && (!log.open(QIODevice::ReadOnly) || log.readAll().count('\n') < 37)) {
        log.close();
        QTest::qWait(5);
    }
    QVERIFY(!deadline.hasExpired());
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(30000));
    // The program must catch the signal and exit by itself; 130 is its own exit code, 128 plus 2
    // for SIGINT.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 130);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("Warning: User Break")), qPrintable(err));
    const QString backup = listed().first()[0];
    QVERIFY2(
        err.contains(QStringLiteral("partly written EEPROM")) && err.contains(QStringLiteral("radio image ") + backup),
        qPrintable(err));
}

QTEST_GUILESS_MAIN(TestImageCommands)
#include "tst_imagecommands.moc"
