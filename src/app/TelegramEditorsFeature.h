// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// The transmit, receive and short-dial editors: the buttons cmdTx1, cmdRx and cmdDial and the
// items "&Tx Tlgr", "&Rx Tlgr" and "Short &Dial" of "&Action ...".
void installTelegramEditors(frmCorvane &window);
