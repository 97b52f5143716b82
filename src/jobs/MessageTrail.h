// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "UserDialogs.h"

#include <QStringList>

// Passes every dialog on to the dialogs it wraps and keeps the messages shown since the last
// clear(), as "TITLE: TEXT" (or TEXT alone), for the radio log.
class MessageTrail : public UserDialogs {
public:
    explicit MessageTrail(UserDialogs &shown) : m_shown(shown) { }

    void message(const QString &text, const QString &title, Icon icon) override;
    Button question(
        const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon) override;
    void errorSound() override { m_shown.errorSound(); }
    void showStatus(const QString &text) override { m_shown.showStatus(text); }

    void clear() { m_messages.clear(); }
    // Keeps a message that the caller showed another way.
    void note(const QString &text) { m_messages.append(text); }
    const QStringList &messages() const { return m_messages; }

private:
    UserDialogs &m_shown;
    QStringList m_messages;
};
