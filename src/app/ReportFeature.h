// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;
class RadioFeature;

// "Write &intern setup to file" (mnuOptWriteToFile): closes the editors and opens the window
// frmWriteToFile, which writes the current setup's report into the data directory.
void installReportFeature(frmCorvane &window, RadioFeature &radio);

// The report of the current setup into "File" + the first free file number + ".TXT": 1, or 2
// while the communications log holds the first.
void writeSetupReport(frmCorvane &window, RadioFeature &radio);
