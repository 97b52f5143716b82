// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <functional>

class QWidget;

// The program's dialogs: message boxes and questions as QMessageBox over the window that asks
// (the active one of the program, else the main window), so that a box stands centred on it and
// the focus goes back to it; the status panel through the window's ShowStatus, and the error
// sound.
class MessageBoxDialogs : public UserDialogs {
public:
    MessageBoxDialogs(
        QWidget *parent, std::function<void(const QString &)> showStatus, std::function<void()> errorSound);

    void message(const QString &text, const QString &title, Icon icon) override;
    Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon) override;
    void errorSound() override;
    void showStatus(const QString &text) override;

    // The window a box belongs to now.
    QWidget *owner() const;

private:
    QWidget *m_parent;
    std::function<void(const QString &)> m_showStatus;
    std::function<void()> m_errorSound;
};
