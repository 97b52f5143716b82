// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <cstdio>

// The dialogs of the command line. Every message and question is printed to standard error as
// one line, "TITLE: TEXT", or "TEXT" alone when the title is empty. Questions are answered by
// the --yes or --no option; without either they are asked on the terminal, and answered as by
// --no when standard input is not a terminal, which a line after the question says. Status
// texts are not printed; the progress of a transfer is, on one line updated in place, when the
// output is a terminal. The error sound is silent.
//
// Ctrl-C (or SIGTERM, SIGHUP) while a radio command waits for an answer on the terminal answers
// as the end of the input does.
//
// For buttons other than Yes and No, --yes takes the first of Yes, Ok, Ignore, Retry that the
// question offers and --no the first of No, Cancel, Abort.
class CliDialogs : public UserDialogs {
public:
    enum class Answers { Ask, Yes, No };

    explicit CliDialogs(Answers answers, std::FILE *out = stderr, std::FILE *in = stdin);

    void message(const QString &text, const QString &title, Icon icon) override;
    Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon) override;
    void errorSound() override { }
    void showStatus(const QString &) override { }

    // Shows a progress text in place of the last one; nothing when the output is no terminal.
    void showProgress(const QString &text);
    // Clears the progress line, if one is shown.
    void clearProgress();
    // Prints a line of the command line's own (corvane-cli: ...) below any progress.
    void printError(const QString &line);

    static Button yesAnswer(Buttons buttons, Button defaultButton);
    static Button noAnswer(Buttons buttons, Button defaultButton);

private:
    void printLine(const QString &text, const QString &title);
    Button askOnTerminal(Buttons buttons, Button defaultButton);
    // A line of the terminal; false at the end of its input, or when a signal came first.
    bool readAnswer(char *line, int size);

    Answers m_answers;
    bool m_progressShown = false;
    std::FILE *m_out;
    std::FILE *m_in;
};
