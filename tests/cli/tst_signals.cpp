// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP in the middle of corvane-cli's radio commands, on the simulated
// radio that keeps its EEPROMs in a file, switched by power pulses: each ends the command as
// Cancel does in the window, with the radio switched off, the partly written radio named with
// the image kept before the write, a row in the radio log, and the exit status 128 + signal.
#include "BuildingSetup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

const char *signalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }

} // namespace

class TestSignals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void signalEndsARadioCommand_data();
    void signalEndsARadioCommand();
    void ctrlCAnswersTheQuestionOnATerminal();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList radio() const
    {
        return { "--port", "sim:" + path("radio.sim"), "--pulse", "100", "--log", path("traffic.log") };
    }
    Run cli(const QStringList &arguments);
    // Starts corvane-cli on the radio; true once the traffic log holds records lines, or standard
    // error shows text. What it printed there so far goes to m_err.
    bool startUntil(QProcess &process, const QStringList &arguments, int records, const QString &text = {});
    // All it printed on standard error, once it ended.
    QString errors(QProcess &process) { return QString::fromLocal8Bit(m_err + process.readAllStandardError()); }
    QJsonObject lastLogRow();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_setup;
    QByteArray m_err;
};

void TestSignals::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_setup = cli({ "new", "--name", "Fire Brigade", "--desc", "Engine 1" }).out.trimmed();
    const Run set = cli(QStringList { "set", "--setup", m_setup } + BuildingSetupFields);
    QVERIFY2(set.status == 0, qPrintable(set.err));
    QFile file(path("radio.sim"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(512, char(0x33)));
}

Run TestSignals::cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data") } + arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

bool TestSignals::startUntil(QProcess &process, const QStringList &arguments, int records, const QString &text)
{
    QFile::remove(path("traffic.log"));
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", path("data") } + arguments + radio());
    if (!process.waitForStarted())
        return false;
    QFile log(path("traffic.log"));
    m_err.clear();
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        m_err += process.readAllStandardError();
        if (!text.isEmpty() && m_err.contains(text.toLocal8Bit()))
            return true;
        if (text.isEmpty() && log.open(QIODevice::ReadOnly)) {
            if (log.readAll().count('\n') >= records)
                return true;
            log.close();
        }
        QTest::qWait(2);
    }
    qWarning("%s", m_err.constData());
    return false;
}

QJsonObject TestSignals::lastLogRow()
{
    const QJsonArray rows = QJsonDocument::fromJson(cli({ "log", "--format", "json" }).out.toUtf8()).array();
    return rows.isEmpty() ? QJsonObject() : rows.last().toObject();
}

void TestSignals::signalEndsARadioCommand_data()
{
    QTest::addColumn<QStringList>("command"); // SETUP and IMAGE filled in
    QTest::addColumn<QString>("operation"); // in the radio log
    QTest::addColumn<int>("records"); // in the traffic log, then a moment (ms), when the signal comes
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("partlyWritten");
    QTest::addColumn<QString>("shown"); // a message of the command's own, when it matters

    // The backup read is 32 records; a confirmed read two reads; a write and verify's read-back
    // begins after the write's 32 records, a pause of a second and the power cycled.
    const QString backupCut
        = "Corvane: The read of the radio's EEPROM before the write was cancelled, so nothing was written.";
    const struct {
        const char *name;
        QStringList command;
        const char *operation;
        int records;
        int moment;
        bool partlyWritten;
        QString shown;
    } commands[] = {
        { "read, second read", { "--yes", "read", "--setup", "SETUP" }, "read", 40, 0, false, {} },
        { "write, backup", { "write", "--setup", "SETUP" }, "write", 10, 0, false, backupCut },
        { "write", { "write", "--setup", "SETUP" }, "write", 37, 0, true, {} },
        { "write and verify, in the pause after the write", { "write", "--setup", "SETUP", "--verify" }, "write", 64,
            300, false, {} },
        { "restore", { "restore", "--image", "IMAGE" }, "restore", 37, 0, true, {} },
        { "fleet row", { "fleet-row", "--setup", "SETUP" }, "fleet", 37, 0, true, {} },
    };
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        for (const auto &c : commands) {
            QTest::addRow("%s, %s", signalName(signal), c.name)
                << QStringList { QString::number(signal) } + c.command << QString::fromLatin1(c.operation) << c.records
                << c.moment << c.partlyWritten << c.shown;
        }
    }
}

