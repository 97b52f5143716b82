#include "Features.h"

#include "frmCorvane.h"

void installFeatures(frmCorvane &window)
{
    Q_UNUSED(window);
}
