// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "CliHelpTexts.h"
#include "CliSession.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Turns the words of a command line into the run of one command, using the synopsis strings shown
// in the help as the parsing rules too. runCommandLine() goes through parseWords() twice: first
// for the global options up to the first argument, then, once findCommand() has matched the
// command's name, for the remaining words by that command's synopsis. QCommandLineParser splits
// the words, and the functions here check values, repeats, required options and groups. A problem
// travels back as text, empty for none, and ends in a usage error before a session is created.
const QString ProgramName = QStringLiteral("corvane-cli");
const QString GlobalSynopsis = QStringLiteral("[--data-dir DIR] [--database URL] [--yes | --no]");
const QString HelpOption = QStringLiteral("help");
const QString ShortHelpOption = QStringLiteral("h");
const QString VersionOption = QStringLiteral("--version");
const QString Many = QStringLiteral("...");

enum class UsageProblem {
    NoCommand,
    UnknownCommand,
    UnknownOption,
    GlobalAfterCommand,
    MissingValue,
    NoValueAllowed,
    EmptyValue,
    MissingOption,
    NotANumber,
    NotPositive,
    NotAChoice,
    GivenTwice,
    Exclusive,
    OneOfMissing,
    UnexpectedArgument,
    MissingArgument,
};

struct UsageText {
    UsageProblem problem;
    const char *text;
};

// The places have to match the arg() calls: NotAChoice, for example, is filled with the option,
// the choices and the value, in this order.
constexpr UsageText usageTexts[] = {
    { UsageProblem::NoCommand, "no command given" },
    { UsageProblem::UnknownCommand, "unknown command '%1'" },
    { UsageProblem::UnknownOption, "unknown option '%1'" },
    { UsageProblem::GlobalAfterCommand, "option '%1' is a global option; global options go before the command" },
    { UsageProblem::MissingValue, "option '%1' needs a value" },
    { UsageProblem::NoValueAllowed, "option '%1' takes no value" },
    { UsageProblem::EmptyValue, "option '%1' cannot be empty" },
    { UsageProblem::MissingOption, "option '%1' is missing" },
    { UsageProblem::NotANumber, "option '%1' needs a number, not '%2'" },
    { UsageProblem::NotPositive, "option '%1' needs a number of at least 1, not '%2'" },
    { UsageProblem::NotAChoice, "option '%1' must be one of %2, not '%3'" },
    { UsageProblem::GivenTwice, "option '%1' is given twice" },
    { UsageProblem::Exclusive, "%1 and %2 exclude each other" },
    { UsageProblem::OneOfMissing, "one of %1 is needed" },
    { UsageProblem::UnexpectedArgument, "unexpected argument '%1'" },
    { UsageProblem::MissingArgument, "argument %1 is missing" },
};

// A problem without a row in usageTexts gives an empty text, which the callers take for "no
// problem", so a new enumerator needs its row as well.
QString usageText(UsageProblem problem)
{
    for (const UsageText &u : usageTexts) {
        if (u.problem == problem)
            return QString::fromLatin1(u.text);
    }
    return {};
}

// A single dash does not count, so "-" can be given as the file name that stands for standard
// input or output.
bool isOption(const QString &word) { return word.startsWith(QLatin1String("--")); }

// ---- the synopsis as rules ----

struct OptionRule {
    QString name; // "--setup"
    QString valueName; // empty for a switch
    int group = -1; // the bracketed group it stands in; outside any group it is required
};

struct OptionGroup {
    bool required = false; // (--a | --b): exactly one; [--a | --b]: at most one
    QStringList members;
};

struct Synopsis {
    std::vector<OptionRule> options;
    std::vector<OptionGroup> groups;
    QStringList positional; // the last one may end in "..."

