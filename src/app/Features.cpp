#include "Features.h"

#include "ChannelEditorsFeature.h"
#include "GeneralEditorsFeature.h"
#include "RadioFeature.h"
#include "RecordListRefresh.h"
#include "ReportFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installChannelEditors(window);
    installGeneralEditors(window);
    installRadioFeature(window);
    installRecordListRefresh(window);
    installReportFeature(window);
    installTelegramEditors(window);
}
