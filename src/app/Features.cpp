#include "Features.h"

#include "ChannelEditorsFeature.h"
#include "GeneralEditorsFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installChannelEditors(window);
    installGeneralEditors(window);
    installTelegramEditors(window);
}
