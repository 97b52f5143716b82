// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;
class RadioFeature;

// "&Fleet ..." of the DataBase menu opens the window Fleet on the window's database and port
// list; "Radio &Log ..." of the Options menu shows the radio log.
void installFleetFeature(frmCorvane &window, RadioFeature &radio);
