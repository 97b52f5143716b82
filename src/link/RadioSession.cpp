// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioSession.h"

#include "LineWait.h"
#include "SerialLine.h"

#include <QDeadlineTimer>

// Keeps one line together with the protocol and command objects built over it, and rebuilds those
// two whenever a line is attached. Each setter stores its value in the session and also hands it
// to the live object if there is one. A value set before the first attach(), or under an earlier
// line, therefore still reaches the objects that attach() creates later.
RadioSession::RadioSession(UserDialogs &dialogs, SoundOutput &soundOutput, const IniFlags &flags, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_log(dialogs), m_sounds(soundOutput, flags)
{
}

RadioSession::~RadioSession() = default;

void RadioSession::attach(std::unique_ptr<SerialLine> line)
{
    // The commands refer to the protocol and both refer to the line, so they go first; replacing
    // m_line destroys the old line, which nothing may still point to.
    m_ops.reset();
    m_protocol.reset();
    m_line = std::move(line);
    m_protocol = std::make_unique<RadioProtocol>(*m_line, m_state, m_images, m_dialogs, &m_log);
    // The new objects start with their own defaults, so the stored settings are applied again
    // here.
    m_protocol->setDeadlines(m_deadlines);
    m_ops = std::make_unique<RadioOperations>(*m_line, m_state, *m_protocol, m_images, m_dialogs, m_sounds, m_hooks);
    m_ops->setTimings(m_timings);
    m_ops->setPulseInterval(m_pulseIntervalMs);
    m_ops->setPowerControl(m_powerControl);
    m_ops->setBackupBeforeWrite(m_backupBeforeWrite);
}

bool RadioSession::isOpen() const { return m_line && m_line->isOpen(); }

void RadioSession::setDeadlines(const RadioProtocol::Deadlines &deadlines)
{
    m_deadlines = deadlines;
    if (m_protocol)
        m_protocol->setDeadlines(deadlines);
}

void RadioSession::setTimings(const RadioOperations::Timings &timings)
{
    m_timings = timings;
    if (m_ops)
        m_ops->setTimings(timings);
}

void RadioSession::setPulseInterval(int ms)
{
    m_pulseIntervalMs = ms;
    if (m_ops)
        m_ops->setPulseInterval(ms);
}

void RadioSession::setPowerControl(bool on)
{
    m_powerControl = on;
    if (m_ops)
        m_ops->setPowerControl(on);
}

void RadioSession::setBackupBeforeWrite(bool on)
{
    m_backupBeforeWrite = on;
    if (m_ops)
        m_ops->setBackupBeforeWrite(on);
}

bool RadioSession::drain(int ms) const
{
    // Without a line there is no output to wait for, which counts as drained.
    if (!m_line)
        return true;
    const SerialLine &line = *m_line;
    const bool noBreak = false;
    return waitUntil([&line] { return line.bytesToWrite() == 0; }, QDeadlineTimer(ms), noBreak, &line);
}

void RadioSession::close()
{
    if (m_line)
        m_line->close();
    if (m_ops)
        m_ops->forgetRadio();
}
