// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListRowEditor.h"

class QCloseEvent;
class QLineEdit;
class QRadioButton;
class EditorTransaction;

// The register editor: the tone system (CCIR or ZVEI) with the tone timing of both systems, the
// call sequence lengths, the time lags and the transmitter times of the current setup. It works
// inside the editor transaction that the main window begins before opening it: "&Save" commits
// and begins the next one, closing ends it through CommitChange ("Save Change ?" after a change).
class frmRegister : public ListRowEditor {
    Q_OBJECT

public:
    // softwareVersion: of the current setup; from 10 on the encoder time lag shows.
    frmRegister(SetupDatabase &database, UserDialogs &dialogs, EditorTransaction &transaction, qint64 setupId,
        int softwareVersion, QWidget *parent = nullptr);

    bool isChanged() const { return m_changed; }

protected:
    void reportMissingRow() override;
    void rowShown(const FieldValues &row) override;
    void setDefaults() override;
    void save() override;
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *edit(const QString &name) const;
    void chooseToneSystem(int option);
    void enableToneBoxes();
    void limitNominalLength(QLineEdit *box);
    // Writes the changed boxes inside the transaction; a write marks the editor changed.
    void writeRow();

    EditorTransaction &m_transaction;
    int m_softwareVersion;
    bool m_changed = false;
    QLineEdit *txtRadioType;
    QRadioButton *optRadioType[2];
};
