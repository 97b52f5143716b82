// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "ImageArchive.h"
#include "InterruptWatch.h"
#include "MessageTrail.h"
#include "RadioAudit.h"
#include "RadioSession.h"
#include "TerminalBell.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct Arguments;
class CliSession;

// One radio session for one command: the port opened, the radio switched on for the command
// and off again afterwards, the output drained and the port closed; from the opening of the
// port on, the command's row is appended to the radio log. Every image read whole goes into
// the archive (and the backup before every write, unless --no-backup), and Ctrl-C, SIGTERM and
// SIGHUP end the command as Cancel does in the window: at once, with the radio sent ESC and
// switched off, the signal noted in the radio log, and the exit status 128 plus its number.
class RadioRun {
public:
    // operation: the command's name in the radio log.
    RadioRun(CliSession &session, const Arguments &arguments, const char *operation);
    ~RadioRun() { finish(); }

    // The radio is switched on by hand: start() waits for it to be on instead of pulsing.
    void setSwitchedOnByHand(bool byHand) { m_byHand = byHand; }

    // Checks the options that need no port; the exit status of a wrong one otherwise.
    std::optional<int> checkOptions();
    // Opens the port and switches the radio on; the exit status of a failure otherwise.
    std::optional<int> start();
    // Ends the command as signal does (for an end that no signal brings), why said and kept
    // for the radio log first.
    void interrupt(int signal, const QString &why);
    // A signal (or interrupt()) is ending the command.
    bool interrupted() const { return m_interrupt && m_interrupt->received() != 0; }
    RadioSession &radio() { return m_radio; }
    ImageArchive &archive() { return *m_archive; }
    RadioOperations &ops() { return *m_radio.operations(); }
    const RadioAudit &audit() const { return m_audit; }
    RadioAudit &audit() { return m_audit; }

    // The messages the command showed so far; a message of the caller's own, for the log.
    const QStringList &messages() const { return m_trail.messages(); }
    void note(const QString &text) { m_trail.note(text); }

    // Ends the command: the radio switched off and the port closed, then its row appended to
    // the radio log with the image it wrote or read (null: none). Returns status.
    int logged(int status, const EepromImages::Bytes *image = nullptr, bool mainImage = true);
    // The same for a restore, whose row names the image written back.
    int loggedRestore(int status);

private:
    std::optional<QString> portName();
    void watchSignals();
    // Takes a signal that came as the command's: the session's exit status.
    void takeSignal();
    // A failure of the command line's own, printed and kept for the radio log.
    int fail(const QString &text);
    void finish();
    int append(int status, const std::function<RadioLogEntry(bool ok)> &entry);

    CliSession &m_session;
    const Arguments &m_arguments;
    TerminalBell m_bell;
    MessageTrail m_trail;
    RadioSession m_radio;
    RadioAudit m_audit;
    std::unique_ptr<ImageArchive> m_archive;
    std::unique_ptr<InterruptWatch> m_interrupt;
    bool m_started = false; // the radio commands may switch the radio
    bool m_opening = false; // the port was tried: the command is logged
    bool m_byHand = false;
};
