// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFile.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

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
    void resumeTakesUpWhatChanged_data();
    void resumeTakesUpWhatChanged();
    void signalEndsTheRunWithEveryRowKept_data();
    void signalEndsTheRunWithEveryRowKept();
    void closedOutputEndsNothing();
    void singleCommandsAreLogged();
    void fleetOnAnotherDatabase();
    void logIsKeptWithinBounds();

private:
    // corvane-cli with the test's data folder; answer: what is typed whenever a line of standard
    // error asks to change a radio (called with that line), before a newline is sent.
    Run cli(const QStringList &arguments, const std::function<void(const QString &)> &answer = {});
    // The same in two steps: started (in a process group of its own when asked), then waited for.
    void start(QProcess &process, const QStringList &arguments, bool ownGroup = false);
    Run finish(QProcess &process, const std::function<void(const QString &)> &answer = {});
    // The rows of the newest fleet run: label -> "RESULT: MESSAGE" (or the result alone).
    QHash<QString, QString> newestRun();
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
    start(process, arguments);
    return finish(process, answer);
}

void TestFleet::start(QProcess &process, const QStringList &arguments, bool ownGroup)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    process.setProcessEnvironment(environment);
    if (ownGroup)
        process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data") } + arguments);
}

Run TestFleet::finish(QProcess &process, const std::function<void(const QString &)> &answer)
{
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

QHash<QString, QString> TestFleet::newestRun()
{
    QHash<QString, QString> rows;
    QSqlQuery q
        = query("SELECT Label, Result, Message FROM FleetResults WHERE RunId = (SELECT MAX(ID) FROM FleetRuns)");
    while (q.next()) {
        const QString message = q.value(2).toString();
        rows.insert(q.value(0).toString(), q.value(1).toString() + (message.isEmpty() ? "" : ": " + message));
    }
    QSqlDatabase::database(QStringLiteral("tst_fleet")).close();
    return rows;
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
        QSqlQuery kept = query("SELECT b.Image, r.Port, r.SetupId, r.Sha256 FROM RadioImages r"
                               " JOIN ImageBytes b ON b.Sha256 = r.Sha256 WHERE r.Operation = 'before-write'"
                               " AND r.Kind = 'main' AND r.SerialNumber = ?",
            { QString::fromLatin1(serial) });
        QVERIFY2(kept.next(), qPrintable(label));
        QCOMPARE(kept.value(0).toByteArray(), earlier[label]);
        QCOMPARE(kept.value(1).toString(), port);
        QCOMPARE(kept.value(2).toLongLong(), it.value());
        QCOMPARE(kept.value(3).toString(), sha256(earlier[label]));
        QVERIFY2(!kept.next(), qPrintable(label)); // one backup a radio
    }
    // Every read-back is a row of its own; the radios of one setup read back the same bytes,
    // which are kept once.
    QSqlQuery readBack = query("SELECT b.Image, COUNT(*) FROM RadioImages r JOIN ImageBytes b ON b.Sha256 = r.Sha256"
                               " WHERE r.Operation = 'write-readback' GROUP BY b.Image");
    QList<int> readBacks;
    while (readBack.next()) {
        readBacks.append(readBack.value(1).toInt());
        QVERIFY(readBack.value(0).toByteArray() == images[fire] || readBack.value(0).toByteArray() == images[taxi]);
    }
    QCOMPARE(readBacks, (QList<int> { 4, 4 }));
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
    QVERIFY(run.out.contains("1 row: 1 passed, 0 failed, 0 skipped"));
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
    QTest::newRow("no answer to the prompt") << QStringList {} << "not run: no radio was changed on the cable" << 1;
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
    QTest::addColumn<QString>("plan"); // SETUP: a setup that exists, DIR the test's folder, LINK a link to /dev/null
    QTest::addColumn<QString>("error"); // after "corvane-cli: PLAN: "
    QTest::newRow("missing setup") << "port,setup\nsim,SETUP\nsim,99\n"
                                   << "line 3: there is no setup with ID 99";
    QTest::newRow("bad field") << "port,setup\nsim,x\n"
                               << "line 2, column 2: 'x' is no setup ID";
    const QString twice = "line %1 (%2) and line %3 (%4) are the same port under two names; name it alike, so that "
                          "its rows run one after the other";
    QTest::newRow("device and a link to it") << "port,setup\n/dev/null,SETUP\nsim,SETUP\nLINK,SETUP\n"
                                             << twice.arg(2).arg("/dev/null").arg(4).arg("LINK");
    QTest::newRow("two spellings of a radio's file") << "port,setup\nsim:DIR/a.sim,SETUP\nsim:DIR/./a.sim,SETUP\n"
                                                     << twice.arg(2).arg("sim:DIR/a.sim").arg(3).arg("sim:DIR/./a.sim");
}

