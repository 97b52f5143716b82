// SPDX-License-Identifier: GPL-3.0-or-later
// The versions of the setups and the radios that hold them, through corvane-cli on both engines:
// a version for every kind of change and none for a change that leaves a setup as it was,
// history, diff and revert, one change across setups, and radios with their plan and fleet run.
#include "BuildingSetup.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The result of one corvane-cli process. exitCode stays -1 if the program did not start and is set
// to -1 if it crashed, so it cannot be mistaken for an expected code.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // Empty lines are dropped, so the final newline adds no entry. Empty fields at the end of a
    // line stay, as does the carriage return of CSV output.
    QStringList outLines() const { return QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts); }
    QStringList errLines() const { return QString::fromUtf8(err).split(u'\n', Qt::SkipEmptyParts); }
};

// What a complete setup needs to build: a VHF1 radio with CCIR tones, channel 0 at 146.025 MHz,
// its serial number SN000042.
const QStringList CompleteFields = BuildingSetupFields + QStringList { "SerialNumber=SN000042" };

} // namespace

// Each test, and each row of a data-driven test, starts from init() with its own data directory
// and database, so setup IDs count from 1 and the tests can name them outright. State passes from
// one command to the next only through what corvane-cli stored, as every call is a separate
// process.
class TestVersions : public QObject {
    Q_OBJECT

private slots:
    void init();
    void versionPerKindOfChange_data();
    void versionPerKindOfChange();
    void historyDiffAndRevert();
    void deletedSetupKeepsItsHistory();
    void setAcrossSetups();
    void setAcrossSetupsRefusals_data();
    void setAcrossSetupsRefusals();
    void radiosKnowWhatTheyHold();
    void migrateCopiesTheHistory();

private:
    Run cli(const QStringList &arguments, const QByteArray &input = {});
    // A new setup, complete enough to build; its ID, -1 when that failed.
    qint64 completeSetup(const QString &name, const QString &description);
    // The versions of a setup as history lists them in JSON, newest first; none for no setup.
    QJsonArray history(qint64 id);
    // A simulated radio is a file in the temporary directory, so the same name reaches the same
    // radio again in later commands, with what was written to it.
    QString port(const QString &radio) const { return "sim:" + dir->filePath(radio + ".sim"); }
    QString dataDir() const { return dir->filePath("data"); }
    QString path(const QString &name) const { return dir->filePath(name); }

    // Declared before server, so that it is destroyed after it.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestDatabase> server;
};

void TestVersions::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The old database has to go before the next one is made; assigning the new one directly would
    // construct it while the old one still exists.
    server.reset();
    server = std::make_unique<TestDatabase>();
    // The directory has to exist before useIn() is given its path below.
    QVERIFY(QDir().mkpath(dataDir()));
    if (TestDatabase::isPostgres())
        QVERIFY(server->useIn(dataDir()));
}

