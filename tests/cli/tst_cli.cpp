// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseLocation.h"
#include "ImageFile.h"
#include "PdfText.h"
#include "RadioSimProcess.h"
#include "SetupSchema.h"
#include "TestDatabase.h"
#include "TestSql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The database of the running test when the tests run on PostgreSQL (the data directory's
// ostrand.ini names it).
QString testDatabaseUrl;

// A test of the data directory's SQLite file itself (or of what it holds as SQLite returns it).
#define SQLITE_ONLY()                                                                                                  \
    do {                                                                                                               \
        if (TestDatabase::isPostgres())                                                                                \
            QSKIP("a test of the SQLite file");                                                                        \
    } while (false)

using Bytes = ImageFile::Bytes;
using ByteChanges = QList<QPair<int, int>>; // address, value

// What one run of the program left behind. The exit code stays -1 when the process could not be
// started or did not end normally, so no test that expects 0, 1 or 2 can pass by accident; err
// then holds the reason.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    QStringList outLines() const { return lines(out); }
    QStringList errLines() const { return lines(err); }
    // Splits at LF and drops empty lines. A CR stays at the end of its line, so output with CR LF
    // such as "a\r\nb\r\n" gives "a\r" and "b\r", and tests of such output have to expect it.
    static QStringList lines(const QByteArray &text)
    {
        return QString::fromLocal8Bit(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// An image of one fill value with single bytes changed. The changes are applied in order, so a
// later one for the same address wins. Addresses have to lie within the image.
Bytes image(const ByteChanges &changes, int fill = 0)
{
    Bytes bytes;
    bytes.fill(quint8(fill));
    for (const auto &[address, value] : changes)
        bytes[address] = quint8(value);
    return bytes;
}

// A field's name as the schema spells it (PostgreSQL returns it in lower case).
QString schemaName(const QString &name)
{
    // The first field that matches in any table decides the spelling. A name the schema does not
    // know, such as that of a computed column, is returned as it came.
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        for (const SetupSchema::Field &field : table.fields) {
            if (field.name.compare(name, Qt::CaseInsensitive) == 0)
                return field.name;
        }
    }
    return name;
}

// Direct access to a database file, as the sqlite3 shell would have it, to complete a setup's
// fields and to read back what the program stored.
class DatabaseFile {
public:
    // sqliteFile: the file at path also when the tests run on PostgreSQL.
    explicit DatabaseFile(const QString &path, bool sqliteFile = false)
    {
        // Starts out as the SQLite file and is overwritten by the server's location when the tests
        // run on PostgreSQL. The conditions stand in this order so that the URL is parsed only
        // when it is needed.
        DatabaseLocation location = DatabaseLocation::sqliteFile(path);
        QString error;
        if (!sqliteFile && TestDatabase::isPostgres() && !DatabaseLocation::parse(testDatabaseUrl, location, error))
            qWarning("%s", qPrintable(error));
        // The connection is registered under one fixed name, so two objects of this class must not
        // be alive at once: adding a connection under a name in use replaces the first. That is
        // why many tests keep theirs in a block of its own.
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(SqlDialect::driverName(location.engine())), name);
        db.setDatabaseName(location.isSqlite() ? path : location.databaseName());
        db.setHostName(location.host());
        db.setUserName(location.userName());
        if (!db.open())
            qWarning("%s", qPrintable(db.lastError().text()));
    }
    // Removes the connection by name, which frees the name for the next object. No query on it may
    // still be alive by then.
    ~DatabaseFile() { QSqlDatabase::removeDatabase(name); }

    bool exec(const QString &statement, const QVariantList &values = {}) const
    {
        return TestSql::exec(QSqlDatabase::database(name), statement, values);
    }

    // Every row of the query as "field=value" texts.
    QStringList rows(const QString &statement, const QVariantList &values = {}) const
    {
        QSqlQuery query = TestSql::run(QSqlDatabase::database(name), statement, values);
        QStringList result;
        // A failed query becomes a single text with the database's message. The comparison in the
        // test then shows the reason instead of an unexplained empty list.
        if (!query.isActive())
            return { "error: " + query.lastError().text() };
        while (query.next()) {
            QStringList fields;
            // One row becomes a text such as "Channel=0 TxInhabit=NONE", with the fields in the
            // order of the query. A NULL reads like an empty text.
            for (int i = 0; i < query.record().count(); ++i)
                fields << schemaName(query.record().fieldName(i)) + "=" + query.value(i).toString();
            result << fields.join(' ');
        }
        return result;
    }

    QVariant value(const QString &statement, const QVariantList &values = {}) const
    {
        return TestSql::value(QSqlDatabase::database(name), statement, values);
    }

    // Every row of a setup in every table, for comparing before and after.
    QStringList setupRows(qint64 id) const
    {
        // The row of List comes first, then the other tables in a fixed order, so two calls can be
        // compared as lists. An empty result means that the setup has left no row in any of these
        // tables.
        QStringList all = rows("SELECT * FROM List WHERE ID = ?", { id });
        for (const char *table : { "Tx", "Dial", "Channels", "RxExt", "TxExt", "Scan" })
            all += rows(QStringLiteral("SELECT * FROM %1 WHERE id = ? ORDER BY rowid").arg(table), { id });
        return all;
    }

    // The fields the build cannot default: a VHF1 radio with CCIR tones and channel 0 at
    // 146.025 MHz.
    bool completeSetup(qint64 id) const
    {
        // True when both statements succeed. A setup made by the program already has channel 0,
        // and the second statement fills it. 146025 kHz lies two steps of 12.5 kHz above the lower
        // band edge of 146 MHz, so it is on the raster.
        return exec("UPDATE List SET RadioType = 'VHF1', ChannelRaster = 12.5, ChannelRangeMin = 146, "
                    "ChannelRangeMax = 174, ToneSystem = 'CCIR', CCIRNom = 100, CCIRExt = 200, CCIRMin = 700, "
                    "CCIRMax = 1300, ZVEINom = 70, ZVEIExt = 140, ZVEIMin = 500, ZVEIMax = 900, TxOn = 100, "
                    "TxOff = 60, RegCallSeqMax = 8, RegTimelagMin = 100, RegTimelagMax = 300, RegTimelagDec = 500, "
                    "Rx1CallLen = 5, Rx1CallTlgr = '12345', DisplayId = 'ID001' WHERE ID = ?",
                   { id })
            && exec("UPDATE Channels SET Rx = 146025, Tx = 146025 WHERE id = ?", { id });
    }

    // Channel 0 becomes an extended channel with a receive setup of type 1 and a transmit setup
    // of type 2 that uses the standard one.
    bool addExtendedSetups(qint64 id) const
    {
        // The database writes yes as -1 and no as 0. Both new rows belong to channel 0, so that
        // channel has to exist. The three statements run in order and stop at the first that
        // fails.
        return exec("UPDATE Channels SET ChExt = -1 WHERE id = ?", { id })
            && exec("INSERT INTO RxExt (id, Ch, Type, UseStandard, CallLen, CallTlg, AckTlg, RingLev, RingNo, "
                    "Pause, RingFreq) VALUES (?, 0, 1, 0, 5, '54321', '9', 3, 2, 1, 1000)",
                { id })
            && exec("INSERT INTO TxExt (id, Ch, Type, UseStandard) VALUES (?, 0, 2, -1)", { id });
    }

    // completeSetup with the tone lengths that the register editor's masks take (the maxima
    // have three digits), as the setup files need them.
    bool completeEditableSetup(qint64 id) const
    {
        return completeSetup(id) && exec("UPDATE List SET CCIRMax = 120, ZVEIMax = 90 WHERE ID = ?", { id });
    }

private:
    // The name under which the connection is registered, the same for each object.
    const QString name = QStringLiteral("tst_cli");
};

} // namespace

// Tests the command line program from outside. Each run is a process of its own, started by cli()
// or cliData(), and is judged by its exit status, its two output streams, and what it left in
// files or in the database, which DatabaseFile reads directly. init() gives each test an empty
// folder, so state passes between the runs of one test but not between tests. The radio is a
// simulated one, reached in the later tests through a file, a network server or a pseudo-terminal.
class TestCli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void usageErrors_data();
    void usageErrors();
    void help();
    void helpAndVersion_data();
    void helpAndVersion();
    void compare_data();
    void compare();
    void compareUnreadableFile_data();
    void compareUnreadableFile();

    void listOfEmptyDatabase();
    void newThenList();
    void newWithoutName();
    void listFormats_data();
    void listFormats();
    void listAsJson();
    void dataDirectory_data();
    void dataDirectory();
    void unusableDataDirectory();
    void notADatabase();
    void readOnlyDatabaseSaysSo();
    void missingDatabaseIsRecovered_data();
    void missingDatabaseIsRecovered();
    void missingSetup_data();
    void missingSetup();
    void buildAndImport_data();
    void buildAndImport();
    void buildIncompleteSetup();
    void importFailureLeavesSetup();
    void importUnreadableFile();
    void extendedBuildAndImport();
    void extendedBuildWithoutExtendedChannel();
    void extendedImportFailureLeavesSetup();
    void question_data();
    void question();
    void reportIntoDataDirectory();
    void reportIntoNamedFile();
    void reportNotWritten();
    void reportAsSheet();

    void setFieldRules_data();
    void setFieldRules();
    void setIsAllOrNothing();
    void buildWarnings_data();
    void buildWarnings();
    void refusalsKeepASetupBuilding_data();
    void refusalsKeepASetupBuilding();
    void jsonRoundTrip_data();
    void jsonRoundTrip();
    void badSetupFiles_data();
    void badSetupFiles();
    void keyGivenTwice();
    void filesAsUsersPipeThem();

    void channelsAsSpreadsheetsWriteThem_data();
    void channelsAsSpreadsheetsWriteThem();
    void badChannelFiles_data();
    void badChannelFiles();

    void copyAndDelete();
    void undelete();
    void migrateThereAndBack();
    void eightProcessesAtOnce();
    void radioWriteVerifyAndReadBack();
    void radioVerifyListsDifferences();
    void radioReadAsksBeforeSaving_data();
    void radioReadAsksBeforeSaving();
    void radioImagesEraseVersionAndProbe();
    void radioLog();
    void radioOverRfc2217();
    void radioOverPseudoTerminal_data();
    void radioOverPseudoTerminal();
    void radioFailures_data();
    void radioFailures();
    void radioCommandChecksTheSetupFirst_data();
    void radioCommandChecksTheSetupFirst();
    void radioFaults_data();
    void radioFaults();
    void ports();
    void portFailuresExplainThemselves();

private:
    // A complete setup written into the simulated radio kept in the file radio.sim.
    qint64 setupInRadio();
    // The simulated radio keeps its memory in this file, so what one process writes into it can be
    // read or verified by the next.
    QString radioPort() const { return QStringLiteral("sim:") + dir->filePath(QStringLiteral("radio.sim")); }
    // Runs corvane-cli with standard input from a pipe, or from a pseudo-terminal on which
    // the input has been typed.
    Run cli(const QStringList &arguments, const QByteArray &input = QByteArray(), bool terminal = false);
    QString writeImage(const QString &name, const Bytes &bytes);
    Bytes readImage(const QString &path);
    // corvane-cli with --data-dir of the test's data folder.
    Run cliData(const QStringList &arguments, const QByteArray &input = QByteArray());
    qint64 newSetup(const QString &name, const QString &description);
    // Lies below the test's folder and does not exist at first on SQLite, where the program has to
    // create it.
    QString dataDir() const { return dir->filePath(QStringLiteral("data")); }
    QString databasePath() const { return dataDir() + QStringLiteral("/qx40.mdb"); }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TestDatabase> server;
    // What the program gets as its environment. init() builds it anew, so a variable that one test
    // adds does not reach the next.
    QProcessEnvironment environment;
};

void TestCli::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    environment = QProcessEnvironment::systemEnvironment();
    // A data folder set in the environment of whoever runs the tests would otherwise replace the
    // program's default and reach that person's own database.
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    // Keeps the platform's default data folder inside the test's own folder.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir->filePath(QStringLiteral("xdg")));
    // The old database is given up before the new one is made; a plain assignment would build the
    // second while the first still exists.
    server.reset();
    server = std::make_unique<TestDatabase>();
    testDatabaseUrl = server->url();
    // On PostgreSQL the data directory has to exist beforehand, since it holds the settings file
    // that names the server. Tests that expect the directory to be absent at first therefore run
    // on SQLite only.
    if (TestDatabase::isPostgres())
        QVERIFY(QDir().mkpath(dataDir()) && server->useIn(dataDir()));
}

// Runs the program to its end and collects what it printed. With terminal set, standard input is
// the slave end of a pseudo-terminal instead of a pipe, so the program takes the input as typed by
// a person and may ask questions.
Run TestCli::cli(const QStringList &arguments, const QByteArray &input, bool terminal)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    Run run;
    int master = -1;
    int slave = -1;
    if (terminal) {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // itself. The slave can be opened only after grantpt and unlockpt, so the order of the
        // calls in the condition matters.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
            || (slave = open(ptsname(master), O_RDWR | O_NOCTTY)) < 0) {
            run.err = "no pseudo-terminal";
            return run;
        }
        // The input is typed before the program starts. It waits in the terminal's queue until the
        // program reads it.
        if (write(master, input.constData(), input.size()) != input.size())
            run.err = "cannot type on the pseudo-terminal";
        // Runs in the child process just before the program is loaded. It puts the slave in place
        // of the pipe that QProcess prepared as standard input.
        process.setChildProcessModifier([slave] { dup2(slave, STDIN_FILENO); });
    }
    // Both ends stay open until the program has ended. Closing the master earlier would hang up
    // the terminal and end the program's input too soon.
    const auto closeTerminal = qScopeGuard([&] {
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    });
    process.start(QStringLiteral(CORVANE_CLI), arguments);
    if (!process.waitForStarted()) {
        run.err = "cannot start " CORVANE_CLI;
        return run;
    }
    if (!terminal)
        process.write(input);
    // Closes the pipe so that a program reading standard input to its end does not wait forever.
    // With a terminal nothing was written to the pipe, and the program does not read from it.
    process.closeWriteChannel();
    // A program that hangs for a minute or crashes counts as a failed run. The exit code then
    // stays at -1, and what it printed to standard error is kept for the message.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = "corvane-cli did not end normally: " + process.readAllStandardError();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The file name decides the format: a name ending in .hex, in either case, is written as Intel HEX
// and .bin as raw bytes. A failure is only a warning here; the test then fails at the step that
// uses the file.
QString TestCli::writeImage(const QString &name, const Bytes &bytes)
{
    const QString path = dir->filePath(name);
    QString error;
    if (!ImageFile::write(path, bytes, error))
        qWarning("%s", qPrintable(error));
    return path;
}

Run TestCli::cliData(const QStringList &arguments, const QByteArray &input)
{
    // The data directory goes in front, because the program refuses global options after the
    // command.
    return cli(QStringList { "--data-dir", dataDir() } + arguments, input);
}

// Creates a setup through the program and returns the ID it prints. The ID has to be the only line
// of output; anything else is reported as a warning, and the result is -1 when the first line is
// no number.
qint64 TestCli::newSetup(const QString &name, const QString &description)
{
    const Run run = cliData({ "new", "--name", name, "--desc", description });
    bool ok = false;
    const qint64 id = run.outLines().value(0).toLongLong(&ok);
    if (run.exitCode != 0 || !ok || run.outLines().size() != 1)
        qWarning("new failed: %s %s", run.out.constData(), run.err.constData());
    return ok ? id : -1;
}

