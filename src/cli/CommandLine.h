#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <span>

class CliSession;

enum ExitStatus { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2, ExitInterrupted = 130 };

// The options that several commands take.
namespace Option {
inline const QString Setup = QStringLiteral("--setup");
inline const QString Ext = QStringLiteral("--ext");
} // namespace Option

// The options and arguments of one command, as its synopsis allows them.
struct Arguments {
    QHash<QString, QString> values; // option name ("--setup") to its value; empty for a flag
    QStringList positional;

    bool has(const QString &option) const { return values.contains(option); }
    QString value(const QString &option) const { return values.value(option); }
    qint64 number(const QString &option) const { return values.value(option).toLongLong(); }
    // An option the synopsis lists more than once: its values in the order given.
    QHash<QString, QStringList> repeated;
    QStringList all(const QString &option) const
    {
        return has(option) ? QStringList { value(option) } + repeated.value(option) : QStringList();
    }
};

// One command of corvane-cli; its name may be two words ("images prune"). Its synopsis is both the usage text and the rule the parser
// applies: "--name VALUE" is required, "[--name VALUE]" optional, "[--flag]" a switch, a word
// in capitals a required argument. Values named ID, N or MS must be whole numbers; values
// named FILE, PORT or DIR cannot be empty.
struct CommandSpec {
    const char *name;
    const char *synopsis;
    int (*run)(CliSession &session, const Arguments &arguments);
};

std::span<const CommandSpec> commandTable();

// Checks the words after the command name against a synopsis; on failure error says why.
bool parseArguments(const QString &synopsis, const QStringList &words, Arguments &arguments, QString &error);

// corvane-cli [--data-dir DIR] [--yes | --no] COMMAND [OPTIONS]; words without the program name.
int runCommandLine(const QStringList &words);
