// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TelegramEditorWindow.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class EditorTransaction;

// The transmit editor "Tx Standard Setup": the three transmit telegram sets of the current
// setup's Tx row (navigator dataTx1), with the PTT selection. It works inside the editors'
// transaction that the main window begins before opening it; closing it ends the transaction
// with CommitChange, asking "Save Change ?" when a row was written.
class frmTx1 : public TelegramEditorWindow {
    Q_OBJECT

public:
    static constexpr int SetCount = 3;
    static constexpr int TonePositions = 8;

    frmTx1(SetupDatabase &database, EditorTransaction &transaction, UserDialogs &dialogs, qint64 setupId,
        QWidget *parent = nullptr);

    // Reads the Tx row; shows "No Tx Table found" and returns false when the setup has none.
    bool load();

    // The number of rows written since the window opened.
    int changeCount() const { return m_changes; }

    // The TXNonePTTHM value of each option button optPTT(0) ... optPTT(3).

protected:
    // A changed row is written without a question: the end of the transaction asks.
    bool confirmWrite(bool closing) override;
    void rowWritten() override { ++m_changes; }
    void showRow(const FieldValues &row) override;
    void closing() override;

private:
    struct SetControls {
        QLineEdit *repeater;
        QLineEdit *call;
        QLineEdit *noOfTones;
        QLineEdit *identity;
        QLineEdit *pause[2];
        QLabel *separator;
        QCheckBox *extended[TonePositions];
    };

    QGroupBox *buildSet(int i);
    QWidget *buildPtt();
    void leaveCallBox(int i);
    static void leavePauseBox(QLineEdit *box);
    void spinPause(QLineEdit *box, int step);
    void spinSeparator(int i, int step);
    void choosePtt(int option);
    void setDefaults(int i);

    EditorTransaction &m_transaction;
    SetControls m_sets[SetCount] {};
    QLineEdit *m_goToChannel = nullptr;
    QButtonGroup *m_ptt = nullptr;
    int m_storedPtt = 0;
    int m_changes = 0;
};
