// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedDialogs.h"

// Records what would have been shown and answers questions at once, without a user. Messages and
// questions go into one list in order, and the whileShown hook then runs on the new entry.
// question takes its answer only after the hook, which can therefore still queue one.
void ScriptedDialogs::message(const QString &text, const QString &title, Icon icon)
{
    shown.append({ text, title, icon, false });
    if (whileShown)
        whileShown(shown.last());
}

UserDialogs::Button ScriptedDialogs::question(
    const QString &text, const QString &title, Buttons, Button defaultButton, Icon icon)
{
    shown.append({ text, title, icon, true });
    if (whileShown)
        whileShown(shown.last());
    return answers.isEmpty() ? defaultButton : answers.dequeue();
}

// The whileShown hook stays set; answers not yet used are dropped.
void ScriptedDialogs::clear()
{
    shown.clear();
    answers.clear();
    statusTexts.clear();
    errorSounds = 0;
}

QStringList ScriptedDialogs::lines() const
{
    QStringList result;
    for (const Shown &s : shown)
        result.append(s.title.isEmpty() ? s.text : s.title + QStringLiteral(": ") + s.text);
    return result;
}
