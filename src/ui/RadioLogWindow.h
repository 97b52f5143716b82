// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;
class SetupDatabase;
class UserDialogs;

// The window "Radio Log": every radio command of the program and of corvane-cli, newest first,
// as the table RadioLog keeps them, at the local time of this computer (the table and
// corvane-cli log keep UTC), and how big the log is (lblLogSize).
class RadioLogWindow : public QDialog {
    Q_OBJECT

public:
    RadioLogWindow(SetupDatabase &database, UserDialogs &dialogs, QWidget *parent = nullptr);

    // Reads the log again.
    void refresh();

private:
    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    QTableWidget *grdRadioLog;
    QLabel *lblLogSize;
};
