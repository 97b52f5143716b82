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

void installFeatures(frmCorvane &window)
{
    installChannelEditors(window);
    installFleetFeature(window);
    installGeneralEditors(window);
    installHistoryFeature(window);
    installRadioFeature(window);
    installImagesFeature(window);
    installRecordListRefresh(window);
    installReportFeature(window);
    installSetupFilesFeature(window);
    installTelegramEditors(window);
}