// A plan that is wrong stops the run before any radio is touched.
void TestFleet::planErrors()
{
    QFETCH(QString, plan);
    QFETCH(QString, error);
    const qint64 setup = newSetup("Fire", "FIRE01");
    QVERIFY(QFile::link("/dev/null", path("null")));
    for (QString *text : { &plan, &error })
        text->replace("SETUP", QString::number(setup)).replace("DIR", dir->path()).replace("LINK", path("null"));
    QFile file(path("plan.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(plan.toUtf8());
    file.close();
    const Run run = cli({ "fleet", "--plan", file.fileName(), "--no-power" });
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringList { QStringLiteral("corvane-cli: %1: %2").arg(file.fileName(), error) });
    QSqlQuery count = query("SELECT COUNT(*) FROM RadioLog");
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 0);
}

void TestFleet::resumeTakesUpWhatChanged_data()
{
    QTest::addColumn<QString>("changed"); // the second row after a run in which every row passed
    QTest::addColumn<QStringList>("rerun"); // the labels that --resume runs
    QTest::newRow("nothing") << "b.sim,FIRE,,second" << QStringList {};
    QTest::newRow("its label") << "b.sim,FIRE,,Engine 7" << QStringList { "Engine 7" };
    QTest::newRow("its setup") << "b.sim,TAXI,,second" << QStringList { "second" };
    QTest::newRow("its port") << "c.sim,FIRE,,second" << QStringList { "second" };
}

// After a run in which every row passed, --resume runs only the rows that changed since.
void TestFleet::resumeTakesUpWhatChanged()
{
    QFETCH(QString, changed);
    QFETCH(QStringList, rerun);
    const qint64 fire = newSetup("Fire", "FIRE01");
    const qint64 taxi = newSetup("Taxi", "TAXI01");
    const auto plan = [&](const QString &second) {
        QString row = QStringLiteral("sim:") + path(second);
        row.replace("FIRE", QString::number(fire)).replace("TAXI", QString::number(taxi));
        return writePlan({ QStringLiteral("%1,%2,,first").arg(simPort("a.sim")).arg(fire), row });
    };
    Run run = cli({ "fleet", "--plan", plan("b.sim,FIRE,,second"), "--no-power" });
    QCOMPARE(run.exitCode, 0);
    run = cli({ "fleet", "--plan", plan(changed), "--no-power", "--resume" });
    QCOMPARE(run.exitCode, 0);
    if (rerun.isEmpty()) {
        QCOMPARE(run.out, QStringList { "every row of the plan passed in its last run" });
        return;
    }
    const QHash<QString, QString> results = resultsByLabel(run.out);
    QCOMPARE(results.keys(), rerun);
    QCOMPARE(results.value(rerun.first()), QStringLiteral("passed"));
    QCOMPARE(newestRun().keys(), rerun);
}

void TestFleet::signalEndsTheRunWithEveryRowKept_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("group"); // sent to the process group, as a script or a terminal does
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("note"); // what the run keeps of its end
    QTest::newRow("SIGINT") << int(SIGINT) << false << 130 << "interrupted by SIGINT";
    QTest::newRow("SIGINT to the group") << int(SIGINT) << true << 130 << "interrupted by SIGINT";
    QTest::newRow("SIGTERM") << int(SIGTERM) << false << 143 << "interrupted by SIGTERM";
    QTest::newRow("SIGHUP") << int(SIGHUP) << false << 129 << "interrupted by SIGHUP";
}

