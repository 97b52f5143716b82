// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptWatch.h"

#include <QString>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Turns a watched signal into a call in the event loop. The handler stores the number and writes
// it as one byte into a pipe; the notifier on the pipe's read end then runs onSignal(), which
// empties the pipe and calls first or again. The pipe, the previous actions and the caught number
// are file-wide because a signal handler gets no object, so a second watch would overwrite those
// of the first.
struct Watched {
    int signal;
    const char *name;
};
constexpr Watched WatchedSignals[] = { { SIGINT, "SIGINT" }, { SIGTERM, "SIGTERM" }, { SIGHUP, "SIGHUP" } };
constexpr int WatchedCount = int(std::size(WatchedSignals));

int signalPipe[2] = { -1, -1 };
struct sigaction previousActions[WatchedCount];
volatile std::sig_atomic_t caughtSignal = 0;

extern "C" void onWatchedSignal(int signal)
{
    caughtSignal = signal;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

InterruptWatch::InterruptWatch(QObject *parent) : QObject(parent)
{
    caughtSignal = 0;
    // Without a pipe no handler is installed and m_notifier stays null, which the other methods
    // take as the sign that there is nothing to undo or read.
    if (::pipe(signalPipe) != 0)
        return;
    // onSignal() reads until nothing is left, which would block on a blocking pipe, and the
    // handler must not hang on a full one.
    for (const int fd : signalPipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InterruptWatch::onSignal);

    struct sigaction action = {};
    action.sa_handler = onWatchedSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < WatchedCount; ++i)
        ::sigaction(WatchedSignals[i].signal, &action, &previousActions[i]);
}

InterruptWatch::~InterruptWatch()
{
    if (!m_notifier)
        return;
    // The old handlers come back before the pipe closes, so that no handler writes to a closed
    // descriptor.
    for (int i = 0; i < WatchedCount; ++i)
        ::sigaction(WatchedSignals[i].signal, &previousActions[i], nullptr);
    caughtSignal = 0;
    m_notifier.reset();
    for (int &fd : signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

int InterruptWatch::caught() { return caughtSignal; }

void InterruptWatch::interrupt(int signal)
{
    if (m_notifier)
        onWatchedSignal(signal);
}

QString InterruptWatch::signalName(int signal)
{
    for (const Watched &watched : WatchedSignals) {
        if (watched.signal == signal)
            return QLatin1String(watched.name);
    }
    return QString::number(signal);
}

int InterruptWatch::received()
{
    // Empties the pipe right here, so first and again can run inside this call.
    if (m_notifier)
        onSignal();
    return m_signal;
}

void InterruptWatch::onSignal()
{
    char numbers[16];
    ssize_t n = 0;
    while ((n = ::read(signalPipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            const int signal = numbers[i];
            // SIGINT followed by SIGTERM calls first(SIGINT), then again(SIGTERM); m_signal stays
            // SIGINT.
            if (m_signal == 0) {
                m_signal = signal;
                if (first)
                    first(signal);
            } else if (again) {
                again(signal);
            }
        }
    }
}
