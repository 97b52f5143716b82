#include "Features.h"

#include "ChannelEditorsFeature.h"
#include "FleetFeature.h"
#include "GeneralEditorsFeature.h"
#include "RadioFeature.h"
#include "ReportFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installChannelEditors(window);
    installFleetFeature(window);
    installGeneralEditors(window);
    installRadioFeature(window);
    installReportFeature(window);
    installTelegramEditors(window);
}