// The image is cleared first, so a file that cannot be read gives zeros and a warning instead of
// undefined bytes.
Bytes TestCli::readImage(const QString &path)
{
    Bytes bytes;
    bytes.fill(0);
    QString error;
    if (!ImageFile::read(path, bytes, error))
        qWarning("%s", qPrintable(error));
    return bytes;
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("usage");

    // Which usage line follows the problem depends on how far the command line was understood.
    // Before a command is recognised it is the general one, afterwards the one of that command.
    const QString general = "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] COMMAND [OPTIONS]";
    const QString build
        = "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] build --setup ID --out FILE [--ext]";
    const QString compare
        = "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] compare RADIO DATABASE [--ext]";
    QTest::newRow("nothing") << QStringList {} << "no command given" << general;
    QTest::newRow("unknown command") << QStringList { "frobnicate" } << "unknown command 'frobnicate'" << general;
    QTest::newRow("unknown global option")
        << QStringList { "--verbose", "list" } << "unknown option '--verbose'" << general;
    QTest::newRow("yes and no") << QStringList { "--yes", "--no", "list" } << "--yes and --no exclude each other"
                                << general;
    QTest::newRow("data dir without value")
        << QStringList { "--data-dir" } << "option '--data-dir' needs a value" << general;
    QTest::newRow("global option after the command")
        << QStringList { "list", "--yes" } << "option '--yes' is a global option; global options go before the command"
        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] list [--format tsv|csv|json]";
    QTest::newRow("global option with its value after the command")
        << QStringList { "build", "--setup", "1", "--out", "x", "--data-dir", "d" }
        << "option '--data-dir' is a global option; global options go before the command" << build;
    QTest::newRow("argument to list")
        << QStringList { "list", "extra" } << "unexpected argument 'extra'"
        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] list [--format tsv|csv|json]";
    QTest::newRow("non-numeric ID") << QStringList { "build", "--setup", "abc", "--out", "x" }
                                    << "option '--setup' needs a number, not 'abc'" << build;
    // -1 is taken as the value of --setup and refused as a number. A word that starts with two
    // dashes, as in the row "option as value" below, is not taken as a value at all.
    QTest::newRow("negative ID") << QStringList { "build", "--setup", "-1", "--out", "x" }
                                 << "option '--setup' needs a number, not '-1'" << build;
    QTest::newRow("ID with a tail") << QStringList { "build", "--setup", "1x", "--out", "x" }
                                    << "option '--setup' needs a number, not '1x'" << build;
    QTest::newRow("missing option") << QStringList { "build", "--out", "x" } << "option '--setup' is missing" << build;
    QTest::newRow("value missing at the end")
        << QStringList { "build", "--setup", "1", "--out" } << "option '--out' needs a value" << build;
    QTest::newRow("option as value") << QStringList { "build", "--setup", "--out", "x" }
                                     << "option '--setup' needs a value" << build;
    QTest::newRow("option twice") << QStringList { "build", "--setup", "1", "--out", "x", "--ext", "--ext" }
                                  << "option '--ext' is given twice" << build;
    // --out exists, but for other commands. Each command knows its own options only, so import
    // reports it as unknown.
    QTest::newRow("option of another command")
        << QStringList { "import", "--setup", "1", "--in", "x", "--out", "y" } << "unknown option '--out'"
        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] import --setup ID --in FILE [--ext]";
    QTest::newRow("new without description")
        << QStringList { "new", "--name", "x" } << "option '--desc' is missing"
        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] new --name NAME --desc DESC";
    QTest::newRow("compare with one file")
        << QStringList { "compare", "a" } << "argument DATABASE is missing" << compare;
    QTest::newRow("compare with three files")
        << QStringList { "compare", "a", "b", "c" } << "unexpected argument 'c'" << compare;
    // The test has already given a valid directory in front of these arguments, so this is a
    // second --data-dir. The empty value is what gets reported.
    QTest::newRow("empty data directory")
        << QStringList { "--data-dir", "", "list" } << "option '--data-dir' cannot be empty" << general;
    QTest::newRow("empty port")
        << QStringList { "version", "--port", "" } << "option '--port' cannot be empty"
        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] version [--port PORT] "
           "[--baud N] [--pulse MS] [--no-power] [--log FILE] [--no-backup] [--label TEXT]";
    QTest::newRow("empty file") << QStringList { "build", "--setup", "1", "--out", "" }
                                << "option '--out' cannot be empty" << build;
}

void TestCli::usageErrors()
{
    // On PostgreSQL init() has already created the data directory, so the checks below that it
    // does not exist cannot be made there.
    SQLITE_ONLY();
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    QFETCH(QString, usage);
    const QString dataDir = dir->filePath("data");
    const Run run = cli(QStringList { "--data-dir", dataDir } + arguments);
    // Status 2 is kept for a wrong command line; a command that was understood but failed ends
    // with 1. The problem and the usage are the whole of the error output.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.errLines(), (QStringList { "corvane-cli: " + problem, usage }));
    QVERIFY(run.out.isEmpty());
    QVERIFY2(!QFileInfo::exists(dataDir), "a wrong command line must not touch the data directory");
    QVERIFY2(!QFileInfo::exists(dir->filePath("xdg")), "nor the default one");
}

// The usage and the global options once, then each command with its options, and the exit
// statuses.
void TestCli::help()
{
    const Run run = cli({ "--help" });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QStringList lines = run.outLines();
    QCOMPARE(lines.value(0), "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] COMMAND [OPTIONS]");
    for (const char *command : { "  list [--format tsv|csv|json]", "  new --name NAME --desc DESC",
             "  build --setup ID --out FILE [--ext]", "  compare RADIO DATABASE [--ext]", "  images prune --keep N" })
        QVERIFY2(lines.contains(command), command);
    // Past the usage line, each global option stands on its own line only.
    const QStringList afterUsage = lines.mid(1);
    // Counts the lines that name each global option. The usage line names them too and is left
    // out, so a result above 1 would mean that the commands repeat them.
    for (const char *global : { "--data-dir", "--database", "--yes" }) {
        const auto naming = std::count_if(
            afterUsage.begin(), afterUsage.end(), [&](const QString &l) { return l.contains(QLatin1String(global)); });
        QVERIFY2(naming == 1, global);
    }
    const QString exitStatus = lines.last();
    // The three high numbers are 128 plus the number of the signal that ended the program: 130 for
    // SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
    for (const char *status : { "0 done", "1 failed", "2 wrong command line", "130", "143", "129" })
        QVERIFY2(exitStatus.contains(QLatin1String(status)), qPrintable(exitStatus));
}

void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    const QString buildUsage
        = "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] build --setup ID --out FILE [--ext]";
    QTest::newRow("-h") << QStringList { "-h" }
                        << "usage: corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] COMMAND [OPTIONS]";
    QTest::newRow("--version") << QStringList { "--version" } << "corvane-cli 3.11";
    QTest::newRow("command --help") << QStringList { "build", "--help" } << buildUsage;
    // The command still lacks its --out here. Asking for help wins over that, so there is no usage
    // error.
    QTest::newRow("command -h after options") << QStringList { "build", "--setup", "1", "-h" } << buildUsage;
}

// Help and version need no data directory and take no other option into account.
void TestCli::helpAndVersion()
{
    SQLITE_ONLY();
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const QString dataDir = dir->filePath("data");
    const Run run = cli(QStringList { "--data-dir", dataDir } + arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.outLines().value(0), firstLine);
    QVERIFY(!QFileInfo::exists(dataDir));
}

void TestCli::compare_data()
{
    QTest::addColumn<ByteChanges>("radio");
    QTest::addColumn<ByteChanges>("database");
    QTest::addColumn<bool>("ext");
    QTest::addColumn<QString>("radioName");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("equal") << ByteChanges {} << ByteChanges {} << false << "radio.bin"
                           << QStringList { "Differences: 0" };
    // The main comparison leaves out address 0 and addresses 30 to 35. Both images differ at each
    // of these seven addresses, and the count is still 0.
    QTest::newRow("only unreported addresses")
        << ByteChanges { { 0, 0x10 }, { 30, 1 }, { 31, 2 }, { 32, 3 }, { 33, 4 }, { 34, 5 }, { 35, 6 } }
        << ByteChanges {} << false << "radio.bin" << QStringList { "Differences: 0" };
    // The command takes the radio's file first, but each line shows the database byte first: 1A is
    // from the database and 2B from the radio.
    QTest::newRow("database byte first") << ByteChanges { { 165, 0x2B } } << ByteChanges { { 165, 0x1A } } << false
                                         << "radio.bin" << QStringList { "Pos(165) 1A/2B Tx3Call", "Differences: 1" };
    QTest::newRow("in address order, unnamed as ----")
        << ByteChanges { { 254, 0xFF }, { 120, 1 }, { 1, 0x12 } } << ByteChanges {} << false << "radio.bin"
        << QStringList { "Pos(1) 00/12 RadioType", "Pos(120) 00/01 ----", "Pos(254) 00/FF CHANNEL ALLOC",
               "Differences: 3" };
    // The ending is written in capitals to show that the format is recognised in either case. The
    // other file is raw, so the two formats can be mixed.
    QTest::newRow("radio image in Intel HEX") << ByteChanges { { 511, 0xAB } } << ByteChanges {} << false << "radio.HEX"
                                              << QStringList { "Pos(511) 00/AB ----", "Differences: 1" };
    // Four bytes differ but three are reported, because the extended comparison leaves out address
    // 0. Addresses 1 and 2 carry other names than in the main image.
    QTest::newRow("extended names") << ByteChanges { { 0, 0xA5 }, { 1, 1 }, { 2, 3 }, { 300, 7 } } << ByteChanges {}
                                    << true << "radio.bin"
                                    << QStringList { "Pos(1) 00/01 Setup Type", "Pos(2) 00/03 No. of Channels",
                                           "Pos(300) 00/07 ----", "Differences: 3" };
}

void TestCli::compare()
{
    QFETCH(ByteChanges, radio);
    QFETCH(ByteChanges, database);
    QFETCH(bool, ext);
    QFETCH(QString, radioName);
    QFETCH(QStringList, expected);
    QStringList arguments { "compare", writeImage(radioName, image(radio)),
        writeImage("database.bin", image(database)) };
    if (ext)
        arguments << "--ext";
    const Run run = cli(arguments);
    QCOMPARE(run.outLines(), expected);
    // Equal images give the count line alone, so one expected line means status 0. With
    // differences the status is 1, which lets a script branch on the result.
    QCOMPARE(run.exitCode, expected.size() == 1 ? 0 : 1);
    QVERIFY(run.err.isEmpty());
}

void TestCli::compareUnreadableFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << "cannot open: No such file or directory";
    QTest::newRow("wrong size") << QByteArray(100, '\0') << "not a 512-byte image (100 bytes)";
}

void TestCli::compareUnreadableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString database = dir->filePath("database.bin");
    // With no content the file is not created at all, which is the case of the missing file.
    if (!content.isEmpty()) {
        QFile f(database);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The radio file is good and the database file bad, so the message has to name the second
    // file.
    const Run run = cli({ "compare", writeImage("radio.bin", image({})), database });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: " + database + ": " + message });
    QVERIFY(run.out.isEmpty());
}

void TestCli::listOfEmptyDatabase()
{
    SQLITE_ONLY();
    const Run run = cliData({ "list" });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    // Even a command that only reads creates the database when there is none. Its list is empty,
    // so nothing is printed, not even a heading.
    QVERIFY(QFileInfo::exists(databasePath()));
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT COUNT(*) FROM List").toInt(), 0);
}

void TestCli::newThenList()
{
    // Created in an order that differs from the listing. The names are sorted without regard to
    // case and equal ones by description, so "alpha" with "a" comes before "Alpha" with "y",
    // although it was made later.
    const qint64 beta = newSetup("beta", "x");
    const qint64 upper = newSetup("Alpha", "y");
    const qint64 lower = newSetup("alpha", "a");
    QVERIFY(beta > 0 && upper > 0 && lower > 0);
    QCOMPARE(QSet<qint64>({ beta, upper, lower }).size(), 3);

    const Run run = cliData({ "list" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outLines(),
        (QStringList { QString::number(lower) + "\talpha\ta\t\t", QString::number(upper) + "\tAlpha\ty\t\t",
            QString::number(beta) + "\tbeta\tx\t\t" }));

    // A new setup is more than its row in List: it also gets channel 0, a row in Tx and a row in
    // Dial. The later tests rely on them, since they fill these rows with UPDATE.
    DatabaseFile db(databasePath());
    QCOMPARE(db.rows("SELECT Channel, TxInhabit FROM Channels WHERE id = ?", { beta }),
        QStringList { "Channel=0 TxInhabit=NONE" });
    QCOMPARE(db.value("SELECT COUNT(*) FROM Tx WHERE id = ?", { beta }).toInt(), 1);
    QCOMPARE(db.value("SELECT COUNT(*) FROM Dial WHERE id = ?", { beta }).toInt(), 1);
}

void TestCli::newWithoutName()
{
    const Run run = cliData({ "new", "--name", "", "--desc", "x" });
    // The option was given, with an empty value, so the command line is in order and the status is
    // 1 instead of 2. The setup is refused when it is to be saved.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines().value(0), "Name and Desc. must have a value");
    QVERIFY(run.out.isEmpty());
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT COUNT(*) FROM List").toInt(), 0);
}

void TestCli::listFormats_data()
{
    QTest::addColumn<QString>("format"); // empty: no --format
    QTest::addColumn<QByteArray>("expected"); // %1 the ID
    // Without --format there is no heading line, while tsv has the same rows below one. The two
    // empty fields at the end are the radio type and the tone system, which a new setup does not
    // have yet.
    QTest::newRow("plain lines, fields escaped") << "" << QByteArray("%1\tTab\\there\tLine\\nbreak, \"quoted\"\t\t\n");
    QTest::newRow("tsv") << "tsv"
                         << QByteArray("ID\tLastName\tFirstName\tRadioType\tToneSystem\n"
                                       "%1\tTab\\there\tLine\\nbreak, \"quoted\"\t\t\n");
    // CSV keeps the tab and the line break as they are. The field with the line break is put in
    // quotes and its own quotes are doubled, and each row ends in CR LF.
    QTest::newRow("csv") << "csv"
                         << QByteArray("ID,LastName,FirstName,RadioType,ToneSystem\r\n"
                                       "%1,Tab\there,\"Line\nbreak, \"\"quoted\"\"\",,\r\n");
}

// No name breaks a row: a tab or line break is escaped in tsv and quoted in csv.
void TestCli::listFormats()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, expected);
    // new refuses control characters in a name; a database changed by hand may hold them.
    const qint64 id = newSetup("Plain", "names");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.exec("UPDATE List SET LastName = ?, FirstName = ? WHERE ID = ?",
            { "Tab\there", "Line\nbreak, \"quoted\"", id }));
    }
    QStringList arguments { "list" };
    if (!format.isEmpty())
        arguments << "--format" << format;
    const Run run = cliData(arguments);
    QCOMPARE(run.exitCode, 0);
    // The raw bytes are compared, not lines, so line ends and trailing tabs count as well.
    QCOMPARE(run.out, QString::fromLatin1(expected).arg(id).toLatin1());
}

void TestCli::listAsJson()
{
    const qint64 id = newSetup("Plain", "names");
    {
        DatabaseFile db(databasePath());
        QVERIFY(
            db.exec("UPDATE List SET LastName = ?, FirstName = ? WHERE ID = ?", { "Tab\there", "Line\nbreak", id }));
    }
    // Here the value is joined to the option with an equals sign, which the program takes as well
    // as two separate words.
    const Run run = cliData({ "list", "--format=json" });
    QCOMPARE(run.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
    QCOMPARE(rows.size(), 1);
    // JSON needs none of the escapes of the text formats: after parsing, the tab and the line
    // break are back. The ID is a number, and fields without a value are empty texts.
    QCOMPARE(rows[0].toObject(),
        (QJsonObject { { "ID", id }, { "LastName", "Tab\there" }, { "FirstName", "Line\nbreak" }, { "RadioType", "" },
            { "ToneSystem", "" } }));
}

void TestCli::dataDirectory_data()
{
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<QString>("expected"); // relative to the test folder
    // The rows give the order of precedence: the option, then the variable, then the platform's
    // data folder. The last one lies in the test's folder because init() sets XDG_DATA_HOME.
    QTest::newRow("option") << true << false << "data";
    QTest::newRow("option before variable") << true << true << "data";
    QTest::newRow("variable") << false << true << "from-env";
    QTest::newRow("application data folder") << false << false << "xdg/Corvane";
}

void TestCli::dataDirectory()
{
    SQLITE_ONLY();
    QFETCH(bool, option);
    QFETCH(bool, variable);
    QFETCH(QString, expected);
    if (variable)
        environment.insert("CORVANE_DATA_DIR", dir->filePath("from-env"));
    const Run run
        = option ? cliData({ "new", "--name", "n", "--desc", "d" }) : cli({ "new", "--name", "n", "--desc", "d" });
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QFileInfo::exists(dir->filePath(expected + "/qx40.mdb")), qPrintable(expected));
    // The other places have to stay without a database, so a run that created files in two folders
    // would fail.
    for (const char *other : { "data", "from-env", "xdg/Corvane" }) {
        if (expected != QLatin1String(other))
            QVERIFY2(!QFileInfo::exists(dir->filePath(QString(other) + "/qx40.mdb")), other);
    }
}

