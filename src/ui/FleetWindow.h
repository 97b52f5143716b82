// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FleetPlan.h"
#include "FleetRecord.h"
#include "FleetRunner.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SetupDatabase;
class UserDialogs;

// The window "Fleet": a plan of radios on several ports, opened from a CSV file or put together
// row by row (a port from the port list, a setup from the record list), run with Start and
// ended with Stop. Each row shows its state as it goes (waiting, backing up n of 32, writing n
// of 32, verifying n of 32, passed, failed with the message), and the summary shows when the
// run ends. The rows run in corvane-cli child processes, as the fleet command runs them; each
// run is kept in the database as the fleet command keeps it (under the plan file's path while
// the rows are those of the file), and grdRuns lists the runs, newest first, with the counts of
// their rows. Stop ends the rows that run as Cancel ends a write (ESC, the radio switched off,
// a radio-log row), and a radio whose write was cut is offered its image from before the write
// back. Closing the window while a run goes on asks first, and then stops it the same way.
class FleetWindow : public QWidget {
    Q_OBJECT

public:
    struct Context {
        UserDialogs &dialogs;
        SetupDatabase &database;
        QString dataDirectory;
        QString program; // corvane-cli
        QStringList ports; // the port list
        int pulseMs = 0;
        bool backupBeforeWrite = true; // the program's switch, for every row's child
    };
    enum Column { PortColumn, SetupColumn, ExpectColumn, LabelColumn, StateColumn, ColumnCount };

    FleetWindow(const Context &context, QWidget *parent = nullptr);
    ~FleetWindow() override;

    // Chooses the plan file to open; the default asks with a file dialog.
    std::function<QString()> choosePlanFile;

    const QList<FleetPlanRow> &rows() const { return m_rows; }
    bool isRunning() const { return m_runner && m_runner->isRunning(); }
    // A run, the question whether to write a cut row's image back, or that write goes on.
    bool isBusy() const;
    // Loads the plan of a CSV file in place of the rows; false after showing why not.
    bool openPlan(const QString &file);

signals:
    void runFinished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addRow();
    void start();
    void stop();
    void showRow(int row);
    void askForRadio(const QString &port, int nextRow);
    // A row ended: once the run has, a radio whose write was cut is offered its image back, one
    // at a time.
    void rowFinished(int row);
    void offerRestores();
    void finished();
    void updateControls();
    void showRuns();
    // The plan of the rows, refused (and said so) when it names one port in two ways.
    bool portsNamedOnce(const QString &path, const char *refusal);
    void closeWhenDone();

    Context m_context;
    QHash<qint64, QString> m_setupNames; // "ID name, description" by ID
    QList<FleetPlanRow> m_rows;
    QString m_planPath; // the plan file the rows are, empty once a row was added
    std::unique_ptr<FleetRunner> m_runner;
    std::unique_ptr<FleetRecord> m_record;
    QList<int> m_offers; // rows whose radio is offered its image back
    bool m_offering = false;
    bool m_closing = false; // the window closes once the run and its restores have ended
    QTableWidget *grdFleet;
    QTableWidget *grdRuns;
    QComboBox *cboPort;
    QComboBox *cboSetup;
    QLineEdit *txtExpect;
    QLineEdit *txtLabel;
    QCheckBox *chkNoPower;
    QCheckBox *chkContinuous;
    QPushButton *cmdOpenPlan;
    QPushButton *cmdAddRow;
    QPushButton *cmdStart;
    QPushButton *cmdStop;
    QLabel *lblSummary;
};
