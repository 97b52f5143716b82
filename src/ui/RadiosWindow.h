// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnownRadios.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class SetupDatabase;
class UserDialogs;

// The window "Radios": every radio that the radio log knows (grdRadios, as corvane-cli radios
// lists them), those that do not hold their setup's newest version marked, and "Make Plan ...",
// which writes a fleet plan for those on the ports of txtPorts.
class RadiosWindow : public QDialog {
    Q_OBJECT

public:
    RadiosWindow(SetupDatabase &database, UserDialogs &dialogs, const QString &ports, QWidget *parent = nullptr);

    // Asks for the plan's file; empty when the user cancelled. Tests put their own in its place.
    std::function<QString()> choosePlanFile;

    // Reads the radio log again.
    void refresh();

private:
    void makePlan();

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    QList<KnownRadio> m_radios;
    QTableWidget *grdRadios;
    QLineEdit *txtPorts;
    QPushButton *cmdMakePlan;
};