// A plan ran to the end once; with new radios on the cables it runs again and a signal comes
// while two radios are read. The run ends with a line for each row and the summary: the rows
// that ran are interrupted and the one that waited is not run, none keeps the pass of the run
// before, and --resume runs all of them again.
void TestFleet::signalEndsTheRunWithEveryRowKept()
{
    QFETCH(int, signal);
    QFETCH(bool, group);
    QFETCH(int, exitCode);
    QFETCH(QString, note);
    const qint64 setup = newSetup("Fire", "FIRE01");
    const QString plan = writePlan({ QStringLiteral("%1,%2,,first").arg(simPort("a.sim")).arg(setup),
        QStringLiteral("%1,%2,,second").arg(simPort("b.sim")).arg(setup),
        QStringLiteral("%1,%2,,third").arg(simPort("a.sim")).arg(setup) });
    const QStringList options { "--no-power", "--continuous" };
    QCOMPARE(cli(QStringList { "fleet", "--plan", plan } + options).exitCode, 0);
    QFile::remove(path("a.sim"));
    QFile::remove(path("b.sim"));

    QProcess fleet;
    start(fleet, QStringList { "fleet", "--plan", plan, "--baud", "2400" } + options, group); // slower
    QVERIFY(fleet.waitForStarted());
    QDeadlineTimer running(20000);
    while (newestRun().values().count("running") < 2 && !running.hasExpired())
        QTest::qWait(50);
    QVERIFY(!running.hasExpired());
    QTest::qWait(500);
    ::kill(pid_t(group ? -fleet.processId() : fleet.processId()), signal);
    const Run run = finish(fleet);

    QCOMPARE(run.exitCode, exitCode);
    const QHash<QString, QString> results = resultsByLabel(run.out);
    QVERIFY2(results.value("first").startsWith("interrupted: "), qPrintable(results.value("first")));
    QVERIFY2(results.value("second").startsWith("interrupted: "), qPrintable(results.value("second")));
    QCOMPARE(results.value("third"), QStringLiteral("not run: the run was interrupted"));
    QCOMPARE(run.out.last(), QStringLiteral("3 rows: 0 passed, 0 failed, 0 skipped, 2 interrupted, 1 not run"));
    const QHash<QString, QString> kept = newestRun();
    QCOMPARE(kept.value("first"), results.value("first"));
    QCOMPARE(kept.value("third"), results.value("third"));

    const Run runs = cli({ "fleet", "--runs", "--format", "json" });
    QCOMPARE(runs.exitCode, 0);
    const QJsonArray listed = QJsonDocument::fromJson(runs.out.join('\n').toUtf8()).array();
    QCOMPARE(listed.size(), 2);
    const QJsonObject cut = listed[0].toObject();
    QCOMPARE(cut.value("Plan").toString(), plan);
    QCOMPARE(cut.value("Rows").toInt(), 3);
    QCOMPARE(cut.value("Interrupted").toInt(), 2);
    QCOMPARE(cut.value("NotRun").toInt(), 1);
    QCOMPARE(cut.value("Passed").toInt(), 0);
    QVERIFY(!cut.value("Ended").toString().isEmpty());
    QCOMPARE(cut.value("Note").toString(), note);
    QCOMPARE(listed[1].toObject().value("Passed").toInt(), 3);

    const Run resumed = cli(QStringList { "fleet", "--plan", plan, "--resume" } + options);
    QCOMPARE(resumed.exitCode, 0);
    QCOMPARE(resultsByLabel(resumed.out).size(), 3);
    QCOMPARE(fileBytes("a.sim"), images[setup]);
    QCOMPARE(fileBytes("b.sim"), images[setup]);
}

