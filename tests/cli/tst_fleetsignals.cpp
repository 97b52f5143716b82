// SPDX-License-Identifier: GPL-3.0-or-later
// Fleet runs cut in the middle of a row: SIGINT, SIGTERM and SIGHUP to the fleet command, a
// kill -9 of the fleet command, and a kill -9 of the row's own process, before the write (the
// backup read), during it and during its read-back. The radios are the simulated radio in the
// row's process (sim:FILE, switched by power pulses) and corvane-radio-sim behind a
// pseudo-terminal (no power control), whose radio outlives the programs and tells how each of
// its transfers ended. Each case checks the radio's bytes, the row that the run keeps, the
// radio log and what --resume does then.
#include "BuildingSetup.h"
#include "RadioSimProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int Record = 16;

struct Run {
    int status = -1; // -1: it died of a signal
    QString out;
    QString err;
};

const char *signalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }

// What the fleet command draws on a terminal, read from the terminal's master end.
class Terminal {
public:
    Terminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    }
    ~Terminal()
    {
        for (const int fd : { m_slave, m_master })
            if (fd >= 0)
                ::close(fd);
    }
    int slave() const { return m_slave; }
    // True once the screen shows text.
    bool waitFor(const QString &text, int ms = 60000)
    {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            char buffer[4096];
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                m_shown.append(buffer, int(n));
            if (m_shown.contains(text.toLocal8Bit()))
                return true;
            QTest::qWait(2);
        }
        qWarning("not shown: %s; shown: %s", qPrintable(text), m_shown.right(400).constData());
        return false;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    QByteArray m_shown;
};

// The process whose parent is pid; 0 when there is none.
qint64 childOf(qint64 pid)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            return entry.toLongLong();
    }
    return 0;
}

// Gone, or a zombie nobody reaps.
bool ended(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class TestFleetSignals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void radioInTheRowsProcess_data() { cases(false); }
    void radioInTheRowsProcess() { cutAndResume(false); }
    void radioBehindAPseudoTerminal_data() { cases(true); }
    void radioBehindAPseudoTerminal() { cutAndResume(true); }
    void supervisorKilledDuringAWrite();

private:
    // The interruption table: each ending at each moment, on one kind of radio.
    void cases(bool pty);
    void cutAndResume(bool pty);
    QString path(const QString &name) const { return m_dir->filePath(name); }
    Run cli(const QStringList &arguments);
    // Starts the fleet command with its standard output on the terminal.
    void startFleet(QProcess &fleet, Terminal &terminal, const QStringList &arguments);
    QString writePlan(const QStringList &rows);
    QByteArray radioBytes(const QString &port, bool pty);
    // The rows of the newest run: label -> "RESULT: MESSAGE".
    QHash<QString, QString> newestRun();
    QSqlQuery query(const QString &statement);
    QString newestBackup() { return cli({ "images" }).out.section('\t', 0, 0); }
    QJsonArray json(const QStringList &arguments)
    {
        return QJsonDocument::fromJson(cli(arguments + QStringList { "--format", "json" }).out.toUtf8()).array();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_setup;
    QByteArray m_image; // the setup's image
    const QByteArray m_before = QByteArray(512, char(0x33)); // what each radio holds before the run
};

void TestFleetSignals::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_setup = cli({ "new", "--name", "Fire Brigade", "--desc", "Engine 1" }).out.trimmed();
    const Run set = cli(QStringList { "set", "--setup", m_setup } + BuildingSetupFields);
    QVERIFY2(set.status == 0, qPrintable(set.err));
    QCOMPARE(cli({ "build", "--setup", m_setup, "--out", path("setup.bin") }).status, 0);
    QFile image(path("setup.bin"));
    QVERIFY(image.open(QIODevice::ReadOnly));
    m_image = image.readAll();
    for (const char *radio : { "a.sim", "b.sim" }) {
        QFile file(path(radio));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_before);
    }
}

void TestFleetSignals::cleanup() { QSqlDatabase::removeDatabase(QStringLiteral("tst_fleetsignals")); }

Run TestFleetSignals::cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data") } + arguments);
    process.closeWriteChannel();
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

