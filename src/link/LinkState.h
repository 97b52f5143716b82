// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The flags that guard the radio transfers. The program owns one and hands it to the protocol,
// the line events and the dialogs that can stop a transfer.
struct LinkState {
    bool fBusy = false; // a transfer runs
    bool fUserBreak = false; // Cancel was pressed, or a wait must end
    char lastCommand = 0; // the command byte RadioExecute sent last
};
