// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <QTextStream>

// The dialogs of a benchmark: prints what would be shown and answers every question with its
// default.
class PrintedDialogs : public UserDialogs {
public:
    void message(const QString &text, const QString &title, Icon) override { print(title, text); }
    Button question(const QString &text, const QString &title, Buttons, Button defaultButton, Icon) override
    {
        print(title, text);
        return defaultButton;
    }
    void errorSound() override { }
    void showStatus(const QString &) override { }

private:
    static void print(const QString &title, const QString &text)
    {
        QTextStream(stderr) << (title.isEmpty() ? text : title + QStringLiteral(": ") + text) << '\n';
    }
};
