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

// One row of the tables below: an object name and the field that receives the control. Control
// types both the search and the field, so a row that pairs a QMenu table with a QAction field does
// not compile.
template<class Control> struct Named {
    const char *name;
    // A pointer to member names a field of the struct, not of one object; it needs an object, as
    // in controls.*entry.member.
    Control *MainWindowControls::*member;
};

using Controls = MainWindowControls;

// The compiler cannot compare a name with its field: two swapped names of one type would bind the
// wrong buttons without a message. A button field without a row stays nullptr.
constexpr Named<QPushButton> Buttons[] = {
    { "cmdTarget", &Controls::cmdTarget },
    { "cmdRead", &Controls::cmdRead },
    { "cmdWrite", &Controls::cmdWrite },
    { "cmdReadVerify", &Controls::cmdReadVerify },
    { "cmdWriteVerify", &Controls::cmdWriteVerify },
    { "cmdExit", &Controls::cmdExit },
    { "cmdMisc", &Controls::cmdMisc },
    { "cmdRegister", &Controls::cmdRegister },
    { "cmdTx1", &Controls::cmdTx1 },
    { "cmdRx", &Controls::cmdRx },
    { "cmdChannels", &Controls::cmdChannels },
    { "cmdDial", &Controls::cmdDial },
};

// These two are needed as menus, not items, because RadioFeature brings the controls up to date on
// their aboutToShow signal.
constexpr Named<QMenu> Menus[] = {
    { "mnuPort", &Controls::mnuPort },
    { "mnuRadio", &Controls::mnuRadio },
};

// The names must equal those in MainWindowTexts::Menus, so a renamed item changes in both places.
// The order of the rows has no effect. The pulse items with a value are not here, as their names
// are composed in find().
constexpr Named<QAction> Actions[] = {
    { "mnuFileOpenLog", &Controls::mnuFileOpenLog },
    { "mnuFileCloseLog", &Controls::mnuFileCloseLog },
    { "mnuFileExportSetup", &Controls::mnuFileExportSetup },
    { "mnuFileImportSetup", &Controls::mnuFileImportSetup },
    { "mnuPortOpen", &Controls::mnuPortOpen },
    { "mnuPortSettings", &Controls::mnuPortSettings },
    { "mnuRadioOn", &Controls::mnuRadioOn },
    { "mnuRadioExtEEProm", &Controls::mnuRadioExtEEProm },
    { "mnuRadioVersionString", &Controls::mnuRadioVersionString },
    { "mnuRadioErase", &Controls::mnuRadioErase },
    { "mnuRadioEraseExt", &Controls::mnuRadioEraseExt },
    { "mnuRadioWrite", &Controls::mnuRadioWrite },
    { "mnuRadioWriteVerify", &Controls::mnuRadioWriteVerify },
    { "mnuRadioRead", &Controls::mnuRadioRead },
    { "mnuRadioReadVerify", &Controls::mnuRadioReadVerify },
    { "mnuRadioVerifyExt", &Controls::mnuRadioVerifyExt },
    { "mnuRadioWriteExt", &Controls::mnuRadioWriteExt },
    { "mnuReadExt", &Controls::mnuReadExt },
    { "mnuReadVerifyExt", &Controls::mnuReadVerifyExt },
    { "mnuFileExit", &Controls::mnuFileExit },
    { "mnuDataBaseNew", &Controls::mnuDataBaseNew },
    { "mnuDataBaseUpdate", &Controls::mnuDataBaseUpdate },
    { "mnuDataBaseDelete", &Controls::mnuDataBaseDelete },
    { "mnuDataBaseCopy", &Controls::mnuDataBaseCopy },
    { "mnuDataBaseUndoDelete", &Controls::mnuDataBaseUndoDelete },
    { "mnuDataBaseFleet", &Controls::mnuDataBaseFleet },
    { "mnuDataBaseHistory", &Controls::mnuDataBaseHistory },
    { "mnuActionMisc", &Controls::mnuActionMisc },
    { "mnuActionDial", &Controls::mnuActionDial },
    { "mnuActionRegister", &Controls::mnuActionRegister },
    { "mnuActionTx", &Controls::mnuActionTx },
    { "mnuActionRx", &Controls::mnuActionRx },
    { "mnuActionChannels", &Controls::mnuActionChannels },
    { "mnuActionScan", &Controls::mnuActionScan },
    { "mnuOptShowErrors", &Controls::mnuOptShowErrors },
    { "mnuOptWriteToFile", &Controls::mnuOptWriteToFile },
    { "mnuOptShowBuffer", &Controls::mnuOptShowBuffer },
    { "mnuOptWriteBuffer", &Controls::mnuOptWriteBuffer },
    { "mnuOptReadBuffer", &Controls::mnuOptReadBuffer },
    { "mnuOptRadioLog", &Controls::mnuOptRadioLog },
    { "mnuOptRadioImages", &Controls::mnuOptRadioImages },
    { "mnuOptRadios", &Controls::mnuOptRadios },
    { "mnuOptPulsIntOther", &Controls::mnuOptPulsIntOther },
};

// Searches the window's children at every depth for one with both the type and the name. The
// window keeps the ownership of what is returned.
template<class Control> Control *required(const QMainWindow &window, const QString &name)
{
    auto *control = window.findChild<Control *>(name);
    // qFatal ends the program, so callers never receive null and need no test. A missing item
    // reads "The main window has no QAction mnuPortOpen".
    if (!control)
        qFatal("The main window has no %s %s", Control::staticMetaObject.className(), qPrintable(name));
    return control;
}

// N is deduced from the array, so a table can gain rows without a count to keep in step.
template<class Control, std::size_t N>
void findAll(const QMainWindow &window, const Named<Control> (&table)[N], MainWindowControls &controls)
{
    // The row { "cmdRead", &Controls::cmdRead } thus searches for a QPushButton named cmdRead and
    // stores it in controls.cmdRead.
    for (const Named<Control> &entry : table)
        controls.*entry.member = required<Control>(window, QLatin1String(entry.name));
}

} // namespace

// Call this only when the buttons, menus, log box and timer exist with their names set; a control
// made later counts as missing and ends the program.
MainWindowControls MainWindowControls::find(QMainWindow &window)
{
    MainWindowControls controls;
    findAll(window, Buttons, controls);
    findAll(window, Menus, controls);
    findAll(window, Actions, controls);
    controls.Term = required<QPlainTextEdit>(window, QStringLiteral("Term"));
    controls.Timer1 = required<QTimer>(window, QStringLiteral("Timer1"));
    // The name is made from the item's value, not its index: the value 1000 gives
    // "mnuOptPulsInt1000". The index is kept for the array, because RadioFeature checks the item
    // whose position equals checkedItem.
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i)
        controls.pulseItems[i] = required<QAction>(
            window, QLatin1String(MainWindowTexts::PulseItemNamePrefix) + QString::number(PulseMenuItems[i].value));
    return controls;
}
