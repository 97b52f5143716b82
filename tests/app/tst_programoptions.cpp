// SPDX-License-Identifier: GPL-3.0-or-later
// The programs' own command lines: --help and --version answer without a display, a wrong
// command line ends with status 2, and options whose value names a folder or a port refuse an
// empty value before any window opens.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the built programs as child processes and judges them by exit status, output streams and
// what they leave on disk. Two of the tests go through run(), which applies environment changes,
// waits for the end and hands back a Run. The test for empty values drives QProcess itself, so
// that a program that keeps running is reported as such. Each test is fed by the slot of the same
// name ending in _data, whose columns must match the QFETCH names and types. Temporary directories
// stand in for the data folders, which lets the tests check that a refused start created nothing.
class TestProgramOptions : public QObject {
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void unknownOptionIsRefused_data();
    void unknownOptionIsRefused();
    void emptyValuesAreRefused_data();
    void emptyValuesAreRefused();
};

namespace {

// The result of one finished program. An exitCode of -1 covers a program that did not start, ran
// too long or crashed, so a comparison with 0 or 2 fails in all three cases.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end; environment changes the system's environment, a value of
// Unset removes the variable.
const QString Unset;
Run run(const QString &program, const QStringList &arguments, const QHash<QString, QString> &environment)
{
    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        // The test is for null, not for empty: a variable can still be set to an empty text, while
        // a default-constructed QString such as Unset removes it.
        if (it.value().isNull())
            processEnvironment.remove(it.key());
        else
            processEnvironment.insert(it.key(), it.value());
    }
    QProcess process;
    process.setProcessEnvironment(processEnvironment);
    process.start(program, arguments);
    Run result;
    // The program has ten seconds to end after it started. On failure it is killed and waited for,
    // because a QProcess must not be destroyed while its process runs, and the untouched Run goes
    // back with -1.
    if (!process.waitForStarted() || !process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1 here.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

} // namespace

void TestProgramOptions::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected"); // a line of standard output
    const QString corvane = QStringLiteral(CORVANE_PROGRAM);
    const QString cli = QStringLiteral(CORVANE_CLI);
    const QString sim = QStringLiteral(CORVANE_RADIO_SIM);
    QTest::newRow("corvane --version") << corvane << QStringList { "--version" } << "Corvane 3.11";
    QTest::newRow("corvane -v") << corvane << QStringList { "-v" } << "Corvane 3.11";
    QTest::newRow("corvane --help") << corvane << QStringList { "--help" } << "Programs QX40 and QX50 radios.";
    // Help has to win although an option with a value stands before it, and the folder named there
    // need not exist.
    QTest::newRow("corvane -h, after an option")
        << corvane << QStringList { "--data-dir", "/nowhere", "-h" } << "Programs QX40 and QX50 radios.";
    QTest::newRow("corvane-cli --version") << cli << QStringList { "--version" } << "corvane-cli 3.11";
    QTest::newRow("corvane-cli --help") << cli << QStringList { "--help" }
                                        << "Corvane's setups, images and radios without a window.";
    QTest::newRow("corvane-radio-sim --version") << sim << QStringList { "--version" } << "corvane-radio-sim 3.11";
    // The usage line repeats the path by which the program was started, so the expected text is
    // built from that path.
    QTest::newRow("corvane-radio-sim --help") << sim << QStringList { "--help" } << "Usage: " + sim + " [options]";
}

// No display and no platform chosen: a program that opened the window system would abort.
void TestProgramOptions::answersWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run result = run(program, arguments,
        { { QStringLiteral("DISPLAY"), Unset }, { QStringLiteral("WAYLAND_DISPLAY"), Unset },
            { QStringLiteral("QT_QPA_PLATFORM"), Unset } });
    QVERIFY2(result.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(result.exitCode).arg(result.err)));
    // Standard error must be wholly empty; a mere warning fails the row even when the exit status
    // is 0.
    QCOMPARE(result.err, QString());
    // Splitting first makes the expected text match a whole line: "Corvane 3.11" is not found in a
    // line "Corvane 3.11.1".
    QVERIFY2(result.out.split(QLatin1Char('\n')).contains(expected), qPrintable(result.out));
}

void TestProgramOptions::unknownOptionIsRefused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");
    QTest::newRow("corvane") << QStringLiteral(CORVANE_PROGRAM) << "corvane: Unknown option 'bogus'.";
    QTest::newRow("corvane-radio-sim") << QStringLiteral(CORVANE_RADIO_SIM)
                                       << "corvane-radio-sim: Unknown option 'bogus'.";
}

void TestProgramOptions::unknownOptionIsRefused()
{
    QFETCH(QString, program);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Run result = run(program, { QStringLiteral("--bogus") },
        { { QStringLiteral("CORVANE_DATA_DIR"), dir.filePath(QStringLiteral("data")) },
            { QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen") } });
    QCOMPARE(result.exitCode, 2);
    // Only the last line counts, since other warnings may come before it. Without trimmed() the
    // closing line end would make the last piece empty.
    QCOMPARE(result.err.trimmed().split(QLatin1Char('\n')).last(), message);
    // The folder was named but not created by the test, so its absence shows that the refusal came
    // before any data was set up.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("data"))));
}

void TestProgramOptions::emptyValuesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("data directory") << QStringList { "--data-dir", "" }
                                    << "corvane: option '--data-dir' cannot be empty";
    QTest::newRow("data directory with =")
        << QStringList { "--data-dir=" } << "corvane: option '--data-dir' cannot be empty";
    // DATA is a placeholder that the test replaces with a folder in its temporary directory. The
    // replacement is case-sensitive, so "--data-dir" keeps its spelling.
    QTest::newRow("port") << QStringList { "--data-dir", "DATA", "--port", "" }
                          << "corvane: option '--port' cannot be empty";
}

void TestProgramOptions::emptyValuesAreRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    arguments.replaceInStrings(QStringLiteral("DATA"), data);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the variable gone and XDG_DATA_HOME pointing into the temporary directory, a fallback
    // to the standard data folder would show up there, where the end of the test looks for it.
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    // A program still running after ten seconds has accepted its command line. It is killed and
    // waited for before QFAIL, because QFAIL returns at once and destroys the QProcess.
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program started instead of refusing its command line");
    }
    QCOMPARE(program.exitCode(), 2);
    // Qt may warn first about the platform.
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()).trimmed().split(QLatin1Char('\n')).last(), message);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("xdg"))));
    QVERIFY(!QFileInfo::exists(data));
}

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
