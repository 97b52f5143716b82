// SPDX-License-Identifier: GPL-3.0-or-later
#include "Features.h"

#include "ChannelEditorsFeature.h"
#include "GeneralEditorsFeature.h"
#include "RadioFeature.h"
#include "ReportFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installChannelEditors(window);
    installGeneralEditors(window);
    installRadioFeature(window);
    installReportFeature(window);
    installTelegramEditors(window);
}