void TestCli::unusableDataDirectory()
{
    SQLITE_ONLY();
    // A plain file stands where the directory would be, so the directory can neither be created
    // nor used.
    QFile file(dataDir());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Run run = cliData({ "list" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: cannot create the data directory " + dataDir() });
}

void TestCli::notADatabase()
{
    SQLITE_ONLY();
    QVERIFY(QDir().mkpath(dataDir()));
    QFile file(databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // An SQLite file starts with a fixed heading, so 2048 letters are recognised as no database.
    // The wording of the reason is left open here; the test wants one line, and it has to come
    // from the program.
    file.write(QByteArray(2048, 'x'));
    file.close();
    const Run run = cliData({ "list" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines().size(), 1);
    QVERIFY2(run.errLines().first().startsWith("corvane-cli: "), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

// A database file that its owner made read-only: reading works, a change says why in words.
void TestCli::readOnlyDatabaseSaysSo()
{
    SQLITE_ONLY();
    const qint64 id = newSetup("Fire", "Engine 1");
    QVERIFY(QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(cliData({ "list" }).exitCode, 0);
    const Run run = cliData({ "set", "--setup", QString::number(id), "FirstName=Engine 2" });
    // The write permission is given back before the checks, since a failing check leaves the
    // function at once.
    QFile::setPermissions(databasePath(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList { "corvane-cli: qx40.mdb is read-only: nothing can be stored in it; setup " + QString::number(id)
            + " is unchanged" });
}

void TestCli::missingDatabaseIsRecovered_data()
{
    QTest::addColumn<bool>("soundBackup");
    QTest::newRow("sound backup") << true;
    QTest::newRow("damaged backup") << false;
}

// Every command starts by recovering a missing database from its backup; without a sound
// backup it fails and makes no new, empty database.
void TestCli::missingDatabaseIsRecovered()
{
    SQLITE_ONLY();
    QFETCH(bool, soundBackup);
    const qint64 id = newSetup("Kept", "Radio 1");
    const QString backup = dataDir() + "/QX40.BAK";
    // Moving the database to the name of the backup gives both conditions in one step: the
    // database is missing and a sound backup is there.
    QVERIFY(QFile::rename(databasePath(), backup));
    if (!soundBackup) {
        // The backup keeps its name but no longer holds a database. It must not be put in place
        // then, and an empty database must not appear either, since that would hide the loss.
        QFile file(backup);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(2048, 'x'));
    }

    const Run run = cliData({ "list" });
    if (soundBackup) {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.errLines(),
            QStringList { "Corvane: The database qx40.mdb was missing. It has been recovered from its backup "
                          "QX40.BAK." });
        QCOMPARE(run.outLines(), QStringList { QString::number(id) + "\tKept\tRadio 1\t\t" });
        // A second run finds the recovered database and says nothing more. The backup is still
        // there, so it was copied and not moved.
        const Run again = cliData({ "list" });
        QCOMPARE(again.exitCode, 0);
        QVERIFY(again.err.isEmpty());
        QVERIFY(QFileInfo::exists(backup));
    } else {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(),
            QStringList { "corvane-cli: The database qx40.mdb is missing, and none of its backups (QX40.BAK) passes "
                          "its integrity check. Nothing was changed." });
        QVERIFY(run.out.isEmpty());
        QVERIFY(!QFileInfo::exists(databasePath()));
    }
}

void TestCli::missingSetup_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("build") << QStringList { "build", "--setup", "99", "--out", "image.bin" };
    QTest::newRow("build --ext") << QStringList { "build", "--setup", "99", "--out", "image.bin", "--ext" };
    QTest::newRow("import") << QStringList { "import", "--setup", "99", "--in", "image.bin" };
    QTest::newRow("import --ext") << QStringList { "import", "--setup", "99", "--in", "image.bin", "--ext" };
    QTest::newRow("report") << QStringList { "report", "--setup", "99", "--out", "image.bin" };
}

void TestCli::missingSetup()
{
    QFETCH(QStringList, arguments);
    QVERIFY(newSetup("only", "one") > 0);
    // The file exists beforehand and is filled with FF. For the import it is the input; for build
    // and report it is the output, and finding it unchanged proves that nothing was written before
    // the setup was looked up.
    const QString path = writeImage("image.bin", image({}, 0xFF));
    arguments.replaceInStrings("image.bin", path);
    const Run run = cliData(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: there is no setup with ID 99" });
    QCOMPARE(readImage(path), image({}, 0xFF));
}

void TestCli::buildAndImport_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("raw") << "image.bin";
    QTest::newRow("Intel HEX") << "image.hex";
}

void TestCli::buildAndImport()
{
    QFETCH(QString, fileName);
    // The first setup is complete and the second is fresh, so whatever the second holds in the end
    // came through the image file.
    const qint64 source = newSetup("Source", "complete");
    const qint64 target = newSetup("Target", "empty");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(source));
    }
    const QString path = dir->filePath(fileName);
    Run run = cliData({ "build", "--setup", QString::number(source), "--out", path });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.out.isEmpty());
    const Bytes built = readImage(path);
    QCOMPARE(built[Eep::RadioType], quint8(0x10)); // VHF1, 12.5 kHz
    QCOMPARE(built[Eep::ToneSystem], quint8(0x40));
    QCOMPARE(built[Eep::CCIRNom], quint8(100));
    QCOMPARE(built[Eep::ChannelCount], quint8(1));
    // Channel numbers are stored one higher than they are, so the table's first byte is 1 for
    // channel 0.
    QCOMPARE(built[Eep::ChannelTable], quint8(1)); // channel 0 is stored as 1

    run = cliData({ "import", "--setup", QString::number(target), "--in", path });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.err.isEmpty());
    run = cliData({ "list" });
    QVERIFY(run.outLines().contains(QString::number(target) + "\tTarget\tempty\tVHF1\tCCIR"));
    {
        DatabaseFile db(databasePath());
        // The frequencies pass through the image as raster steps and come back as kHz: two steps
        // of 12.5 above 146000 give 146025 again.
        QCOMPARE(db.rows("SELECT Channel, Rx, Tx FROM Channels WHERE id = ?", { target }),
            QStringList { "Channel=0 Rx=146025 Tx=146025" });
        QCOMPARE(db.value("SELECT Rx1CallTlgr FROM List WHERE ID = ?", { target }).toString(), "12345");
    }

    // Building the target again and comparing the two files closes the circle. The prefix keeps
    // the ending, so both files have the same format.
    const QString again = dir->filePath("again-" + fileName);
    run = cliData({ "build", "--setup", QString::number(target), "--out", again });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const Run compare = cli({ "compare", again, path });
    QCOMPARE(compare.outLines(), QStringList { "Differences: 0" });
    QCOMPARE(compare.exitCode, 0);
}

void TestCli::buildIncompleteSetup()
{
    const qint64 id = newSetup("Fresh", "new");
    const QString path = dir->filePath("image.bin");
    const Run run = cliData({ "build", "--setup", QString::number(id), "--out", path });
    QCOMPARE(run.exitCode, 1);
    // The first line comes from the build, which stops at the missing radio type, and the second
    // from the command. No file is left that could be taken for an image.
    QCOMPARE(run.errLines(),
        (QStringList { "ERROR: Radio Type/Channel Raster",
            QStringLiteral("corvane-cli: the main image of setup %1 was not built").arg(id) }));
    QVERIFY2(!QFileInfo::exists(path), "a failed build writes no file");
}

void TestCli::importFailureLeavesSetup()
{
    const qint64 id = newSetup("Kept", "as is");
    DatabaseFile db(databasePath());
    QVERIFY(db.completeSetup(id));
    // A picture of the setup in all its tables. Comparing it afterwards would also reveal an
    // import that replaced some rows before it failed.
    const QStringList before = db.setupRows(id);
    // An erased radio: 255 channels.
    const Run run
        = cliData({ "import", "--setup", QString::number(id), "--in", writeImage("erased.bin", image({}, 0xFF)) });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        (QStringList { "WriteToDataBase: ERR: Channel number error !!!",
            QStringLiteral("corvane-cli: the main image was not imported; setup %1 is unchanged").arg(id) }));
    QCOMPARE(db.setupRows(id), before);
}

void TestCli::importUnreadableFile()
{
    const qint64 id = newSetup("Kept", "as is");
    DatabaseFile db(databasePath());
    const QStringList before = db.setupRows(id);
    const QString path = dir->filePath("bad.hex");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The end record of an Intel HEX file has the bytes 00 00 00 01, and its checksum is what
    // brings their sum to 0 modulo 256, so FF. With FE in its place the line is refused, and the
    // message gives its number.
    file.write(":00000001FE\n");
    file.close();
    const Run run = cliData({ "import", "--setup", QString::number(id), "--in", path });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: " + path + ": line 1: checksum error" });
    QCOMPARE(db.setupRows(id), before);
}