void TestFleetSignals::startFleet(QProcess &fleet, Terminal &terminal, const QStringList &arguments)
{
    const int screen = terminal.slave();
    fleet.setChildProcessModifier([screen] { ::dup2(screen, STDOUT_FILENO); });
    fleet.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data"), "fleet" } + arguments);
    fleet.closeWriteChannel();
}

QString TestFleetSignals::writePlan(const QStringList &rows)
{
    QFile plan(path("plan.csv"));
    if (!plan.open(QIODevice::WriteOnly))
        return {};
    plan.write("port,setup,expect,label\n" + rows.join('\n').toUtf8() + '\n');
    return plan.fileName();
}

// What the radio holds: the file of the simulated radio in the row's process, or what the radio
// behind the pseudo-terminal sends when read.
QByteArray TestFleetSignals::radioBytes(const QString &port, bool pty)
{
    QString file = port.mid(4);
    if (pty) {
        file = path("read.bin");
        const Run read = cli({ "read-image", "--out", file, "--port", port, "--no-power" });
        if (read.status != 0)
            qWarning("%s", qPrintable(read.err));
    }
    QFile bytes(file);
    return bytes.open(QIODevice::ReadOnly) ? bytes.read(512) : QByteArray();
}

QSqlQuery TestFleetSignals::query(const QString &statement)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("tst_fleetsignals"), false);
    if (!db.isValid()) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("tst_fleetsignals"));
        db.setDatabaseName(path("data/qx40.mdb"));
    }
    if (!db.isOpen() && !db.open())
        qWarning("%s", qPrintable(db.lastError().text()));
    QSqlQuery q(db);
    if (!q.exec(statement))
        qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
    return q;
}

QHash<QString, QString> TestFleetSignals::newestRun()
{
    QHash<QString, QString> rows;
    QSqlQuery q
        = query("SELECT Label, Result, Message FROM FleetResults WHERE RunId = (SELECT MAX(ID) FROM FleetRuns)");
    while (q.next()) {
        const QString message = q.value(2).toString();
        rows.insert(q.value(0).toString(), q.value(1).toString() + (message.isEmpty() ? "" : ": " + message));
    }
    q = QSqlQuery();
    QSqlDatabase::database(QStringLiteral("tst_fleetsignals")).close();
    return rows;
}

void TestFleetSignals::cases(bool pty)
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("toRow"); // the signal goes to the row's process, else to the fleet command
    QTest::addColumn<QString>("moment"); // what the terminal shows of the row when the signal goes
    QTest::addColumn<int>("exitCode"); // of the fleet command; -1: it was killed
    QTest::addColumn<QString>("result"); // the row kept, N standing for the record and K for the backup
    QTest::addColumn<QString>("holds"); // "before", "partly" (records before N written) or "setup"

    const struct {
        const char *moment;
        const char *cut;
        const char *holds;
    } moments[] = {
        { "backing up", "cut in record N of 32 of the read before the write; nothing was written", "before" },
        { "writing", "cut in record N of 32 of the write; image K kept before it", "partly" },
        { "verifying", "cut in record N of 32 of the read-back; image K kept before it", "setup" },
    };
    const struct {
        const char *name;
        int signal;
        bool toRow;
        int exitCode;
        const char *result; // %1: the cut
        bool onPty; // also with the radio behind a pseudo-terminal
    } endings[] = {
        { "SIGINT", SIGINT, false, 130, "interrupted: %1", false },
        { "SIGTERM", SIGTERM, false, 143, "interrupted: %1", true },
        { "SIGHUP", SIGHUP, false, 129, "interrupted: %1", false },
        { "kill -9 of the fleet command", SIGKILL, false, -1,
            "interrupted: the fleet command that ran the row is gone; %1", true },
        { "kill -9 of the row", SIGKILL, true, 1,
            "failed: corvane-cli ended by signal 9: %1; the radio may still be on", true },
    };
    for (const auto &s : endings) {
        for (const auto &m : moments) {
            if (pty && !s.onPty)
                continue;
            // The radio in the row's process goes with it: its file keeps what it held before.
            const bool diesWithTheRow = s.toRow && !pty;
            QTest::addRow("%s, %s", s.name, m.moment)
                << s.signal << s.toRow << QString::fromLatin1(m.moment) << s.exitCode
                << QString::fromLatin1(s.result).arg(QLatin1String(m.cut))
                << QString::fromLatin1(diesWithTheRow && QLatin1String(m.holds) == "partly" ? "before" : m.holds);
        }
    }
}

