// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the README's corvane-cli examples, run as written, in order, section by
// section, each on a fresh data directory: the examples' own folder (/tmp/corvane, /tmp/afternoon)
// becomes a temporary one, and build/corvane-cli is the program of this build.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The indented lines of the section's code blocks, without their indentation.
QString exampleScript(const QString &readme, const QString &section)
{
    const qsizetype start = readme.indexOf(section);
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + section.size());
    QStringList lines;
    for (const QString &line : readme.mid(start, end < 0 ? -1 : end - start).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("    ")))
            lines << line.mid(4);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

class TestReadme : public QObject {
    Q_OBJECT

private slots:
    void cliExamplesRunAsWritten_data();
    void cliExamplesRunAsWritten();
};

void TestReadme::cliExamplesRunAsWritten_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("exampleDataDir");
    QTest::addColumn<QString>("radio"); // a file that the radio examples leave in the data directory
    QTest::newRow("the command line") << "## The command line: corvane-cli"
                                      << "/tmp/corvane"
                                      << "radio.sim";
    // A change across setups with --dry-run, the radios that need it, their plan, the fleet run,
    // and every radio current.
    QTest::newRow("an afternoon") << "## An afternoon: one change for many radios"
                                  << "/tmp/afternoon"
                                  << "plan.csv";
}

void TestReadme::cliExamplesRunAsWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, exampleDataDir);
    QFETCH(QString, radio);
    QFile readme(QStringLiteral(README_FILE));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QString script = exampleScript(QString::fromUtf8(readme.readAll()), section);
    QVERIFY2(script.contains(QLatin1String("build/corvane-cli")), "no corvane-cli examples found");
    QVERIFY2(script.contains(exampleDataDir), qPrintable("the examples no longer use " + exampleDataDir));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("build")));
    QVERIFY(QFile::link(QStringLiteral(CORVANE_CLI), dir.filePath(QStringLiteral("build/corvane-cli"))));
    const QString dataDir = dir.filePath(QStringLiteral("data"));
    script.replace(exampleDataDir, dataDir);

    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    shell.setProcessEnvironment(environment);
    shell.start(
        QStringLiteral("/bin/bash"), { QStringLiteral("-e"), QStringLiteral("-x"), QStringLiteral("-c"), script });
    QVERIFY(shell.waitForStarted());
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished(120000));
    const QByteArray trace = shell.readAllStandardError();
    QVERIFY2(shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0, trace.right(900).constData());
    // The radio examples ran against the simulated radios of the data directory.
    QVERIFY2(QFileInfo::exists(QDir(dataDir).filePath(radio)), trace.constData());
}

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