void TestCli::extendedBuildAndImport()
{
    const qint64 source = newSetup("Source", "extended");
    const qint64 target = newSetup("Target", "plain");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(source));
        // The target gets no extended rows, so those found in it later come from the image alone.
        QVERIFY(db.addExtendedSetups(source));
    }
    const QString path = dir->filePath("ext.hex");
    Run run = cliData({ "build", "--setup", QString::number(source), "--out", path, "--ext" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const Bytes built = readImage(path);
    QCOMPARE(built[0], quint8(0xA5));
    QCOMPARE(built[1], quint8(1));
    QCOMPARE(built[2], quint8(1)); // one extended channel
    QCOMPARE(built[3], quint8(1)); // channel 0

    run = cliData({ "import", "--setup", QString::number(target), "--in", path, "--ext" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    DatabaseFile db(databasePath());
    QCOMPARE(db.rows("SELECT Ch, Type, UseStandard, CallTlg, AckTlg FROM RxExt WHERE id = ?", { target }),
        QStringList { "Ch=0 Type=1 UseStandard=0 CallTlg=54321 AckTlg=9" });
    QCOMPARE(db.rows("SELECT Ch, Type, UseStandard FROM TxExt WHERE id = ?", { target }),
        QStringList { "Ch=0 Type=2 UseStandard=-1" });
    // The import also marks the channel as extended. Without that mark the new rows would belong
    // to a channel that counts as a plain one.
    QCOMPARE(db.value("SELECT ChExt FROM Channels WHERE id = ?", { target }).toInt(), -1);
}

void TestCli::extendedBuildWithoutExtendedChannel()
{
    const qint64 id = newSetup("Plain", "no extended channel");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    const QString path = dir->filePath("ext.bin");
    const Run run = cliData({ "build", "--setup", QString::number(id), "--out", path, "--ext" });
    // The setup is complete enough for a main image but has no channel marked as extended, so the
    // extended build has nothing to put in and fails. As with the main image, no file is written.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        run.errLines().last(), QStringLiteral("corvane-cli: the extended image of setup %1 was not built").arg(id));
    QVERIFY(!QFileInfo::exists(path));
}

void TestCli::extendedImportFailureLeavesSetup()
{
    const qint64 id = newSetup("Kept", "extended");
    DatabaseFile db(databasePath());
    QVERIFY(db.completeSetup(id));
    QVERIFY(db.addExtendedSetups(id));
    const QStringList before = db.setupRows(id);
    // The first two bytes are those of a good extended image, so the import gets as far as the
    // number of channels. The 17 there is refused, and the setup keeps the extended rows it had.
    const QString path = writeImage("ext.bin", image({ { 0, 0xA5 }, { 1, 1 }, { 2, 17 } }, 0xFF));
    const Run run = cliData({ "import", "--setup", QString::number(id), "--in", path, "--ext" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        (QStringList { "ERROR: Ext, Numer of channels",
            QStringLiteral("corvane-cli: the extended image was not imported; setup %1 is unchanged").arg(id) }));
    QCOMPARE(db.setupRows(id), before);
}

// An image without band family bits makes the import ask which band the radio has.
void TestCli::question_data()
{
    QTest::addColumn<QStringList>("answerOption");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("radioType");
    QTest::addColumn<QStringList>("answerLines"); // after the question
    const QString vhf = "You chose VHF and Raster 12,5 KHz";
    const QString uhf = "You chose UHF and Raster 12,5 KHz";
    // The capital N marks the default, the answer that counts when none is given.
    const QString prompt = "(y)es/(N)o? "; // No is the question's default
    QTest::newRow("--yes") << QStringList { "--yes" } << QByteArray() << false << "VHF1" << QStringList { vhf };
    QTest::newRow("--no") << QStringList { "--no" } << QByteArray() << false << "UHF" << QStringList { uhf };
    // The option decides even though a "y" waits on the terminal, and no prompt is printed.
    QTest::newRow("--no on a terminal") << QStringList { "--no" } << QByteArray("y\n") << true << "UHF"
                                        << QStringList { uhf };
    // The same "y" through a pipe is not read as an answer. Input that is no terminal may be data
    // for the command, so the question counts as answered No and a line says so.
    QTest::newRow("no terminal answers no") << QStringList {} << QByteArray("y\n") << false << "UHF"
                                            << QStringList { "answered No: not a terminal; use --yes", uhf };
    QTest::newRow("terminal y") << QStringList {} << QByteArray("y\n") << true << "VHF1"
                                << QStringList { prompt + vhf };
    QTest::newRow("terminal n") << QStringList {} << QByteArray("n\n") << true << "UHF" << QStringList { prompt + uhf };
    // The byte 4 is Ctrl-D, which a terminal turns into the end of input. The default answer
    // applies, and the next message begins on a new line after the prompt.
    QTest::newRow("terminal closed") << QStringList {} << QByteArray("\x04") << true << "UHF"
                                     << QStringList { prompt, uhf };
}

void TestCli::question()
{
    QFETCH(QStringList, answerOption);
    QFETCH(QByteArray, input);
    QFETCH(bool, terminal);
    QFETCH(QString, radioType);
    QFETCH(QStringList, answerLines);
    const qint64 source = newSetup("Source", "complete");
    const qint64 target = newSetup("Target", "asked");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(source));
    }
    const QString path = dir->filePath("image.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(source), "--out", path }).exitCode, 0);
    Bytes bytes = readImage(path);
    // Clears the upper four bits, where the band family is kept, and leaves the lower ones alone:
    // 0x10 becomes 0x00. Everything else in the image stays valid, so the question is the only
    // thing that changes.
    bytes[Eep::RadioType] &= 0x0F;
    writeImage("image.bin", bytes);

    const Run run = cli(QStringList { "--data-dir", dataDir() } + answerOption
            + QStringList { "import", "--setup", QString::number(target), "--in", path },
        input, terminal);
    QCOMPARE(run.exitCode, 0);
    // The question and the answer go to standard error, so they do not mix with what a command
    // prints as its result.
    QCOMPARE(run.errLines(), QStringList { "ERROR!:  Select Band: VHF (yes) or UHF (no) ?" } + answerLines);
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT RadioType FROM List WHERE ID = ?", { target }).toString(), radioType);
}

// The report of a new setup is the empty form the program writes, its maker line included:
// underscores in every field.
void TestCli::reportIntoDataDirectory()
{
    const qint64 id = newSetup("Empty", "Form");
    const Run run = cliData({ "report", "--setup", QString::number(id) });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.err.isEmpty());
    const QString path = QDir(dataDir()).filePath("File1.TXT");
    QCOMPARE(run.outLines(), QStringList { path });

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    // As many LF as CR LF, so no line ends in a bare LF.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QStringList lines = QString::fromUtf8(bytes.chopped(2)).split("\r\n");

    QFile fixture(REPORT_FIXTURES "/empty_setup.txt");
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // The expected file has plain LF line ends, so one character is cut off its end where two were
    // cut off the report.
    QStringList expected = QString::fromUtf8(fixture.readAll().chopped(1)).split('\n');
    // The line with the time differs from run to run. Its form is checked by the pattern and the
    // line is then copied into the expected text, so the comparison below covers the rest.
    QVERIFY(QRegularExpression("^Time:\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(lines.value(3)).hasMatch());
    expected[3] = lines.value(3);
    QCOMPARE(lines, expected);
}

void TestCli::reportIntoNamedFile()
{
    const qint64 id = newSetup("Named", "file");
    const QString path = dir->filePath("setup report.txt");
    const Run run = cliData({ "report", "--setup", QString::number(id), "--out", path });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // With a file named by the caller nothing is printed. The path is printed only when the
    // program chose the name itself, as in the test above.
    QVERIFY(run.out.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.value(1), QByteArray("Name:\tNamed\r"));
    QCOMPARE(lines.value(6), QByteArray("General Setup\r"));
    // Naming a file replaces the default one; the report is not written twice.
    QVERIFY(!QFileInfo::exists(QDir(dataDir()).filePath("File1.TXT")));
}

void TestCli::reportNotWritten()
{
    const qint64 id = newSetup("Nowhere", "to go");
    // The folder does not exist and is not created by the command. The system's reason follows the
    // text checked below and is left open.
    const QString path = dir->filePath("missing/report.txt");
    const Run run = cliData({ "report", "--setup", QString::number(id), "--out", path });
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.errLines().size(), 1);
    QVERIFY2(run.errLines().value(0).startsWith("corvane-cli: the report " + path + " was not written: "),
        run.err.constData());
}

// A file name ending in .pdf gets the report as a printable sheet, on the paper asked for.
void TestCli::reportAsSheet()
{
    const qint64 id = newSetup("Sheet", "for the wall");
    const QString text = dir->filePath("report.txt");
    // The plain report serves as the model for both sheets, so the test does not depend on the
    // wording of the report.
    QCOMPARE(cliData({ "report", "--setup", QString::number(id), "--out", text }).exitCode, 0);
    QFile file(text);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList report = QString::fromUtf8(file.readAll()).split("\r\n");
    for (const auto &[paper, size] :
        { std::pair { "a4", "595 x 842 pts (A4)" }, std::pair { "letter", "612 x 792 pts (letter)" } }) {
        // The ending is in capitals here too, and the name holds spaces. Both have to lead to a
        // PDF under exactly this name.
        const QString path = dir->filePath(QStringLiteral("setup sheet %1.PDF").arg(paper));
        const Run run = cliData({ "report", "--setup", QString::number(id), "--out", path, "--paper", paper });
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QVERIFY(run.out.isEmpty());
        QCOMPARE(PdfText::pageSize(path), QLatin1String(size));
        QStringList lines = PdfText::lines(path);
        QStringList expected = PdfText::simplified(report);
        QCOMPARE(lines.size(), expected.size());
        // The time line is the time of each run.
        QVERIFY(lines.value(3).startsWith("Time: "));
        // The line counts were compared before the time line is taken out of both lists, so a
        // sheet that lacks this line would already have failed.
        lines.removeAt(3);
        expected.removeAt(3);
        QCOMPARE(lines, expected);
        QCOMPARE(lines.value(1), QStringLiteral("Name: Sheet"));
    }
    // An unknown paper size is an error of the command line and gives status 2, whereas a folder
    // that does not exist gives 1.
    QCOMPARE(cliData({ "report", "--setup", QString::number(id), "--out", dir->filePath("x.pdf"), "--paper", "a5" })
                 .exitCode,
        2);
    const Run nowhere = cliData({ "report", "--setup", QString::number(id), "--out", dir->filePath("no/x.pdf") });
    QCOMPARE(nowhere.exitCode, 1);
    QVERIFY2(
        nowhere.err.contains("corvane-cli: the report " + dir->filePath("no/x.pdf").toUtf8() + " was not written: "),
        nowhere.err.constData());
}

void TestCli::setFieldRules_data()
{
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QString>("query"); // reads the stored value
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("refusal");
    // %1 takes the column to read, and the question mark is bound to the ID of the setup. Rows
    // that expect a refusal do not run their query, so some of them simply read the ID.
    const QString list = "SELECT %1 FROM List WHERE ID = ?";
    const QString channel0 = "SELECT %1 FROM Channels WHERE id = ? AND Channel = 0";
    QTest::newRow("whole number in range") << "Rx1RingLevel=15" << list.arg("Rx1RingLevel") << "15"
                                           << "";
    QTest::newRow("whole number out of range")
        << "Rx1RingLevel=16" << list.arg("Rx1RingLevel") << ""
        << "Rx1RingLevel=16: Rx1RingLevel '16' is not a whole number from 0 to 15";
    QTest::newRow("nominal tone length above 255") << "CCIRNom=300" << list.arg("CCIRNom") << ""
                                                   << "CCIRNom=300: CCIRNom '300' is not a whole number from 1 to 255";
    // The register editor's mask has three digits; the radio keeps 10 ms steps up to 2550 ms.
    QTest::newRow("beyond the editor's mask, as a radio holds it") << "CCIRMax=1300" << list.arg("CCIRMax") << "1300"
                                                                   << "";
    // A step is 10 ms and the radio keeps the number of steps in a byte. 2559 still gives 255
    // steps when divided by 10, while 2560 would give 256.
    QTest::newRow("more than a radio holds") << "CCIRMax=2560" << list.arg("CCIRMax") << ""
                                             << "CCIRMax=2560: CCIRMax '2560' is not a whole number from 0 to 2559";
    QTest::newRow("raster of the list") << "ChannelRaster=25" << list.arg("ChannelRaster") << "25"
                                        << "";
    QTest::newRow("raster outside the list") << "ChannelRaster=15" << list.arg("ChannelRaster") << ""
                                             << "ChannelRaster=15: ChannelRaster '15' is not one of 10, 12.5, 20, 25";
    // The value is stored in capitals whichever way it was typed.
    QTest::newRow("hex digits in upper case") << "CheckSum=a1" << list.arg("CheckSum") << "A1"
                                              << "";
    QTest::newRow("no hex digit") << "CheckSum=G1" << list.arg("CheckSum") << ""
                                  << "CheckSum=G1: CheckSum 'G1' is not one or two hexadecimal digits 0-9 and A-F";
    // One character more than the 20 that a name may have.
    QTest::newRow("text too long") << "LastName=" + QString(21, 'x') << list.arg("LastName") << ""
                                   << "LastName=" + QString(21, 'x') + ": LastName '" + QString(21, 'x')
            + "' is not a name of 1 to 20 characters without control characters";
    QTest::newRow("tone system") << "ToneSystem=ZVEI" << list.arg("ToneSystem") << "ZVEI"
                                 << "";
    // The database keeps yes as -1, so the word is translated before it is stored.
    QTest::newRow("flag as yes") << "Channels.0.Dub=yes" << channel0.arg("Dub") << "-1"
                                 << "";
    // Reads two columns at once. The assignment names only the frequency, and the sub-band TxBn
    // beside it has to follow. 173987.5 lies 27987.5 kHz above the edge, which is 2239 whole steps
    // of 12.5.
    QTest::newRow("channel on the raster, sub-band stored")
        << "Channels.0.Tx=173987.5" << channel0.arg("Tx || '/' || TxBn") << "173987.5/15"
        << "";
    // 30 kHz above the edge is 2.4 steps of 12.5 kHz, so this frequency cannot be expressed as a
    // step number.
    QTest::newRow("channel off the raster") << "Channels.0.Rx=146030" << channel0.arg("Rx") << ""
                                            << "Channels.0: Rx 146030 kHz is not on the 12.5 kHz raster from 146 MHz";
    // The editor keeps channels inside the band edges; a radio holds 4096 raster steps from
    // the lower edge on, the edge itself too.
    QTest::newRow("channel on the lower edge") << "Channels.0.Rx=146000" << channel0.arg("Rx") << "146000"
                                               << "";
    // Step numbers run from 0 to 4095, so the last frequency is 146000 + 4095 * 12.5 = 197187.5
    // kHz. It lies far above the upper band edge of 174 MHz and is accepted all the same. One step
    // more, 197200, is refused below.
    QTest::newRow("channel on the last raster step") << "Channels.0.Tx=197187.5" << channel0.arg("Tx") << "197187.5"
                                                     << "";
    // One step below the edge would be step -1.
    QTest::newRow("channel below the lower edge")
        << "Channels.0.Rx=145987.5" << channel0.arg("Rx") << ""
        << "Channels.0: Rx 145987.5 kHz is below the lower band edge of 146 MHz";
    QTest::newRow("channel beyond the last raster step")
        << "Channels.0.Tx=197200" << channel0.arg("Tx") << ""
        << "Channels.0: Tx 197200 kHz is above 197187.5 kHz, the last of the 4096 raster steps from 146 MHz that a "
           "radio holds";
    // The field itself is valid, but channel 0 would no longer fit: 25 kHz above the edge is 1.25
    // steps of 20. The message names the channel, not the raster, since that is where the conflict
    // shows.
    QTest::newRow("raster that leaves a channel off it")
        << "ChannelRaster=20" << list.arg("ChannelRaster") << ""
        << "Channels.0: Rx 146025 kHz is not on the 20 kHz raster from 146 MHz";
    // A channel that does not exist yet is created by the assignment, so it needs both frequencies
    // in the same call.
    QTest::newRow("new channel without its Tx") << "Channels.5.Rx=146050" << list.arg("ID") << ""
                                                << "Channels.5: Tx is missing beside Rx 146050 kHz";
    // The key is table, channel, type and field. No such row exists before, so set has to create
    // it for channel 3 and type 1.
    QTest::newRow("new tone setup") << "TxExt.3.1.Ptt=2"
                                    << "SELECT Ptt FROM TxExt WHERE id = ? AND Ch = 3 AND Type = 1"
                                    << "2"
                                    << "";
    QTest::newRow("field of the one Scan row") << "Scan.AutoTime=127"
                                               << "SELECT AutoTime FROM Scan WHERE id = ?"
                                               << "127"
                                               << "";
    QTest::newRow("unknown field") << "Nonsense=1" << list.arg("ID") << ""
                                   << "Nonsense=1: no field of a setup (FIELD=VALUE, see set --help)";
    QTest::newRow("key of no channel") << "Channels.x.Rx=1" << list.arg("ID") << ""
                                       << "Channels.x.Rx=1: Channel 'x' is not a whole number from 0 to 100";
}

// Each field rule once, through set: a value it takes is stored as the database keeps it; a
// value it refuses names the field, the value and the rule and changes nothing.
void TestCli::setFieldRules()
{
    QFETCH(QString, assignment);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    QFETCH(QString, refusal);
    const qint64 id = newSetup("Rules", "set");
    QStringList before;
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
        // Taken after the setup was completed, so it is the state that a refusal has to leave
        // behind.
        before = db.setupRows(id);
    }
    const Run run = cliData({ "set", "--setup", QString::number(id), assignment });
    DatabaseFile db(databasePath());
    // A row without a refusal is one where set succeeds, and the value is read back with the row's
    // own query.
    if (refusal.isEmpty()) {
        QVERIFY2(run.exitCode == 0, run.err.constData());
        QCOMPARE(db.value(query, { id }).toString(), stored);
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(
        run.errLines(), QStringList { QStringLiteral("corvane-cli: %1; setup %2 is unchanged").arg(refusal).arg(id) });
    QCOMPARE(db.setupRows(id), before);
}

void TestCli::setIsAllOrNothing()
{
    const qint64 id = newSetup("All", "or nothing");
    QStringList before;
    {
        DatabaseFile db(databasePath());
        before = db.setupRows(id);
    }
    // The band and the channel in one call: the channel is checked against the new band.
    const Run refused = cliData({ "set", "--setup", QString::number(id), "RadioType=VHF1", "ChannelRangeMin=146",
        "ChannelRangeMax=174", "ChannelRaster=12.5", "Channels.0.Rx=146025", "Rx1RingNo=16" });
    // Most of these values are accepted in the next call, so this one shows that valid values are
    // not stored when another value in the same call is refused.
    QCOMPARE(refused.exitCode, 1);
    DatabaseFile db(databasePath());
    QCOMPARE(db.setupRows(id), before);
    const Run taken = cliData({ "set", "--setup", QString::number(id), "RadioType=VHF1", "ChannelRangeMin=146",
        "ChannelRangeMax=174", "ChannelRaster=12.5", "Channels.0.Rx=146025", "Channels.0.Tx=146025" });
    QVERIFY2(taken.exitCode == 0, taken.err.constData());
    QCOMPARE(db.value("SELECT Rx FROM Channels WHERE id = ?", { id }).toString(), "146025");
    // A channel that set adds is added as New adds it, with both frequencies.
    const Run added
        = cliData({ "set", "--setup", QString::number(id), "Channels.5.Rx=146050", "Channels.5.Tx=146062.5" });
    // The new row also gets the values that were not given: no inhibit, and 0 for the three flags.
    QVERIFY2(added.exitCode == 0, added.err.constData());
    QCOMPARE(db.rows("SELECT Rx, Tx, TxInhabit, Dub, Scn, ChExt FROM Channels WHERE id = ? AND Channel = 5", { id }),
        QStringList { "Rx=146050 Tx=146062.5 TxInhabit=NONE Dub=0 Scn=0 ChExt=0" });
    // A radio type brings the edges of its band, unless the same call gives them.
    const qint64 other = newSetup("Band", "edges");
    const Run uhf = cliData({ "set", "--setup", QString::number(other), "RadioType=UHFL" });
    QVERIFY2(uhf.exitCode == 0, uhf.err.constData());
    // Two fields were stored although the call named neither of them; they follow from the radio
    // type.
    QCOMPARE(db.value("SELECT ChannelRangeMin || '-' || ChannelRangeMax FROM List WHERE ID = ?", { other }).toString(),
        "380-428");
    const Run missing = cliData({ "set", "--setup", "99", "Rx1RingNo=1" });
    QCOMPARE(missing.errLines(), QStringList { "corvane-cli: there is no setup with ID 99" });
}

void TestCli::refusalsKeepASetupBuilding_data()
{
    QTest::addColumn<QStringList>("prepare"); // statements on the complete setup (? is its ID)
    QTest::addColumn<QStringList>("command"); // %1 is the setup's ID, FILE the file below
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal"); // the lines on standard error (%1, FILE as above)
    const QString unchanged = QStringLiteral("; setup %1 is unchanged");
    const QString notStored = QStringLiteral("\ncorvane-cli: the setup was not stored");
    // Builds the command line for one assignment. The %1 in it is filled in by the test once the
    // ID is known.
    const auto set = [](const QString &assignment) { return QStringList { "set", "--setup", "%1", assignment }; };
    // 36 channels beside the existing channel 0 make 37, which is as many as the image holds. The
    // row that uses them adds channel 40 as the 38th. %1 is the channel number, and the question
    // mark is left for the setup's ID.
    QStringList channels;
    for (int c = 1; c <= 36; ++c)
        channels << QStringLiteral("INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub) VALUES (?, %1, 146050, "
                                   "146050, 'NONE', 0)")
                        .arg(c);
    QTest::newRow("a volume that is no number")
        << QStringList() << set("EarVolume=xx") << QByteArray()
        << "EarVolume=xx: EarVolume 'xx' is not a whole number from 0 to 99" + unchanged;
    QTest::newRow("a short-dial type beyond a nibble")
        << QStringList() << set("Dial.Dial0H=16") << QByteArray()
        << "Dial.Dial0H=16: Dial0H '16' is not a whole number from 0 to 15" + unchanged;
    QTest::newRow("a nominal tone length of 0")
        << QStringList() << set("CCIRNom=0") << QByteArray()
        << "CCIRNom=0: CCIRNom '0' is not a whole number from 1 to 255" + unchanged;
    // Neither character exists in Latin-1, so the radio's text field has no byte for it. The limit
    // of 8 alone would have let the two pass.
    QTest::newRow("a custom name without bytes")
        << QStringList() << set(QStringLiteral("CustomName=\u65e5\u672c")) << QByteArray()
        << QStringLiteral(
               "CustomName=\u65e5\u672c: CustomName '\u65e5\u672c' is not a text of at most 8 Latin-1 characters")
            + unchanged;
    QTest::newRow("a scan list without channel numbers")
        << QStringList() << set("Scan.List=abc") << QByteArray()
        << "Scan.List=abc: List 'abc' is not at most 16 channel numbers from 0 to 255, each followed by /" + unchanged;
    QTest::newRow("more channels than the image holds")
        << channels << QStringList { "set", "--setup", "%1", "Channels.40.Rx=146500", "Channels.40.Tx=146500" }
        << QByteArray() << "Channels.40: 38 channels: the image holds at most 37" + unchanged;
    // Renumbers channel 0 to 1 while a channel 1 exists. The number is the key of a channel, so
    // the two rows would no longer be told apart.
    QTest::newRow("a channel number given twice")
        << QStringList { "INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub) VALUES (?, 1, 146050, 146050, "
                         "'NONE', 0)" }
        << set("Channels.0.Channel=1") << QByteArray()
        << "Channels.1: a row too many: Channel 1 is given twice" + unchanged;
    QTest::newRow("a tone setup of type 4")
        << QStringList() << set("RxExt.0.4.CallLen=1") << QByteArray()
        << "RxExt.0.4.CallLen=1: Type '4' is not a whole number from 1 to 3" + unchanged;
    // The message shows the tab as backslash and t, which keeps it on one line and makes the
    // character visible.
    QTest::newRow("a control character in a name")
        << QStringList() << set("LastName=A\tB") << QByteArray()
        << "LastName=A\\tB: LastName 'A\\tB' is not a name of 1 to 20 characters without control characters"
            + unchanged;
    QTest::newRow("a field name with a line break")
        << QStringList() << set("Channels.0.Rx\n=999999.5") << QByteArray()
        << "Channels.0.Rx\\n=999999.5: no field of a setup (FIELD=VALUE, see set --help)" + unchanged;
    // The radio type brings the edges of its band along. The lower edge moves to 422 MHz, and the
    // existing channel at 146.025 MHz is now below it.
    QTest::newRow("a radio type whose band leaves the channels")
        << QStringList() << set("RadioType=UHF") << QByteArray()
        << "Channels.0: Rx 146025 kHz is below the lower band edge of 422 MHz" + unchanged;
    QTest::newRow("a receive frequency without its transmit frequency")
        << QStringList() << set("Channels.99.Rx=146050") << QByteArray()
        << "Channels.99: Tx is missing beside Rx 146050 kHz" + unchanged;
    // Each quotation is cut by itself at 60 characters. The assignment loses 11 of them to
    // "CustomName=", so 49 x remain, while the value alone shows 60.
    QTest::newRow("a value is quoted to its 60th character")
        << QStringList() << set("CustomName=" + QString(100000, 'x')) << QByteArray()
        << "CustomName=" + QString(49, 'x') + "...: CustomName '" + QString(60, 'x')
            + "...' is not a text of at most 8 Latin-1 characters" + unchanged;
    QTest::newRow("a name longer than its field")
        << QStringList() << QStringList { "new", "--name", QString(26, 'x'), "--desc", "long" } << QByteArray()
        << "LastName '" + QString(26, 'x') + "' is not a name of 1 to 20 characters without control characters"
            + notStored;
    QTest::newRow("a description of a hundred thousand characters")
        << QStringList() << QStringList { "new", "--name", "long", "--desc", QString(100000, 'y') } << QByteArray()
        << "FirstName '" + QString(60, 'y') + "...' is not a name of 1 to 20 characters without control characters"
            + notStored;
    // The heading is correct but no row follows. Accepting the file would empty the channel table,
    // and a setup without a channel is not what the user meant to load.
    QTest::newRow("a channel file without a channel")
        << QStringList() << QStringList { "channels", "--setup", "%1", "--in", "FILE" }
        << QByteArray("Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt\r\n")
        << QStringLiteral("no channel in FILE; the channels of setup %1 are unchanged");
}

// What the editors refuse, and what would make the build fail, is refused by set, new and
// channels --in too, naming the field, and nothing is stored.
void TestCli::refusalsKeepASetupBuilding()
{
    QFETCH(QStringList, prepare);
    QFETCH(QStringList, command);
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    const qint64 id = newSetup("Refusals", "built");
    const QString path = dir->filePath("file.csv");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
        for (const QString &statement : prepare)
            QVERIFY(db.exec(statement, { id }));
    }
    // Shows that the prepared setup builds before the command is tried. The build also stores some
    // values that it completes, so the picture of the setup has to be taken after it.
    const Run built = cliData({ "build", "--setup", QString::number(id), "--out", dir->filePath("before.bin") });
    QVERIFY2(built.exitCode == 0, built.err.constData());
    QStringList before;
    {
        DatabaseFile db(databasePath());
        before = db.setupRows(id);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    // The ID and the path are known only now. They replace their marks in the command here and in
    // the expected message below.
    command.replaceInStrings("%1", QString::number(id)).replaceInStrings("FILE", path);
    const Run run = cliData(command);
    QCOMPARE(run.exitCode, 1);
    // new shows its refusal as a message of its own, without the program's name in front. The
    // other commands put the name there.
    if (command.first() != QLatin1String("new"))
        refusal.prepend("corvane-cli: ");
    QCOMPARE(run.errLines(), refusal.arg(id).replace("FILE", path).split('\n'));
    DatabaseFile db(databasePath());
    QCOMPARE(db.setupRows(id), before);
    // Still the one setup, so a refused new has left no row behind.
    QCOMPARE(db.value("SELECT COUNT(*) FROM List").toInt(), 1);
}

void TestCli::buildWarnings_data()
{
    QTest::addColumn<QStringList>("statements"); // on the complete setup
    QTest::addColumn<bool>("ext");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("address"); // of the byte that shows what the radio gets; -1: none
    QTest::addColumn<int>("byte");

    // 30 / 12.5 gives 2.4, cut to 2 steps, and 2 * 12.5 above 146000 is the 146025 that the
    // message names. No byte is checked, hence the address -1.
    QTest::newRow("channel off the raster") << QStringList { "UPDATE Channels SET Rx = 146030 WHERE id = ?" } << false
                                            << "corvane-cli: warning: Channels.0: Rx 146030 kHz is not on the 12.5 "
                                               "kHz raster from 146 MHz; the radio gets 146025 kHz"
                                            << -1 << 0;
    // 17 is 10001 in binary, and its low four bits are 1. The byte holds both dial types, so 1 and
    // 2 together make 0x12.
    QTest::newRow("short-dial type cut to four bits")
        << QStringList { "UPDATE Dial SET Dial1H = 17, Dial1L = 2 WHERE id = ?" } << false
        << "corvane-cli: warning: Dial.Dial1H 17 does not fit; the radio gets 1" << 53 << 0x12;
    // The time has seven bits, so 200 - 128 = 72 seconds are left. The top bit of the byte is the
    // automatic scan flag, which is on: 0x80 + 72 = 0xC8.
    QTest::newRow("auto scan time cut to seven bits")
        << QStringList { "UPDATE Channels SET Scn = -1 WHERE id = ?",
               "INSERT INTO Scan (id, AutoTime, AutoScn) VALUES (?, 200, -1)" }
        << false << "corvane-cli: warning: Scan.AutoTime 200 does not fit; the radio gets 72 s" << 508 << 0xC8;
    // The forward setup belongs to channel 100. A ring number that does not fit becomes 0 here
    // instead of being cut to its low bits, which would have given 4.
    QTest::newRow("call-forward ring number outside 0-15")
        << QStringList { "INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub) VALUES (?, 100, 0, 150000, "
                         "'NONE', 0)",
               "INSERT INTO TxExt (id, Ch, Type, RingNo, SpeakerStatus) VALUES (?, 100, 1, 20, -1)" }
        << false << "corvane-cli: warning: TxExt.RingNo 20 does not fit; the radio gets 0" << 224 << 0x10;
    // Channel 0's receive record follows the one header, at 21.
    QTest::newRow("extended ring number outside 0-15")
        << QStringList { "UPDATE Channels SET ChExt = -1 WHERE id = ?",
               "INSERT INTO RxExt (id, Ch, Type, UseStandard, RingLev, RingNo) VALUES (?, 0, 1, 0, 3, 20)" }
        << true << "corvane-cli: warning: RxExt.RingNo 20 does not fit; the radio gets 0" << 31 << 0x30;
}

// The build keeps the radio's integer division, and the reductions of values that do not fit
// their bits, but says what the radio will get.
void TestCli::buildWarnings()
{
    QFETCH(QStringList, statements);
    QFETCH(bool, ext);
    QFETCH(QString, warning);
    QFETCH(int, address);
    QFETCH(int, byte);
    const qint64 id = newSetup("Odd", "values");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
        // The values are written straight into the database, because set would refuse them. A
        // database filled by other means can still hold them.
        for (const QString &statement : statements)
            QVERIFY(db.exec(statement, { id }));
    }
    const QString out = dir->filePath("odd.bin");
    QStringList arguments { "build", "--setup", QString::number(id), "--out", out };
    if (ext)
        arguments << "--ext";
    const Run run = cliData(arguments);
    // A warning does not make the build fail: the status is 0 and the image is written.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errLines(), QStringList { warning });
    if (address >= 0)
        QCOMPARE(int(readImage(out)[address]), byte);
}

void TestCli::jsonRoundTrip_data()
{
    QTest::addColumn<bool>("everyTable");
    QTest::newRow("complete setup") << false;
    QTest::newRow("every table filled") << true;
}

// export -> import-setup --new -> build gives the same image; the new setup exports to the same
// file; import-setup --setup replaces a setup's rows.
void TestCli::jsonRoundTrip()
{
    QFETCH(bool, everyTable);
    // Two setups: the first is exported, the second is overwritten later by the import into an
    // existing setup.
    const qint64 id = newSetup("Json", "round trip");
    const qint64 other = newSetup("Other", "replaced");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeEditableSetup(id));
        if (everyTable) {
            // Puts at least one row into each table, so that a table forgotten by the export or
            // the import would change the images or the final files.
            QVERIFY(db.addExtendedSetups(id));
            QVERIFY(db.exec("INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub, RxBn, TxBn, Scn) "
                            "VALUES (?, 1, 146037.5, 146037.5, 'PILOT', -1, 0, 0, -1)",
                { id }));
            QVERIFY(db.exec("INSERT INTO Scan (id, ChNo, List, LockTime, RssiTime, ToneTime, RssiLevel, AutoTime, "
                            "AutoScn) VALUES (?, 1, '2/', 20, 20, 250, 100, 30, -1)",
                { id }));
            QVERIFY(db.exec("UPDATE Dial SET Dial0 = '123', Dial0H = '1' WHERE id = ?", { id }));
            QVERIFY(db.exec("UPDATE Tx SET Tx1Transmit = '12345', Tx1Sep = 'Tone 3' WHERE id = ?", { id }));
        }
    }
    const QString file = dir->filePath("setup.json");
    QCOMPARE(cliData({ "export", "--setup", QString::number(id), "--out", file }).exitCode, 0);
    const Run imported = cliData({ "import-setup", "--in", file, "--new" });
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
    // import-setup --new prints the ID it gave, as new does.
    const qint64 copy = imported.outLines().value(0).toLongLong();
    QVERIFY(copy > other);
    // The name is part of the file, so the second setup is no longer called "Other" afterwards.
    // That is what allows the two exports at the end to be equal.
    QCOMPARE(cliData({ "import-setup", "--in", file, "--setup", QString::number(other) }).exitCode, 0);

    // An extended image can be built only from a setup with an extended channel, so it is compared
    // only when those rows were added.
    for (const bool ext : everyTable ? QList<bool> { false, true } : QList<bool> { false }) {
        QList<Bytes> images;
        for (const qint64 setup : { id, copy, other }) {
            const QString path = dir->filePath(QStringLiteral("image%1.bin").arg(setup));
            QStringList arguments { "build", "--setup", QString::number(setup), "--out", path };
            if (ext)
                arguments << "--ext";
            const Run built = cliData(arguments);
            QVERIFY2(built.exitCode == 0, built.err.constData());
            images << readImage(path);
        }
        // Index 0 is the original, 1 the new setup and 2 the overwritten one.
        QCOMPARE(images[1], images[0]);
        QCOMPARE(images[2], images[0]);
    }
    // The build stores what it completes (the scan defaults, the shortest call): both were built.
    QCOMPARE(cliData({ "export", "--setup", QString::number(id), "--out", file }).exitCode, 0);
    const QString again = dir->filePath("again.json");
    QCOMPARE(cliData({ "export", "--setup", QString::number(other), "--out", again }).exitCode, 0);
    QFile first(file);
    QFile second(again);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // The files are compared byte by byte, so the order of the keys and the way numbers are
    // written have to be stable too.
    QCOMPARE(second.readAll(), first.readAll());
}