// A one-row plan, cut at the moment: the radio holds what the row's result says, the run keeps
// the row, the radio log has the row's end (when its process lived to write it), and --resume
// writes the radio whole.
void TestFleetSignals::cutAndResume(bool pty)
{
    QFETCH(int, signal);
    QFETCH(bool, toRow);
    QFETCH(QString, moment);
    QFETCH(int, exitCode);
    QFETCH(QString, result);
    QFETCH(QString, holds);

    RadioSimProcess radio;
    QString port = "sim:" + path("a.sim");
    QStringList options { "--pulse", "100" };
    if (pty) {
        QVERIFY(radio.start({ "--pty", "--baud", "9600", "--file", path("a.sim") }));
        port = radio.address();
        options = QStringList { "--no-power" };
    }
    const QString plan = writePlan({ QStringLiteral("%1,%2,,one").arg(port, m_setup) });
    const int logRows = json({ "log" }).size();

    Terminal terminal;
    QProcess fleet;
    startFleet(fleet, terminal, QStringList { "--plan", plan } + options);
    QVERIFY(terminal.waitFor("one: " + moment + " 6 of 32"));
    const qint64 row = childOf(fleet.processId());
    QVERIFY(row > 0);
    ::kill(pid_t(toRow ? row : fleet.processId()), signal);
    QVERIFY(fleet.waitForFinished(60000));
    QCOMPARE(fleet.exitStatus() == QProcess::NormalExit ? fleet.exitCode() : -1, exitCode);
    const QDeadlineTimer rowEnds(60000);
    while (!ended(row) && !rowEnds.hasExpired())
        QTest::qWait(20);
    QVERIFY(ended(row));

    // The row kept, with the record where it was cut and the image kept before the write.
    const QString kept = newestRun().value("one");
    QString pattern = QRegularExpression::escape(result);
    pattern.replace("N", "([0-9]+)").replace("K", newestBackup());
    const QRegularExpressionMatch match = QRegularExpression("^" + pattern + "$").match(kept);
    QVERIFY2(match.hasMatch(), qPrintable(kept));
    const int record = match.captured(1).toInt();
    const QJsonObject run = json({ "fleet", "--runs" }).first().toObject();
    QCOMPARE(run.value("Running").toInt(), 0);
    QCOMPARE(run.value("Ended").toString().isEmpty(), exitCode == -1); // the fleet command ends its run
    QCOMPARE(run.value("Note").toString(),
        exitCode > 128 ? "interrupted by " + QLatin1String(signalName(signal)) : QString());

    // The radio log has the row's end, with how the radio was left; a process killed wrote none.
    const QJsonArray log = json({ "log" });
    QCOMPARE(log.size(), logRows + (toRow ? 0 : 1));
    if (!toRow) {
        const QString ended = log.last().toObject().value("Result").toString();
        const QString by = QLatin1String(signalName(toRow || signal == SIGKILL ? SIGHUP : signal));
        QVERIFY2(
            ended.endsWith((pty ? "" : by + ": the radio is switched off | ") + "ended by " + by), qPrintable(ended));
    }

    // The radio's own account of its transfers: the one the signal came in was cut.
    if (pty) {
        const int transfer = moment == "backing up" ? 0 : moment == "writing" ? 1 : 2;
        const QStringList accounts = radio.transfers(transfer + 1);
        QCOMPARE(accounts.size(), transfer + 1);
        QVERIFY2(accounts.last().startsWith(QStringLiteral("%1 cut in record ").arg(moment == "writing" ? 2 : 1)),
            qPrintable(accounts.join(", ")));
    }
    const QByteArray bytes = radioBytes(port, pty);
    if (holds == "before")
        QCOMPARE(bytes, m_before);
    else if (holds == "setup")
        QCOMPARE(bytes, m_image);
    else {
        QCOMPARE(bytes.left((record - 1) * Record), m_image.left((record - 1) * Record));
        QCOMPARE(bytes.mid(record * Record), m_before.mid(record * Record));
    }
    if (pty)
        radio.transfers(2); // the read of the bytes

    // --resume writes the radio whole.
    const Run resumed = cli(QStringList { "fleet", "--plan", plan, "--resume" } + options);
    QCOMPARE(resumed.status, 0);
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(port) + "\tone\t" + m_setup + "\tpassed\t")
                 .match(resumed.out)
                 .hasMatch(),
        qPrintable(resumed.out));
    QCOMPARE(radioBytes(port, pty), m_image);
    qInfo("%s, %s -> %s; holds %s", pty ? "pty" : "sim", QTest::currentDataTag(), qPrintable(kept), qPrintable(holds));
}

