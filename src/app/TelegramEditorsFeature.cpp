// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramEditorsFeature.h"

#include "EditorFeatureSupport.h"
#include "frmDial.h"
#include "frmRx1.h"
#include "frmTx1.h"

namespace {

// The transmit editor's transaction ends when it closes.
void openTx(frmCorvane &window)
{
    // Closing the editors first lets a transaction that one of them holds end before a new one
    // begins.
    window.UnloadEditors();
    // Begun before the editor is built, which then works inside the open transaction.
    window.editorTransaction().begin();
    presentEditor(window,
        new frmTx1(
            window.database(), window.editorTransaction(), window.dialogs(), window.state().gCurrentId, &window));
}

void openRx(frmCorvane &window)
{
    // No transaction is begun here: the receive editor gets the database, and the software version
    // of the current setup besides its id.
    window.UnloadEditors();
    presentEditor(window,
        new frmRx1(
            window.database(), window.dialogs(), window.state().gCurrentId, window.state().softwareVersion, &window));
}

void openDial(frmCorvane &window)
{
    window.UnloadEditors();
    presentEditor(window, new frmDial(window.database(), window.dialogs(), window.state().gCurrentId, &window));
}

} // namespace

// Each editor is handed over once with its button and its menu item, so both lead to the same open
// function.
void installTelegramEditors(frmCorvane &window)
{
    const MainWindowControls &controls = window.controls();
    provideEditor(window, controls.cmdTx1, controls.mnuActionTx, openTx);
    provideEditor(window, controls.cmdRx, controls.mnuActionRx, openRx);
    provideEditor(window, controls.cmdDial, controls.mnuActionDial, openDial);
}