Run TestVersions::cli(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A data directory set in the environment of whoever runs the tests must not reach the
    // program.
    environment.remove("CORVANE_DATA_DIR");
    process.setProcessEnvironment(environment);
    process.start(CORVANE_CLI, QStringList { "--data-dir", dataDir() } + arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    // With its input closed, a command that asks a question meets the end of input and does not
    // wait for an answer. radiosKnowWhatTheyHold() relies on this in its fleet run.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Leaves two versions in the history, one from new and one from set; the counts in the tests below
// start from these two.
qint64 TestVersions::completeSetup(const QString &name, const QString &description)
{
    const Run made = cli({ "new", "--name", name, "--desc", description });
    // new prints the ID on its first line. Without output this becomes 0, and the exit codes
    // checked below turn that into -1.
    const qint64 id = made.outLines().value(0).toLongLong();
    const Run set = cli(QStringList { "set", "--setup", QString::number(id) } + CompleteFields);
    if (made.exitCode != 0 || set.exitCode != 0) {
        qWarning("%s%s", made.err.constData(), set.err.constData());
        return -1;
    }
    return id;
}

QJsonArray TestVersions::history(qint64 id)
{
    // Output that is not JSON, such as none at all for an unknown setup, parses to an empty array.
    // Callers can therefore take the size without checking the exit code.
    return QJsonDocument::fromJson(cli({ "history", "--setup", QString::number(id), "--format", "json" }).out).array();
}

void TestVersions::versionPerKindOfChange_data()
{
    // Commands run before the history is counted, so versions they add are not part of the row's
    // result. IMAGE, FILE.json, FILE.csv and RADIO stand for paths and a port that the test fills
    // in.
    QTest::addColumn<QList<QStringList>>("before");
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<qint64>("setup");
    QTest::addColumn<int>("versions"); // how many the change adds to the setup's history
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("summary"); // what the newest version's summary names

    using Steps = QList<QStringList>;
    // Setup 1 exists before each row, so the new setup gets ID 2 and its history starts out empty.
    QTest::newRow("new") << Steps {} << QStringList { "new", "--name", "Taxi", "--desc", "Cab 1" } << qint64(2) << 1
                         << "corvane-cli new"
                         << "first version";
    QTest::newRow("copy") << Steps {} << QStringList { "copy", "--setup", "1" } << qint64(2) << 1 << "corvane-cli copy"
                          << "first version";
    QTest::newRow("set") << Steps {} << QStringList { "set", "--setup", "1", "Tx.Tx1Transmit=21403" } << qint64(1) << 1
                         << "corvane-cli set"
                         << "Tx.Tx1Transmit (empty) → 21403";
    // Both values are the ones a complete setup already has, so nothing is stored. Source and
    // summary are not looked at when a row expects no version.
    QTest::newRow("set to what it holds")
        << Steps {} << QStringList { "set", "--setup", "1", "ToneSystem=CCIR", "Channels.0.Rx=146025" } << qint64(1)
        << 0 << "corvane-cli set"
        << "";
    // The image has no notion of an empty name: the empty CustomName comes back as FFFFFFFF. The
    // JSON file of the import-setup row gives it back as empty.
    QTest::newRow("import") << Steps { { "build", "--setup", "1", "--out", "IMAGE" },
        { "set", "--setup", "1", "CustomName=OTHER" } }
                            << QStringList { "import", "--setup", "1", "--in", "IMAGE" } << qint64(1) << 1
                            << "corvane-cli import"
                            << "CustomName OTHER → FFFFFFFF";
    // The import among the steps already brings the fields to what the image holds, such as
    // FFFFFFFF for the empty CustomName. Only the second import has nothing left to change.
    QTest::newRow("import of the image it builds")
        << Steps { { "build", "--setup", "1", "--out", "IMAGE" }, { "import", "--setup", "1", "--in", "IMAGE" } }
        << QStringList { "import", "--setup", "1", "--in", "IMAGE" } << qint64(1) << 0 << "corvane-cli import"
        << "";
    QTest::newRow("import-setup") << Steps { { "export", "--setup", "1", "--out", "FILE.json" },
        { "set", "--setup", "1", "CustomName=OTHER" } }
                                  << QStringList { "import-setup", "--in", "FILE.json", "--setup", "1" } << qint64(1)
                                  << 1 << "corvane-cli import-setup"
                                  << "CustomName OTHER → (empty)";
    // The file is written while channel 0 is at 146025, then the channel moves to 146050, so
    // reading the file back has two fields to restore.
    QTest::newRow("channels --in") << Steps { { "channels", "--setup", "1", "--out", "FILE.csv" },
        { "set", "--setup", "1", "Channels.0.Rx=146050", "Channels.0.Tx=146050" } }
                                   << QStringList { "channels", "--setup", "1", "--in", "FILE.csv" } << qint64(1) << 1
                                   << "corvane-cli channels"
                                   << "Channels.0.Rx 146050 → 146025; Channels.0.Tx 146050 → 146025";
    // The one row where a version is stored though no field differs: coming back from deletion is
    // itself an entry in the history.
    QTest::newRow("undelete") << Steps { { "delete", "--setup", "1" } } << QStringList { "undelete", "--id", "1" }
                              << qint64(1) << 1 << "corvane-cli undelete"
                              << "no change";
    // PREVIOUS becomes the number of the version before the newest, in the command and in the
    // expected source alike, since the number is known only once the steps have run.
    QTest::newRow("revert") << Steps { { "set", "--setup", "1", "Tx.Tx1Transmit=21403" } }
                            << QStringList { "revert", "--setup", "1", "--to", "PREVIOUS" } << qint64(1) << 1
                            << "corvane-cli revert to PREVIOUS"
                            << "Tx.Tx1Transmit 21403 → (empty)";
    // The source names the radio by its serial number, not the command. The radio was written
    // before CustomName changed, so the read brings the older content back, again with FFFFFFFF
    // for the empty name.
    QTest::newRow("read from a radio") << Steps { { "write", "--setup", "1", "--port", "RADIO", "--no-power" },
        { "set", "--setup", "1",
            "CustomName=OTHER" } } << QStringList { "--yes", "read", "--setup", "1", "--port", "RADIO", "--no-power" }
                                       << qint64(1) << 1 << "read from radio SN000042"
                                       << "CustomName OTHER → FFFFFFFF";
    // Uses a setup 2 that was never built. Setup 1 cannot show this, because the test builds it
    // once before the row starts and its corrections are stored by then.
    QTest::newRow("the build's own corrections")
        << Steps { { "new", "--name", "Taxi", "--desc", "Cab 1" },
               QStringList { "set", "--setup", "2" } + CompleteFields }
        << QStringList { "build", "--setup", "2", "--out", "IMAGE" } << qint64(2) << 1 << "corvane-cli build"
        << "RegCallSeqMin (empty) → 8; Scan added";
}

// Setup 1 is complete and written once before each row (so that its own corrections are made).
void TestVersions::versionPerKindOfChange()
{
    QFETCH(QList<QStringList>, before);
    QFETCH(QStringList, change);
    QFETCH(qint64, setup);
    QFETCH(int, versions);
    QFETCH(QString, source);
    QFETCH(QString, summary);
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    QCOMPARE(cli({ "build", "--setup", "1", "--out", path("first.bin") }).exitCode, 0);
    // Works on a copy of the words and replaces inside each of them. A file that one step writes
    // and a later one reads gets the same path both times.
    const auto placed = [this](QStringList words) {
        words.replaceInStrings("IMAGE", path("image.bin"));
        words.replaceInStrings("FILE.json", path("setup.json"));
        words.replaceInStrings("FILE.csv", path("channels.csv"));
        words.replaceInStrings("RADIO", port("radio"));
        return words;
    };
    for (const QStringList &step : before) {
        const Run run = cli(placed(step));
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }
    // Taken after the steps, so that only the change itself is counted. It is empty for the rows
    // that create setup 2.
    const QJsonArray was = history(setup);
    // The list is newest first, so index 1 is the version before the newest. Rows without PREVIOUS
    // ignore the number.
    const QString previous = QString::number(was.size() > 1 ? was[1].toObject()["Version"].toInteger() : 0);
    change.replaceInStrings("PREVIOUS", previous);
    source.replace("PREVIOUS", previous);
    const Run run = cli(placed(change));
    QVERIFY2(run.exitCode == 0, run.err.constData());

    const QJsonArray now = history(setup);
    QCOMPARE(now.size(), was.size() + versions);
    // The newest version then comes from an earlier step, and the row's source and summary do not
    // describe it.
    if (versions == 0)
        return;
    const QJsonObject newest = now.first().toObject();
    // The source has to match in full, while the summary only has to contain the row's text, as an
    // image or a build can change further fields.
    QCOMPARE(newest["Source"].toString(), source);
    QVERIFY2(newest["Summary"].toString().contains(summary), qPrintable(newest["Summary"].toString()));
    // Numbered by the change counter, which only grows.
    if (!was.isEmpty())
        QVERIFY(newest["Version"].toInteger() > was.first().toObject()["Version"].toInteger());
    // An invalid date would mean that the time is not in ISO format.
    QVERIFY(QDateTime::fromString(newest["Time"].toString(), Qt::ISODate).isValid());
    QVERIFY(!newest["User"].toString().isEmpty() && !newest["Host"].toString().isEmpty());
}

void TestVersions::historyDiffAndRevert()
{
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    // The second setup serves the comparison by --with further down; it differs from the first in
    // its description.
    QCOMPARE(completeSetup("Fire Brigade", "Engine 2"), 2);
    QCOMPARE(cli({ "set", "--setup", "1", "Tx.Tx1Transmit=21402", "LsVolume=5" }).exitCode, 0);
    QCOMPARE(
        cli({ "set", "--setup", "1", "Tx.Tx1Transmit=21403", "Channels.0.Rx=146050", "Channels.0.Tx=146050" }).exitCode,
        0);
    const QJsonArray versions = history(1);
    QCOMPARE(versions.size(), 4); // new, set (complete), and the two above
    // Index 0 is the newest of the four versions and 3 the first. The array is not read again
    // after the revert, so number(2) keeps meaning the completed setup before the two changes.
    const auto number = [&](int i) { return QString::number(versions[i].toObject()["Version"].toInteger()); };
    // LsVolume is missing here because it was 5 before this change too; a summary covers just the
    // step from the version before.
    QCOMPARE(versions[0].toObject()["Summary"].toString(),
        "Tx.Tx1Transmit 21402 → 21403; Channels.0.Rx 146025 → 146050; Channels.0.Tx 146025 → 146050");

    Run run = cli({ "history", "--setup", "1", "--format", "tsv" });
    QCOMPARE(run.outLines().value(0), "Version\tTime\tHost\tUser\tSource\tSummary");
    QCOMPARE(run.outLines().size(), 5);
    QVERIFY(run.outLines()[4].startsWith(number(3) + "\t")
        && run.outLines()[4].endsWith("\tcorvane-cli new\tfirst version"));

    // The newest against the one before it, by default.
    run = cli({ "diff", "--setup", "1" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outLines(),
        QStringList(
            { "Tx.Tx1Transmit\t21402\t21403", "Channels.0.Rx\t146025\t146050", "Channels.0.Tx\t146025\t146050" }));
    // Spans both changes: Tx.Tx1Transmit goes from empty straight to 21403, without the 21402 in
    // between. CSV lines end in CRLF, and splitting at the line feed leaves the carriage return.
    run = cli({ "diff", "--setup", "1", "--from", number(2), "--format", "csv" });
    QCOMPARE(run.outLines(),
        QStringList({ "Field,From,To\r", "LsVolume,,5\r", "Tx.Tx1Transmit,,21403\r", "Channels.0.Rx,146025,146050\r",
            "Channels.0.Tx,146025,146050\r" }));
    // From newer to older is allowed as well; the same three fields differ.
    run = cli({ "diff", "--setup", "1", "--from", number(0), "--to", number(1), "--format", "json" });
    QCOMPARE(QJsonDocument::fromJson(run.out).array().size(), 3);
    // Compares two setups instead of two versions. The description given to new appears as
    // FirstName, and values that setup 2 does not have are left empty after the last tab.
    run = cli({ "diff", "--setup", "1", "--with", "2" });
    QCOMPARE(run.outLines(),
        QStringList({ "FirstName\tEngine 1\tEngine 2", "LsVolume\t5\t", "Tx.Tx1Transmit\t21403\t",
            "Channels.0.Rx\t146050\t146025", "Channels.0.Tx\t146050\t146025" }));

    // The first version has none before it, so the default for --from fails and the command ends
    // with 1.
    run = cli({ "diff", "--setup", "1", "--to", number(3) });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList { "corvane-cli: version " + number(3)
            + " is the first of setup 1: --from names the one to compare it with" });
    run = cli({ "diff", "--setup", "1", "--from", "999" });
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: setup 1 has no version 999" });
    // Options that exclude each other and a version that is not a number end with 2, unlike the
    // well-formed requests above that fail with 1 on what is stored.
    QCOMPARE(cli({ "diff", "--setup", "1", "--with", "2", "--to", number(1) }).exitCode, 2);
    QCOMPARE(cli({ "diff", "--setup", "1", "--from", "x" }).exitCode, 2);
    run = cli({ "history", "--setup", "9" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: there is no setup with ID 9" });

    // A revert is a version of its own, equal to the one it names.
    const QByteArray asBefore = cli({ "show", "--setup", "1" }).out;
    run = cli({ "revert", "--setup", "1", "--to", number(2) });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The four versions from before stay and the revert becomes the fifth; the command prints its
    // number, which the next checks use.
    const QJsonArray reverted = history(1);
    QCOMPARE(reverted.size(), 5);
    QCOMPARE(run.outLines(), QStringList { QString::number(reverted[0].toObject()["Version"].toInteger()) });
    QCOMPARE(reverted[0].toObject()["Source"].toString(), "corvane-cli revert to " + number(2));
    // No output means no difference: the new version equals the one that was named.
    QCOMPARE(cli({ "diff", "--setup", "1", "--from", number(2), "--to", run.outLines().value(0) }).out, QByteArray());
    QVERIFY(cli({ "show", "--setup", "1" }).out != asBefore);
    // To the version it is: nothing stored.
    run = cli({ "revert", "--setup", "1", "--to", run.outLines().value(0) });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errLines(),
        QStringList {
            "corvane-cli: setup 1 is as version " + run.outLines().value(0) + " already; nothing was stored" });
    // Neither the revert to the current content nor the one to an unknown version may add to the
    // history; this count covers the first of them.
    QCOMPARE(history(1).size(), 5);
    run = cli({ "revert", "--setup", "1", "--to", "999" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: setup 1 has no version 999; setup 1 is unchanged" });
}

// Delete keeps the history; undelete brings the setup back under its ID and goes on with it.
void TestVersions::deletedSetupKeepsItsHistory()
{
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    const QJsonArray before = history(1);
    QCOMPARE(cli({ "delete", "--setup", "1" }).exitCode, 0);
    // The history can still be read by setup ID while the setup is deleted, and the deletion
    // itself adds no version.
    QCOMPARE(history(1), before);
    // A deleted setup can no longer be changed, even though its history is there.
    QCOMPARE(cli({ "set", "--setup", "1", "LsVolume=5" }).exitCode, 1);
    // The --id here is not the setup's ID in general: migrateCopiesTheHistory() uses --id 1 to
    // bring back setup 2. With setup 1 as the first one deleted, both are 1. The command prints
    // the ID of the setup.
    const Run back = cli({ "undelete", "--id", "1" });
    QCOMPARE(back.outLines(), QStringList { "1" });
    const QJsonArray after = history(1);
    QCOMPARE(after.size(), before.size() + 1);
    QVERIFY(after[0].toObject()["Version"].toInteger() > before[0].toObject()["Version"].toInteger());
    // The version added by undelete has the same content as the one before it, so the default
    // comparison finds nothing.
    QCOMPARE(cli({ "diff", "--setup", "1" }).out, QByteArray());
    QCOMPARE(cli({ "set", "--setup", "1", "LsVolume=5" }).exitCode, 0);
    QCOMPARE(history(1)[0].toObject()["Summary"].toString(), "LsVolume (empty) → 5");
}

void TestVersions::setAcrossSetups()
{
    for (const char *name : { "Engine 1", "Engine 2", "Engine 3" })
        QVERIFY(completeSetup("Fire Brigade", name) > 0);
    // Changing the radio type takes setup 3 out of the RadioType=VHF1 condition used below and
    // gives it a third version.
    QCOMPARE(
        cli({ "set", "--setup", "3", "RadioType=VHF1H", "ChannelRangeMin=146", "ChannelRangeMax=174" }).exitCode, 0);
    const QByteArray shown = cli({ "show", "--setup", "1" }).out;

    // A dry run says what would change, setup by setup, and stores nothing.
    Run run = cli({ "set", "--all", "--where", "RadioType=VHF1", "--dry-run", "Channels.0.Rx=146050",
        "Channels.0.Tx=146050", "ToneSystem=CCIR" });
    QCOMPARE(run.exitCode, 0);
    // ToneSystem is not listed because both setups hold CCIR already, and setup 3 is not listed
    // because the condition leaves it out.
    QCOMPARE(run.outLines(),
        QStringList({ "1\tChannels.0.Rx\t146025\t146050", "1\tChannels.0.Tx\t146025\t146050",
            "2\tChannels.0.Rx\t146025\t146050", "2\tChannels.0.Tx\t146025\t146050" }));
    // The total counts the setups that meet the condition, not the three that exist.
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: dry run: 2 of 2 setups would change; nothing was stored" });
    QCOMPARE(cli({ "show", "--setup", "1" }).out, shown);
    // Still the two versions from completeSetup(), so the dry run stored none.
    QCOMPARE(history(1).size(), 2);

    // The range names setup 3 as well, so it is the condition that keeps it out.
    run = cli({ "set", "--setup", "1-3", "--where", "RadioType=VHF1", "Channels.0.Rx=146050", "Channels.0.Tx=146050" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    for (const qint64 id : { 1, 2 }) {
        QCOMPARE(history(id).size(), 3);
        QCOMPARE(history(id)[0].toObject()["Summary"].toString(),
            "Channels.0.Rx 146025 → 146050; Channels.0.Tx 146025 → 146050");
    }
    QCOMPARE(history(3).size(), 3); // complete, the radio type, and not this change
    QVERIFY(!cli({ "show", "--setup", "3" }).out.contains("146050"));
}

void TestVersions::setAcrossSetupsRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 2 for arguments that are wrong in themselves, 1 for those refused because of what the
    // database holds.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Setup 2 holds its channel 0 on a raster that 146031.25 is not on: nothing at all changes.
    QTest::newRow("one setup refuses")
        << QStringList { "set", "--setup", "1,2", "Channels.0.Rx=146037.5", "Channels.0.Tx=146037.5" } << 1
        << "corvane-cli: setup 2: Channels.0: Rx 146037.5 kHz is not on the 25 kHz raster from 146 MHz; no setup was "
           "changed";
    // Setup 1 exists and would take the value, yet it must stay as it was because setup 7 is
    // missing.
    QTest::newRow("a setup that is not there")
        << QStringList { "set", "--setup", "1,7", "LsVolume=3" } << 1 << "corvane-cli: there is no setup with ID 7";
    QTest::newRow("no such list") << QStringList { "set", "--setup", "1,x", "LsVolume=3" } << 2
                                  << "corvane-cli: option '--setup' needs setup IDs such as 1,3,5-9, not '1,x'";
    QTest::newRow("a range backwards") << QStringList { "set", "--setup", "2-1", "LsVolume=3" } << 2
                                       << "corvane-cli: option '--setup' needs setup IDs such as 1,3,5-9, not '2-1'";
    QTest::newRow("both") << QStringList { "set", "--setup", "1", "--all", "LsVolume=3" } << 2
                          << "corvane-cli: --setup and --all exclude each other";
    QTest::newRow("no setup holds it") << QStringList { "set", "--all", "--where", "RadioType=UHF", "LsVolume=3" } << 1
                                       << "corvane-cli: no setup holds RadioType=UHF; no setup was changed";
    // The unknown field is noticed while a setup is compared with the condition, so the message
    // names setup 1 and the exit code is 1.
    QTest::newRow("a condition of no field")
        << QStringList { "set", "--all", "--where", "Colour=red", "LsVolume=3" } << 1
        << "corvane-cli: setup 1: --where Colour=red: no field of a setup (FIELD=VALUE, see set --help); no setup was "
           "changed";
}

void TestVersions::setAcrossSetupsRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    QCOMPARE(completeSetup("Fire Brigade", "Engine 2"), 2);
    // Channel 0 at 146025 kHz lies one step of 25 kHz above 146 MHz, so this is accepted. The
    // 146037.5 kHz of the first row would be 1.5 steps.
    QCOMPARE(cli({ "set", "--setup", "2", "ChannelRaster=25" }).exitCode, 0);
    // Exported to standard output and compared byte for byte afterwards, so a partial change to
    // either setup shows up in any exported field.
    const QByteArray one = cli({ "export", "--setup", "1", "--out", "-" }).out;
    const QByteArray two = cli({ "export", "--setup", "2", "--out", "-" }).out;
    const Run run = cli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.errLines().value(0), message);
    QCOMPARE(cli({ "export", "--setup", "1", "--out", "-" }).out, one);
    QCOMPARE(cli({ "export", "--setup", "2", "--out", "-" }).out, two);
    // A refused change must leave no version behind either; two is what completeSetup() made.
    QCOMPARE(history(1).size(), 2);
}

// Three radios written from one setup, one with a label and two without (one entry of two), then
// the change across setups: all three need it, the plan names them, a fleet run writes them, and
// each holds the newest version.
void TestVersions::radiosKnowWhatTheyHold()
{
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    // Ends with --port, so each call has to append the port first and further options after it.
    const QStringList write { "write", "--setup", "1", "--no-power", "--port" };
    Run run = cli(write + QStringList { port("a"), "--label", "Engine 1" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    for (const char *radio : { "b", "c" })
        QCOMPARE(cli(write + QStringList { port(radio) }).exitCode, 0);
    // Read after the writes, because the first build of a setup can store its corrections as a
    // version, and the radios hold that one.
    const qint64 written = history(1)[0].toObject()["Version"].toInteger();

    run = cli({ "radios", "--format", "json" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QJsonArray radios = QJsonDocument::fromJson(run.out).array();
    // Radios b and c hold the same identity and were written without a label, so they cannot be
    // told apart and share one entry.
    QCOMPARE(radios.size(), 2);
    QJsonObject labelled = radios[0].toObject();
    QCOMPARE(labelled["Radio"].toString(), "Engine 1");
    QCOMPARE(labelled["Label"].toString(), "Engine 1");
    QCOMPARE(labelled["Identity"].toString(), "FFFFFFFF / SN000042 / -");
    QCOMPARE(labelled["Count"].toInt(), 1);
    QCOMPARE(labelled["Port"].toString(), port("a"));
    QCOMPARE(labelled["Setup"].toInteger(), 1);
    QCOMPARE(labelled["Version"].toInteger(), written);
    QCOMPARE(labelled["Current"].toBool(), true);
    QJsonObject shared = radios[1].toObject();
    QCOMPARE(shared["Radio"].toString(), "FFFFFFFF / SN000042 / -");
    QCOMPARE(shared["Count"].toInt(), 2);
    // The shared entry shows the port of its latest write, which was c.
    QCOMPARE(shared["Port"].toString(), port("c"));
    QCOMPARE(shared["Note"].toString(), "2 radios share this identity; --label tells them apart");
    QCOMPARE(cli({ "radios", "--outdated" }).out, QByteArray());

    // A read of a radio names the version whose build it holds.
    QCOMPARE(cli({ "read-image", "--out", path("b.bin"), "--port", port("b"), "--no-power", "--label", "Engine 2" })
                 .exitCode,
        0);
    run = cli({ "log", "--format", "json" });
    const QJsonObject read = QJsonDocument::fromJson(run.out).array().last().toObject();
    QCOMPARE(read["Operation"].toString(), "read-image");
    QCOMPARE(read["Label"].toString(), "Engine 2");
    QCOMPARE(read["Written"].toBool(), false);
    // The version is found from the content of the image, as the command names no setup.
    QCOMPARE(read["VersionSetup"].toInteger(), 1);
    QCOMPARE(read["Version"].toInteger(), written);

    QCOMPARE(cli({ "set", "--all", "Channels.0.Rx=146050", "Channels.0.Tx=146050" }).exitCode, 0);
    run = cli({ "radios", "--outdated", "--setup", "1" });
    // Engine 1, Engine 2 from the labelled read, and the entry without a label.
    QCOMPARE(run.outLines().size(), 3);
    QVERIFY2(run.outLines()[0].startsWith("Engine 1\tEngine 1\t"), run.out.constData());
    // The end of the row: setup ID and name, the version held, the newest version, whether it is
    // current, and the fields that changed in between.
    QVERIFY2(run.outLines()[0].contains(
                 QStringLiteral("\t1\tFire Brigade, Engine 1\t%1\t%2\tfalse\tChannels.0.Rx, Channels.0.Tx\t")
                     .arg(written)
                     .arg(history(1)[0].toObject()["Version"].toInteger())),
        run.out.constData());
    QVERIFY(run.outLines()[1].startsWith("Engine 2\tEngine 2\t"));
    // The entry still counts two radios after b was read with a label, which is why the plan below
    // has four rows and not three.
    QVERIFY(run.outLines()[2].startsWith("FFFFFFFF / SN000042 / -\t\tFFFFFFFF / SN000042 / -\t2\t"));
    QCOMPARE(cli({ "radios", "--outdated", "--setup", "2" }).out, QByteArray());

    // The radios with a label on the cables of their simulated radios, the two without on the others.
    const QString plan = path("plan.csv");
    // Three ports for four rows, so one port has to be used twice.
    run = cli({ "radios", "--plan", plan, "--ports", port("a") + "," + port("b") + "," + port("c") });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: " + plan + ": 4 rows on 3 ports" });
    QFile file(plan);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Labelled radios stay on the port they were last seen on. The two others take c, the port
    // still free, and then a again. The empty string at the end of the list gives the last line
    // its newline.
    QCOMPARE(QString::fromUtf8(file.readAll()),
        QStringList({ "port,setup,expect,label", port("a") + ",1,SN000042,Engine 1", port("b") + ",1,SN000042,Engine 2",
                        port("c") + ",1,SN000042,", port("a") + ",1,SN000042,", "" })
            .join(u'\n'));
    // --plan and --ports need each other here; one without the other is wrong usage.
    QCOMPARE(cli({ "radios", "--plan", plan }).exitCode, 2);
    QCOMPARE(cli({ "radios", "--ports", port("a") }).exitCode, 2);

    // The plan as fleet runs it: the second radio on cable a is not run (no Enter comes).
    run = cli({ "fleet", "--plan", plan, "--no-power" });
    QVERIFY2(run.outLines().filter("\tpassed\t").size() == 3, run.out.constData());
    run = cli({ "radios", "--format", "json" });
    const qint64 newest = history(1)[0].toObject()["Version"].toInteger();
    // All entries are checked, including the shared one, of which only one radio was written in
    // this run.
    for (const QJsonValue &radio : QJsonDocument::fromJson(run.out).array()) {
        QCOMPARE(radio.toObject()["Version"].toInteger(), newest);
        QCOMPARE(radio.toObject()["Current"].toBool(), true);
    }
    QCOMPARE(cli({ "radios", "--outdated" }).out, QByteArray());
    // Nothing is outdated after the fleet run, so this succeeds without writing a plan.
    run = cli({ "radios", "--plan", plan, "--ports", port("a") });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: no radio needs a change; no plan was written" });

    // Restoring what radio a held before the fleet run puts the older version back into it.
    qint64 kept = 0;
    for (const QJsonValue &image : QJsonDocument::fromJson(cli({ "images", "--format", "json" }).out).array()) {
        const QJsonObject i = image.toObject();
        // Port a was written twice, so it can have more than one such image. The first match is
        // kept, and the version checked after the restore shows that it is the one from before the
        // fleet run.
        if (!kept && i["Operation"].toString() == "before-write" && i["Port"].toString() == port("a"))
            kept = i["ID"].toInteger();
    }
    QVERIFY(kept > 0);
    run = cli(
        { "restore", "--image", QString::number(kept), "--port", port("a"), "--no-power", "--label", "Engine 1" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject restored
        = QJsonDocument::fromJson(cli({ "log", "--format", "json" }).out).array().last().toObject();
    QCOMPARE(restored["Written"].toBool(), true);
    // The restored image is recognised as the older version again, though the command gave only
    // the number of the image.
    QCOMPARE(restored["Version"].toInteger(), written);
    run = cli({ "radios", "--outdated", "--format", "json" });
    radios = QJsonDocument::fromJson(run.out).array();
    // Only the restored radio falls behind; the entries of the other radios stay current.
    QCOMPARE(radios.size(), 1);
    QCOMPARE(radios[0].toObject()["Radio"].toString(), "Engine 1");
    QCOMPARE(radios[0].toObject()["Version"].toInteger(), written);
}

void TestVersions::migrateCopiesTheHistory()
{
    QCOMPARE(completeSetup("Fire Brigade", "Engine 1"), 1);
    QCOMPARE(cli({ "set", "--setup", "1", "LsVolume=5" }).exitCode, 0);
    QCOMPARE(cli({ "write", "--setup", "1", "--no-power", "--port", port("a"), "--label", "Engine 1" }).exitCode, 0);
    // A setup deleted with the highest ID: its ID stays its own in the copy.
    QCOMPARE(cli({ "new", "--name", "Gone", "--desc", "deleted" }).outLines(), QStringList { "2" });
    QCOMPARE(cli({ "--yes", "delete", "--setup", "2" }).exitCode, 0);
    // The output is kept as it was printed, so that numbers, times and sources have to be
    // identical in the copy.
    const QByteArray versions = cli({ "history", "--setup", "1", "--format", "json" }).out;
    const QByteArray radios = cli({ "radios" }).out;
    const QString file = path("copy.mdb");
    Run run = cli({ "migrate", "--to", file });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The count includes the versions of the deleted setup 2, which history() can still read.
    QVERIFY(run.outLines().contains(QStringLiteral("SetupVersions %1").arg(history(1).size() + history(2).size())));
    QCOMPARE(cli({ "--database", file, "history", "--setup", "1", "--format", "json" }).out, versions);
    QCOMPARE(cli({ "--database", file, "radios" }).out, radios);
    const QStringList differences = cli({ "diff", "--setup", "1" }).outLines();
    // Makes sure that the comparison below is not between two empty results.
    QVERIFY(!differences.isEmpty());
    QCOMPARE(cli({ "--database", file, "diff", "--setup", "1" }).outLines(), differences);

    // On to PostgreSQL too when the tests run there; in either, a new setup takes a new ID, and
    // the deleted one comes back under its own, its history going on.
    TestDatabase server;
    QStringList targets { file };
    if (TestDatabase::isPostgres()) {
        // Copies from the file, not from the first database, so the history passes through two
        // migrations. This has to happen before the loop below adds setups to the file, so that
        // both targets start out equal.
        run = cli({ "--database", file, "migrate", "--to", server.url() });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        targets.append(server.url());
    }
    for (const QString &target : targets) {
        run = cli({ "--database", target, "new", "--name", "New", "--desc", "after the copy" });
        // 3 and not 2, although setup 1 is the only one left: the ID of the deleted setup is not
        // given out again.
        QCOMPARE(run.outLines(), QStringList { "3" });
        // The first deleted entry is setup 2, so --id 1 prints 2.
        QCOMPARE(cli({ "--database", target, "undelete", "--id", "1" }).outLines(), QStringList { "2" });
        const QJsonArray back
            = QJsonDocument::fromJson(cli({ "--database", target, "history", "--setup", "2", "--format", "json" }).out)
                  .array();
        // The version from new, copied along with the deleted setup, and the one that undelete
        // adds.
        QCOMPARE(back.size(), 2);
        QCOMPARE(back[0].toObject()["Source"].toString(), "corvane-cli undelete");
    }
}

QTEST_GUILESS_MAIN(TestVersions)
#include "tst_versions.moc"
