// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IniSettings.h"

#include <array>

class QAction;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The controls of the main window that its features work with, handed to them typed. The window
// finds each once by its object name when it is built, and stops there when one is missing.
struct MainWindowControls {
    // The radio buttons, cmdReadVerify and cmdWriteVerify (hidden) that they call, and cmdExit.
    QPushButton *cmdTarget = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrite = nullptr;
    QPushButton *cmdReadVerify = nullptr;
    QPushButton *cmdWriteVerify = nullptr;
    QPushButton *cmdExit = nullptr;
    // The editor buttons.
    QPushButton *cmdMisc = nullptr;
    QPushButton *cmdRegister = nullptr;
    QPushButton *cmdTx1 = nullptr;
    QPushButton *cmdRx = nullptr;
    QPushButton *cmdChannels = nullptr;
    QPushButton *cmdDial = nullptr;
    // The box of the communications log, below the controls (hidden), and the timer.
    QPlainTextEdit *Term = nullptr;
    QTimer *Timer1 = nullptr;

    QAction *mnuFileOpenLog = nullptr;
    QAction *mnuFileCloseLog = nullptr;
    QAction *mnuFileExportSetup = nullptr;
    QAction *mnuFileImportSetup = nullptr;
    QMenu *mnuPort = nullptr;
    QAction *mnuPortOpen = nullptr;
    QAction *mnuPortSettings = nullptr;
    QMenu *mnuRadio = nullptr;
    QAction *mnuRadioOn = nullptr;
    QAction *mnuRadioExtEEProm = nullptr;
    QAction *mnuRadioVersionString = nullptr;
    QAction *mnuRadioErase = nullptr;
    QAction *mnuRadioEraseExt = nullptr;
    QAction *mnuRadioWrite = nullptr;
    QAction *mnuRadioWriteVerify = nullptr;
    QAction *mnuRadioRead = nullptr;
    QAction *mnuRadioReadVerify = nullptr;
    QAction *mnuRadioVerifyExt = nullptr;
    QAction *mnuRadioWriteExt = nullptr;
    QAction *mnuReadExt = nullptr;
    QAction *mnuReadVerifyExt = nullptr;
    QAction *mnuFileExit = nullptr;
    QAction *mnuDataBaseNew = nullptr;
    QAction *mnuDataBaseUpdate = nullptr;
    QAction *mnuDataBaseDelete = nullptr;
    QAction *mnuDataBaseCopy = nullptr;
    QAction *mnuDataBaseUndoDelete = nullptr;
    QAction *mnuDataBaseFleet = nullptr;
    QAction *mnuDataBaseHistory = nullptr;
    QAction *mnuActionMisc = nullptr;
    QAction *mnuActionDial = nullptr;
    QAction *mnuActionRegister = nullptr;
    QAction *mnuActionTx = nullptr;
    QAction *mnuActionRx = nullptr;
    QAction *mnuActionChannels = nullptr;
    QAction *mnuActionScan = nullptr;
    QAction *mnuOptShowErrors = nullptr;
    QAction *mnuOptWriteToFile = nullptr;
    QAction *mnuOptShowBuffer = nullptr;
    QAction *mnuOptWriteBuffer = nullptr;
    QAction *mnuOptReadBuffer = nullptr;
    QAction *mnuOptRadioLog = nullptr;
    QAction *mnuOptRadioImages = nullptr;
    QAction *mnuOptRadios = nullptr;
    // The pulse-interval items in the order of PulseMenuItems, and the hidden one for others.
    std::array<QAction *, PulseMenuItems.size()> pulseItems {};
    QAction *mnuOptPulsIntOther = nullptr;

    // The controls of a built window; a missing one ends the program with its name.
    static MainWindowControls find(QMainWindow &window);
};
