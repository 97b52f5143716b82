#include "CommandLine.h"

#include "CliSession.h"

#include <QRegularExpression>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

const QString ProgramName = QStringLiteral("corvane-cli");
const QString GlobalSynopsis = QStringLiteral("[--data-dir DIR] [--yes | --no]");

enum class UsageProblem {
    NoCommand,
    UnknownCommand,
    UnknownOption,
    MissingValue,
    EmptyValue,
    MissingOption,
    NotANumber,
    GivenTwice,
    YesAndNo,
    UnexpectedArgument,
    MissingArgument,
};

struct UsageText {
    UsageProblem problem;
    const char *text;
};

constexpr UsageText usageTexts[] = {
    { UsageProblem::NoCommand, "no command given" },
    { UsageProblem::UnknownCommand, "unknown command '%1'" },
    { UsageProblem::UnknownOption, "unknown option '%1'" },
    { UsageProblem::MissingValue, "option '%1' needs a value" },
    { UsageProblem::EmptyValue, "option '%1' cannot be empty" },
    { UsageProblem::MissingOption, "option '%1' is missing" },
    { UsageProblem::NotANumber, "option '%1' needs a number, not '%2'" },
    { UsageProblem::GivenTwice, "option '%1' is given twice" },
    { UsageProblem::YesAndNo, "--yes and --no exclude each other" },
    { UsageProblem::UnexpectedArgument, "unexpected argument '%1'" },
    { UsageProblem::MissingArgument, "argument %1 is missing" },
};

QString usageText(UsageProblem problem)
{
    for (const UsageText &u : usageTexts) {
        if (u.problem == problem)
            return QString::fromLatin1(u.text);
    }
    return {};
}

bool isOption(const QString &word) { return word.startsWith(QLatin1String("--")); }

bool isNumericValueName(const QString &valueName)
{
    return valueName == QLatin1String("ID") || valueName == QLatin1String("N") || valueName == QLatin1String("MS");
}

// Values that name a file, a folder or a port.
bool namesSomething(const QString &valueName)
{
    return valueName == QLatin1String("FILE") || valueName == QLatin1String("PORT")
        || valueName == QLatin1String("DIR");
}

bool isWholeNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    return digits.match(text).hasMatch();
}

struct OptionRule {
    QString name;
    QString valueName; // empty for a switch
    bool required = false;
};

struct Synopsis {
    std::vector<OptionRule> options;
    QStringList positional;

    const OptionRule *option(const QString &name) const
    {
        for (const OptionRule &o : options) {
            if (o.name == name)
                return &o;
        }
        return nullptr;
    }
};

Synopsis parseSynopsis(const QString &text)
{
    Synopsis synopsis;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < tokens.size(); ++i) {
        QString token = tokens[i];
        const bool optional = token.startsWith(QLatin1Char('['));
        if (optional)
            token.remove(0, 1);
        const bool closed = token.endsWith(QLatin1Char(']'));
        if (closed)
            token.chop(1);
        if (!isOption(token)) {
            synopsis.positional.append(token);
            continue;
        }
        // A required option always takes a value; an optional one when its bracket stays open.
        OptionRule rule { token, QString(), !optional };
        if ((!optional || !closed) && i + 1 < tokens.size()) {
            QString value = tokens[++i];
            if (value.endsWith(QLatin1Char(']')))
                value.chop(1);
            rule.valueName = value;
        }
        synopsis.options.push_back(rule);
    }
    return synopsis;
}

