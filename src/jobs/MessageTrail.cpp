// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageTrail.h"

#include <QElapsedTimer>

// Notes each message before passing it on, and adds the time the wrapped dialog took to the wait
// that RadioAudit subtracts from a command's duration.
void MessageTrail::message(const QString &text, const QString &title, Icon icon)
{
    m_messages.append(title.isEmpty() ? text.trimmed() : title + QStringLiteral(": ") + text.trimmed());
    QElapsedTimer clock;
    clock.start();
    m_shown.message(text, title, icon);
    m_waitedMs += clock.elapsed();
}

// Only the wait is counted; neither question nor answer enters messages().
UserDialogs::Button MessageTrail::question(
    const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon)
{
    QElapsedTimer clock;
    clock.start();
    const Button answer = m_shown.question(text, title, buttons, defaultButton, icon);
    m_waitedMs += clock.elapsed();
    return answer;
}
