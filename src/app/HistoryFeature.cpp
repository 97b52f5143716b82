// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFeature.h"

#include "HistoryWindow.h"
#include "IniSettings.h"
#include "RadiosWindow.h"
#include "SerialPorts.h"
#include "frmCorvane.h"

void installHistoryFeature(frmCorvane &window)
{
    // A revert changes the setup as a whole: the editors close first, and the window shows the
    // setup as stored afterwards, its name in the record list too.
    window.provideCommand(window.controls().mnuDataBaseHistory, [&window] {
        const qint64 id = window.state().gCurrentId;
        if (id == 0 || window.isEditing())
            return;
        window.UnloadEditors();
        const auto names = window.records().storedNames(id);
        HistoryWindow history(window.database(), window.dialogs(), id,
            names ? QStringLiteral("%1, %2").arg(names->lastName, names->firstName) : QString::number(id), &window);
        history.exec();
        window.showSetup(id);
    });
    window.provideCommand(window.controls().mnuOptRadios, [&window] {
        const QString port
            = IniSettings(IniSettings::pathIn(window.dataDirectory())).portName(SerialPorts::defaultPort());
        auto *form = new RadiosWindow(window.database(), window.dialogs(), port, &window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    });
}
