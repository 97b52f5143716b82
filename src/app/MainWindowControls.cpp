// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowControls.h"

#include "MainWindowTexts.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

template<class Control> struct Named {
    const char *name;
    Control *MainWindowControls::*member;
};

using C = MainWindowControls;

constexpr Named<QPushButton> Buttons[] = {
    { "cmdTarget", &C::cmdTarget },
    { "cmdRead", &C::cmdRead },
    { "cmdWrite", &C::cmdWrite },
    { "cmdReadVerify", &C::cmdReadVerify },
    { "cmdWriteVerify", &C::cmdWriteVerify },
    { "cmdExit", &C::cmdExit },
    { "cmdMisc", &C::cmdMisc },
    { "cmdRegister", &C::cmdRegister },
    { "cmdTx1", &C::cmdTx1 },
    { "cmdRx", &C::cmdRx },
    { "cmdChannels", &C::cmdChannels },
    { "cmdDial", &C::cmdDial },
};

constexpr Named<QMenu> Menus[] = {
    { "mnuPort", &C::mnuPort },
    { "mnuRadio", &C::mnuRadio },
};

constexpr Named<QAction> Actions[] = {
    { "mnuFileOpenLog", &C::mnuFileOpenLog },
    { "mnuFileCloseLog", &C::mnuFileCloseLog },
    { "mnuPortOpen", &C::mnuPortOpen },
    { "mnuPortSettings", &C::mnuPortSettings },
    { "mnuRadioOn", &C::mnuRadioOn },
    { "mnuRadioExtEEProm", &C::mnuRadioExtEEProm },
    { "mnuRadioVersionString", &C::mnuRadioVersionString },
    { "mnuRadioErase", &C::mnuRadioErase },
    { "mnuRadioEraseExt", &C::mnuRadioEraseExt },
    { "mnuRadioWrite", &C::mnuRadioWrite },
    { "mnuRadioWriteVerify", &C::mnuRadioWriteVerify },
    { "mnuRadioRead", &C::mnuRadioRead },
    { "mnuRadioReadVerify", &C::mnuRadioReadVerify },
    { "mnuRadioVerifyExt", &C::mnuRadioVerifyExt },
    { "mnuRadioWriteExt", &C::mnuRadioWriteExt },
    { "mnuReadExt", &C::mnuReadExt },
    { "mnuReadVerifyExt", &C::mnuReadVerifyExt },
    { "mnuActionMisc", &C::mnuActionMisc },
    { "mnuActionDial", &C::mnuActionDial },
    { "mnuActionRegister", &C::mnuActionRegister },
    { "mnuActionTx", &C::mnuActionTx },
    { "mnuActionRx", &C::mnuActionRx },
    { "mnuActionChannels", &C::mnuActionChannels },
    { "mnuActionScan", &C::mnuActionScan },
    { "mnuOptWriteToFile", &C::mnuOptWriteToFile },
    { "mnuOptShowBuffer", &C::mnuOptShowBuffer },
    { "mnuOptWriteBuffer", &C::mnuOptWriteBuffer },
    { "mnuOptReadBuffer", &C::mnuOptReadBuffer },
    { "mnuOptPulsIntOther", &C::mnuOptPulsIntOther },
};

template<class Control> Control *required(const QMainWindow &window, const QString &name)
{
    auto *control = window.findChild<Control *>(name);
    if (!control)
        qFatal("The main window has no %s %s", Control::staticMetaObject.className(), qPrintable(name));
    return control;
}

template<class Control, std::size_t N>
void findAll(const QMainWindow &window, const Named<Control> (&table)[N], MainWindowControls &controls)
{
    for (const Named<Control> &entry : table)
        controls.*entry.member = required<Control>(window, QLatin1String(entry.name));
}

} // namespace

MainWindowControls MainWindowControls::find(QMainWindow &window)
{
    MainWindowControls controls;
    findAll(window, Buttons, controls);
    findAll(window, Menus, controls);
    findAll(window, Actions, controls);
    controls.Term = required<QPlainTextEdit>(window, QStringLiteral("Term"));
    controls.Timer1 = required<QTimer>(window, QStringLiteral("Timer1"));
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i)
        controls.pulseItems[i] = required<QAction>(
            window, QLatin1String(MainWindowTexts::PulseItemNamePrefix) + QString::number(PulseMenuItems[i].value));
    return controls;
}
