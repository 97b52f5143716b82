// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Every message box and question of the system passes through this seam, together with the
// status panel and the error sound. The program shows real dialogs, the command line prints
// them, and tests script the answers and read back what was shown.
class UserDialogs {
public:
    enum class Icon { None, Information, Warning, Stop, Question };

    enum Button : int {
        NoButton = 0x00,
        Ok = 0x01,
        Cancel = 0x02,
        Yes = 0x04,
        No = 0x08,
        Abort = 0x10,
        Retry = 0x20,
        Ignore = 0x40,
    };
    using Buttons = int;

    virtual ~UserDialogs() = default;

    // A modal message with an OK button.
    virtual void message(const QString &text, const QString &title = QString(), Icon icon = Icon::None) = 0;

    // A modal question; returns the button that answered it.
    virtual Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon = Icon::Question)
        = 0;

    // The error sound, or a beep when the sound is switched off.
    virtual void errorSound() = 0;

    // Replaces the text of the status panel.
    virtual void showStatus(const QString &text) = 0;

    // A message box titled "ERROR!".
    void showError(const QString &text) { message(text, QStringLiteral("ERROR!"), Icon::Stop); }
};
