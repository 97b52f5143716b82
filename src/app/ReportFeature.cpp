// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportFeature.h"

#include "RadioFeature.h"
#include "SetupReport.h"
#include "frmCorvane.h"
#include "frmWriteToFile.h"

#include <QAction>
#include <QDateTime>

namespace {

// Writes the report of the current setup through a window of its own, started by a menu command.
// The editors are closed first, so their changes are settled before the report is made, and the
// whole run lies between BeginRadioOp and EndRadioOp.
int firstFreeFileNumber(RadioFeature &radio) { return radio.log().isOpen() ? 2 : 1; }

} // namespace

void writeSetupReport(frmCorvane &window, RadioFeature &radio)
{
    window.BeginRadioOp();
    window.UnloadEditors();
    auto *form = new frmWriteToFile(window.dialogs(), &window);
    // Once registered, the window is closed by UnloadEditors like an editor.
    window.registerWindow(form);
    const SetupReport report(
        window.database(), window.state().gCurrentId, window.windowTitle(), QDateTime::currentDateTime());
    form->writeReport(report, SetupReport::fileName(window.dataDirectory(), firstFreeFileNumber(radio)));
    form->show();
    window.EndRadioOp();
}

void installReportFeature(frmCorvane &window, RadioFeature &radio)
{
    window.provideCommand(window.controls().mnuOptWriteToFile, [&window, &radio] { writeSetupReport(window, radio); });
}
