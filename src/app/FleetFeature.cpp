// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetFeature.h"

#include "FleetWindow.h"
#include "MainWindowControls.h"
#include "RadioFeature.h"
#include "RadioLogWindow.h"
#include "RadioPort.h"
#include "RadioSession.h"
#include "frmCorvane.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

namespace {

// Opens the fleet window and the radio log from the menus. The commands run after installation has
// returned and hold window and radio by reference, so both must live as long as the commands can
// be used. The path to corvane-cli is built from the program's own directory, without checking
// that the file is there.
QString cliProgram() { return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corvane-cli")); }

} // namespace

void installFleetFeature(frmCorvane &window, RadioFeature &radio)
{
    window.provideCommand(window.controls().mnuDataBaseFleet, [&window, &radio] {
        // Ports, interval and backup setting are read at each opening, so a new window starts from
        // their present values.
        QStringList ports;
        for (const auto &entry : RadioPort::offeredPorts(window.dataDirectory()))
            ports << entry.name;
        auto *form = new FleetWindow({ window.dialogs(), window.database(), window.dataDirectory(), cliProgram(), ports,
                                         window.state().iTurnOnOffInterval, radio.session().backupBeforeWrite() },
            &window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    });
    window.provideCommand(window.controls().mnuOptRadioLog, [&window] {
        auto *form = new RadioLogWindow(window.database(), window.dialogs(), &window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    });
}
