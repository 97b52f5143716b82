// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>

#include <functional>

class SerialLine;

// Waits until condition() holds, the deadline passes or userBreak is set, while the event loop
// runs (so that timers, the line and a Cancel button stay live). The loop wakes every few
// milliseconds and whenever the line, if given, reports bytes received or written, a
// clear-to-send change or an error.
// Returns whether the condition held; the caller tells a break from a timeout by the flag.
bool waitUntil(const std::function<bool()> &condition, const QDeadlineTimer &deadline, const bool &userBreak,
    const SerialLine *line = nullptr);
// Waits the same way until what was written has left the program's buffer, then until the
// device has sent it (waitForSent()); true when it left in time. A line that closed has nothing
// left to send.
bool drainLine(SerialLine &line, const QDeadlineTimer &deadline, const bool &userBreak);
