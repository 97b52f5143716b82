// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommLog.h"
#include "EepromImages.h"
#include "IniSettings.h"
#include "LinkState.h"
#include "RadioHooks.h"
#include "RadioOperations.h"
#include "RadioProtocol.h"
#include "Sounds.h"

#include <QObject>

#include <memory>

class SerialLine;
class SoundOutput;
class UserDialogs;

// One radio on one serial line: the line, the command protocol over it, the radio commands, the
// traffic log and the sounds, with all that belongs to this radio alone: its images, fBusy and
// fUserBreak, fExtEEProm. Two sessions share nothing but the dialogs, so that several radios
// can be served side by side. A line is attached (again when the port changes); the log, the
// images, the settings and the hooks stay with the session.
class RadioSession : public QObject {
    Q_OBJECT

public:
    RadioSession(UserDialogs &dialogs, SoundOutput &soundOutput, const IniFlags &flags, QObject *parent = nullptr);
    ~RadioSession() override;

    // Takes the line of this radio and puts the protocol and the radio commands on it, in place
    // of the line before and what spoke over it.
    void attach(std::unique_ptr<SerialLine> line);
    // Null until a line is attached.
    SerialLine *line() const { return m_line.get(); }
    RadioProtocol *protocol() const { return m_protocol.get(); }
    RadioOperations *operations() const { return m_ops.get(); }
    // A line is attached and open.
    bool isOpen() const;

    UserDialogs &dialogs() const { return m_dialogs; }
    EepromImages &images() { return m_images; }
    LinkState &state() { return m_state; }
    CommLog &log() { return m_log; }
    Sounds &sounds() { return m_sounds; }
    RadioHooks &hooks() { return m_hooks; }

    // The settings of the protocol and of the radio commands, for this line and the next.
    void setDeadlines(const RadioProtocol::Deadlines &deadlines);
    void setTimings(const RadioOperations::Timings &timings);
    void setPulseInterval(int ms);
    int pulseInterval() const { return m_pulseIntervalMs; }
    void setPowerControl(bool on);
    // Whether every write and erase reads and keeps the radio's image first (on by default).
    void setBackupBeforeWrite(bool on);
    bool backupBeforeWrite() const { return m_backupBeforeWrite; }

    // Waits up to ms, the event loop running, until the output has left the line; true then.
    bool drain(int ms) const;
    // Closes the line; it stays attached for the next open.
    void close();

private:
    UserDialogs &m_dialogs;
    EepromImages m_images;
    LinkState m_state;
    CommLog m_log;
    Sounds m_sounds;
    RadioHooks m_hooks;
    RadioProtocol::Deadlines m_deadlines;
    RadioOperations::Timings m_timings;
    int m_pulseIntervalMs = IniSettings::DefaultTurnOnOffInterval;
    bool m_powerControl = true;
    bool m_backupBeforeWrite = true;

    // In this order, so that the commands go before the protocol, and both before the line.
    std::unique_ptr<SerialLine> m_line;
    std::unique_ptr<RadioProtocol> m_protocol;
    std::unique_ptr<RadioOperations> m_ops;
};
