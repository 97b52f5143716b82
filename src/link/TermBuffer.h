// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The text of the traffic box: it keeps about the last 16 K characters and takes text the way
// a terminal does (backspace erases, line ends become CR LF).
class TermBuffer {
public:
    static constexpr int Limit = 16384; // beyond this many characters ...
    static constexpr int Drop = 4096; // ... the oldest ones go first

    const QString &text() const { return m_text; }
    void clear() { m_text.clear(); }

    // Appends text and returns it as inserted, which is what the log file receives.
    QString append(QString text);

private:
    QString m_text;
};