void TestCli::badSetupFiles_data()
{
    // A path with dots. One part is a key at the top level, List.X a field of List, Channels.0.X a
    // field of the first channel, and Channels.1 asks for a second row that copies the first.
    QTest::addColumn<QString>("pointer"); // where the good file is spoilt
    QTest::addColumn<QJsonValue>("value"); // undefined: removed
    QTest::addColumn<QString>("fault");
    QTest::newRow("wrong version") << "Version" << QJsonValue(2)
                                   << "$.Version: this program reads version 1 of its setup files, not 2";
    QTest::newRow("unknown table") << "Extra" << QJsonValue(1) << "$.Extra: no table of a setup";
    QTest::newRow("unknown field") << "List.Colour" << QJsonValue("red") << "$.List.Colour: no field of List";
    QTest::newRow("wrong type") << "List.CCIRNom" << QJsonValue("100") << "$.List.CCIRNom: a number is needed";
    QTest::newRow("text for a number") << "List.LastName" << QJsonValue(7) << "$.List.LastName: a text is needed";
    QTest::newRow("value breaks its rule") << "Channels.0.TxInhabit" << QJsonValue("SOMETIMES")
                                           << "$.Channels[0].TxInhabit: TxInhabit 'SOMETIMES' is not one of NONE, "
                                              "PILOT, CARRIER, CARR";
    QTest::newRow("channel off the raster")
        << "Channels.0.Tx" << QJsonValue(146030)
        << "$.Channels[0].Tx: Tx 146030 kHz is not on the 12.5 kHz raster from 146 MHz";
    // Inserting an undefined value into a QJsonObject removes the key, so one line of code serves
    // both for changing and for leaving out.
    const QJsonValue removed(QJsonValue::Undefined);
    QTest::newRow("no channel table") << "Channels" << removed
                                      << "$.Channels: the table is missing ([] when the setup has no row)";
    QTest::newRow("no transmit telegrams")
        << "Tx" << removed << "$.Tx: the table is missing (null when the setup has no row)";
    QTest::newRow("no short-dial numbers")
        << "Dial" << removed << "$.Dial: the table is missing (null when the setup has no row)";
    // Built from three pieces because a NUL would end an ordinary literal. The message shows the
    // character as \x00 and goes on after it.
    QTest::newRow("a name holding NUL")
        << "List.LastName" << QJsonValue(QString("A") + QChar(0) + "B")
        << "$.List.LastName: LastName 'A\\x00B' is not a name of 1 to 20 characters without control characters";
    QTest::newRow("no description") << "List.FirstName" << QJsonValue() << "$.List.FirstName: a name is needed";
    QTest::newRow("a row too many") << "Channels.1" << QJsonValue()
                                    << "$.Channels[1].Channel: a row too many: Channel 0 is given twice";
}

// A bad file changes nothing, and its first fault is named by its path.
void TestCli::badSetupFiles()
{
    QFETCH(QString, pointer);
    QFETCH(QJsonValue, value);
    QFETCH(QString, fault);
    const qint64 id = newSetup("Bad", "files");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeEditableSetup(id));
    }
    const QString file = dir->filePath("setup.json");
    // The good file comes from the program itself, so the fault put in below is the only one in
    // it.
    QCOMPARE(cliData({ "export", "--setup", QString::number(id), "--out", file }).exitCode, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QJsonObject setup = QJsonDocument::fromJson(f.readAll()).object();
    f.close();
    const QStringList path = pointer.split('.');
    if (path.size() == 1) {
        setup.insert(path[0], value);
    } else if (path[0] == "List") {
        // Qt hands out copies of nested objects and arrays. The changed copy has to be put back at
        // each level, or the file would stay as it was.
        QJsonObject list = setup["List"].toObject();
        list.insert(path[1], value);
        setup["List"] = list;
    } else {
        QJsonArray channels = setup["Channels"].toArray();
        if (path.size() == 2) {
            channels.append(channels[0]); // a second row of channel 0
        } else {
            QJsonObject row = channels[0].toObject();
            row.insert(path[2], value);
            channels[0] = row;
        }
        setup["Channels"] = channels;
    }
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(setup).toJson());
    f.close();

    QStringList before;
    {
        DatabaseFile db(databasePath());
        before = db.setupRows(id);
    }
    // Each bad file is tried both as a new setup and over the existing one. The same message is
    // expected, with no new row in List and no change in the old setup.
    for (const QStringList &target : { QStringList { "--new" }, QStringList { "--setup", QString::number(id) } }) {
        const Run run = cliData(QStringList { "import-setup", "--in", file } + target);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines(), QStringList { "corvane-cli: " + file + ": " + fault + "; nothing was imported" });
        DatabaseFile db(databasePath());
        QCOMPARE(db.value("SELECT COUNT(*) FROM List").toInt(), 1);
        QCOMPARE(db.setupRows(id), before);
    }
}

