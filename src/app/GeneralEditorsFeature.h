// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// The general editor (cmdMisc, mnuActionMisc) and the register editor (cmdRegister,
// mnuActionRegister) of the current setup.
void installGeneralEditors(frmCorvane &window);
