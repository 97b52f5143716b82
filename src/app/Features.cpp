#include "Features.h"

#include "GeneralEditorsFeature.h"
#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installGeneralEditors(window);
    installTelegramEditors(window);
}
