// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmCorvane;

// The channel editor (cmdChannels, "&Action ..." "&Channels") and the scan editor ("&Action ..."
// "&Scan Param.") of the main window.
void installChannelEditors(frmCorvane &window);
