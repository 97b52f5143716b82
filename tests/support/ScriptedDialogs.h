// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <QList>

#include <QQueue>
#include <QStringList>
#include <functional>

// A UserDialogs for tests: records every message and question and answers questions from a
// queue (the default button when the queue is empty).
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        QString text;
        QString title;
        Icon icon = Icon::None;
        bool isQuestion = false;
    };

    void message(const QString &text, const QString &title, Icon icon) override;
    Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon) override;
    void errorSound() override { ++errorSounds; }
    void showStatus(const QString &text) override { statusTexts.append(text); }

    void answerNext(Button answer) { answers.enqueue(answer); }
    void clear();

    // "TITLE: TEXT" (or "TEXT" alone) of every message and question, in order.
    QStringList lines() const;

    QList<Shown> shown;
    // Runs while a message or a question is shown (a user taking time to answer).
    std::function<void(const Shown &)> whileShown;
    QQueue<Button> answers;
    QStringList statusTexts;
    int errorSounds = 0;
};
