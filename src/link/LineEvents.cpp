// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineEvents.h"

#include "LinkState.h"
#include "SerialLine.h"
#include "UserDialogs.h"

namespace {

// What OnComm() does with one event code; a non-null text is shown through showLineError().
struct EventAction {
    int code;
    const char *error; // nullptr: the event needs nothing
};

// Events that need nothing are listed too, since a code without an entry is reported as unknown.
// Receive has no entry because OnComm() handles it before the search.
constexpr EventAction EventActions[] = {
    { LineEvents::Send, nullptr },
    { LineEvents::ClearToSendChanged, nullptr },
    { LineEvents::DataSetReadyChanged, nullptr },
    { LineEvents::CarrierChanged, nullptr },
    { LineEvents::Ring, nullptr },
    { LineEvents::EndOfFile, nullptr },
    { LineEvents::Break, nullptr },
    { LineEvents::Framing, nullptr },
    { LineEvents::ParityError, nullptr },
    { LineEvents::ReceiveOverflow, nullptr },
    { LineEvents::ClearToSendTimeout, "CTS Timeout" },
    { LineEvents::DataSetReadyTimeout, "DSR Timeout" },
    { LineEvents::Overrun, "Overrun Error" },
    { LineEvents::CarrierDetectTimeout, "Carrier Detect Timeout" },
    { LineEvents::TransmitBufferFull, "Transmit Buffer Full" },
};

constexpr const char *UnknownEvent = "Unknown error or event";

} // namespace

// Clear-to-send changes pass through OnComm() as an event code, while errors the line words itself
// go straight to showLineError().
LineEvents::LineEvents(SerialLine &line, LinkState &state, UserDialogs &dialogs, QObject *parent)
    : QObject(parent), m_line(line), m_state(state), m_dialogs(dialogs)
{
    connect(&line, &SerialLine::readyRead, this, &LineEvents::onReadyRead);
    connect(&line, &SerialLine::clearToSendChanged, this, [this] { OnComm(ClearToSendChanged); });
    connect(&line, &SerialLine::errorOccurred, this, &LineEvents::showLineError);
}

void LineEvents::OnComm(int code)
{
    if (code == Receive) {
        emit toggleRadioRequested();
        return;
    }
    for (const EventAction &a : EventActions) {
        if (a.code == code) {
            if (a.error)
                showLineError(QString::fromLatin1(a.error));
            return;
        }
    }
    showLineError(QString::fromLatin1(UnknownEvent));
}

void LineEvents::showLineError(const QString &text)
{
    m_dialogs.errorSound();
    const UserDialogs::Button answer = m_dialogs.question(text, QString::fromLatin1(ErrorTitle),
        UserDialogs::Ok | UserDialogs::Cancel, UserDialogs::Ok, UserDialogs::Icon::Warning);
    // Only Cancel touches the flag. Ok does not clear it, so a break requested earlier stays in
    // force.
    if (answer == UserDialogs::Cancel)
        m_state.fUserBreak = true;
}

// The threshold counts once each time the waiting input climbs to it.
void LineEvents::onReadyRead()
{
    // Only the climb counts: readings of 400, 1000, 1500, 200 and 1000 waiting characters raise
    // Receive twice, at the two readings of 1000. Without the remembered state, each arrival above
    // the threshold would ask for the radio to be switched again.
    const bool above = m_line.bytesAvailable() >= ReceiveThreshold;
    if (above && !m_aboveThreshold)
        OnComm(Receive);
    m_aboveThreshold = above;
}
