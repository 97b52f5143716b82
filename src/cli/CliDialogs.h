// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <cstdio>

// The dialogs of the command line. Every message and question is printed to standard error as
// one line, "TITLE: TEXT", or "TEXT" alone when the title is empty. Questions are answered by
// the --yes or --no option; without either they are asked on the terminal, and answered as by
// --no when standard input is not a terminal. Status texts are progress and are not printed;
// the error sound is silent.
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

    static Button yesAnswer(Buttons buttons, Button defaultButton);
    static Button noAnswer(Buttons buttons, Button defaultButton);

private:
    void printLine(const QString &text, const QString &title);
    Button askOnTerminal(Buttons buttons, Button defaultButton);

    Answers m_answers;
    std::FILE *m_out;
    std::FILE *m_in;
};
