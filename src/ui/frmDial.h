// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TelegramEditorWindow.h"

class QLineEdit;

// The short-dial editor "Short Dial Setup": the ten short-dial numbers of the current setup's
// Dial row (navigator datDial), each with its two parts txtDial(k) and txtDial(k + 10) and its
// type digits txtDialTyp(k) and txtDialTyp(k + 10).
class frmDial : public TelegramEditorWindow {
    Q_OBJECT

public:
    static constexpr int EntryCount = 10;

    frmDial(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent = nullptr);

    // Reads the Dial row; shows "ERROR: No Dial Table found" and returns false when there is none.
    bool load();

protected:
    void showRow(const FieldValues &row) override;

private:
    void leaveNumber(QLineEdit *box);
    void checkType(QLineEdit *box);
    void setDefaults();

    QLineEdit *m_numbers[2 * EntryCount] {};
    QLineEdit *m_types[2 * EntryCount] {};
};
