// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class SerialLine;
class UserDialogs;
struct LinkState;

// The events of the serial line: a full input buffer asks for the radio to be switched
// (off), the line's error codes and error texts are shown with the choice to go on or to
// quit. Quitting ends the running transfer by setting `fUserBreak`.
class LineEvents : public QObject {
    Q_OBJECT

public:
    // The serial component's event codes.
    enum Code {
        Send = 1,
        Receive = 2, // the receive threshold is reached
        ClearToSendChanged = 3,
        DataSetReadyChanged = 4,
        CarrierChanged = 5,
        Ring = 6,
        EndOfFile = 7,
        Break = 1001,
        ClearToSendTimeout = 1002,
        DataSetReadyTimeout = 1003,
        Framing = 1004,
        Overrun = 1006,
        CarrierDetectTimeout = 1007,
        ReceiveOverflow = 1008,
        ParityError = 1009,
        TransmitBufferFull = 1010,
    };

    static constexpr int ReceiveThreshold = 1000; // characters waiting
    static constexpr const char *ErrorTitle = "Press Cancel to Quit, Ok to ignore.";

    LineEvents(SerialLine &line, LinkState &state, UserDialogs &dialogs, QObject *parent = nullptr);

    void OnComm(int code);
    // An error the line reports in its own words.
    void showLineError(const QString &text);

signals:
    // The receive threshold was reached: the program runs ToggleRadio.
    void toggleRadioRequested();

private:
    void onReadyRead();

    SerialLine &m_line;
    LinkState &m_state;
    UserDialogs &m_dialogs;
    bool m_aboveThreshold = false;
};
