// SPDX-License-Identifier: GPL-3.0-or-later
#include "Features.h"

#include "ChannelEditorsFeature.h"
#include "FleetFeature.h"
#include "GeneralEditorsFeature.h"
#include "HistoryFeature.h"
#include "ImagesFeature.h"
#include "RadioFeature.h"
#include "RecordListRefresh.h"
#include "ReportFeature.h"
#include "SetupFilesFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

// Hands the main window to each feature's install function in turn. The radio feature must come
// before the fleet, images and report features, because they take the RadioFeature that it
// returns; the others need the window alone.
void installFeatures(frmCorvane &window)
{
    RadioFeature &radio = installRadioFeature(window);
    installChannelEditors(window);
    installFleetFeature(window, radio);
    installGeneralEditors(window);
    installHistoryFeature(window);
    installImagesFeature(window, radio);
    installRecordListRefresh(window);
    installReportFeature(window, radio);
    installSetupFilesFeature(window);
    installTelegramEditors(window);
}
