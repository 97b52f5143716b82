// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// "&History ..." of the DataBase menu shows the versions of the current setup (and reverts to
// one); "Ra&dios ..." of the Options menu shows the radios and the setup version each holds.
void installHistoryFeature(frmCorvane &window);
