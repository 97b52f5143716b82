// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramCaption.h"

#include <QtGlobal>

// The texts of the main window as data: its caption and messages, the help tips and which
// control shows which, and the menu tree.
namespace MainWindowTexts {

constexpr const char *Caption = ProgramCaption;
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *ApplicationRunning = "Application is running";
constexpr const char *CommitChanges = "Commit Changes?";
constexpr const char *ChangedOnAnotherSeat = "This setup was changed on another seat. Reload it?";
constexpr const char *CommitBeforeClosing = "Commit Changes before Closing?";
constexpr const char *NoRecords = "No Records found!";
constexpr const char *NewRecord = "New Record";
constexpr const char *StartupText = "Opening the setup database...";
// ShowRunTimeError: routine, "::", error number, a blank, "---", error text.
constexpr const char *RunTimeError = "%1::%2 ---%3";
// The routine name of the start-up's run-time errors.
constexpr const char *StartupRoutine = "Corvane";
// What the versions of a setup say made them ("window Save", "window Copy"), and the routine
// name of a version that could not be kept.
constexpr const char *HistoryProgram = "window";
constexpr const char *CopySource = "Copy";
constexpr const char *HistoryRoutine = "SetupHistory";
// The heading of setups whose name begins with neither a digit nor a letter A to Z.
constexpr const char *OtherHeading = "#";
constexpr const char *Headings = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct HelpTip {
    int code;
    const char *text;
};

inline constexpr HelpTip HelpTips[] = {
    { 0, "" },
    { 100, "" },
    { 101, "Click here for New record." },
    { 102, "Click here to Delete current record." },
    { 103, "General Setup Form." },
    { 104, "Click here to Save this record." },
    { 105, "Registers Setup Form." },
    { 106, "Tx Setup Form." },
    { 107, "Rx Setup Form." },
    { 108, "Channels Setup Form." },
    { 109, "Short Dial Numbers Setup Form." },
    { 110, "Click here to Turn Radio On or Off." },
    { 111, "Click here to Read data from Radio." },
    { 112, "Click here to Write data to Radio." },
    { 113, "Click here to Select new current record." },
    { 114, "Move to Next/Previous DataBase Record." },
};

// The help code of each control of the main window; the background and the panels show 0.
struct ControlHelp {
    const char *control;
    int code;
};

inline constexpr ControlHelp ControlHelpCodes[] = {
    { "cNew", 101 },
    { "cDelete", 102 },
    { "cmdMisc", 103 },
    { "cUpdate", 104 },
    { "cmdRegister", 105 },
    { "cmdTx1", 106 },
    { "cmdRx", 107 },
    { "cmdChannels", 108 },
    { "cmdDial", 109 },
    { "cmdTarget", 110 },
    { "cmdRead", 111 },
    { "cmdWrite", 112 },
    { "Outline1", 113 },
    { "Data1", 114 },
};

inline constexpr const char *BackgroundPanels[] = { "Panel3D9", "Panel3D10", "Panel3D11", "panHelpTip" };

// The buttons of the main window with their captions.
struct ButtonCaption {
    const char *name;
    const char *caption;
};

inline constexpr ButtonCaption RadioButtons[] = {
    { "cmdTarget", "R&adio" },
    { "cmdRead", "&Verify" },
    { "cmdWrite", "&Write and Verify" },
};

inline constexpr ButtonCaption RecordButtons[] = {
    { "cNew", "&New" },
    { "cUpdate", "&Save" },
    { "cDelete", "De&lete" },
};

inline constexpr ButtonCaption EditorButtons[] = {
    { "cmdMisc", "&Gen. Setup" },
    { "cmdRegister", "Reg&ister" },
    { "cmdTx1", "&Tx Tlgr." },
    { "cmdRx", "R&x Tlgr." },
    { "cmdChannels", "&Channels" },
    { "cmdDial", "S&hort Dial" },
};

// The menu tree. A menu is an entry followed by entries one level deeper; the pulse-interval
// items are added under mnuOptPulsInt from the INI settings' list.
struct MenuEntry {
    int level; // 0: menu bar; 1: item or submenu of a menu; 2: item of a submenu
    const char *name;
    const char *caption;
    const char *shortcut = nullptr;
    bool hidden = false;
};

inline constexpr MenuEntry Menus[] = {
    { 0, "mnuFile", "&File" },
    { 1, "mnuFileOpenLog", "&Open Log " },
    { 1, "mnuFileCloseLog", "&Close Log " },
    { 1, "mnuFileExportSetup", "&Export Setup ..." },
    { 1, "mnuFileImportSetup", "&Import Setup ..." },
    { 1, "mnuFileExit", "E&xit" },
    { 0, "mnuPort", "&Port" },
    { 1, "mnuPortOpen", "&Open" },
    { 1, "mnuPortSettings", "&Settings ..." },
    { 0, "mnuRadio", "&Radio" },
    { 1, "mnuRadioOn", "&On" },
    { 1, "mnuRadioExtEEProm", "Check for Extended EEProm" },
    { 1, "mnuRadioVersionString", "&SW Date and time" },
    { 1, "mnuRadioErase", "&Erase" },
    { 1, "mnuRadioEraseExt", "Erase E&xtended EEProm" },
    { 1, "mnuRadioWrite", "&Write to Intern EEProm" },
    { 1, "mnuRadioWriteVerify", "&Write and Verify Intern EEProm" },
    { 1, "mnuRadioRead", "&Read Intern EEProm", "F8" },
    { 1, "mnuRadioReadVerify", "V&erify Intern EEprom", "F9" },
    { 1, "mnuRadioVerifyExt", "Ver&ify Extended EEprom", nullptr, true },
    { 1, "mnuRadioWriteExt", "W&rite to Extended EEProm" },
    { 1, "mnuReadExt", "Rea&d Extended EEProm" },
    { 1, "mnuReadVerifyExt", "Verify Extended EEProm" },
    { 0, "mnuDataBase", "&DataBase" },
    { 1, "mnuDataBaseNew", "&New" },
    { 1, "mnuDataBaseUpdate", "&Update" },
    { 1, "mnuDataBaseDelete", "&Delete" },
    { 1, "mnuDataBaseCopy", "&Copy" },
    { 1, "mnuDataBaseUndoDelete", "Und&o Delete" },
    { 1, "mnuDataBaseAction", "&Action ..." },
    { 2, "mnuActionMisc", "&Gen. Setup" },
    { 2, "mnuActionDial", "Short &Dial" },
    { 2, "mnuActionRegister", "&Register" },
    { 2, "mnuActionTx", "&Tx Tlgr" },
    { 2, "mnuActionRx", "&Rx Tlgr" },
    { 2, "mnuActionChannels", "&Channels" },
    { 2, "mnuActionScan", "&Scan Param." },
    { 1, "mnuDataBaseFleet", "&Fleet ..." },
    { 1, "mnuDataBaseHistory", "&History ..." },
    { 0, "mnuOptions", "&Options" },
    { 1, "mnuOptShowErrors", "Show run-time &error details" },
    { 1, "mnuOptPulsInt", "Select turn on/off &pulse interval" },
    { 2, "mnuOptPulsIntOther", "???", nullptr, true },
    { 1, "mnuOptWriteToFile", "Write &intern setup to file" },
    { 1, "mnuOptShowBuffer", "&Show Buffer" },
    { 1, "mnuOptWriteBuffer", "&Write to buffer" },
    { 1, "mnuOptReadBuffer", "&Read to buffer" },
    { 1, "mnuOptRadioLog", "Radio &Log ..." },
    { 1, "mnuOptRadios", "Ra&dios ..." },
    { 1, "mnuOptRadioImages", "Radio I&mages ..." },
};

// The object name of the pulse-interval item of value milliseconds ("mnuOptPulsInt1000").
constexpr const char *PulseItemNamePrefix = "mnuOptPulsInt";

} // namespace MainWindowTexts
