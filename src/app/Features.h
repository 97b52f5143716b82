// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// Connects the windows and commands of the program's features (radio, editors, hex view,
// report) to the controls and menu items of the main window, one install function a feature.
void installFeatures(frmCorvane &window);
