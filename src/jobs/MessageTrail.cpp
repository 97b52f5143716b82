// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageTrail.h"

void MessageTrail::message(const QString &text, const QString &title, Icon icon)
{
    m_messages.append(title.isEmpty() ? text.trimmed() : title + QStringLiteral(": ") + text.trimmed());
    m_shown.message(text, title, icon);
}

UserDialogs::Button MessageTrail::question(
    const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon)
{
    return m_shown.question(text, title, buttons, defaultButton, icon);
}