// JSON keeps the last of two equal keys of an object; a setup file that holds one is refused.
void TestCli::keyGivenTwice()
{
    const qint64 id = newSetup("Twice", "keys");
    const QString file = dir->filePath("setup.json");
    QCOMPARE(cliData({ "export", "--setup", QString::number(id), "--out", file }).exitCode, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file is edited as text, because a QJsonObject cannot hold the same key twice.
    QByteArray text = f.readAll();
    f.close();
    // Makes sure that the text to be replaced is there. Otherwise the file would stay valid and
    // the failure below would be hard to understand.
    QVERIFY(text.contains("\"LastName\": \"Twice\""));
    text.replace("\"LastName\": \"Twice\"", "\"LastName\": \"Twice\", \"LastName\": \"Once\"");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    const Run run = cliData({ "import-setup", "--in", file, "--new" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList { "corvane-cli: " + file + ": $.List.LastName: the key is given twice; nothing was imported" });
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT COUNT(*) FROM List").toInt(), 1);
}

// "-" is standard output for --out and standard input for --in; a FIFO is written into, as a
// shell's redirection writes it, and stays a FIFO.
void TestCli::filesAsUsersPipeThem()
{
    const qint64 id = newSetup("Pipes", "and FIFOs");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeEditableSetup(id));
    }
    const QString setup = QString::number(id);
    const QString image = dir->filePath("image.bin");
    QCOMPARE(cliData({ "build", "--setup", setup, "--out", image }).exitCode, 0);
    QFile imageFile(image);
    QVERIFY(imageFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = imageFile.readAll();
    QCOMPARE(bytes.size(), 512);
    // Standard output has no ending that could name a format, and the image is written raw, equal
    // to the file byte for byte.
    QCOMPARE(cliData({ "build", "--setup", setup, "--out", "-" }).out, bytes);
    const Run imported = cliData({ "import", "--setup", setup, "--in", "-" }, bytes);
    QVERIFY2(imported.exitCode == 0, imported.err.constData());
    // The file is called "-" in the message, as it was given. 100 bytes arrive, so the message can
    // state the size that was read to the end of the input.
    QCOMPARE(cliData({ "import", "--setup", setup, "--in", "-" }, bytes.left(100)).errLines(),
        QStringList { "corvane-cli: -: not a 512-byte image (100 bytes)" });

    const Run json = cliData({ "export", "--setup", setup, "--out", "-" });
    QCOMPARE(json.exitCode, 0);
    const Run copied = cliData({ "import-setup", "--in", "-", "--new" }, json.out);
    QVERIFY2(copied.exitCode == 0, copied.err.constData());
    // The new setup is exported through a pipe as well and gives the same text, so nothing is
    // added to the output or lost on the way.
    QCOMPARE(cliData({ "export", "--setup", copied.outLines().value(0), "--out", "-" }).out, json.out);

    const Run csv = cliData({ "channels", "--setup", setup, "--out", "-" });
    QVERIFY(csv.out.startsWith("Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt\r\n0,146025,146025,"));
    QCOMPARE(cliData({ "channels", "--setup", setup, "--in", "-" }, csv.out).exitCode, 0);
    const Run report = cliData({ "report", "--setup", setup, "--out", "-" });
    QCOMPARE(report.exitCode, 0);
    QVERIFY(report.out.contains("Name:\tPipes\r\n"));

    // A FIFO gets the whole file through the reader at its other end.
    const QString fifo = dir->filePath("fifo");
    // Readable and writable for the owner only. The name is encoded the way Qt encodes file names,
    // so both sides mean the same file.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // The reader starts first, because opening a FIFO for writing waits until someone opens it for
    // reading.
    reader.start(QStringLiteral("cat"), { fifo });
    QVERIFY(reader.waitForStarted());
    QCOMPARE(cliData({ "export", "--setup", setup, "--out", fifo }).exitCode, 0);
    QVERIFY(reader.waitForFinished());
    QCOMPARE(reader.readAllStandardOutput(), json.out);
    // A program that writes a temporary file and renames it would have left a regular file here.
    // The special file is still in place, so it was written into.
    QVERIFY(!QFileInfo(fifo).isFile());
    QVERIFY(QFileInfo(fifo).exists());
}

void TestCli::channelsAsSpreadsheetsWriteThem_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray header = "Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt";
    QTest::newRow("as exported, CR LF") << header
            + "\r\n0,146025,146025,NONE,0,-1,0\r\n1,146037.5,146050,PILOT,-1,0,0\r\n";
    // Begins with the three bytes of a UTF-8 byte order mark. With semicolons between the fields
    // the comma is free to be the decimal sign, so 146037,5 is 146037.5 kHz.
    QTest::newRow("semicolons, BOM, decimal comma")
        << QByteArray("\xef\xbb\xbf"
                      "Channel;Rx kHz;Tx kHz;TxInhabit;Dub;Scn;ChExt\r\n0;146025;146025;NONE;0;-1;0\r\n"
                      "1;146037,5;146050;PILOT;-1;0;0\r\n");
    // The columns are found by their names in the heading, not by their place. In a file with
    // commas the number with a decimal comma has to be quoted, and the empty line at the end is no
    // row.
    QTest::newRow("quoted, columns in another order, LF")
        << QByteArray("\"Tx kHz\",Channel,\"Rx kHz\",TxInhabit,Dub,Scn,ChExt\n146025,0,146025,\"NONE\",0,-1,0\n"
                      "146050,1,\"146037,5\",PILOT,-1,0,0\n\n");
}

// What a spreadsheet writes replaces the channel table; the sub-bands follow the frequencies.
void TestCli::channelsAsSpreadsheetsWriteThem()
{
    QFETCH(QByteArray, file);
    const qint64 id = newSetup("Csv", "channels");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    const QString path = dir->filePath("channels.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    const Run run = cliData({ "channels", "--setup", QString::number(id), "--in", path });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    DatabaseFile db(databasePath());
    // The file has no sub-bands, yet RxBn and TxBn hold values, since they are worked out from the
    // frequencies. The order of the channels is fixed by the query.
    QCOMPARE(
        db.rows("SELECT Channel, Rx, Tx, TxInhabit, Dub, RxBn, TxBn, ChExt, Scn FROM Channels WHERE id = ? ORDER BY "
                "Channel",
            { id }),
        (QStringList { "Channel=0 Rx=146025 Tx=146025 TxInhabit=NONE Dub=0 RxBn=0 TxBn=0 ChExt=0 Scn=-1",
            "Channel=1 Rx=146037.5 Tx=146050 TxInhabit=PILOT Dub=-1 RxBn=0 TxBn=0 ChExt=0 Scn=0" }));
    const QString out = dir->filePath("out.csv");
    QCOMPARE(cliData({ "channels", "--setup", QString::number(id), "--out", out }).exitCode, 0);
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The export has one form whatever the input looked like: commas, decimal points, CR LF and no
    // byte order mark.
    QCOMPARE(written.readAll(),
        QByteArray("Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt\r\n0,146025,146025,NONE,0,-1,0\r\n"
                   "1,146037.5,146050,PILOT,-1,0,0\r\n"));
}

void TestCli::badChannelFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("fault");
    const QByteArray header = "Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt\r\n";
    const QByteArray good = "0,146025,146025,NONE,0,0,0\r\n";
    QTest::newRow("unknown column") << QByteArray("Channel,Rx kHz,Tx kHz,Colour,Dub,Scn,ChExt\r\n")
                                    << "line 1, column 4: 'Colour' is no column of the channel table";
    QTest::newRow("missing column") << QByteArray("Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn\r\n")
                                    << "line 1, column 7: the column 'ChExt' is missing";
    // The row has 6 fields, so the first one missing is in column 7, which is the place the
    // message gives.
    QTest::newRow("a field too few") << header + good + "1,146050,146050,NONE,0,0\r\n"
                                     << "line 3, column 7: 6 fields where the header has 7";
    // The second row has a fault too, a frequency off the raster. The first fault in the file is
    // the one reported, with the line break shown as \r\n.
    QTest::newRow("line break inside quotes counts")
        << header + "0,146025,146025,\"NO\r\nNE\",0,0,0\r\n1,146030,146025,NONE,0,0,0\r\n"
        << "line 2, column 4: TxInhabit 'NO\\r\\nNE' is not one of NONE, PILOT, CARRIER, CARR";
    QTest::newRow("fault after a quoted line break")
        << header + "0,\"146025\",146025,NONE,0,0,\"0\"\r\n1,146030,146025,NONE,0,0,0\r\n"
        << "line 3, column 2: Rx 146030 kHz is not on the 12.5 kHz raster from 146 MHz";
    QTest::newRow("channel twice") << header + good + good
                                   << "line 3, column 1: a row too many: Channel 0 is given twice";
    // The open quote swallows the rest of the file. The message gives the line on which the quote
    // begins, and no column.
    QTest::newRow("quote not closed") << header + "0,\"146025,146025,NONE,0,0,0\r\n"
                                      << "line 2: a quote is not closed";
    // 200000 kHz is a multiple of the raster, so the step rule is kept and only the limit of 4096
    // steps is broken.
    QTest::newRow("beyond the channels a radio holds")
        << header + "0,200000,146025,NONE,0,0,0\r\n"
        << "line 2, column 2: Rx 200000 kHz is above 197187.5 kHz, the last of the 4096 raster steps from 146 MHz "
           "that a radio holds";
}

// A bad file changes nothing and names the line and the column of its first fault.
void TestCli::badChannelFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, fault);
    const qint64 id = newSetup("Csv", "bad");
    QStringList before;
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
        // The complete setup with its channel 0. An import that emptied the table before it read
        // the file to the end would differ from this.
        before = db.setupRows(id);
    }
    const QString path = dir->filePath("channels.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(file);
    f.close();
    const Run run = cliData({ "channels", "--setup", QString::number(id), "--in", path });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList {
            QStringLiteral("corvane-cli: %1: %2; the channels of setup %3 are unchanged").arg(path, fault).arg(id) });
    DatabaseFile db(databasePath());
    QCOMPARE(db.setupRows(id), before);
}

void TestCli::copyAndDelete()
{
    // The apostrophe would end a text inside an SQL statement, so the name also shows that names
    // are passed as values.
    const qint64 id = newSetup("O'Neil", "Radio 1");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    Run run = cliData({ "copy", "--setup", QString::number(id) });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    bool ok = false;
    // copy prints the ID of the new setup, like new, so a script can go on with it.
    const qint64 copy = run.outLines().value(0).toLongLong(&ok);
    QVERIFY(ok && copy != id);
    const QString original = dir->filePath("original.bin");
    const QString copied = dir->filePath("copy.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(id), "--out", original }).exitCode, 0);
    QCOMPARE(cliData({ "build", "--setup", QString::number(copy), "--out", copied }).exitCode, 0);
    QCOMPARE(readImage(copied), readImage(original));
    // Same name, description "Copy N": listed before "Radio 1".
    QVERIFY(cliData({ "list" }).outLines().value(0).startsWith(QString::number(copy) + "\tO'Neil\tCopy "));

    run = cliData({ "delete", "--setup", QString::number(id) });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    DatabaseFile db(databasePath());
    // No row is left in List or in the other setup tables. The copy keeps its own channel, so it
    // does not share rows with the original.
    QCOMPARE(db.setupRows(id), QStringList());
    QCOMPARE(db.value("SELECT count(*) FROM Channels WHERE id = ?", { copy }).toInt(), 1);
    // A setup that is already gone is reported as a failure, not passed over.
    QCOMPARE(cliData({ "delete", "--setup", QString::number(id) }).exitCode, 1);
}

// The database in use goes whole into an SQLite file, and from there into a PostgreSQL
// database when the tests run on one (else another file): every row, keys kept, the same
// images; a target that holds setups, or the database itself, is refused.
void TestCli::migrateThereAndBack()
{
    const qint64 plain = newSetup("Plain", "not complete");
    const qint64 full = newSetup("Full", "with extended setups");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(full) && db.addExtendedSetups(full));
    }
    // Leaves a gap in the IDs and one kept entry of a deleted setup. The migration has to carry
    // both over unchanged.
    QVERIFY(cliData({ "delete", "--setup", QString::number(plain) }).exitCode == 0);
    const qint64 last = newSetup("Last", "after a gap");
    const QString original = dir->filePath("original.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(full), "--out", original }).exitCode, 0);
    const QStringList listed = cliData({ "list" }).outLines();

    const QString file = dir->filePath("copy.mdb");
    // A second database of the test's own, beside the one from init(). On SQLite the way back goes
    // into another file instead.
    TestDatabase server;
    const QString back = TestDatabase::isPostgres() ? server.url() : dir->filePath("back.mdb");
    // The two setups that are left are "Full" and "Last". The first has the extended rows, and the
    // count of 1 for DeletedSetups is the setup deleted above.
    const QStringList counts { "List 2", "Tx 2", "Dial 2", "Channels 2", "RxExt 1", "TxExt 1", "Scan 1",
        "RadioImages 0", "ImageBytes 0", "DeletedSetups 1", "SetupVersions 4", "RadioLog 0", "FleetRuns 0",
        "FleetResults 0" };
    Run run = cliData({ "migrate", "--to", file });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.outLines(), QStringList { "migrated to " + file + ", every setup checked:" } + counts);
    // The second step reads from the copy, not from the original, so a row lost in the first step
    // could not come back.
    run = cli({ "--data-dir", dataDir(), "--database", file, "migrate", "--to", back });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.outLines().mid(1), counts);

    const QStringList there { "--data-dir", dataDir(), "--database", back };
    QCOMPARE(cli(there + QStringList { "list" }).outLines(), listed);
    const QString copied = dir->filePath("copied.bin");
    QCOMPARE(cli(there + QStringList { "build", "--setup", QString::number(full), "--out", copied }).exitCode, 0);
    QCOMPARE(readImage(copied), readImage(original));
    // New keys follow the copied ones.
    run = cli(there + QStringList { "new", "--name", "N", "--desc", "n" });
    // The new setup gets the ID after the last one copied. If the counter were not carried over,
    // it could hand out an ID that is already in use.
    QCOMPARE(run.outLines(), QStringList { QString::number(last + 1) });

    run = cliData({ "migrate", "--to", back });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(": the target database already holds setups: migrate into an empty one\n"),
        run.err.constData());
    // A target that holds no setups but other rows is not empty either.
    const QString archiveOnly = dir->filePath("archive.mdb");
    // Running list is enough to create a database with its tables and no setups.
    QCOMPARE(cli({ "--data-dir", dataDir(), "--database", archiveOnly, "list" }).exitCode, 0);
    QVERIFY(DatabaseFile(archiveOnly, true).exec("INSERT INTO RadioImages (Time, Kind) VALUES ('2027-01-01', 'main')"));
    run = cliData({ "migrate", "--to", archiveOnly });
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(": the target database already holds rows of RadioImages: migrate into an empty one\n"),
        run.err.constData());
    // Source and target are the same file here, which is noticed before the check for an empty
    // target.
    run = cli({ "--data-dir", dataDir(), "--database", file, "migrate", "--to", file });
    QCOMPARE(run.errLines(), QStringList { "corvane-cli: the target " + file + " is the database in use" });
    run = cliData({ "migrate", "--to", "postgresql://seat:s3cret@/shop?host=/nowhere" });
    QCOMPARE(run.exitCode, 1);
    // The connection fails and the address appears in the error, so the password in it has to be
    // left out of the message.
    QVERIFY(!run.err.contains("s3cret"));
}

