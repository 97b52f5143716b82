// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupHistory.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class SetupDatabase;
class UserDialogs;

// The window "History": the versions of one setup (grdVersions, newest first, as corvane-cli
// history lists them), the fields in which the selected version differs from the one before it,
// or two selected versions from each other (grdDifferences, as diff lists them), and Revert,
// which stores the selected version as the setup's newest.
class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const QString &setupName,
        QWidget *parent = nullptr);

    // Reads the versions again.
    void refresh();

private:
    void showDifferences();
    void revert();
    // The numbers of the selected versions, oldest first.
    QList<qint64> selected() const;

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    qint64 m_setupId;
    QList<SetupVersion> m_versions;
    QTableWidget *grdVersions;
    QTableWidget *grdDifferences;
    QLabel *lblDifferences;
    QPushButton *cmdRevert;
};
