// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFile.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Bytes = ImageFile::Bytes;

struct Run {
    int exitCode = -1;
    QStringList out;
    QStringList err;
};

QStringList lines(const QByteArray &text)
{
    return QString::fromLocal8Bit(text).remove('\r').split('\n', Qt::SkipEmptyParts);
}

// The result lines of a fleet run: "PORT<TAB>LABEL<TAB>SETUP<TAB>RESULT<TAB>TIME", by label.
QHash<QString, QString> resultsByLabel(const QStringList &out)
{
    QHash<QString, QString> results;
    for (const QString &line : out) {
        const QStringList fields = line.split('\t');
        if (fields.size() == 5)
            results.insert(fields[1], fields[3]);
    }
    return results;
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Starts a program that prints the TCP port it serves as its first line; 0 when it does not.
int startServer(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForReadyRead(10000))
        return 0;
    return QString::fromLatin1(process.readLine()).trimmed().toInt();
}

// A misbehaving simulated radio behind pyserial's RFC 2217 server.
struct FaultyRadio {
    QProcess radio;
    QProcess server;
    QString port;

    bool start(const QStringList &fault)
    {
        const int radioPort = startServer(radio, QStringLiteral(CORVANE_RADIO_SIM), fault);
        const int serverPort = radioPort > 0
            ? startServer(server, QStringLiteral("/usr/bin/python3"),
                { QStringLiteral(RFC2217_SERVER), QStringLiteral("socket://127.0.0.1:%1").arg(radioPort) })
            : 0;
        port = QStringLiteral("rfc2217://127.0.0.1:%1").arg(serverPort);
        return serverPort > 0;
    }
    ~FaultyRadio()
    {
        server.kill();
        radio.kill();
        server.waitForFinished();
        radio.waitForFinished();
    }
};

} // namespace

// Fleet runs of corvane-cli over several simulated radios, each port with its own child
// process, and the radio log they leave.
class TestFleet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void eightRadiosOnFourPorts();
    void faultyRadioFailsAlone_data();
    void faultyRadioFailsAlone();
    void wrongRadioIsSkippedAndResumed();
    void secondRadioOfAPort_data();
    void secondRadioOfAPort();
    void planErrors_data();
    void planErrors();
    void singleCommandsAreLogged();

private:
    // corvane-cli with the test's data folder; answer: what is typed whenever a line of standard
    // error asks to change a radio (called with that line), before a newline is sent.
    Run cli(const QStringList &arguments, const std::function<void(const QString &)> &answer = {});
    // A setup that builds; its main image goes to NAME.bin, and its SHA-256 is returned.
    qint64 newSetup(const QString &name, const QString &displayId);
    QString path(const QString &name) const { return dir->filePath(name); }
    QString simPort(const QString &name) const { return QStringLiteral("sim:") + path(name); }
    QString writePlan(const QStringList &rows);
    QByteArray fileBytes(const QString &name) const;
    QSqlQuery query(const QString &statement, const QVariantList &values = {});
    // A radio that holds a serial number (8 characters) and nothing else.
    void radioWithSerial(const QString &name, const QByteArray &serial);

    std::unique_ptr<QTemporaryDir> dir;
    QHash<qint64, QByteArray> images;
};

void TestFleet::init()
{
    QSqlDatabase::removeDatabase(QStringLiteral("tst_fleet"));
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    images.clear();
}

Run TestFleet::cli(const QStringList &arguments, const std::function<void(const QString &)> &answer)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data") } + arguments);
    Run run;
    if (!process.waitForStarted())
        return run;
    if (!answer)
        process.closeWriteChannel();
    QByteArray err;
    QDeadlineTimer deadline(180000);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForReadyRead(100);
        process.setReadChannel(QProcess::StandardError);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine();
            err += line;
            if (line.contains("press Enter") && answer) {
                answer(QString::fromLocal8Bit(line));
                process.write("\n");
            }
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        run.err = QStringList { "corvane-cli did not end" };
        return run;
    }
    err += process.readAllStandardError();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = lines(process.readAllStandardOutput());
    run.err = lines(err);
    return run;
}

