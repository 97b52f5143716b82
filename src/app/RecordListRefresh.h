// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// F5 reads the record list again, for the setups that other seats of a shared database (or
// other programs on the file) have added, renamed or deleted; the current setup stays current.
void installRecordListRefresh(frmCorvane &window);
