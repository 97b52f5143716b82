// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupFilesFeature.h"

class frmCorvane;

// The channel editor (cmdChannels, "&Action ..." "&Channels") and the scan editor ("&Action ..."
// "&Scan Param.") of the main window.
void installChannelEditors(frmCorvane &window);

// The file chooser of the channel editor's "Export CSV ..." and "Import CSV ...", as
// setSetupFileChooser; tests put their own answers in its place.
void setChannelFileChooser(SetupFileChooser chooser);