QSqlQuery TestFleet::query(const QString &statement, const QVariantList &values)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("tst_fleet"), false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_fleet"));
        db.setDatabaseName(path("data/qx40.mdb"));
    }
    if (!db.isOpen() && !db.open())
        qWarning("%s", qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    q.prepare(statement);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    return q;
}

qint64 TestFleet::newSetup(const QString &name, const QString &displayId)
{
    const Run made = cli({ "new", "--name", name, "--desc", "fleet" });
    const qint64 id = made.out.value(0).toLongLong();
    query("UPDATE List SET RadioType = 'VHF1', ChannelRaster = 12.5, ChannelRangeMin = 146, ChannelRangeMax = 174, "
          "ToneSystem = 'CCIR', CCIRNom = 100, CCIRExt = 200, CCIRMin = 700, CCIRMax = 1300, ZVEINom = 70, "
          "ZVEIExt = 140, ZVEIMin = 500, ZVEIMax = 900, TxOn = 100, TxOff = 60, RegCallSeqMax = 8, "
          "RegTimelagMin = 100, RegTimelagMax = 300, RegTimelagDec = 500, DisplayId = ? WHERE ID = ?",
        { displayId, id });
    query("UPDATE Channels SET Rx = 146025, Tx = 146025 WHERE id = ?", { id });
    QSqlDatabase::database(QStringLiteral("tst_fleet")).close();
    const QString file = name + QStringLiteral(".bin");
    if (cli({ "build", "--setup", QString::number(id), "--out", path(file) }).exitCode != 0)
        qWarning("setup %lld does not build", id);
    images.insert(id, fileBytes(file));
    return id;
}

QString TestFleet::writePlan(const QStringList &rows)
{
    QFile plan(path("plan.csv"));
    if (!plan.open(QIODevice::WriteOnly))
        return {};
    plan.write(QStringList { QStringLiteral("port,setup,expect,label") }.join('\n').toUtf8() + '\n');
    plan.write(rows.join('\n').toUtf8() + '\n');
    return plan.fileName();
}

QByteArray TestFleet::fileBytes(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().left(512) : QByteArray();
}

