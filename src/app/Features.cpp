#include "Features.h"

#include "TelegramEditorsFeature.h"
#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    installTelegramEditors(window);
}
