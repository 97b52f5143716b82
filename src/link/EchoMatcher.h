// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioCommands.h"

// Finds the radio's echo of a command in the incoming bytes: ESC followed at once by the
// command byte. Any other byte after an ESC, another ESC included, starts the search anew.
class EchoMatcher {
public:
    explicit EchoMatcher(char command) : m_command(command) { }

    // Takes the next incoming byte; true when it completes the echo.
    bool feed(char byte)
    {
        if (!m_sawEsc) {
            m_sawEsc = byte == RadioCommand::Esc;
            return false;
        }
        m_sawEsc = false;
        return byte == m_command;
    }

private:
    char m_command;
    bool m_sawEsc = false;
};