void TestFleet::radioWithSerial(const QString &name, const QByteArray &serial)
{
    QByteArray bytes(512, char(0xFF));
    bytes.replace(11, 8, serial);
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Two radios on each of four cables, switched by power pulses: the ports run at once, the
// radios of one cable one after the other with the radio changed at the prompt; each radio
// ends holding its setup's image, and every row is in the radio log with that image's hash.
void TestFleet::eightRadiosOnFourPorts()
{
    const qint64 fire = newSetup("Fire", "FIRE01");
    const qint64 taxi = newSetup("Taxi", "TAXI01");
    QStringList rows;
    QHash<QString, qint64> setupOf; // label -> setup
    for (int p = 1; p <= 4; ++p) {
        for (int r = 1; r <= 2; ++r) {
            const QString label = QStringLiteral("p%1r%2").arg(p).arg(r);
            const qint64 setup = (p + r) % 2 ? fire : taxi;
            setupOf.insert(label, setup);
            rows << QStringLiteral("%1,%2,,%3").arg(simPort(QStringLiteral("port%1.sim").arg(p))).arg(setup).arg(label);
        }
    }
    const QString plan = writePlan(rows);
    // Each radio holds a serial number of its own before the run; at the prompt, the radio that
    // was programmed leaves the cable and the next one comes.
    QHash<QString, QByteArray> earlier; // label -> the radio's bytes before the run
    const auto putRadio = [&](int p, int r) {
        const QString label = QStringLiteral("p%1r%2").arg(p).arg(r);
        radioWithSerial(QStringLiteral("port%1.sim").arg(p),
            QStringLiteral("SN00%1%2").arg(p, 2, 10, QChar('0')).arg(r, 2, 10, QChar('0')).toLatin1());
        earlier.insert(label, fileBytes(QStringLiteral("port%1.sim").arg(p)));
    };
    for (int p = 1; p <= 4; ++p)
        putRadio(p, 1);
    const Run run = cli({ "fleet", "--plan", plan, "--pulse", "100" }, [&](const QString &prompt) {
        for (int p = 1; p <= 4; ++p) {
            const QString port = simPort(QStringLiteral("port%1.sim").arg(p));
            if (prompt.startsWith(port + ":")) {
                QFile::rename(path(QStringLiteral("port%1.sim").arg(p)), path(QStringLiteral("p%1r1.sim").arg(p)));
                putRadio(p, 2);
            }
        }
    });
    QVERIFY2(run.exitCode == 0, qPrintable((run.out + run.err).join('\n')));
    const QHash<QString, QString> results = resultsByLabel(run.out);
    QCOMPARE(results.size(), 8);
    for (auto it = setupOf.cbegin(); it != setupOf.cend(); ++it)
        QCOMPARE(results.value(it.key()), QStringLiteral("passed"));
    for (int p = 1; p <= 4; ++p) {
        QCOMPARE(fileBytes(QStringLiteral("p%1r1.sim").arg(p)), images[setupOf[QStringLiteral("p%1r1").arg(p)]]);
        QCOMPARE(fileBytes(QStringLiteral("port%1.sim").arg(p)), images[setupOf[QStringLiteral("p%1r2").arg(p)]]);
    }
    QVERIFY(run.out.contains("8 rows: 8 passed, 0 failed, 0 skipped"));

    QSqlQuery log = query("SELECT Port, SetupId, ImageHash, Result, Operation, SetupName FROM RadioLog ORDER BY ID");
    int logged = 0;
    while (log.next()) {
        ++logged;
        const qint64 setup = log.value(1).toLongLong();
        QCOMPARE(log.value(2).toString(), sha256(images.value(setup)));
        QCOMPARE(log.value(3).toString(), QStringLiteral("ok"));
        QCOMPARE(log.value(4).toString(), QStringLiteral("fleet"));
        QCOMPARE(log.value(5).toString(), setup == fire ? QStringLiteral("Fire") : QStringLiteral("Taxi"));
    }
    QCOMPARE(logged, 8);

    // The archive holds, for each radio, what it held before the write (kept as the backup of
    // the write, for its setup and port) and its read-back.
    for (auto it = setupOf.cbegin(); it != setupOf.cend(); ++it) {
        const QString &label = it.key();
        const QString port = simPort(QStringLiteral("port%1.sim").arg(label.mid(1, 1)));
        const QByteArray serial = earlier[label].mid(11, 8);
        QSqlQuery kept = query("SELECT Image, Port, SetupId, Sha256 FROM RadioImages WHERE Operation = 'before-write'"
                               " AND Kind = 'main' AND SerialNumber = ?",
            { QString::fromLatin1(serial) });
        QVERIFY2(kept.next(), qPrintable(label));
        QCOMPARE(kept.value(0).toByteArray(), earlier[label]);
        QCOMPARE(kept.value(1).toString(), port);
        QCOMPARE(kept.value(2).toLongLong(), it.value());
        QCOMPARE(kept.value(3).toString(), sha256(earlier[label]));
        QVERIFY2(!kept.next(), qPrintable(label)); // one backup a radio
    }
    QSqlQuery readBack = query("SELECT Image FROM RadioImages WHERE Operation = 'write-readback'");
    int readBacks = 0;
    while (readBack.next()) {
        ++readBacks;
        QVERIFY(readBack.value(0).toByteArray() == images[fire] || readBack.value(0).toByteArray() == images[taxi]);
    }
    QCOMPARE(readBacks, 2); // the radios of one setup read back the same image: kept once
}

void TestFleet::faultyRadioFailsAlone_data()
{
    QTest::addColumn<QStringList>("fault"); // options of corvane-radio-sim
    QTest::addColumn<QString>("message"); // in the faulty row's result
    QTest::newRow("no echo") << QStringList { "--fault", "no-echo" } << "RadioExecute Cmd -1: Timeout";
    QTest::newRow("stall") << QStringList { "--fault", "stall", "--record", "7" } << "Warning: Timeout";
    QTest::newRow("wrong acknowledgement")
        << QStringList { "--fault", "wrong-ack", "--record", "12" } << "Warning: Checksum Error";
    QTest::newRow("power lost") << QStringList { "--fault", "power-lost", "--record", "3" } << "Warning: Timeout";
}

// One radio misbehaves: its row fails with the message of the failure, the others pass, and
// the log holds the failure's message.
void TestFleet::faultyRadioFailsAlone()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, message);
    const qint64 setup = newSetup("Fire", "FIRE01");
    FaultyRadio faulty;
    QVERIFY(faulty.start(fault));
    const QString plan = writePlan({ QStringLiteral("%1,%2,,good1").arg(simPort("a.sim")).arg(setup),
        QStringLiteral("%1,%2,,bad").arg(faulty.port).arg(setup),
        QStringLiteral("%1,%2,,good2").arg(simPort("b.sim")).arg(setup) });
    const Run run = cli({ "fleet", "--plan", plan, "--no-power" });
    QCOMPARE(run.exitCode, 1);
    const QHash<QString, QString> results = resultsByLabel(run.out);
    QCOMPARE(results.value("good1"), QStringLiteral("passed"));
    QCOMPARE(results.value("good2"), QStringLiteral("passed"));
    QVERIFY2(results.value("bad").startsWith("failed: "), qPrintable(results.value("bad")));
    QVERIFY2(results.value("bad").contains(message), qPrintable(results.value("bad")));
    QCOMPARE(fileBytes("a.sim"), images[setup]);
    QSqlQuery log = query("SELECT Result FROM RadioLog WHERE Port = ?", { faulty.port });
    QVERIFY(log.next());
    QVERIFY2(log.value(0).toString().contains(message), qPrintable(log.value(0).toString()));
}