void printLine(std::FILE *stream, const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

QString commandUsage(const CommandSpec &command)
{
    QString usage = QStringLiteral("usage: %1 %2 %3").arg(ProgramName, GlobalSynopsis, QLatin1String(command.name));
    if (*command.synopsis)
        usage += QLatin1Char(' ') + QLatin1String(command.synopsis);
    return usage;
}

QString generalUsage() { return QStringLiteral("usage: %1 %2 COMMAND [OPTIONS]").arg(ProgramName, GlobalSynopsis); }

int usageError(const QString &problem, const QString &usage)
{
    printLine(stderr, ProgramName + QStringLiteral(": ") + problem);
    printLine(stderr, usage);
    return ExitUsage;
}

int printHelp()
{
    printLine(stdout, generalUsage());
    for (const CommandSpec &command : commandTable())
        printLine(stdout, commandUsage(command));
    return ExitSuccess;
}

const CommandSpec *findCommand(const QString &name)
{
    for (const CommandSpec &command : commandTable()) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

} // namespace

bool parseArguments(const QString &synopsisText, const QStringList &words, Arguments &arguments, QString &error)
{
    const Synopsis synopsis = parseSynopsis(synopsisText);
    arguments = {};
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (!isOption(word)) {
            if (arguments.positional.size() >= synopsis.positional.size()) {
                error = usageText(UsageProblem::UnexpectedArgument).arg(word);
                return false;
            }
            arguments.positional.append(word);
            continue;
        }
        const OptionRule *rule = synopsis.option(word);
        if (!rule) {
            error = usageText(UsageProblem::UnknownOption).arg(word);
            return false;
        }
        if (arguments.has(word)) {
            error = usageText(UsageProblem::GivenTwice).arg(word);
            return false;
        }
        QString value;
        if (!rule->valueName.isEmpty()) {
            if (i + 1 >= words.size() || isOption(words[i + 1])) {
                error = usageText(UsageProblem::MissingValue).arg(word);
                return false;
            }
            value = words[++i];
            if (namesSomething(rule->valueName) && value.isEmpty()) {
                error = usageText(UsageProblem::EmptyValue).arg(word);
                return false;
            }
            if (isNumericValueName(rule->valueName) && !isWholeNumber(value)) {
                error = usageText(UsageProblem::NotANumber).arg(word, value);
                return false;
            }
        }
        arguments.values.insert(word, value);
    }
    for (const OptionRule &rule : synopsis.options) {
        if (rule.required && !arguments.has(rule.name)) {
            error = usageText(UsageProblem::MissingOption).arg(rule.name);
            return false;
        }
    }
    if (arguments.positional.size() < synopsis.positional.size()) {
        error = usageText(UsageProblem::MissingArgument).arg(synopsis.positional[arguments.positional.size()]);
        return false;
    }
    return true;
}

int runCommandLine(const QStringList &words)
{
    QString dataDir;
    QString database;
    bool yes = false;
    bool no = false;
    int i = 0;
    for (; i < words.size() && isOption(words[i]); ++i) {
        const QString &word = words[i];
        if (word == QLatin1String("--help"))
            return printHelp();
        if (word == QLatin1String("--yes")) {
            yes = true;
        } else if (word == QLatin1String("--no")) {
            no = true;
        } else if (word == QLatin1String("--data-dir") || word == QLatin1String("--database")) {
            if (i + 1 >= words.size() || isOption(words[i + 1]))
                return usageError(usageText(UsageProblem::MissingValue).arg(word), generalUsage());
            QString &value = word == QLatin1String("--data-dir") ? dataDir : database;
            value = words[++i];
            if (value.isEmpty())
                return usageError(usageText(UsageProblem::EmptyValue).arg(word), generalUsage());
        } else {
            return usageError(usageText(UsageProblem::UnknownOption).arg(word), generalUsage());
        }
    }
    if (yes && no)
        return usageError(usageText(UsageProblem::YesAndNo), generalUsage());
    if (i >= words.size())
        return usageError(usageText(UsageProblem::NoCommand), generalUsage());

    const CommandSpec *command = findCommand(words[i]);
    if (!command)
        return usageError(usageText(UsageProblem::UnknownCommand).arg(words[i]), generalUsage());

    Arguments arguments;
    QString problem;
    if (!parseArguments(QLatin1String(command->synopsis), words.mid(i + 1), arguments, problem))
        return usageError(problem, commandUsage(*command));

    const auto answers = yes ? CliDialogs::Answers::Yes : no ? CliDialogs::Answers::No : CliDialogs::Answers::Ask;
    CliSession session(answers, dataDir, database);
    return command->run(session, arguments);
}
