// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterruptWatch.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = { -1, -1 };
struct sigaction previousAction;

extern "C" void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// How often the break is set again while the command goes on.
constexpr int HoldBreakMs = 2;

} // namespace

InterruptWatch::InterruptWatch(bool &userBreak, QObject *parent) : QObject(parent), m_userBreak(userBreak)
{
    if (::pipe(signalPipe) != 0)
        return;
    for (const int fd : signalPipe)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &InterruptWatch::onSignal);
    m_holdBreak.setInterval(HoldBreakMs);
    connect(&m_holdBreak, &QTimer::timeout, this, [this] { m_userBreak = true; });

    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previousAction);
}

InterruptWatch::~InterruptWatch()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGINT, &previousAction, nullptr);
    m_notifier.reset();
    for (int &fd : signalPipe) {
        ::close(fd);
        fd = -1;
    }
}

void InterruptWatch::onSignal()
{
    char bytes[16];
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0) { }
    m_interrupted = true;
    m_userBreak = true;
    m_holdBreak.start();
}