// A radio that is not the one the plan expects is left as it is and its row skipped; --resume
// runs only that row once the right radio is on the cable, and nothing once every row passed.
void TestFleet::wrongRadioIsSkippedAndResumed()
{
    const qint64 setup = newSetup("Taxi", "TAXI01");
    radioWithSerial("a.sim", "SN000001");
    radioWithSerial("b.sim", "SN000002");
    const QString plan = writePlan({ QStringLiteral("%1,%2,SN000001,first").arg(simPort("a.sim")).arg(setup),
        QStringLiteral("%1,%2,SN000007,second").arg(simPort("b.sim")).arg(setup) });
    const QByteArray wrongRadio = fileBytes("b.sim");
    Run run = cli({ "fleet", "--plan", plan, "--no-power", "--jobs", "1" });
    QCOMPARE(run.exitCode, 1);
    QHash<QString, QString> results = resultsByLabel(run.out);
    QCOMPARE(results.value("first"), QStringLiteral("passed"));
    QCOMPARE(results.value("second"), QStringLiteral("skipped: wrong radio: it holds 'SN000002', not 'SN000007'"));
    QCOMPARE(fileBytes("b.sim"), wrongRadio);
    QVERIFY(run.out.contains("2 rows: 1 passed, 0 failed, 1 skipped"));

    radioWithSerial("b.sim", "SN000007");
    run = cli({ "fleet", "--plan", plan, "--no-power", "--resume" });
    QCOMPARE(run.exitCode, 0);
    results = resultsByLabel(run.out);
    QCOMPARE(results.keys(), QStringList { "second" });
    QCOMPARE(results.value("second"), QStringLiteral("passed"));
    QCOMPARE(fileBytes("b.sim"), images[setup]);
    QSqlQuery count = query("SELECT COUNT(*) FROM RadioLog");
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 3);

    run = cli({ "fleet", "--plan", plan, "--no-power", "--resume" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringList { "every row of the plan passed in its last run" });
}

void TestFleet::secondRadioOfAPort_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("second"); // the second row's result
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no answer to the prompt")
        << QStringList {} << "failed: not run: no radio was changed on the cable" << 1;
    QTest::newRow("continuous") << QStringList { "--continuous" } << "passed" << 0;
}

