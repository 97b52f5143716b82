// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

namespace TelegramEditorSupport {
class HelpPanel;
}
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordNavigator;

// The scan editor "Scanning Parameters": the Scan row of the current setup (the times, the
// RSSI level, the automatic start and the scan list of at most 16 channel numbers). A setup
// without a Scan row gets one with the default values when the editor loads. The fields reach
// the database through Save, or through the question that closing asks when they changed.
class frmScanParm : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxScanEntries = 16;

    frmScanParm(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent = nullptr);

    // Reads (or adds) the setup's Scan row and shows it; false on a database error.
    bool load();

    // The scan list as the combo box holds it.
    QStringList scanList() const;
    // The controls differ from the stored row.
    bool isChanged() const;

    // Reports a database error of a routine (ShowRunTimeError).
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;

    void insertEntry();
    void deleteEntry();
    void clearList();
    bool save();
    void setDefaults();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildControls();
    void showRow();
    QStringList values() const;
    bool valid();

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    qint64 m_setupId;
    QStringList m_stored; // the values of the controls as last loaded or saved

    RecordNavigator *Data1 = nullptr;
    QList<QLineEdit *> msk10msec;
    QLineEdit *mskRssiLevel = nullptr;
    QLineEdit *mskSec = nullptr;
    QCheckBox *Check3D1 = nullptr;
    QComboBox *cboScanList = nullptr;
    QPushButton *cmdIns = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdExit = nullptr;
    TelegramEditorSupport::HelpPanel *panHelpTip = nullptr;
};
