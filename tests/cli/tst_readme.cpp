// SPDX-License-Identifier: GPL-3.0-or-later
// The command lines of the README's corvane-cli examples, run as written, in order, on a fresh
// data directory: the examples' own folder /tmp/corvane becomes a temporary one, and
// build/corvane-cli is the program of this build.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Section = QStringLiteral("## The command line: corvane-cli");
const QString ExampleDataDir = QStringLiteral("/tmp/corvane");

// The indented lines of the section's code blocks, without their indentation.
QString exampleScript(const QString &readme)
{
    const qsizetype start = readme.indexOf(Section);
    if (start < 0)
        return {};
    const qsizetype end = readme.indexOf(QStringLiteral("\n## "), start + Section.size());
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
    void cliExamplesRunAsWritten();
};

void TestReadme::cliExamplesRunAsWritten()
{
    QFile readme(QStringLiteral(README_FILE));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QString script = exampleScript(QString::fromUtf8(readme.readAll()));
    QVERIFY2(script.contains(QLatin1String("build/corvane-cli")), "no corvane-cli examples found");
    QVERIFY2(script.contains(ExampleDataDir), "the examples no longer use /tmp/corvane");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("build")));
    QVERIFY(QFile::link(QStringLiteral(CORVANE_CLI), dir.filePath(QStringLiteral("build/corvane-cli"))));
    const QString dataDir = dir.filePath(QStringLiteral("data"));
    script.replace(ExampleDataDir, dataDir);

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
    // The radio examples ran against the simulated radio of the data directory.
    QVERIFY2(QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("radio.sim"))), trace.constData());
}

QTEST_GUILESS_MAIN(TestReadme)
#include "tst_readme.moc"
