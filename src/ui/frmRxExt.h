// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExtToneEditor.h"

#include <array>

class QCheckBox;
class QLineEdit;

// The receive tone editor "Rx Extended setup.": the RxExt rows of one channel of a setup.
class frmRxExt : public ExtToneEditor {
    Q_OBJECT

public:
    // Opens the editor for channel (0-99) of the setup and shows it beside parent's window;
    // null when it closed at once (the type choice was cancelled). The editor deletes itself
    // when it closes.
    static frmRxExt *open(
        SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent = nullptr);

    // An editor that is not loaded yet (load() reads the rows); it deletes itself on close.
    frmRxExt(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent = nullptr);

protected:
    void fillDefaults() override;
    QString rowCaption(const QString &id) const override;

private:
    void buildFields();
    void callEdited(const QString &text);
    void callFinished();
    void stepPause(int step);

    QLineEdit *txtRx1Call = nullptr;
    QLineEdit *txtRxCallLen = nullptr;
    QLineEdit *txtRx1Ack = nullptr;
    QLineEdit *txtRx1Pause = nullptr;
    QLineEdit *txtRx1Freq = nullptr;
    QLineEdit *txtRx1RingLevel = nullptr;
    QLineEdit *txtRx1RingNumber = nullptr;
    TelegramEditorSupport::SpinButtons *spinRx1Pause = nullptr;
    QCheckBox *chkCallIdPause = nullptr;
    QCheckBox *chkRxOpen = nullptr;
    QCheckBox *chkRxExternAlarm = nullptr;
    QCheckBox *chkEnaCallForward = nullptr;
    std::array<QCheckBox *, 8> Check3D1 {};
};