// The reader of the output goes away after the first line ("| head -1"): the run goes on to
// the end, every row is kept, and the closed output is noted.
void TestFleet::closedOutputEndsNothing()
{
    const qint64 setup = newSetup("Fire", "FIRE01");
    const QString plan = writePlan({ QStringLiteral("%1,%2,,first").arg(simPort("a.sim")).arg(setup),
        QStringLiteral("%1,%2,,second").arg(simPort("b.sim")).arg(setup),
        QStringLiteral("%1,%2,,third").arg(simPort("a.sim")).arg(setup) });
    QProcess shell;
    shell.start("/bin/sh",
        { "-c",
            "{ \"$0\" --data-dir \"$1\" fleet --plan \"$2\" --no-power --continuous --baud 4800 </dev/null "
            "2>\"$3\"; echo $? >\"$4\"; } | head -1",
            CORVANE_CLI, path("data"), plan, path("err.txt"), path("status.txt") });
    QVERIFY(shell.waitForFinished(120000));
    QCOMPARE(lines(shell.readAllStandardOutput()).size(), 1);
    QCOMPARE(fileBytes("status.txt"), QByteArray("0\n"));
    const QString noted = QStringLiteral("standard output could not be written (Broken pipe); the run goes on");
    const QStringList err = lines(fileBytes("err.txt"));
    QVERIFY2(err.contains("corvane-cli: " + noted), qPrintable(err.join('\n')));
    const QHash<QString, QString> kept = newestRun();
    QCOMPARE(kept.size(), 3);
    for (const QString &result : kept)
        QCOMPARE(result, QStringLiteral("passed"));
    QCOMPARE(fileBytes("a.sim"), images[setup]);
    QCOMPARE(fileBytes("b.sim"), images[setup]);
    QSqlQuery note = query("SELECT Note FROM FleetRuns");
    QVERIFY(note.next());
    QCOMPARE(note.value(0).toString(), noted);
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
    QCOMPARE(run.out[0],
        QStringLiteral("Time,Host,User,Port,Operation,Setup,SetupName,Sha256,Identity,Result,DurationMs,Label,Written,"
                       "VersionSetup,Version"));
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

// With --database, every row's child works on that database: it writes that database's setup,
// logs there and keeps its backups there, and the data directory's qx40.mdb stays untouched.
void TestFleet::fleetOnAnotherDatabase()
{
    const qint64 setup = newSetup("Fire", "FIRE01");
    QVERIFY(QFile::rename(path("data/qx40.mdb"), path("other.mdb")));
    const QString plan = writePlan({ QStringLiteral("%1,%2,,one").arg(simPort("r.sim")).arg(setup) });
    const Run run = cli({ "--database", path("other.mdb"), "fleet", "--plan", plan, "--no-power", "--no-backup" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(resultsByLabel(run.out).value("one"), QStringLiteral("passed"));
    QCOMPARE(fileBytes("r.sim"), images[setup]);

    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_fleet_other"));
    other.setDatabaseName(path("other.mdb"));
    QVERIFY(other.open());
    QSqlQuery count(other);
    QVERIFY(count.exec("SELECT (SELECT COUNT(*) FROM RadioLog WHERE Operation = 'fleet'),"
                       " (SELECT COUNT(*) FROM RadioImages WHERE Operation = 'before-write')"));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
    QCOMPARE(count.value(1).toInt(), 0); // --no-backup reached the child
    count = QSqlQuery();
    other.close();
    QSqlDatabase::removeDatabase(QStringLiteral("tst_fleet_other"));
    QVERIFY(!QFileInfo::exists(path("data/qx40.mdb")));
}

// The log keeps its rows for ever unless told: log prune removes those before a date, and
// iRadioLogDays keeps the rows of the last days at every radio command.
void TestFleet::logIsKeptWithinBounds()
{
    QVERIFY(cli({ "list" }).exitCode == 0); // makes the database
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &time : { QStringLiteral("2026-01-01T00:00:00Z"), QStringLiteral("2026-06-01T00:00:00Z"),
             now.addDays(-40).toString(Qt::ISODate), now.addDays(-10).toString(Qt::ISODate) })
        query("INSERT INTO RadioLog (Time, Operation, Result) VALUES (?, 'version', 'ok')", { time });
    QSqlDatabase::database(QStringLiteral("tst_fleet")).close();

    Run run = cli({ "log", "prune", "--before", "2026-03-01" });
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringList { "1" });
    QCOMPARE(cli({ "log" }).out.size(), 3);
    run = cli({ "log", "prune", "--before", "soon" });
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(
        run.err, QStringList { "corvane-cli: --before needs a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS), not 'soon'" });

    QFile ini(path("data/ostrand.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[QX40]\niRadioLogDays=30\n");
    ini.close();
    QCOMPARE(cli({ "version", "--port", "/nonexistent/ttyQX", "--no-power" }).exitCode, 1);
    run = cli({ "log", "--format", "csv" });
    QCOMPARE(run.out.size(), 3); // the header, the row of 10 days ago and the new one
    QVERIFY(run.out[1].startsWith(now.addDays(-10).toString(Qt::ISODate)));
    QVERIFY2(run.out[2].contains("/nonexistent/ttyQX"), qPrintable(run.out[2]));
}

QTEST_GUILESS_MAIN(TestFleet)
#include "tst_fleet.moc"
