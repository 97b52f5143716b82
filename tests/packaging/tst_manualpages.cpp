// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages say what the programs' --help says. Every option that a program's help lists
// has its entry in its manual page, with the same value name, and the page names no option that
// the program lacks. For corvane-cli the same holds for each command of its help: the entries
// of corvane-cli(1) whose tag begins with the command's name carry the options and arguments of
// its synopsis, so a new command or option needs its entry there. A tag may stand for the
// options of the section RADIO OPTIONS by the words "RADIO OPTIONS".
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <algorithm>

namespace {

const QString RadioOptions = QStringLiteral("RADIO OPTIONS");

// One tag of a manual page (the line after .TP or .TQ) as a reader sees it, and its section.
struct Entry {
    QString section;
    QString tag;
};

// The words of a request line, quotes taken off: .BI "new \-\-name " NAME
QStringList requestArguments(const QString &text)
{
    QStringList arguments;
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    for (auto match = argument.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        arguments.append(m.hasCaptured(1) ? m.captured(1) : m.captured(2));
    }
    return arguments;
}

// A line of roff as the page shows it: the font requests and escapes resolved.
QString shownText(const QString &line)
{
    static const QRegularExpression fontRequest(QStringLiteral("^\\.(B|I|R|SM|SB|BI|BR|IB|IR|RB|RI)(\\s+(.*))?$"));
    QString text = line;
    if (const QRegularExpressionMatch m = fontRequest.match(line); m.hasMatch()) {
        // .B and .I join their words with blanks, the alternating requests (.BI) without.
        const bool alternating
            = m.captured(1).size() == 2 && m.captured(1) != QLatin1String("SM") && m.captured(1) != QLatin1String("SB");
        text = requestArguments(m.captured(3)).join(alternating ? QString() : QStringLiteral(" "));
    }
    static const QRegularExpression font(QStringLiteral("\\\\f(\\[[^\\]]*\\]|\\(..|.)"));
    text.remove(font);
    text.replace(QLatin1String("\\-"), QLatin1String("-"));
    text.replace(QLatin1String("\\ "), QLatin1String(" "));
    text.remove(QLatin1String("\\&"));
    text.replace(QLatin1String("\\e"), QLatin1String("\\"));
    return text.simplified();
}

QList<Entry> manualEntries(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Entry> entries;
    QString section;
    bool tagNext = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String(".SH"))) {
            section = requestArguments(line.mid(3)).join(QLatin1Char(' '));
        } else if (line == QLatin1String(".TP") || line == QLatin1String(".TQ")) {
            tagNext = true;
        } else if (tagNext) {
            entries.append({ section, shownText(line) });
            tagNext = false;
        }
    }
    return entries;
}

// The options and arguments that a synopsis or a tag names, each option with its value:
// "--setup ID", "--ext", "RADIO", "-h". Brackets, parentheses, bars between words and commas
// only group them; "..." after an argument is left out; "<N>" (Qt's help) is N.
QSet<QString> terms(const QString &text)
{
    QStringList tokens;
    static const QRegularExpression token(QStringLiteral("[\\[\\](),]|[^\\s\\[\\](),]+"));
    for (auto match = token.globalMatch(text); match.hasNext();) {
        QString t = match.next().captured(0);
        if (t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>')))
            t = t.mid(1, t.size() - 2);
        tokens.append(t == QLatin1String("|") ? QStringLiteral(",") : t);
    }
    const auto isWord = [](const QString &t) { return !QStringLiteral("[](),").contains(t); };
    QSet<QString> found;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        QString t = tokens[i];
        if (!isWord(t))
            continue;
        if (t.startsWith(QLatin1Char('-'))) {
            if (i + 1 < tokens.size() && isWord(tokens[i + 1]) && !tokens[i + 1].startsWith(QLatin1Char('-')))
                t += QLatin1Char(' ') + tokens[++i];
        } else if (t.endsWith(QLatin1String("..."))) {
            t.chop(3);
        }
        if (!t.isEmpty())
            found.insert(t);
    }
    return found;
}

QString help(const QString &program)
{
    QProcess process;
    process.start(program, { QStringLiteral("--help") });
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The options that a help lists, one a line: "  -h, --help  sentence", "  --port <N>  sentence".
QSet<QString> helpOptions(const QString &helpText)
{
    QSet<QString> found;
    static const QRegularExpression option(QStringLiteral("^  (-\\S.*?)(\\s{2,}|$)"));
    for (const QString &line : helpText.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = option.match(line); m.hasMatch())
            found += terms(m.captured(1));
    }
    return found;
}

