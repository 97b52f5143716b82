// SPDX-License-Identifier: GPL-3.0-or-later
#include "GeneralEditorsFeature.h"

#include "EditorFeatureSupport.h"
#include "frmMisc.h"
#include "frmRegister.h"

namespace {

// Opens the general and the register editor for the current setup, each from a button and a menu
// item. Both first unload the open editors, then load and show the new one through presentEditor.
void openMisc(frmCorvane &window)
{
    window.UnloadEditors();
    presentEditor(window, new frmMisc(window.database(), window.dialogs(), window.state().gCurrentId, &window));
}

void openRegister(frmCorvane &window)
{
    window.UnloadEditors();
    // Begun after the old editors were told to close and before the new one loads, since
    // frmRegister is handed this transaction.
    window.editorTransaction().begin();
    presentEditor(window,
        new frmRegister(window.database(), window.dialogs(), window.editorTransaction(), window.state().gCurrentId,
            window.state().softwareVersion, &window));
}

} // namespace

void installGeneralEditors(frmCorvane &window)
{
    const MainWindowControls &controls = window.controls();
    provideEditor(window, controls.cmdMisc, controls.mnuActionMisc, openMisc);
    provideEditor(window, controls.cmdRegister, controls.mnuActionRegister, openRegister);
}