    // Finds the first rule of that name, also when the synopsis names the option twice. The
    // pointer leads into options and is valid only as long as the synopsis lives and is not
    // changed.
    const OptionRule *option(const QString &name) const
    {
        for (const OptionRule &o : options) {
            if (o.name == name)
                return &o;
        }
        return nullptr;
    }
    bool manyLast() const { return !positional.isEmpty() && positional.last().endsWith(Many); }
    // How often the synopsis names an option: so often it may be given.
    qsizetype count(const QString &name) const
    {
        return std::count_if(options.begin(), options.end(), [&](const OptionRule &o) { return o.name == name; });
    }
};

bool opensGroup(const QString &token)
{
    return token.startsWith(QLatin1Char('[')) || token.startsWith(QLatin1Char('('));
}
bool closesGroup(const QString &token) { return token.endsWith(QLatin1Char(']')) || token.endsWith(QLatin1Char(')')); }

// Reads "[--data-dir DIR] [--yes | --no]" as follows: "[--data-dir" opens group 0 and takes "DIR]"
// as its value, whose bracket closes the group; "[--yes" opens group 1 and has no value because
// "|" follows; "--no]" joins group 1 and closes it. Words are split at spaces only, so a bracket
// must touch its word, and choices such as tsv|json must be written without spaces to stay one
// value name.
Synopsis parseSynopsis(const QString &text)
{
    Synopsis synopsis;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int group = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        QString token = tokens[i];
        if (token == QLatin1String("|"))
            continue;
        if (opensGroup(token)) {
            // A round bracket makes the group required, a square one leaves it optional.
            synopsis.groups.push_back({ token.startsWith(QLatin1Char('(')), {} });
            group = int(synopsis.groups.size()) - 1;
            token.remove(0, 1);
        }
        bool closes = closesGroup(token);
        if (closes)
            token.chop(1);
        if (!isOption(token)) {
            synopsis.positional.append(token);
        } else {
            OptionRule rule { token, QString(), group };
            // The word after an option is its value unless the group ends or goes on with "|".
            if (!closes && i + 1 < tokens.size() && tokens[i + 1] != QLatin1String("|") && !isOption(tokens[i + 1])) {
                // Takes the value's word out of the loop, as it would otherwise be read as a
                // positional argument. The group's closing bracket may hang on this word instead
                // of on the option.
                QString value = tokens[++i];
                closes = closesGroup(value);
                if (closes)
                    value.chop(1);
                rule.valueName = value;
            }
            synopsis.options.push_back(rule);
            if (group >= 0)
                synopsis.groups[group].members.append(token);
        }
        if (closes)
            group = -1;
    }
    return synopsis;
}

// ---- values by their names ----