// Eight processes copy, import and delete at once: every copy is there and holds the image that
// was imported into it, every deleted setup is gone from every table, the others are as they were.
void TestCli::eightProcessesAtOnce()
{
    constexpr int Workers = 8;
    constexpr int Rounds = 3;
    const qint64 source = newSetup("Source", "copied");
    const qint64 other = newSetup("Other", "imported");
    QList<qint64> victims;
    // One setup for each worker to delete, so that no two workers try to delete the same one.
    for (int w = 0; w < Workers; ++w)
        victims.append(newSetup("Victim", QString::number(w)));
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(source) && db.completeSetup(other));
        // Other frequencies make the two images differ. Without this a copy whose import was lost
        // would look right, which is why the images are compared once below.
        QVERIFY(db.exec("UPDATE Channels SET Rx = 150000, Tx = 155000 WHERE id = ?", { other }));
    }
    const QString imported = dir->filePath("imported.bin");
    const QString sourceImage = dir->filePath("source.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(other), "--out", imported }).exitCode, 0);
    QCOMPARE(cliData({ "build", "--setup", QString::number(source), "--out", sourceImage }).exitCode, 0);
    QVERIFY(readImage(imported) != readImage(sourceImage));

    // The shell gets the program as $0, the data directory as $1, the image as $2 and the setup to
    // delete as $3. set -e ends a worker at its first failed command, so a lost write or a locked
    // database shows in its exit code.
    const QString script
        = QStringLiteral("set -e; for i in $(seq %1); do id=$(\"$0\" --data-dir \"$1\" copy --setup %2);"
                         " \"$0\" --data-dir \"$1\" import --setup \"$id\" --in \"$2\"; echo \"$id\"; done;"
                         " \"$0\" --data-dir \"$1\" delete --setup \"$3\"")
              .arg(Rounds)
              .arg(source);
    // A QProcess can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < Workers; ++w) {
        auto &worker = workers.emplace_back(std::make_unique<QProcess>());
        worker->setProcessEnvironment(environment);
        // start() does not wait, so all the workers are running before the first one is waited for
        // below.
        worker->start(
            "/bin/sh", { "-c", script, QStringLiteral(CORVANE_CLI), dataDir(), imported, QString::number(victims[w]) });
    }
    QList<qint64> copies;
    for (auto &worker : workers) {
        QVERIFY(worker->waitForFinished(120000));
        QVERIFY2(worker->exitCode() == 0, worker->readAllStandardError().constData());
        for (const QString &line : Run::lines(worker->readAllStandardOutput()))
            copies.append(line.toLongLong());
    }
    QCOMPARE(copies.size(), Workers * Rounds);
    // 8 workers with 3 rounds each give 24 copies. A set drops duplicates, so 24 entries in it
    // mean that no ID was given out twice.
    QCOMPARE(QSet<qint64>(copies.cbegin(), copies.cend()).size(), Workers * Rounds);

    DatabaseFile db(databasePath());
    // The source and the other setup plus 24 copies make 26. The eight setups made for deletion no
    // longer count.
    QCOMPARE(db.value("SELECT count(*) FROM List").toInt(), 2 + Workers * Rounds);
    for (const qint64 victim : victims)
        QCOMPARE(db.setupRows(victim), QStringList());
    const QString built = dir->filePath("built.bin");
    for (const qint64 copy : copies) {
        // Each copy must give the imported image. One that still built like the source would have
        // lost its import to another process.
        QCOMPARE(cliData({ "build", "--setup", QString::number(copy), "--out", built }).exitCode, 0);
        QCOMPARE(readImage(built), readImage(imported));
    }
    QCOMPARE(cliData({ "build", "--setup", QString::number(source), "--out", built }).exitCode, 0);
    QCOMPARE(readImage(built), readImage(sourceImage));
}

// Returns the ID of the setup whose image the simulated radio now holds, or -1 when a step failed.
// Tests that need a filled radio begin with it and check for a positive ID.
qint64 TestCli::setupInRadio()
{
    const qint64 id = newSetup("Fleet", "Radio 1");
    DatabaseFile db(databasePath());
    if (!db.completeSetup(id))
        return -1;
    const Run run = cliData({ "write", "--setup", QString::number(id), "--port", radioPort(), "--no-power" });
    if (run.exitCode != 0)
        qWarning("write failed: %s", run.err.constData());
    return run.exitCode == 0 ? id : -1;
}

// Delete keeps the setup; undelete brings it back as a new setup that builds to the same image.
void TestCli::undelete()
{
    const qint64 id = newSetup("Kept", "by delete");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeEditableSetup(id));
        // With extended rows in place the restored setup covers more tables than a plain one
        // would.
        QVERIFY(db.addExtendedSetups(id));
    }
    const QString before = dir->filePath("before.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(id), "--out", before }).exitCode, 0);
    QCOMPARE(cliData({ "delete", "--setup", QString::number(id) }).exitCode, 0);

    const Run listed = cliData({ "deleted", "--format", "csv" });
    QCOMPARE(listed.exitCode, 0);
    const QStringList lines = listed.outLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "Nr,Time,ID,Name\r");
    // The name and the description are joined by a comma, so the CSV field has to be quoted. The
    // time between the number and the ID varies and is not compared. The CR is left by the split
    // at LF.
    QVERIFY2(lines[1].startsWith("1,") && lines[1].endsWith(QStringLiteral(",%1,\"Kept, by delete\"\r").arg(id)),
        qPrintable(lines[1]));

    // --id takes the number from the Nr column of the list, which is not the ID the setup had.
    const Run missing = cliData({ "undelete", "--id", "7" });
    QCOMPARE(missing.exitCode, 1);
    QCOMPARE(missing.errLines(), QStringList { "corvane-cli: there is no deleted setup 7" });

    const Run back = cliData({ "undelete", "--id", "1" });
    QVERIFY2(back.exitCode == 0, back.err.constData());
    const QString newId = back.outLines().value(0);
    const QString after = dir->filePath("after.bin");
    QCOMPARE(cliData({ "build", "--setup", newId, "--out", after }).exitCode, 0);
    QCOMPARE(readImage(after), readImage(before));
    // The entry is used up by bringing the setup back, so the list is empty and a second attempt
    // fails.
    QVERIFY(cliData({ "deleted" }).out.isEmpty());
    QCOMPARE(cliData({ "undelete", "--id", "1" }).exitCode, 1);
}

