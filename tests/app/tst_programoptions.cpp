// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own command line: options whose value names a folder or a port refuse an empty
// value before any window opens.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramOptions : public QObject {
    Q_OBJECT

private slots:
    void emptyValuesAreRefused_data();
    void emptyValuesAreRefused();
};

void TestProgramOptions::emptyValuesAreRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("data directory") << QStringList { "--data-dir", "" }
                                    << "corvane: option '--data-dir' cannot be empty";
    QTest::newRow("data directory with =")
        << QStringList { "--data-dir=" } << "corvane: option '--data-dir' cannot be empty";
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
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("xdg")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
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

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_programoptions.moc"
