// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <span>

class CliSession;

// After a signal that ended a radio command the exit status is ExitSignal plus its number: 130
// for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
enum ExitStatus { ExitSuccess = 0, ExitFailure = 1, ExitUsage = 2, ExitSignal = 128 };

// The options that several commands take.
namespace Option {
inline const QString Setup = QStringLiteral("--setup");
inline const QString Ext = QStringLiteral("--ext");
inline const QString Format = QStringLiteral("--format");
} // namespace Option

// The options and arguments of one command, as its synopsis allows them.
struct Arguments {
    QHash<QString, QString> values; // option name ("--setup") to its value; empty for a flag
    QStringList positional;

    bool has(const QString &option) const { return values.contains(option); }
    QString value(const QString &option) const { return values.value(option); }
    qint64 number(const QString &option) const { return values.value(option).toLongLong(); }
    // An option that the synopsis names more than once: its further values, in the order given.
    QHash<QString, QStringList> repeated;
    QStringList all(const QString &option) const
    {
        return has(option) ? QStringList { value(option) } + repeated.value(option) : QStringList();
    }
};

// One command of corvane-cli. Its synopsis is both the usage text and the rule the parser
// applies:
//   --name VALUE        a required option with a value
//   [--name VALUE]      an optional one; [--flag] a switch
//   [--a | --b VALUE]   options that exclude each other; (--a X | --b Y) exactly one of them
//   WORD, WORD...       a required argument in capitals; with "..." one or more of them
// Values are checked by their names: ID (also ID2) a whole number, N a whole number of at least
// 1, MS a whole number, FILE (FILE.json, ...), PORT, DIR and URL not empty, a|b|c one of the
// words. An option may be given as "--name value" or "--name=value".
//
// summary is the sentence that --help shows for the command; optionHelp holds the sentences
// of the options and arguments whose meaning is the command's own, one per line as
// "--out: the file ...". Every other option's sentence comes from the common table (CliHelpTexts.h).
// A command of two words ("images prune") is a command of its own.
struct CommandSpec {
    const char *name;
    const char *synopsis;
    int (*run)(CliSession &session, const Arguments &arguments);
    const char *summary = "";
    const char *optionHelp = "";
};

std::span<const CommandSpec> commandTable();

// Checks the words after the command name against a synopsis; on failure error says why.
bool parseArguments(const QString &synopsis, const QStringList &words, Arguments &arguments, QString &error);

// The text that "COMMAND --help" prints: usage, the command's sentence, a line for every
// option and argument with its sentence.
QString commandHelp(const CommandSpec &command);

// corvane-cli [--data-dir DIR] [--database URL] [--yes | --no] COMMAND [OPTIONS]; words without the program name.
int runCommandLine(const QStringList &words);
