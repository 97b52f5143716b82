// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <QStringList>

// Passes every dialog on to the dialogs it wraps and keeps the messages shown since the last
// clear(), as "TITLE: TEXT" (or TEXT alone), for the radio log, together with the time the
// dialogs waited for the user, which is no part of a command's duration.
class MessageTrail : public UserDialogs {
public:
    explicit MessageTrail(UserDialogs &shown) : m_shown(shown) { }

    void message(const QString &text, const QString &title, Icon icon) override;
    Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon) override;
    void errorSound() override { m_shown.errorSound(); }
    void showStatus(const QString &text) override { m_shown.showStatus(text); }

    void clear()
    {
        m_messages.clear();
        m_waitedMs = 0;
    }
    // Counts a wait for the user in another window (the verify dialog).
    void waited(qint64 ms) { m_waitedMs += ms; }
    qint64 waitedMs() const { return m_waitedMs; }
    // Keeps a message that the caller showed another way.
    void note(const QString &text) { m_messages.append(text); }
    const QStringList &messages() const { return m_messages; }

private:
    UserDialogs &m_shown;
    QStringList m_messages;
    qint64 m_waitedMs = 0;
};
