// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BrowseEditState.h"
#include "DatabaseOpening.h"
#include "EditorTransaction.h"
#include "EepromImages.h"
#include "InstanceLock.h"
#include "MainWindowControls.h"
#include "RecordManager.h"
#include "SetupDatabase.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QModelIndex;
class QTreeView;
class RecordListModel;
class RecordNavigator;
class StartupWindow;
class LockWaitDialog;

// The window-level state that the other windows and the radio link read.
struct MainWindowState {
    qint64 gCurrentId = 0; // ID of the current setup, 0 when there is none
    int softwareVersion = RecordManager::DefaultSoftwareVersion; // of the current setup
    qint64 changeCount = 0; // the current setup's change counter when it was shown
    bool fHelpTipsOn = true; // help tips may overwrite the status panel
    bool fShowErrors = false; // run-time error details are shown
    bool fExtEEProm = false; // an extended EEPROM was found
    int iTurnOnOffInterval = 1000;
};

// The main window: the current setup with its record navigator Data1, the record list
// Outline1, the record, radio and editor buttons, the menus, and the status panel panHelpTip.
// Closing it ends the program.
class frmCorvane : public QMainWindow {
    Q_OBJECT

public:
    // dialogs: the dialogs to use instead of message boxes (tests); the window keeps it.
    explicit frmCorvane(const QString &dataDirectory, UserDialogs *dialogs = nullptr, QWidget *parent = nullptr);
    ~frmCorvane() override;

    // The start-up of the program: INI switches, the second-instance check, the database with
    // its compaction, the record list and the current setup. demo fills a database that did
    // not exist yet with demo setups. False when the program must end.
    bool startUp(bool demo = false);

    const MainWindowState &state() const { return m_state; }
    MainWindowState &state() { return m_state; }
    UserDialogs &dialogs() { return *m_dialogs; }
    EepromImages &images() { return m_images; }
    SetupDatabase &database() { return m_database; }
    RecordManager &records() { return m_records; }
    // The transaction that the register, transmit-telegram and channel editors work in.
    EditorTransaction &editorTransaction() { return m_editorTransaction; }
    DatabaseOpening &databaseOpening() { return m_opening; }
    QString dataDirectory() const { return m_dataDirectory; }
    // The database of this run (--database) instead of the one ostrand.ini or the data directory names.
    void setDatabaseOverride(const QString &location) { m_databaseOverride = location; }
    // The controls that the features work with.
    const MainWindowControls &controls() const { return m_controls; }
    // A feature's widget, in the column of buttons above cmdExit.
    void addToButtonColumn(QWidget *widget);

    void ShowStatus(const QString &text);
    void ShowHelpTip(int code);
    void ShowError(const QString &text);
    void ShowRunTimeError(const QString &routine, const QString &number, const QString &text);
    void BeginRadioOp();
    // Ends a radio operation; cmdRead and cmdWrite are then enabled exactly when radioIsReady
    // says that the port is open and the radio is on, no record is being edited and no radio
    // command runs.
    void EndRadioOp();
    std::function<bool()> radioIsReady;
    // A radio command runs from now until it is told to have ended: nothing may change which
    // setup is current, delete one, edit one or open an editor on it meanwhile.
    void setRadioCommandRunning(bool running);
    // A record is being entered (New) or edited: no radio command may run.
    bool isEditing() const { return m_edit.isEditing(); }
    // Closes every open editor and auxiliary window registered with registerWindow().
    void UnloadEditors();
    // An editor or auxiliary window that UnloadEditors closes while it is open; once it has gone,
    // what it changed of the current setup is a version (SetupHistory) made by its title.
    void registerWindow(QWidget *window);

    // The record list and the navigator.
    bool RefreshRecordList();
    void BuildRecordList();
    void CollapseEmptyHeadings();
    void SelectRecordFromList(const QModelIndex &entry);
    // Reads the current setup's row again and shows its stored values (after an editor closed).
    void redisplayCurrentRecord();
    // Reads the record list again and makes a setup current (one that was just made).
    void showSetup(qint64 id);

    void NewRecord();
    void SaveRecord();
    void DeleteRecord();
    void CopyRecord();

    // Waits, with the events of the window running but no input, for the compaction of the
    // database file that the start-up began; every command does so first, so that none waits
    // inside the database for the file's lock.
    void finishCompaction();

    // Connects a button or menu item of a feature and makes it available in the browsing state.
    // A null control ends the program: the feature was wired wrongly.
    void provideCommand(QAction *action, const std::function<void()> &run);
    void provideCommand(QAbstractButton *button, const std::function<void()> &run);

signals:
    // The window went from browsing to editing a record, or back.
    void editingChanged(bool editing);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void wireMenus();
    void installHelpTips();
    QPushButton *addButton(const char *name, const char *caption);
    void addProvided(QObject *control);
    void runCommand(const std::function<void()> &run);
    void keepVersion(qint64 id, const QString &source);

    void followNavigator(int row);
    void showRow(const SetupSummary *row);
    bool findId(qint64 id);
    // The stored row at a position of Data1's record set.
    SetupSummary rowAt(int position) const;
    // The names shown differ from what is stored.
    bool isChanged() const;
    void enterEditing(bool newRecord);
    void enterBrowsing();
    // Gives up the record being entered or the edit of the current one: the record that was
    // current before is shown again with its stored values, and nothing is saved.
    void cancelEditing();
    // The controls follow the state, and editingChanged tells the features.
    void editStateChanged();
    // The controls as the browse/edit state allows them.
    void updateControls();
    void updateRadioButtons();
    void updateDataBaseMenu();
    void keepPendingChangeOnClose();
    void setBusyCursor(bool busy);
    bool waitForServer(const DatabaseLocation &location, StartupWindow &startup, QString &error);

    QString m_dataDirectory;
    QString m_databaseOverride;
    std::unique_ptr<UserDialogs> m_ownDialogs;
    UserDialogs *m_dialogs;
    EepromImages m_images;
    SetupDatabase m_database;
    DatabaseOpening m_opening;
    RecordManager m_records;
    EditorTransaction m_editorTransaction;
    InstanceLock m_lock;
    MainWindowState m_state;

    RecordListModel *m_list = nullptr; // the record set of Data1, in its order, and the list's entries
    BrowseEditState m_edit;
    bool m_listShownOnce = false;
    bool m_busyCursor = false;
    QColor m_statusColour;
    QList<QPointer<QWidget>> m_openWindows;
    QSet<QObject *> m_provided;

    RecordNavigator *Data1 = nullptr;
    QLabel *txtId = nullptr;
    QLabel *lblRadioType = nullptr;
    QLabel *lblToneSystem = nullptr;
    QLineEdit *tLName = nullptr;
    QLineEdit *tFName = nullptr;
    QTreeView *Outline1 = nullptr;
    QLabel *panHelpTip = nullptr;
    QPushButton *cNew = nullptr;
    QPushButton *cDelete = nullptr;
    QPushButton *cUpdate = nullptr;
    QList<QPushButton *> m_editorButtons;
    QBoxLayout *m_buttonColumn = nullptr;
    QMenu *m_actionMenu = nullptr;
    MainWindowControls m_controls;
    LockWaitDialog *m_lockWait = nullptr;
};
