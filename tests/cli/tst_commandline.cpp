// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's grammar as the command table's synopses use it, and the help that every
// command must give.
#include "CommandLine.h"

#include <QRegularExpression>
#include <QtTest>

using Values = QHash<QString, QString>;

// Checks parseArguments with synopses written in the rows, then commandHelp with the real command
// table. The synopsis string is all that the parser is told about a command, so its notation is
// the grammar: brackets for optional parts, parentheses for a required choice, a bar between
// alternatives and dots for a list.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void everyOptionHasASentence();
    void formatSentenceNamesTheChoices_data();
    void formatSentenceNamesTheChoices();
};

// Options are expected under their names with the dashes, a switch with an empty value. Positional
// arguments keep the order in which they were given.
void TestCommandLine::accepted_data()
{
    QTest::addColumn<QString>("synopsis");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QStringList>("positional");

    const QString build = "--setup ID --out FILE [--ext]";
    QTest::newRow("value after the option") << build << QStringList { "--setup", "7", "--out", "a.bin" }
                                            << Values { { "--setup", "7" }, { "--out", "a.bin" } } << QStringList {};
    // The word is split at its first "=", so "--out=a=b.bin" gives the value "a=b.bin".
    QTest::newRow("value after =") << build << QStringList { "--setup=7", "--out=a=b.bin", "--ext" }
                                   << Values { { "--setup", "7" }, { "--out", "a=b.bin" }, { "--ext", "" } }
                                   << QStringList {};
    QTest::newRow("options in any order")
        << build << QStringList { "--ext", "--out", "x", "--setup", "0" }
        << Values { { "--setup", "0" }, { "--out", "x" }, { "--ext", "" } } << QStringList {};
    // An option may stand between arguments without disturbing their order.
    QTest::newRow("arguments and options mixed")
        << "RADIO DATABASE [--ext]" << QStringList { "a.bin", "--ext", "b.bin" } << Values { { "--ext", "" } }
        << QStringList { "a.bin", "b.bin" };
    // A single leading dash does not turn the word after an option into another option.
    QTest::newRow("a value that begins with one dash")
        << "[--name NAME]" << QStringList { "--name", "-x-" } << Values { { "--name", "-x-" } } << QStringList {};
    // Parentheses demand one of the pair, and the one left out gets no entry in the values.
    QTest::newRow("one of a required pair")
        << "--setup ID (--out FILE | --in FILE)" << QStringList { "--setup", "1", "--in", "c.csv" }
        << Values { { "--setup", "1" }, { "--in", "c.csv" } } << QStringList {};
    // In brackets, the same bar allows neither.
    QTest::newRow("none of an optional pair") << "--in FILE [--setup ID | --new]" << QStringList { "--in", "f" }
                                              << Values { { "--in", "f" } } << QStringList {};
    QTest::newRow("a switch of an optional pair")
        << "--in FILE [--setup ID | --new]" << QStringList { "--in", "f", "--new" }
        << Values { { "--in", "f" }, { "--new", "" } } << QStringList {};
    // Words such as "A=1" stay whole as arguments; they are not split at "=" as options are.
    QTest::newRow("several of a list") << "--setup ID FIELD=VALUE..."
                                       << QStringList { "--setup", "2", "A=1", "Channels.0.Rx=146025" }
                                       << Values { { "--setup", "2" } }
                                       << QStringList { "A=1", "Channels.0.Rx=146025" };
    QTest::newRow("a word of a choice") << "[--format tsv|csv|json]" << QStringList { "--format=csv" }
                                        << Values { { "--format", "csv" } } << QStringList {};
    // The "--" itself is dropped, and "--a" after it is not looked up as an option.
    QTest::newRow("everything after -- is an argument")
        << "RADIO DATABASE" << QStringList { "--", "--a", "-b" } << Values {} << QStringList { "--a", "-b" };
}

void TestCommandLine::accepted()
{
    QFETCH(QString, synopsis);
    QFETCH(QStringList, words);
    QFETCH(Values, values);
    QFETCH(QStringList, positional);
    // Starts empty for each row, so whatever is compared below came from this one call.
    Arguments arguments;
    QString error;
    QVERIFY2(parseArguments(synopsis, words, arguments, error), qPrintable(error));
    QCOMPARE(arguments.values, values);
    QCOMPARE(arguments.positional, positional);
}

