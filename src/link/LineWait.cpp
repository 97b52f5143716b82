// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineWait.h"

#include "SerialLine.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// The longest sleep between two checks; the break flag is a plain bool that wakes nobody, so it
// has to be polled.
constexpr qint64 PollMs = 20;
}

bool waitUntil(const std::function<bool()> &condition, const QDeadlineTimer &deadline, const bool &userBreak,
    const SerialLine *line)
{
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The line's signals end the sleep early, so a condition on the line is checked again at once.
    if (line) {
        QObject::connect(line, &SerialLine::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(line, &SerialLine::bytesWritten, &loop, &QEventLoop::quit);
        QObject::connect(line, &SerialLine::clearToSendChanged, &loop, &QEventLoop::quit);
        QObject::connect(line, &SerialLine::errorOccurred, &loop, &QEventLoop::quit);
    }
    for (;;) {
        // Checked before the break and the deadline, so a condition that already holds succeeds
        // even when the time is up.
        if (condition())
            return true;
        if (userBreak || deadline.hasExpired())
            return false;
        const qint64 remaining = deadline.remainingTime(); // -1 for a deadline that never passes
        // With 7 ms left the timer runs 7 ms, not 20, so the wait does not overrun the deadline by
        // a whole poll.
        tick.start(int(remaining < 0 ? PollMs : qMin(remaining, PollMs)));
        loop.exec();
    }
}

bool drainLine(SerialLine &line, const QDeadlineTimer &deadline, const bool &userBreak)
{
    // A line that closes ends the wait as well, and the result is then true.
    if (!waitUntil([&line] { return line.bytesToWrite() == 0 || !line.isOpen(); }, deadline, userBreak, &line))
        return false;
    if (line.isOpen())
        line.waitForSent(deadline);
    return true;
}
