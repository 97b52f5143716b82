// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ExtToneEditor.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QCheckBox;
class QGroupBox;

// The transmit tone editor "Tx Extended  Setup": the TxExt rows of one channel of a setup, or
// of the call-forward channel 100 ("Setup Call Forward Channel", type 1 only).
class frmTxExt : public ExtToneEditor {
    Q_OBJECT

public:
    // Opens the editor for channel (0-99, or 100) of the setup and shows it beside parent's
    // window; null when it closed at once (the type choice was cancelled). The editor deletes
    // itself when it closes.
    static frmTxExt *open(
        SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent = nullptr);

    // An editor that is not loaded yet (load() reads the rows); it deletes itself on close.
    frmTxExt(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent = nullptr);

protected:
    void fillDefaults() override;
    QString rowCaption(const QString &id) const override;
    void rowShown(const FieldValues &row) override;
    void afterLoad() override;

private:
    void buildFields();
    void toneCountDown();
    void toneCountUp();
    void callEdited(const QString &text);
    void callFinished();
    void pauseFinished(QLineEdit *box);
    void stepPause(QLineEdit *box, int step);
    void stepSeparator(int step);
    void pttClicked(int option);

    QLineEdit *txtTx1Repeater = nullptr;
    QLineEdit *txtTx1Transmit = nullptr;
    QLineEdit *txtNoOfId = nullptr;
    QLineEdit *txtTx1ReturId = nullptr;
    QLineEdit *txtRingNo = nullptr;
    std::array<QLineEdit *, 2> txtPause {};
    std::array<TelegramEditorSupport::SpinButtons *, 2> spnTonePeriods {};
    TelegramEditorSupport::SpinButtons *Spin1 = nullptr;
    TelegramEditorSupport::SpinButtons *Spin3 = nullptr;
    QLabel *lblTx1Seprator = nullptr;
    QLabel *lblRingNo = nullptr;
    QLabel *lblReturId = nullptr;
    QCheckBox *chkSpeakerOpen = nullptr;
    std::array<QCheckBox *, 8> Check3D1 {};
    QGroupBox *fraPTT = nullptr;
    std::array<QRadioButton *, 4> optPTT {};
};