// The messages are compared in full, so a change of wording in the parser needs the same change
// here.
void TestCommandLine::refused_data()
{
    QTest::addColumn<QString>("synopsis");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("error");

    const QString radio = "[--baud N] [--pulse MS]";
    // 0 is a number, but --baud has a lower limit of 1, and the message names that limit.
    QTest::newRow("baud 0") << radio << QStringList { "--baud", "0" }
                            << "option '--baud' needs a number of at least 1, not '0'";
    QTest::newRow("negative baud") << radio << QStringList { "--baud=-9600" }
                                   << "option '--baud' needs a number of at least 1, not '-9600'";
    // The "-5" is taken as the value of --pulse, not as an unknown option, and then refused
    // because a minus sign is not accepted in a number.
    QTest::newRow("negative milliseconds")
        << radio << QStringList { "--pulse", "-5" } << "option '--pulse' needs a number, not '-5'";
    // The whole value must be a number; the leading 1 of "1x" is not enough.
    QTest::newRow("number after = with a tail")
        << "--setup ID" << QStringList { "--setup=1x" } << "option '--setup' needs a number, not '1x'";
    // An "=" with nothing after it counts as an empty value, not as a missing one.
    QTest::newRow("empty file after =") << "--out FILE.json" << QStringList { "--out=" }
                                        << "option '--out' cannot be empty";
    QTest::newRow("value for a switch") << "[--ext]" << QStringList { "--ext=1" } << "option '--ext' takes no value";
    QTest::newRow("short unknown option") << "[--ext]" << QStringList { "-x" } << "unknown option '-x'";
    // The choices come from the synopsis, with commas in place of its bars.
    QTest::newRow("word outside the choice") << "[--format tsv|csv|json]" << QStringList { "--format", "xml" }
                                             << "option '--format' must be one of tsv, csv, json, not 'xml'";
    QTest::newRow("both of a pair") << "--setup ID (--out FILE | --in FILE)"
                                    << QStringList { "--setup", "1", "--out", "a", "--in", "b" }
                                    << "--out and --in exclude each other";
    // Same synopsis as the row before, with neither option given: the pair needs exactly one.
    QTest::newRow("none of a required pair")
        << "--setup ID (--out FILE | --in FILE)" << QStringList { "--setup", "1" } << "one of --out, --in is needed";
    // A list needs at least one entry, and the message names it without the dots.
    QTest::newRow("an empty list") << "--setup ID FIELD=VALUE..." << QStringList { "--setup", "1" }
                                   << "argument FIELD=VALUE is missing";
    // Both spellings, with a blank and with "=", count as the same option, and the second value
    // does not replace the first.
    QTest::newRow("value given twice") << "--setup ID" << QStringList { "--setup", "1", "--setup=2" }
                                       << "option '--setup' is given twice";
}

void TestCommandLine::refused()
{
    QFETCH(QString, synopsis);
    QFETCH(QStringList, words);
    QFETCH(QString, error);
    Arguments arguments;
    QString problem;
    // The call must fail before its message is worth comparing.
    QVERIFY(!parseArguments(synopsis, words, arguments, problem));
    QCOMPARE(problem, error);
}

// "COMMAND --help" names every option and argument of the synopsis with a sentence.
void TestCommandLine::everyOptionHasASentence()
{
    // Finds option names, and arguments of at least two capitals that may have "=" inside. The
    // lookahead leaves out the dots of a list, so "FIELD=VALUE..." is captured as "FIELD=VALUE".
    static const QRegularExpression term(QStringLiteral("(--[a-z-]+|\\b[A-Z][A-Z=]*[A-Z](?=\\.\\.\\.|\\s|$))"));
    for (const CommandSpec &command : commandTable()) {
        // Looks at the first character, so an empty summary fails.
        QVERIFY2(*command.summary, command.name);
        const QString help = commandHelp(command);
        const QStringList lines = help.split('\n');
        // A copy to be cut down: "--setup ID (--out FILE | --in FILE)" becomes "--setup (--out |
        // --in)", so that ID and FILE are not searched for as arguments. Of "--format tsv|csv" the
        // rest "|csv" remains, but small letters do not match the term.
        QString synopsis = QString::fromLatin1(command.synopsis);
        // Values of options (ID, FILE, ...) are named in their option's line.
        synopsis.replace(QRegularExpression(QStringLiteral("(--[a-z-]+) [^\\s\\]|)]+")), QStringLiteral("\\1"));
        for (auto match = term.globalMatch(synopsis); match.hasNext();) {
            const QString name = match.next().captured(1);
            // A line counts when it has two blanks, the name, perhaps dots and one word for the
            // value, then at least two blanks and some text. Since the name must be followed by
            // dots or a blank, a longer option that begins with the same letters does not pass for
            // it.
            const bool described = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
                return QRegularExpression(
                    QStringLiteral("^  %1(\\.\\.\\.)?( \\S+)?\\s{2,}\\S").arg(QRegularExpression::escape(name)))
                    .match(line)
                    .hasMatch();
            });
            QVERIFY2(described, qPrintable(QStringLiteral("%1 %2:\n%3").arg(command.name, name, help)));
        }
    }
}

// The lines are exact, indentation included. Two formats are joined by "or", three by a comma and
// "or".
void TestCommandLine::formatSentenceNamesTheChoices_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("line");
    QTest::newRow("ports") << "ports"
                           << "  --format tsv|json  the table as tab-separated lines (tsv) or JSON";
    QTest::newRow("list") << "list"
                          << "  --format tsv|csv|json  the table as tab-separated lines (tsv), comma-separated lines "
                             "(csv) or JSON";
}

// The sentence of --format offers only the formats that the command takes.
void TestCommandLine::formatSentenceNamesTheChoices()
{
    QFETCH(QString, command);
    QFETCH(QString, line);
    // Kept in a variable so that begin, end and the iterator found all belong to one container
    // that outlives the search.
    const auto table = commandTable();
    const auto found = std::find_if(
        table.begin(), table.end(), [&](const CommandSpec &c) { return command == QLatin1String(c.name); });
    // Guards the dereference below in case a command of that name is no longer in the table.
    QVERIFY(found != table.end());
    // The help is split into lines first, so the whole line must match; an extra format at its end
    // would fail.
    QVERIFY2(commandHelp(*found).split('\n').contains(line), qPrintable(commandHelp(*found)));
}

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