void TestSignals::signalEndsARadioCommand()
{
    QFETCH(QStringList, command);
    QFETCH(QString, operation);
    QFETCH(int, records);
    QFETCH(int, moment);
    QFETCH(bool, partlyWritten);
    QFETCH(QString, shown);
    const int signal = command.takeFirst().toInt();
    command.replaceInStrings("SETUP", m_setup);
    if (command.contains("IMAGE")) { // the setup's image, as the read-back of its write kept it
        const Run write = cli(QStringList { "write", "--setup", m_setup, "--verify" } + radio());
        QVERIFY2(write.status == 0, qPrintable(write.err));
        QFile file(path("radio.sim"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(512, char(0x33)));
        const QString images = cli({ "images" }).out;
        command.replaceInStrings("IMAGE", images.section('\t', 0, 0));
    }

    QProcess process;
    QVERIFY(startUntil(process, command, records));
    QTest::qWait(moment);
    ::kill(pid_t(process.processId()), signal);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 128 + signal);
    const QString err = errors(process);
    const QString name = QLatin1String(signalName(signal));
    QVERIFY2(err.contains("corvane-cli: " + name + ": ending the command and switching the radio off ...\n"),
        qPrintable(err));
    QVERIFY2(err.endsWith("corvane-cli: " + name + ": the radio is switched off\n"), qPrintable(err));
    QVERIFY2(err.contains(shown), qPrintable(err));
    QVERIFY2(!err.contains("--no-backup"), qPrintable(err));
    QCOMPARE(err.contains("partly written EEPROM"), partlyWritten);
    const QString before = cli({ "images" }).out.section('\t', 0, 0); // the newest: the backup
    if (partlyWritten) {
        QVERIFY2(err.contains("Write Error !!!"), qPrintable(err));
        QVERIFY2(err.contains("partly written EEPROM") && err.contains("radio image " + before + ";"), qPrintable(err));
    }
    // The log's row says how the radio was left, and by what.
    const QJsonObject row = lastLogRow();
    QCOMPARE(row.value("Operation").toString(), operation);
    const QString logged = row.value("Result").toString();
    QVERIFY2(logged.endsWith(name + ": the radio is switched off | ended by " + name), qPrintable(logged));
    if (operation == "fleet") { // the row's result says where it was cut
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        static const QRegularExpression cut("result\tinterrupted\tcut in record ([0-9]+) of 32 of the write; "
                                            "image ([0-9]+) kept before it\n$");
        const QRegularExpressionMatch match = cut.match(out);
        QVERIFY2(match.hasMatch(), qPrintable(out));
        QCOMPARE(match.captured(2), before);
    }
}

// The question after a read, asked on the terminal: Ctrl-C answers it No at once, nothing is
// saved into the setup, and the radio is switched off.
void TestSignals::ctrlCAnswersTheQuestionOnATerminal()
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    QVERIFY(master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0);
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(terminal >= 0);
    const auto closeTerminal = qScopeGuard([&] {
        ::close(terminal);
        ::close(master);
    });
    const QString before = cli({ "show", "--setup", m_setup }).out;
    QProcess process;
    process.setChildProcessModifier([terminal] { ::dup2(terminal, STDIN_FILENO); });
    QVERIFY(startUntil(process, { "read", "--setup", m_setup }, 0, "Corvane: Save in current record ?"));
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 130);
    const QString err = errors(process);
    QVERIFY2(err.endsWith("corvane-cli: SIGINT: the radio is switched off\n"), qPrintable(err));
    QCOMPARE(cli({ "show", "--setup", m_setup }).out, before);
}

QTEST_GUILESS_MAIN(TestSignals)
#include "tst_signals.moc"
