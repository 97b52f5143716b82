// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalBell.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

TerminalBell::TerminalBell(std::FILE *out) : m_out(out) { }

void TerminalBell::beep()
{
    if (!isatty(fileno(m_out)))
        return;
    std::fputc('\a', m_out);
    std::fflush(m_out);
}