// Without an answer (standard input ends) the second radio of a cable is not programmed;
// --continuous goes on to it without asking.
void TestFleet::secondRadioOfAPort()
{
    QFETCH(QStringList, options);
    QFETCH(QString, second);
    QFETCH(int, exitCode);
    const qint64 setup = newSetup("Fire", "FIRE01");
    const QString plan = writePlan({ QStringLiteral("%1,%2,,first").arg(simPort("a.sim")).arg(setup),
        QStringLiteral("%1,%2,,second").arg(simPort("a.sim")).arg(setup) });
    const Run run = cli(QStringList { "fleet", "--plan", plan, "--no-power" } + options);
    QCOMPARE(run.exitCode, exitCode);
    const QHash<QString, QString> results = resultsByLabel(run.out);
    QCOMPARE(results.value("first"), QStringLiteral("passed"));
    QCOMPARE(results.value("second"), second);
    QCOMPARE(run.err.filter("press Enter").size(), options.isEmpty() ? 1 : 0);
}

void TestFleet::planErrors_data()
{
    QTest::addColumn<QString>("plan"); // SETUP: a setup that exists
    QTest::addColumn<QString>("error"); // after "corvane-cli: PLAN: "
    QTest::newRow("missing setup") << "port,setup\nsim,SETUP\nsim,99\n"
                                   << "line 3: there is no setup with ID 99";
    QTest::newRow("bad field") << "port,setup\nsim,x\n"
                               << "line 2, column 2: 'x' is no setup ID";
}

// A plan that is wrong stops the run before any radio is touched.
void TestFleet::planErrors()
{
    QFETCH(QString, plan);
    QFETCH(QString, error);
    const qint64 setup = newSetup("Fire", "FIRE01");
    QFile file(path("plan.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plan.replace("SETUP", QString::number(setup)).toUtf8());
    file.close();
    const Run run = cli({ "fleet", "--plan", file.fileName(), "--no-power" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringList { QStringLiteral("corvane-cli: %1: %2").arg(file.fileName(), error) });
    QSqlQuery count = query("SELECT COUNT(*) FROM RadioLog");
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 0);
}

// The single radio commands append their rows too, and log lists them by setup and time.
void TestFleet::singleCommandsAreLogged()
{
    const qint64 setup = newSetup("Fire", "FIRE01");
    QCOMPARE(cli({ "write", "--setup", QString::number(setup), "--port", simPort("r.sim"), "--no-power" }).exitCode, 0);
    QCOMPARE(cli({ "read-image", "--out", path("back.bin"), "--port", simPort("r.sim"), "--no-power" }).exitCode, 0);
    QCOMPARE(cli({ "version", "--port", "/nonexistent/ttyQX", "--no-power" }).exitCode, 1);

    Run run = cli({ "log", "--format", "csv" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.size(), 4);
    QCOMPARE(
        run.out[0], QStringLiteral("Time,Host,User,Port,Operation,Setup,SetupName,Sha256,Identity,Result,DurationMs"));
    const QStringList write = run.out[1].split(',');
    QCOMPARE(write[4], QStringLiteral("write"));
    QCOMPARE(write[5], QString::number(setup));
    QCOMPARE(write[6], QStringLiteral("Fire"));
    QCOMPARE(write[7], sha256(images[setup]));
    QCOMPARE(write[9], QStringLiteral("ok"));
    const QStringList read = run.out[2].split(',');
    QCOMPARE(read[4], QStringLiteral("read-image"));
    QCOMPARE(read[7], sha256(images[setup]));
    QVERIFY2(run.out[3].contains("cannot open the port /nonexistent/ttyQX"), qPrintable(run.out[3]));

    run = cli({ "log", "--setup", QString::number(setup), "--format", "json" });
    QCOMPARE(run.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(run.out.join('\n').toUtf8()).array();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].toObject().value("Setup").toInteger(), setup);

    run = cli({ "log", "--since", "2999-01-01", "--format", "tsv" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.size(), 1); // the header alone
    QCOMPARE(cli({ "log", "--since", "yesterday" }).exitCode, 2);
    QCOMPARE(cli({ "log", "--format", "xml" }).exitCode, 2);
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
