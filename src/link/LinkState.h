// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flags that guard the radio transfers. The program owns one and hands it to the protocol,
// the line events and the dialogs that can stop a transfer.
struct LinkState {
    bool fBusy = false; // a transfer runs
    bool fUserBreak = false; // Cancel was pressed, or a wait must end
    // The command as a whole is being ended (Ctrl-C, SIGTERM, SIGHUP): every wait ends at once,
    // the pulses' waits too, and no transfer or power pulse begins until it is lifted again for
    // the steps that end the command (ESC, the power switched off).
    bool cancelled = false;
    char lastCommand = 0; // the command byte RadioExecute sent last

    // What a transfer does where it clears fUserBreak: a command being ended keeps its break.
    void clearBreak() { fUserBreak = cancelled; }
};