void TestCli::radioWriteVerifyAndReadBack()
{
    const qint64 id = newSetup("Fleet", "Radio 1");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    // With power pulses: on, write, off and on again, verify, off.
    Run run = cliData({ "write", "--setup", QString::number(id), "--verify", "--port", radioPort(), "--pulse", "100" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The result of the verification goes to standard error, as the program's messages do, and the
    // spaces are part of it.
    QVERIFY2(run.errLines().contains("Verify !!!:          Happy You.             "), run.err.constData());

    const QString built = dir->filePath("built.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(id), "--out", built }).exitCode, 0);
    const QString read = dir->filePath("read.hex");
    // Read into Intel HEX and compared with a raw file. readImage() gives the bytes in both cases,
    // so the format does not matter.
    run = cliData({ "read-image", "--out", read, "--port", radioPort(), "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(readImage(read), readImage(built));

    run = cliData({ "verify", "--setup", QString::number(id), "--port", radioPort(), "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Equal images print no list and no count here, unlike compare, which prints "Differences: 0".
    QVERIFY(run.out.isEmpty());
}

void TestCli::radioVerifyListsDifferences()
{
    const qint64 id = setupInRadio();
    QVERIFY(id > 0);
    {
        DatabaseFile db(databasePath());
        // The setup is changed after it was written, so the radio still holds the old value. The
        // output shows the database first: 78 is 120 and 64 is 100. The second difference follows
        // from the first, since 200 / 100 - 1 is the 1 that the radio holds.
        QVERIFY(db.exec("UPDATE List SET CCIRNom = 120 WHERE ID = ?", { id }));
    }
    const Run run = cliData({ "verify", "--setup", QString::number(id), "--port", radioPort(), "--no-power" });
    QCOMPARE(run.exitCode, 1);
    // The extended-tone factor follows the nominal length: 200 / 120 - 1 = 0.
    QCOMPARE(run.outLines(), QStringList({ "Pos(222) 78/64 CCIRNom", "Pos(230) 00/01 CCIRExt", "Differences: 2" }));
}

void TestCli::radioReadAsksBeforeSaving_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("radioType");
    QTest::newRow("yes") << "--yes"
                         << "VHF1";
    // Declining is not an error: the command ends with 0 and the setup keeps its empty radio type.
    QTest::newRow("no") << "--no"
                        << "";
}

void TestCli::radioReadAsksBeforeSaving()
{
    QFETCH(QString, answer);
    QFETCH(QString, radioType);
    QVERIFY(setupInRadio() > 0);
    const qint64 target = newSetup("Target", "empty");
    const Run run = cli({ "--data-dir", dataDir(), answer, "read", "--setup", QString::number(target), "--port",
        radioPort(), "--no-power" });
    // The radio is read in both cases; the question comes afterwards and decides only whether the
    // result is stored.
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.errLines().contains("Corvane: Save in current record ?"));
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT RadioType FROM List WHERE ID = ?", { target }).toString(), radioType);
}

void TestCli::radioImagesEraseVersionAndProbe()
{
    // The first and the last address differ from the fill, so a transfer that drops or shifts a
    // byte at either end shows up.
    const Bytes written = image({ { 0, 0x10 }, { 100, 0x42 }, { 511, 0x7F } }, 0x33);
    const QString in = writeImage("in.hex", written);
    Run run = cliData({ "write-image", "--in", in, "--port", radioPort(), "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QString out = dir->filePath("out.bin");
    QCOMPARE(cliData({ "read-image", "--out", out, "--port", radioPort(), "--no-power" }).exitCode, 0);
    QCOMPARE(readImage(out), written);

    run = cliData({ "erase", "--port", radioPort(), "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(cliData({ "read-image", "--out", out, "--port", radioPort(), "--no-power" }).exitCode, 0);
    // An erased memory reads as FF in every byte.
    QCOMPARE(readImage(out), image({}, 0xFF));

    run = cliData({ "version", "--port", radioPort(), "--no-power" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outLines(), QStringList { "Mar 03 1998 14:21:07" });

    run = cliData({ "probe-ext", "--port", radioPort(), "--no-power" });
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.errLines().contains("Extended EEProm found"));
}

void TestCli::radioLog()
{
    const QString log = dir->filePath("traffic.log");
    const QString out = dir->filePath("out.bin");
    // No radio file exists yet, so the simulated radio starts out erased and its first record is
    // full of FF.
    const Run run = cliData({ "read-image", "--out", out, "--port", radioPort(), "--no-power", "--log", log });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray traffic = file.readAll();
    QVERIFY(traffic.startsWith("01: FF FF FF"));
    // An image of 512 bytes travels in 32 records, and each record makes one line in the log. Two
    // reads give 2 * 32 = 64.
    QCOMPARE(traffic.count('\r'), 64); // the read and the read that confirms it
}

namespace {
// Starts a program that prints the TCP port it serves as its first line; 0 when it does not.
int startServer(QProcess &process, const QString &program, const QStringList &arguments)
{
    // Waits for the process and then for its first output, at most ten seconds. A line that is not
    // a number also gives 0, so callers test for a port above 0.
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForReadyRead(10000))
        return 0;
    return QString::fromLatin1(process.readLine()).trimmed().toInt();
}
} // namespace

// The simulated radio behind an RFC 2217 server on loopback (pyserial's, serving the radio's
// TCP port as its serial port): a radio on a serial device server.
void TestCli::radioOverRfc2217()
{
    QProcess radio;
    QProcess server;
    // A failing check returns from the middle of the test, so the two processes are stopped by a
    // guard. Both are killed before either is waited for.
    const auto stop = qScopeGuard([&] {
        server.kill();
        radio.kill();
        server.waitForFinished();
        radio.waitForFinished();
    });
    const int radioPort = startServer(radio, QStringLiteral(CORVANE_RADIO_SIM), { "--file", dir->filePath("tcp.sim") });
    QVERIFY(radioPort > 0);
    // The server gets the TCP port of the simulated radio as if it were a serial device, and
    // prints the port on which it offers it. That port forms the address that the program is
    // given.
    const int serverPort = startServer(server, QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(RFC2217_SERVER), QStringLiteral("socket://127.0.0.1:%1").arg(radioPort) });
    QVERIFY2(serverPort > 0, server.readAllStandardError().constData());
    const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(serverPort);

    const qint64 id = newSetup("Fleet", "Radio 1");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    Run run = cliData({ "write", "--setup", QString::number(id), "--verify", "--port", port, "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY(run.errLines().contains("Verify !!!:          Happy You.             "));

    const qint64 target = newSetup("Target", "empty");
    // --yes answers the question whether the data read may be saved, which would otherwise count
    // as No because the input is no terminal.
    run = cli(
        { "--data-dir", dataDir(), "--yes", "read", "--setup", QString::number(target), "--port", port, "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    DatabaseFile db(databasePath());
    QCOMPARE(db.value("SELECT RadioType FROM List WHERE ID = ?", { target }).toString(), QStringLiteral("VHF1"));
}

void TestCli::radioOverPseudoTerminal_data()
{
    QTest::addColumn<QStringList>("arguments"); // @SETUP, @TARGET, @IMAGE, @IN, @OUT, @PLAN and @PORT filled in
    QTest::addColumn<bool>("holdsSetup"); // the radio holds the setup's image before, else it is erased
    QTest::addColumn<QString>("after"); // what its main EEPROM holds afterwards: setup, erased
    QTest::addColumn<QStringList>("transfers"); // as the radio saw them end

    const QStringList port { "--port", "@PORT" };
    // The digit is the number of the transfer command that the radio received: 1 reads and 2
    // writes the main memory, 4 reads the extended one. Reading commands show it twice, because an
    // image is read again to confirm it.
    const QString read = "1 completed";
    const QString write = "2 completed";
    QTest::newRow("read into a setup") << QStringList { "read", "--setup", "@TARGET" } + port << true << "setup"
                                       << QStringList { read, read };
    QTest::newRow("read-image") << QStringList { "read-image", "--out", "@OUT" } + port << true << "setup"
                                << QStringList { read, read };
    QTest::newRow("read-image, extended") << QStringList { "read-image", "--ext", "--out", "@OUT" } + port << true
                                          << "setup" << QStringList { "4 completed", "4 completed" };
    // The read before the write is the backup of what the radio held. With --verify another read
    // follows the write.
    QTest::newRow("write with backup") << QStringList { "write", "--setup", "@SETUP" } + port << false << "setup"
                                       << QStringList { read, write };
    QTest::newRow("write and verify") << QStringList { "write", "--setup", "@SETUP", "--verify" } + port << false
                                      << "setup" << QStringList { read, write, read };
    QTest::newRow("write-image") << QStringList { "write-image", "--in", "@IN" } + port << false << "setup"
                                 << QStringList { read, write };
    // One transfer only, the backup. Erasing is a command without records, so it does not appear
    // among the transfers.
    QTest::newRow("erase") << QStringList { "erase" } + port << true << "erased" << QStringList { read };
    QTest::newRow("restore") << QStringList { "restore", "--image", "@IMAGE" } + port << false << "setup"
                             << QStringList { read, write, read };
    // The port stands in the plan file, so this row has no --port of its own.
    QTest::newRow("fleet row") << QStringList { "fleet", "--plan", "@PLAN" } << false << "setup"
                               << QStringList { read, write, read };
}

// Every command that runs transfers back to back, on the simulated radio behind a real
// pseudo-terminal (without power control, which a pseudo-terminal lacks): the kernel's queues
// lie between the program and the radio, and the radio gives up a transfer that the program
// cuts short. Each transfer ends whole, and the radio holds what the command wrote.
void TestCli::radioOverPseudoTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, holdsSetup);
    QFETCH(QString, after);
    QFETCH(QStringList, transfers);
    const qint64 id = newSetup("Fleet", "Radio 1");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    const QString built = dir->filePath("built.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(id), "--out", built }).exitCode, 0);
    const Bytes setup = readImage(built);
    const Bytes erased = image({}, 0xFF);
    // A pattern that differs from both main images, so mixing up the two memories cannot go
    // unnoticed.
    const Bytes ext = image({ { 0, 0x21 }, { 511, 0x42 } }, 0x5A);
    // The radio's file holds 1024 bytes, the main memory first and the extended one after it. True
    // when both halves were written completely.
    const auto radioFile = [](const QString &path, const Bytes &main, const Bytes &ext) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(reinterpret_cast<const char *>(main.data()), 512) == 512
            && file.write(reinterpret_cast<const char *>(ext.data()), 512) == 512;
    };
    const QString radioPath = dir->filePath("pty.sim");
    QVERIFY(radioFile(radioPath, holdsSetup ? setup : erased, ext));

    if (arguments.contains("@IMAGE")) { // the setup's image in the archive, as a verify read it from another radio
        QVERIFY(radioFile(dir->filePath("other.sim"), setup, ext));
        // A verification puts the image it read into the archive. It is run against another
        // simulated radio, so the one under test sees none of this traffic, and the ID of the
        // entry is the first field of the list.
        const QStringList other { "--port", "sim:" + dir->filePath("other.sim"), "--no-power" };
        QCOMPARE(cliData(QStringList { "verify", "--setup", QString::number(id) } + other).exitCode, 0);
        arguments.replaceInStrings("@IMAGE", cliData({ "images" }).outLines().value(0).section('\t', 0, 0));
    }
    RadioSimProcess radio;
    QVERIFY2(radio.start({ "--pty", "--file", radioPath }), qPrintable(radio.errors()));
    QFile plan(dir->filePath("plan.csv"));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    // The plan needs the address of the pseudo-terminal, which is known only once the radio is
    // running.
    plan.write(QStringLiteral("port,setup\n%1,%2\n").arg(radio.address()).arg(id).toUtf8());
    plan.close();
    const QString out = dir->filePath("out.bin");
    // The marks are replaced at the end, when the IDs, the files and the port exist. A row uses
    // only some of them; replacing a mark that is not there changes nothing.
    arguments.replaceInStrings("@TARGET", QString::number(newSetup("Target", "empty")));
    arguments.replaceInStrings("@SETUP", QString::number(id));
    arguments.replaceInStrings("@PLAN", plan.fileName());
    arguments.replaceInStrings("@PORT", radio.address());
    arguments.replaceInStrings("@OUT", out);
    arguments.replaceInStrings("@IN", built);

    const Run run = cli(QStringList { "--data-dir", dataDir(), "--yes" } + arguments + QStringList { "--no-power" });
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Passes the expected number so that the call waits for that many transfers. It then listens a
    // little longer, so an extra transfer would show up as well.
    QCOMPARE(radio.transfers(transfers.size()), transfers);
    QFile held(radioPath);
    QVERIFY(held.open(QIODevice::ReadOnly));
    const QByteArray bytes = held.readAll();
    QCOMPARE(
        bytes.left(512), QByteArray(reinterpret_cast<const char *>((after == "setup" ? setup : erased).data()), 512));
    // The extended half has to be unchanged in each row, since none of the commands writes to it.
    QCOMPARE(bytes.mid(512), QByteArray(reinterpret_cast<const char *>(ext.data()), 512));
    if (arguments.contains(out))
        QCOMPARE(readImage(out), arguments.contains("--ext") ? ext : setup);
    if (arguments.first() == "read") {
        DatabaseFile db(databasePath());
        // Element 2 is the value of --setup, by now the ID of the target. The radio type got there
        // from the radio, through the question answered with --yes.
        QCOMPARE(
            db.value("SELECT RadioType FROM List WHERE ID = ?", { arguments[2] }).toString(), QStringLiteral("VHF1"));
    }
}

void TestCli::radioFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("port missing") << QStringList { "version", "--port", "/nonexistent/ttyQX", "--no-power" } << 1
                                  << "corvane-cli: cannot open the port /nonexistent/ttyQX";
    // 50 ms is below the smallest pulse of 99. This is a fault in the command line, so the status
    // is 2 and not 1.
    QTest::newRow("pulse too short") << QStringList { "version", "--port", "sim", "--pulse", "50" } << 2
                                     << "corvane-cli: --pulse must be 99 to 9999 milliseconds";
    // The setup is looked up first, so the simulated radio is not needed for this message.
    QTest::newRow("no setup") << QStringList { "verify", "--setup", "42", "--port", "sim", "--no-power" } << 1
                              << "corvane-cli: there is no setup with ID 42";
}

void TestCli::radioFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const Run run = cliData(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Only the beginning is compared, because the system's own reason may follow.
    if (!message.isEmpty())
        QVERIFY2(run.err.startsWith(message.toLocal8Bit()), run.err.constData());
}

// The same ports in both formats, eight columns a line.
void TestCli::ports()
{
    const Run tsv = cli({ "ports" });
    QCOMPARE(tsv.exitCode, 0);
    const Run json = cli({ "ports", "--format", "json" });
    QCOMPARE(json.exitCode, 0);
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json.out, &error).array();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The ports depend on the machine. When it has none, both outputs are empty and the loop does
    // nothing.
    const QStringList lines = tsv.outLines();
    QCOMPARE(lines.size(), array.size());
    for (int i = 0; i < lines.size(); ++i) {
        // Empty cells are kept by the split, so a port without USB data still has eight columns.
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 8);
        const QJsonObject port = array[i].toObject();
        QCOMPARE(cells[0], port[QStringLiteral("Device")].toString());
        QCOMPARE(cells[3], port[QStringLiteral("VendorId")].toString());
        const QJsonValue latency = port[QStringLiteral("LatencyMs")];
        // A latency that is not known is null in JSON and an empty cell in the table, so it cannot
        // be mistaken for 0 ms.
        QCOMPARE(cells[7], latency.isNull() ? QString() : QString::number(latency.toInt()));
        // A port counts as USB exactly when it has a vendor ID.
        QCOMPARE(port[QStringLiteral("Usb")].toBool(), !cells[3].isEmpty());
    }
    // CSV is a format of list but not of ports, and the message names the formats that this
    // command has.
    const Run wrong = cli({ "ports", "--format", "csv" });
    QCOMPARE(wrong.exitCode, 2);
    QCOMPARE(wrong.errLines().value(0), "corvane-cli: option '--format' must be one of tsv, json, not 'csv'");
}

// A port that does not open says why and what to do; a radio that does not answer on a port
// that opened is reported once.
void TestCli::portFailuresExplainThemselves()
{
    Run run = cliData({ "version", "--port", "/nonexistent/ttyQX", "--no-power" });
    QCOMPARE(run.exitCode, 1);
    // One line for the reason and one for what to do about it.
    QCOMPARE(run.errLines().size(), 2);
    QVERIFY(run.errLines()[0].startsWith("corvane-cli: cannot open the port /nonexistent/ttyQX: "));
    QVERIFY2(run.errLines()[1].startsWith("corvane-cli: There is no port /nonexistent/ttyQX"), run.err.constData());

    const QString address = QStringLiteral("rfc2217://127.0.0.1:1"); // nobody listens on port 1
    run = cliData({ "version", "--port", address, "--no-power" });
    QCOMPARE(run.exitCode, 1);
    // The address is searched for in the whole output, so a second message about the same failure
    // would be noticed.
    QCOMPARE(QString::fromLocal8Bit(run.err).count(address), 1);

    // A pseudo-terminal opens, but no radio switches on behind it.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    // The master stays open until the test ends. Without it the device would be hung up, and the
    // program would report a lost line instead of a silent radio.
    const auto closeMaster = qScopeGuard([master] { close(master); });
    // Copied into a QString at once, because ptsname returns a pointer to a buffer that its next
    // call may overwrite.
    const QString pty = QString::fromLocal8Bit(ptsname(master));
    run = cliData({ "version", "--port", pty, "--pulse", "100" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList { QStringLiteral("corvane-cli: No radio answered on %1: it did not switch on. Check that the "
                                     "radio is connected to this port and has power.")
                          .arg(pty) });

    // Without power control the commands go out and none is echoed: said once, after the
    // command's own messages.
    run = cliData({ "version", "--port", pty, "--no-power" });
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.errLines();
    // The command's own message comes first and the summary last. With power control, as above,
    // the program notices sooner that nothing is there and prints the summary alone.
    QCOMPARE(lines.first(), QStringLiteral("RadioExecute Cmd -3: Timeout"));
    QCOMPARE(lines.last(),
        QStringLiteral("corvane-cli: No radio answered on %1: it echoed no command. Check that the radio is "
                       "connected to this port and switched on.")
            .arg(pty));
    QCOMPARE(QString::fromLocal8Bit(run.err).count(QStringLiteral("No radio answered")), 1);

    // Another program holds the device (here the test, as corvane-cli locks it): refused under
    // any of its names, also for root.
    const int held = open(ptsname(master), O_RDWR | O_NOCTTY);
    // LOCK_NB makes the call fail at once instead of waiting if something else holds the lock. The
    // lock belongs to this open file and is released when it is closed.
    QVERIFY(held >= 0 && flock(held, LOCK_EX | LOCK_NB) == 0);
    const auto release = qScopeGuard([held] { close(held); });
    const QString link = dir->filePath("radio");
    // The lock was taken under the device's own name and the program is given the link. It has to
    // lock the device itself to notice the conflict.
    QVERIFY(QFile::link(pty, link));
    run = cliData({ "version", "--port", link, "--no-power" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(),
        QStringList({ "corvane-cli: cannot open the port " + link + ": locked by another program",
            "corvane-cli: " + link
                + " is in use by another program (a terminal program, a modem manager or another Corvane). Close "
                  "it and try again." }));
}

void TestCli::radioCommandChecksTheSetupFirst_data()
{
    QTest::addColumn<QStringList>("arguments"); // SETUP: a new setup that does not build
    QTest::addColumn<QStringList>("messages");
    const QString missing = QStringLiteral("corvane-cli: there is no setup with ID 42");
    // A new setup has no radio type, so its build stops here. This is the line that the build
    // prints by itself.
    const QString build = QStringLiteral("ERROR: Radio Type/Channel Raster");
    const QString main = QStringLiteral("corvane-cli: the main image of setup SETUP was not built");
    const QString ext = QStringLiteral("corvane-cli: the extended image of setup SETUP was not built");
    QTest::newRow("write") << QStringList { "write", "--setup", "42" } << QStringList { missing };
    QTest::newRow("read") << QStringList { "read", "--setup", "42", "--ext" } << QStringList { missing };
    QTest::newRow("verify") << QStringList { "verify", "--setup", "42" } << QStringList { missing };
    // After the build's messages, the message the program's command shows.
    QTest::newRow("write of a setup that does not build")
        << QStringList { "write", "--setup", "SETUP" } << QStringList { build, main };
    QTest::newRow("write and verify of a setup that does not build") << QStringList { "write", "--setup", "SETUP",
        "--verify" } << QStringList { build, "ERROR!: Error in DataBase !!!", main };
    // The setup has no extended channel, so the extended build has nothing to write. The text in
    // the middle differs between a plain write and one with --verify.
    QTest::newRow("extended write of a setup without extended channels")
        << QStringList { "write", "--setup", "SETUP", "--ext" } << QStringList { "ERROR!: Extended DataBase !!!", ext };
    QTest::newRow("extended write and verify of a setup without extended channels") << QStringList { "write", "--setup",
        "SETUP", "--ext", "--verify" } << QStringList { "ERROR!: Extended Database Error !!!", ext };
}

// The setup is checked, and for a write built, before the port is opened: a port that does not
// exist is never reached.
void TestCli::radioCommandChecksTheSetupFirst()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, messages);
    const QString id = QString::number(newSetup("Empty", "never built"));
    arguments.replaceInStrings("SETUP", id);
    messages.replaceInStrings("SETUP", id);
    // Opening this port would add a message that it cannot be opened. The exact list of messages
    // below has no such line, so the port was not tried.
    const Run run = cliData(arguments + QStringList { "--port", "/nonexistent/ttyQX", "--pulse", "100" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines(), messages);
}

void TestCli::radioFaults_data()
{
    QTest::addColumn<QStringList>("fault"); // options of corvane-radio-sim
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message"); // among the messages; PORT: the port's name
    QTest::addColumn<QString>("last"); // the last message, when it matters

    // An image is accepted only when two reads agree. The fault is limited to one transfer, so the
    // second read gives the true bytes and the two differ.
    const QString differ = QStringLiteral("Warning: the radio sent two different images");
    const QString notRead = QStringLiteral("Corvane: WARNING: EEPROM was not Read");
    const QString partly = QStringLiteral("Corvane: ")
        + QStringLiteral("WARNING: The radio now holds a partly written EEPROM. Write it again before it is used.");
    const QString closed = QStringLiteral("Warning: Port Error - PORT: The server closed the connection");
    // Record 32 is the last one of an image, so 31 good records come before the fault. Nothing of
    // them may be kept.
    QTest::newRow("read, bit flipped in the last record")
        << QStringList { "--fault", "flip-bit", "--record", "32", "--transfers", "1" } << "read" << differ << notRead;
    QTest::newRow("image, bit flipped in the last record") << QStringList { "--fault", "flip-bit", "--record", "32",
        "--transfers", "1" } << "read-image" << differ << notRead;
    QTest::newRow("read, extra byte in the last record") << QStringList { "--fault", "extra-byte", "--record", "32",
        "--transfers", "1" } << "read" << QString() << notRead;
    // The server closes the connection at record 5 and the first message says so. A broken read
    // leaves the radio as it was, while the same fault during a write ends in the warning about a
    // partly written memory.
    QTest::newRow("read, server drops the line")
        << QStringList { "--fault", "line-closed", "--record", "5" } << "read" << closed << notRead;
    QTest::newRow("write, server drops the line")
        << QStringList { "--fault", "line-closed", "--record", "5" } << "write" << closed << partly;
    QTest::newRow("write, wrong acknowledgement") << QStringList { "--fault", "wrong-ack", "--record", "26" } << "write"
                                                  << "ERROR!: Write Error !!!" << partly;
}

// The simulated radio, misbehaving, behind an RFC 2217 server: every fault fails the command
// with exit status 1, and nothing is stored in the setup or written to the image file.
void TestCli::radioFaults()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, command);
    QFETCH(QString, message);
    QFETCH(QString, last);
    const qint64 id = newSetup("Fleet", "Radio 1");
    {
        DatabaseFile db(databasePath());
        QVERIFY(db.completeSetup(id));
    }
    const QString built = dir->filePath("built.bin");
    QCOMPARE(cliData({ "build", "--setup", QString::number(id), "--out", built }).exitCode, 0);
    {
        DatabaseFile db(databasePath());
        // The setup is changed after its image was built for the radio. A read that was stored in
        // spite of the fault would bring the old value 100 back and show in the comparison.
        QVERIFY(db.exec("UPDATE List SET CCIRNom = 120 WHERE ID = ?", { id }));
    }
    QFile radioFile(dir->filePath("tcp.sim"));
    QVERIFY(radioFile.open(QIODevice::WriteOnly));
    radioFile.write(QByteArray(reinterpret_cast<const char *>(readImage(built).data()), 512));
    radioFile.close();

    QProcess radio;
    QProcess server;
    const auto stop = qScopeGuard([&] {
        server.kill();
        radio.kill();
        server.waitForFinished();
        radio.waitForFinished();
    });
    const int radioPort
        = startServer(radio, QStringLiteral(CORVANE_RADIO_SIM), QStringList { "--file", radioFile.fileName() } + fault);
    QVERIFY(radioPort > 0);
    const int serverPort = startServer(server, QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(RFC2217_SERVER), QStringLiteral("socket://127.0.0.1:%1").arg(radioPort) });
    QVERIFY2(serverPort > 0, server.readAllStandardError().constData());
    const QString port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(serverPort);

    DatabaseFile db(databasePath());
    const QStringList before = db.setupRows(id);
    const QString out = dir->filePath("read.bin");
    QStringList arguments { "--data-dir", dataDir(), "--yes", command };
    // read-image works on a file, the other two commands on a setup.
    if (command == QLatin1String("read-image"))
        arguments << "--out" << out;
    else
        arguments << "--setup" << QString::number(id);
    if (command == QLatin1String("write"))
        arguments << "--no-backup"; // the fault is meant for the write, not for the read before it
    const Run run = cli(arguments + QStringList { "--port", port, "--no-power" });
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.errLines();
    message.replace("PORT", port);
    if (!message.isEmpty())
        QVERIFY2(lines.contains(message), run.err.constData());
    // The last line is what the user is left with, so it has to state the condition of the radio
    // or the failed read.
    QCOMPARE(lines.last(), last);
    // With --yes the question would be answered and the data stored, so it must not even be asked
    // after a failed read.
    QVERIFY2(!lines.contains("Corvane: Save in current record ?"), run.err.constData());
    QCOMPARE(db.setupRows(id), before);
    QVERIFY(!QFileInfo::exists(out));
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