// A plan of two rows, one port after the other: the first passed, the fleet command is killed
// during the second row's write. That row's process ends its radio and keeps its row; --resume
// runs exactly that row.
void TestFleetSignals::supervisorKilledDuringAWrite()
{
    const QString a = "sim:" + path("a.sim");
    const QString b = "sim:" + path("b.sim");
    const QString plan = writePlan(
        { QStringLiteral("%1,%2,,first").arg(a, m_setup), QStringLiteral("%1,%2,,second").arg(b, m_setup) });
    const QStringList options { "--jobs", "1", "--pulse", "100" };
    Terminal terminal;
    QProcess fleet;
    startFleet(fleet, terminal, QStringList { "--plan", plan } + options);
    QVERIFY(terminal.waitFor("second: writing 12 of 32"));
    const qint64 row = childOf(fleet.processId());
    QVERIFY(row > 0);
    ::kill(pid_t(fleet.processId()), SIGKILL);
    QVERIFY(fleet.waitForFinished(10000));
    const QDeadlineTimer rowEnds(60000);
    while (!ended(row) && !rowEnds.hasExpired())
        QTest::qWait(20);
    QVERIFY(ended(row));

    const QHash<QString, QString> kept = newestRun();
    QCOMPARE(kept.value("first"), QStringLiteral("passed"));
    const QRegularExpressionMatch cut = QRegularExpression("^interrupted: the fleet command that ran the row is gone; "
                                                           "cut in record ([0-9]+) of 32 of the write; image "
        + newestBackup() + " kept before it$")
                                            .match(kept.value("second"));
    QVERIFY2(cut.hasMatch(), qPrintable(kept.value("second")));
    const int record = cut.captured(1).toInt();
    QVERIFY(record >= 12);
    QFile radio(path("b.sim"));
    QVERIFY(radio.open(QIODevice::ReadOnly));
    const QByteArray bytes = radio.readAll();
    QCOMPARE(bytes.left((record - 1) * Record), m_image.left((record - 1) * Record));
    QCOMPARE(bytes.mid(record * Record), m_before.mid(record * Record));
    const QJsonObject logged = json({ "log" }).last().toObject();
    QCOMPARE(logged.value("Port").toString(), b);
    const QString result = logged.value("Result").toString();
    QVERIFY2(result.startsWith("the fleet command that ran the row is gone | "), qPrintable(result));
    QVERIFY2(result.endsWith("SIGHUP: the radio is switched off | ended by SIGHUP"), qPrintable(result));
    const QJsonObject run = json({ "fleet", "--runs" }).first().toObject();
    QCOMPARE(run.value("Passed").toInt(), 1);
    QCOMPARE(run.value("Interrupted").toInt(), 1);
    QCOMPARE(run.value("Running").toInt(), 0);
    QVERIFY(run.value("Ended").toString().isEmpty());

    const Run resumed = cli(QStringList { "fleet", "--plan", plan, "--resume" } + options);
    QCOMPARE(resumed.status, 0);
    const QStringList lines = resumed.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.first().startsWith(b + "\tsecond\t" + m_setup + "\tpassed\t"), qPrintable(resumed.out));
    QVERIFY2(!resumed.out.contains("first"), qPrintable(resumed.out));
    QCOMPARE(lines.last(), QStringLiteral("1 row: 1 passed, 0 failed, 0 skipped"));
    QCOMPARE(newestRun().keys(), QStringList { "second" });
    radio.close();
    QVERIFY(radio.open(QIODevice::ReadOnly));
    QCOMPARE(radio.readAll(), m_image);
}

QTEST_GUILESS_MAIN(TestFleetSignals)
#include "tst_fleetsignals.moc"