QSet<QString> sectionTerms(const QList<Entry> &entries, const QString &section)
{
    QSet<QString> found;
    for (const Entry &e : entries) {
        if (e.section == section)
            found += terms(e.tag);
    }
    return found;
}

// "manual lacks --x; manual names --y, which help does not", or empty.
QString difference(const QString &what, const QSet<QString> &inHelp, const QSet<QString> &inManual)
{
    QStringList missing = (inHelp - inManual).values();
    QStringList extra = (inManual - inHelp).values();
    missing.sort();
    extra.sort();
    QStringList problems;
    if (!missing.isEmpty())
        problems.append(QStringLiteral("the manual lacks %1").arg(missing.join(QStringLiteral(", "))));
    if (!extra.isEmpty())
        problems.append(
            QStringLiteral("the manual names %1, which --help does not").arg(extra.join(QStringLiteral(", "))));
    return problems.isEmpty() ? QString() : what + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
}

// The command of the help that a tag begins with, the longest one ("images prune" before "images").
QString commandOf(const QString &tag, const QStringList &commands)
{
    QString best;
    for (const QString &command : commands) {
        if ((tag == command || tag.startsWith(command + QLatin1Char(' '))) && command.size() > best.size())
            best = command;
    }
    return best;
}

} // namespace

class TestManualPages : public QObject {
    Q_OBJECT

private slots:
    void programOptions_data();
    void programOptions();
    void commandOptions();
};

void TestManualPages::programOptions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("section");
    QTest::newRow("corvane") << CORVANE_PROGRAM << "corvane.1"
                             << "OPTIONS";
    QTest::newRow("corvane-cli") << CORVANE_CLI << "corvane-cli.1"
                                 << "GLOBAL OPTIONS";
    QTest::newRow("corvane-radio-sim") << CORVANE_RADIO_SIM << "corvane-radio-sim.1"
                                       << "OPTIONS";
}

void TestManualPages::programOptions()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    QFETCH(QString, section);
    const QString helpText = help(program);
    QVERIFY2(!helpText.isEmpty(), "no help");
    const QList<Entry> entries = manualEntries(QStringLiteral(MANUAL_DIR "/") + page);
    QVERIFY2(!entries.isEmpty(), qPrintable(page));
    const QString problem
        = difference(page + QLatin1Char(' ') + section, helpOptions(helpText), sectionTerms(entries, section));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Each command line of the help ("  build --setup ID --out FILE [--ext]") against the entries
// of its command; and every entry of a section of commands is a command the program has.
void TestManualPages::commandOptions()
{
    const QString helpText = help(QStringLiteral(CORVANE_CLI));
    QHash<QString, QString> synopses; // command: its synopsis
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z][a-z-]*( [a-z][a-z-]*(?= |$))?) ?(.*)$"));
    for (const QString &line : helpText.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = commandLine.match(line); m.hasMatch())
            synopses.insert(m.captured(1), m.captured(3));
    }
    QVERIFY2(synopses.contains(QStringLiteral("build")) && synopses.contains(QStringLiteral("images prune")),
        qPrintable(helpText));
    const QStringList commands = synopses.keys();

    const QList<Entry> entries = manualEntries(QStringLiteral(MANUAL_DIR "/corvane-cli.1"));
    const QSet<QString> radioOptions = sectionTerms(entries, RadioOptions);
    QHash<QString, QSet<QString>> described;
    QStringList problems;
    for (const Entry &e : entries) {
        const QString command = commandOf(e.tag, commands);
        if (command.isEmpty()) {
            if (e.section.endsWith(QLatin1String("COMMANDS")))
                problems.append(QStringLiteral("%1: no such command in --help").arg(e.tag));
            continue;
        }
        QString tag = e.tag.mid(command.size());
        described[command] += terms(QString(tag).remove(RadioOptions));
        if (tag.contains(RadioOptions))
            described[command] += radioOptions;
    }
    for (const QString &command : commands) {
        if (!described.contains(command)) {
            problems.append(QStringLiteral("%1: no entry in the manual").arg(command));
            continue;
        }
        const QString problem = difference(command, terms(synopses.value(command)), described.value(command));
        if (!problem.isEmpty())
            problems.append(problem);
    }
    problems.sort();
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(), "corvane-cli.1 and corvane-cli --help differ");
}

QTEST_GUILESS_MAIN(TestManualPages)
#include "tst_manualpages.moc"