bool isWholeNumber(const QString &text)
{
    // No sign is accepted, and nine digits at most: 999999999 still fits a 32-bit integer, while a
    // longer number is refused instead of overflowing later.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

bool isIdName(const QString &valueName)
{
    // Matches ID as well as numbered names such as ID2, which tell several IDs of one synopsis
    // apart.
    static const QRegularExpression id(QStringLiteral("^ID[0-9]*$"));
    return id.match(valueName).hasMatch();
}

// Values that name a file, a folder, a port or a database.
bool namesSomething(const QString &valueName)
{
    return valueName.startsWith(QLatin1String("FILE")) || valueName == QLatin1String("PORT")
        || valueName == QLatin1String("DIR") || valueName == QLatin1String("URL");
}

// Why the value does not fit its name; empty when it does.
QString valueProblem(const QString &option, const QString &valueName, const QString &value)
{
    // QCommandLineParser takes the next word as the value whatever it is: in "--setup --ext" the
    // value of --setup would be "--ext", which means that the value was left out.
    if (isOption(value))
        return usageText(UsageProblem::MissingValue).arg(option);
    // Value names outside this list may be empty; --label TEXT, for instance, accepts an empty
    // text.
    if (namesSomething(valueName) && value.isEmpty())
        return usageText(UsageProblem::EmptyValue).arg(option);
    // Only the form is checked, not the range: 0 passes for ID and MS, whereas N below must be at
    // least 1. Passing both texts to one arg() call fills the places in a single pass, so a %2
    // typed by the user stays as it is.
    if ((isIdName(valueName) || valueName == QLatin1String("MS")) && !isWholeNumber(value))
        return usageText(UsageProblem::NotANumber).arg(option, value);
    if (valueName == QLatin1String("N") && (!isWholeNumber(value) || value.toLongLong() < 1))
        return usageText(UsageProblem::NotPositive).arg(option, value);
    // For tsv|json the value xml gives "must be one of tsv, json, not 'xml'". The comparison is
    // case-sensitive.
    if (valueName.contains(QLatin1Char('|'))) {
        const QStringList choices = valueName.split(QLatin1Char('|'));
        if (!choices.contains(value))
            return usageText(UsageProblem::NotAChoice).arg(option, choices.join(QStringLiteral(", ")), value);
    }
    return {};
}

// ---- parsing ----

struct Parsed {
    Arguments arguments;
    bool help = false;
    bool version = false;
};

// --version stands outside any bracket here and would count as a required option, so this synopsis
// only serves the help lines and the look-up of names. runCommandLine() parses by GlobalSynopsis
// alone, and parseWords() adds --version to the parser itself.
Synopsis globalSynopsis() { return parseSynopsis(GlobalSynopsis + QLatin1Char(' ') + VersionOption); }

// The synopsis is a temporary, so the pointer may be compared with null but not kept.
bool isGlobalOption(const QString &option) { return globalSynopsis().option(option) != nullptr; }

// What QCommandLineParser refused, in this program's words: an unknown option (or a global one
// after the command), a value missing at the end of the line, or a value given to a switch.
QString refusal(const QCommandLineParser &parser, const Synopsis &synopsis, const QStringList &words)
{
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = parser.unknownOptionNames().first();
        // The parser reports names without their dashes. It reads a word with one dash as a row of
        // short options, so "-setup" is refused as "-s".
        const QString option = (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        return usageText(isGlobalOption(option) ? UsageProblem::GlobalAfterCommand : UsageProblem::UnknownOption)
            .arg(option);
    }
    // "--ext=1" is cut at the equals sign to "--ext"; when that is a switch, the value is what the
    // parser refused.
    for (const QString &word : words) {
        const QString name = word.section(QLatin1Char('='), 0, 0);
        const OptionRule *rule = synopsis.option(name);
        if (rule && rule->valueName.isEmpty() && word.contains(QLatin1Char('=')))
            return usageText(UsageProblem::NoValueAllowed).arg(name);
    }
    // A value can only be missing when the option is the last word, since any following word would
    // have been taken as the value.
    if (!words.isEmpty() && synopsis.option(words.last()))
        return usageText(UsageProblem::MissingValue).arg(words.last());
    return parser.errorText();
}

// The problem of the options that were given, in the order of the words.
QString optionProblem(const QCommandLineParser &parser, const Synopsis &synopsis, Arguments &arguments)
{
    // Holds a name once per occurrence, which the count of repeats below relies on.
    const QStringList found = parser.optionNames();
    // Values are checked before anything else so that the message names the real cause. For
    // "--setup --out FILE" the parser gives "--out" to --setup as its value; checking the required
    // options first would report --out as missing, although it was typed.
    for (const QString &name : found) {
        const OptionRule *rule = synopsis.option(QStringLiteral("--") + name);
        if (!rule || rule->valueName.isEmpty())
            continue;
        for (const QString &value : parser.values(name)) {
            const QString problem = valueProblem(rule->name, rule->valueName, value);
            if (!problem.isEmpty())
                return problem;
        }
    }
    for (const QString &name : found) {
        const QString option = QStringLiteral("--") + name;
        // An option may occur as often as the synopsis names it: if --image stands there twice,
        // two are accepted and a third is refused.
        if (found.count(name) > synopsis.count(option) && synopsis.option(option))
            return usageText(UsageProblem::GivenTwice).arg(option);
        const QStringList given = parser.values(name);
        // A switch has no values but is entered with an empty one, because the checks below ask
        // arguments, not the parser, which options were given. For "--image 4 --image 7", 4 goes
        // into values and 7 into repeated.
        arguments.values.insert(option, given.isEmpty() ? parser.value(name) : given.first());
        if (given.size() > 1)
            arguments.repeated.insert(option, given.mid(1));
    }
    for (const OptionRule &rule : synopsis.options) {
        if (rule.group < 0 && !arguments.has(rule.name))
            return usageText(UsageProblem::MissingOption).arg(rule.name);
    }
    for (const OptionGroup &group : synopsis.groups) {
        QStringList given;
        for (const QString &member : group.members) {
            if (arguments.has(member))
                given.append(member);
        }
        // Names just the first two of the members given, in the order of the synopsis, not of the
        // command line.
        if (given.size() > 1)
            return usageText(UsageProblem::Exclusive).arg(given[0], given[1]);
        if (group.required && given.isEmpty())
            return usageText(UsageProblem::OneOfMissing).arg(group.members.join(QStringLiteral(", ")));
    }
    return {};
}

QString argumentProblem(const Synopsis &synopsis, const QStringList &positional)
{
    // The first word beyond the synopsis is the one reported. A last argument ending in "..."
    // takes up any number of further words.
    if (positional.size() > synopsis.positional.size() && !synopsis.manyLast())
        return usageText(UsageProblem::UnexpectedArgument).arg(positional[synopsis.positional.size()]);
    // An argument with "..." still needs at least one word; the message names it without the dots.
    if (positional.size() < synopsis.positional.size()) {
        QString missing = synopsis.positional[positional.size()];
        if (missing.endsWith(Many))
            missing.chop(Many.size());
        return usageText(UsageProblem::MissingArgument).arg(missing);
    }
    return {};
}

// Parses words by the synopsis; for the global options the first argument and all after it
// are left as arguments. Returns the problem, empty when there is none.
QString parseWords(const Synopsis &synopsis, const QStringList &words, bool global, Parsed &parsed)
{
    QCommandLineParser parser;
    // In the global pass the first word that is no option ends the options, so those of the
    // command are not refused as unknown but stay in the positional arguments, together with the
    // command's name, for the second pass.
    parser.setOptionsAfterPositionalArgumentsMode(
        global ? QCommandLineParser::ParseAsPositionalArguments : QCommandLineParser::ParseAsOptions);
    for (const OptionRule &rule : synopsis.options)
        if (synopsis.option(rule.name) == &rule)
            parser.addOption(QCommandLineOption(rule.name.mid(2), QString(), rule.valueName));
    parser.addOption(QCommandLineOption(QStringList { ShortHelpOption, HelpOption }));
    if (global)
        parser.addOption(QCommandLineOption(VersionOption.mid(2)));
    // parse() expects the program's name as the first word and skips it.
    if (!parser.parse(QStringList { ProgramName } + words))
        return refusal(parser, synopsis, words);
    parsed.help = parser.isSet(HelpOption);
    // isSet() may only be asked about an option that was added, and --version is added in the
    // global pass alone.
    parsed.version = global && parser.isSet(VersionOption.mid(2));
    parsed.arguments.positional = parser.positionalArguments();
    // Help and version come before the checks of values and required options, so "build --help"
    // works without --setup. Words that the parser itself refuses have already ended in an error
    // above.
    if (parsed.help || parsed.version)
        return {};
    const QString problem = optionProblem(parser, synopsis, parsed.arguments);
    // The arguments of the global pass are the command and its words, which the global synopsis
    // does not describe, so they are not counted here.
    if (!problem.isEmpty() || global)
        return problem;
    return argumentProblem(synopsis, parsed.arguments.positional);
}

// ---- help ----

void printLine(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

// "build --setup ID --out FILE [--ext]"
QString commandLine(const CommandSpec &command)
{
    // trimmed() removes the space that would remain after the name of a command with an empty
    // synopsis.
    return (QLatin1String(command.name) + QLatin1Char(' ') + QLatin1String(command.synopsis)).trimmed();
}

QString commandUsage(const CommandSpec &command)
{
    return QStringLiteral("usage: %1 %2 %3").arg(ProgramName, GlobalSynopsis, commandLine(command));
}

QString generalUsage() { return QStringLiteral("usage: %1 %2 COMMAND [OPTIONS]").arg(ProgramName, GlobalSynopsis); }

// "the table as tab-separated lines (tsv) or JSON" for the value name tsv|json.
QString formatSentence(const QString &valueName)
{
    QStringList words;
    for (const QString &format : valueName.split(QLatin1Char('|'))) {
        for (const CliHelpTexts::FormatName &f : CliHelpTexts::formatNames) {
            if (format == QLatin1String(f.format))
                words.append(QString::fromUtf8(f.words));
        }
    }
    const QString last = words.isEmpty() ? QString() : words.takeLast();
    const QString list = words.isEmpty() ? last : words.join(QStringLiteral(", ")) + CliHelpTexts::LastOf + last;
    return QString::fromUtf8(CliHelpTexts::FormatSentence).arg(list);
}

// The sentence of an option or argument: the command's own, else the common one.
QString sentence(const QString &name, const QString &valueName, const char *ownSentences)
{
    const QString prefix = name + QStringLiteral(": ");
    for (const QString &line : QString::fromUtf8(ownSentences).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    if (name == Option::Format)
        return formatSentence(valueName);
    for (const CliHelpTexts::OptionSentence &s : CliHelpTexts::commonSentences) {
        if (name == QLatin1String(s.option))
            return QString::fromUtf8(s.sentence);
    }
    return {};
}

// "  --setup ID      the setup's ID, ..." for every option and argument of a synopsis.
QStringList optionLines(const Synopsis &synopsis, const char *ownSentences)
{
    QList<QPair<QString, QString>> entries;
    for (const QString &argument : synopsis.positional) {
        // The dots are cut off for the look-up of the sentence only; the help line shows the
        // argument with them.
        QString name = argument;
        if (name.endsWith(Many))
            name.chop(Many.size());
        entries.append({ argument, sentence(name, QString(), ownSentences) });
    }
    for (const OptionRule &rule : synopsis.options)
        entries.append({ (rule.name + QLatin1Char(' ') + rule.valueName).trimmed(),
            sentence(rule.name, rule.valueName, ownSentences) });
    entries.append({ QStringLiteral("-h, --help"), sentence(QStringLiteral("--help"), QString(), ownSentences) });
    // The longest term sets the column of all texts. For --setup ID, --out FILE, --ext and -h,
    // --help the width is 10, so terms are padded to 12 and the texts begin after 14 characters,
    // the indent included.
    qsizetype width = 0;
    for (const auto &entry : entries)
        width = std::max(width, entry.first.size());
    QStringList lines;
    for (const auto &[term, text] : entries)
        lines.append(QStringLiteral("  ") + term.leftJustified(width + 2) + text);
    return lines;
}

// The usage, the global options once, then every command as "  NAME SYNOPSIS" with its sentence
// indented below it (the bash completion reads the commands from these lines).
int printHelp()
{
    printLine(stdout, generalUsage());
    printLine(stdout, QString::fromUtf8(CliHelpTexts::Program));
    printLine(stdout, QString());
    printLine(stdout, QString::fromUtf8(CliHelpTexts::OptionsHeading));
    for (const QString &line : optionLines(globalSynopsis(), ""))
        printLine(stdout, line);
    printLine(stdout, QString());
    printLine(stdout, QString::fromUtf8(CliHelpTexts::CommandsHeading));
    for (const CommandSpec &command : commandTable()) {
        printLine(stdout, QStringLiteral("  ") + commandLine(command));
        if (*command.summary)
            printLine(stdout, QStringLiteral("      ") + QString::fromUtf8(command.summary));
    }
    printLine(stdout, QString());
    printLine(stdout, QString::fromUtf8(CliHelpTexts::ExitStatusText));
    return ExitSuccess;
}

int printVersion()
{
    printLine(stdout, ProgramName + QLatin1Char(' ') + QStringLiteral(CORVANE_VERSION));
    return ExitSuccess;
}

int usageError(const QString &problem, const QString &usage)
{
    printLine(stderr, ProgramName + QStringLiteral(": ") + problem);
    printLine(stderr, usage);
    return ExitUsage;
}

// The command named by the first arguments: a command of two words before one of one word.
const CommandSpec *findCommand(const QStringList &positional, qsizetype &words)
{
    const QString two = positional.mid(0, 2).join(QLatin1Char(' '));
    for (qsizetype n : { 2, 1 }) {
        const QString name = n == 2 ? two : positional.value(0);
        // With a single argument, two would hold that one word and the search for two-word names
        // is skipped.
        if (n > positional.size())
            continue;
        for (const CommandSpec &command : commandTable()) {
            if (name == QLatin1String(command.name)) {
                words = n;
                return &command;
            }
        }
    }
    return nullptr;
}

} // namespace

// Applies the rules of a command's synopsis to words without running anything. arguments is
// assigned in any case; when error is not empty it may be filled only in part and should not be
// used.
bool parseArguments(const QString &synopsis, const QStringList &words, Arguments &arguments, QString &error)
{
    Parsed parsed;
    error = parseWords(parseSynopsis(synopsis), words, false, parsed);
    arguments = parsed.arguments;
    return error.isEmpty();
}

// Ends without a line break, since printing it with printLine() adds one.
QString commandHelp(const CommandSpec &command)
{
    QStringList lines { commandUsage(command) };
    if (*command.summary)
        lines.append(QString::fromUtf8(command.summary));
    lines.append(QString());
    lines += optionLines(parseSynopsis(QLatin1String(command.synopsis)), command.optionHelp);
    return lines.join(QLatin1Char('\n'));
}

int runCommandLine(const QStringList &words)
{
    Parsed global;
    const QString problem = parseWords(parseSynopsis(GlobalSynopsis), words, true, global);
    if (!problem.isEmpty())
        return usageError(problem, generalUsage());
    // Help wins when both --help and --version are given.
    if (global.help)
        return printHelp();
    if (global.version)
        return printVersion();
    const QStringList &rest = global.arguments.positional;
    if (rest.isEmpty())
        return usageError(usageText(UsageProblem::NoCommand), generalUsage());

    qsizetype nameWords = 0;
    const CommandSpec *command = findCommand(rest, nameWords);
    if (!command)
        return usageError(usageText(UsageProblem::UnknownCommand).arg(rest.first()), generalUsage());

    // The second pass starts after the command's name, so a -h or --help found here belongs to the
    // command and shows its help instead of the general one.
    Parsed parsed;
    const QString commandProblem
        = parseWords(parseSynopsis(QLatin1String(command->synopsis)), rest.mid(nameWords), false, parsed);
    if (!commandProblem.isEmpty())
        return usageError(commandProblem, commandUsage(*command));
    if (parsed.help) {
        printLine(stdout, commandHelp(*command));
        return ExitSuccess;
    }

    const Arguments &options = global.arguments;
    // --yes and --no cannot both be set here, because they form one group of GlobalSynopsis and
    // the first pass refuses the pair.
    const auto answers = options.has(QStringLiteral("--yes")) ? CliDialogs::Answers::Yes
        : options.has(QStringLiteral("--no"))                 ? CliDialogs::Answers::No
                                                              : CliDialogs::Answers::Ask;
    CliSession session(
        answers, options.value(QStringLiteral("--data-dir")), options.value(QStringLiteral("--database")));
    const int status = command->run(session, parsed.arguments);
    // A signal overrides the status the command returned: SIGINT has the number 2 and gives the
    // 130 that the help names.
    return session.signal() ? ExitSignal + session.signal() : status;
}
