// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmCorvane.h"

#include "Features.h"

#include "DataDirectory.h"
#include "DatabaseMessages.h"
#include "DemoSetups.h"
#include "IniSettings.h"
#include "LockWaitDialog.h"
#include "MainWindowTexts.h"
#include "MessageBoxDialogs.h"
#include "RecordListModel.h"
#include "RecordNavigator.h"
#include "ServerProbe.h"
#include "SetupHistory.h"
#include "StartupWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace Texts = MainWindowTexts;

namespace {

// Runs the main window: it opens the database, shows the setups in a list with a navigator, and
// lets the user browse, edit, copy and delete them. A move of Data1 leads to followNavigator,
// which fills m_state and the fields. m_edit knows whether a record is browsed or edited, and
// updateControls turns that into enabled and disabled controls. After a change in the database the
// list is read again and the setup is found by its id, as positions may shift. Features add
// commands through provideCommand and windows through registerWindow, so that UnloadEditors can
// close them before a setup changes.
constexpr int FieldLength = 20; // LastName and FirstName hold at most 20 characters
constexpr int Timer1Interval = 1000;
constexpr int TermLines = 8;
constexpr int CompactionPollMs = 10;
const QColor BusyStatusColour(255, 0, 0); // colour value 255

// A code that is not in the table gives an empty text, which clears the help line.
QString helpText(int code)
{
    for (const Texts::HelpTip &tip : Texts::HelpTips)
        if (tip.code == code)
            return QString::fromLatin1(tip.text);
    return QString();
}

QString entryText(const SetupSummary &row) { return row.lastName + QStringLiteral(", ") + row.firstName; }

QLabel *boundLabel(QWidget *parent, const char *name, int characters)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * characters);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLineEdit *boundEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(FieldLength);
    return edit;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // With mouse tracking, move events arrive without a pressed button, and eventFilter can clear
    // the help tip when the mouse is over the panel.
    frame->setMouseTracking(true);
    return frame;
}

} // namespace

// dialogs may be null: the window then makes and owns a MessageBoxDialogs that writes its status
// into the help line. Dialogs passed in are only pointed to, so they have to outlive the window.
frmCorvane::frmCorvane(const QString &dataDirectory, UserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_dataDirectory(dataDirectory),
      m_ownDialogs(dialogs ? nullptr
                           : std::make_unique<MessageBoxDialogs>(
                               this, [this](const QString &text) { ShowStatus(text); }, [] { QApplication::beep(); })),
      m_dialogs(dialogs ? dialogs : m_ownDialogs.get()), m_opening(m_database, *m_dialogs),
      m_records(m_database, m_images, *m_dialogs), m_editorTransaction(m_database, *m_dialogs), m_lock(dataDirectory)
{
    setObjectName(QStringLiteral("frmCorvane"));
    setWindowTitle(QString::fromLatin1(Texts::Caption));
    SetupHistory::setProgram(QString::fromLatin1(Texts::HistoryProgram));
    m_lockWait = new LockWaitDialog(this);
    buildControls();
    buildMenus();
    // Looks the controls up once they exist, so both build steps come before it; wireMenus and the
    // features use m_controls and come after it.
    m_controls = MainWindowControls::find(*this);
    wireMenus();
    installHelpTips();
    installFeatures(*this);

    const auto runTimeError = [this](const QString &routine, const QString &number, const QString &text) {
        ShowRunTimeError(routine, number, text);
    };
    m_records.runTimeError = runTimeError;
    m_editorTransaction.runTimeError = runTimeError;
    m_records.unloadEditors = [this] { UnloadEditors(); };
    // The radio buttons wait for an open port and a radio that is on.
    m_controls.cmdRead->setEnabled(false);
    m_controls.cmdWrite->setEnabled(false);
    updateControls();
}

frmCorvane::~frmCorvane()
{
    // The windows still there go with this one, after its members: what they changed is no
    // version then.
    for (QWidget *window : findChildren<QWidget *>())
        disconnect(window, &QObject::destroyed, this, nullptr);
}

QPushButton *frmCorvane::addButton(const char *name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// The object names set here are what findChild, the help table and the style of lookup by name in
// other methods go by. A changed name still compiles, but the control is no longer found.
void frmCorvane::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmCorvaneBackground"));
    central->setMouseTracking(true);
    setCentralWidget(central);

    // The current setup.
    QFrame *record = panel(central, "Panel3D9");
    Data1 = new RecordNavigator(record);
    Data1->setObjectName(QStringLiteral("Data1"));
    txtId = boundLabel(record, "txtId", 6);
    lblRadioType = boundLabel(record, "lblRadioType", 6);
    lblToneSystem = boundLabel(record, "lblToneSystem", 5);
    tLName = boundEdit(record, "tLName");
    tFName = boundEdit(record, "tFName");
    auto *recordLayout = new QGridLayout(record);
    recordLayout->addWidget(Data1, 0, 0, 1, 6);
    recordLayout->addWidget(new QLabel(QStringLiteral("ID:"), record), 1, 0);
    recordLayout->addWidget(txtId, 1, 1);
    recordLayout->addWidget(new QLabel(QStringLiteral("Type:"), record), 1, 2);
    recordLayout->addWidget(lblRadioType, 1, 3);
    recordLayout->addWidget(new QLabel(QStringLiteral("Tones:"), record), 1, 4);
    recordLayout->addWidget(lblToneSystem, 1, 5);
    // Plain labels: Alt+N and Alt+E belong to "&New" and "&Exit".
    recordLayout->addWidget(new QLabel(QStringLiteral("Name:"), record), 2, 0);
    recordLayout->addWidget(tLName, 2, 1, 1, 5);
    recordLayout->addWidget(new QLabel(QStringLiteral("Desc:"), record), 3, 0);
    recordLayout->addWidget(tFName, 3, 1, 1, 5);

    // The record list.
    Outline1 = new QTreeView(central);
    Outline1->setObjectName(QStringLiteral("Outline1"));
    Outline1->setHeaderHidden(true);
    // With uniform heights the tree need not measure row after row, for which it would ask the
    // model for texts that are read from the database.
    Outline1->setUniformRowHeights(true);
    m_list = new RecordListModel(Outline1);
    Outline1->setModel(m_list);
    Outline1->setMinimumHeight(Outline1->fontMetrics().height() * 22);

    // The radio and record buttons.
    QFrame *commands = panel(central, "Panel3D10");
    auto *commandLayout = new QVBoxLayout(commands);
    for (const Texts::ButtonCaption &b : Texts::RadioButtons)
        commandLayout->addWidget(addButton(b.name, b.caption));
    commandLayout->addSpacing(commandLayout->spacing() * 2);
    for (const Texts::ButtonCaption &b : Texts::RecordButtons)
        commandLayout->addWidget(addButton(b.name, b.caption));
    // These three come from the RecordButtons table, which has to keep their names, as the
    // pointers are used without a check.
    cNew = findChild<QPushButton *>(QStringLiteral("cNew"));
    cUpdate = findChild<QPushButton *>(QStringLiteral("cUpdate"));
    cDelete = findChild<QPushButton *>(QStringLiteral("cDelete"));

    // The editor buttons.
    QFrame *editors = panel(central, "Panel3D11");
    auto *editorLayout = new QGridLayout(editors);
    int index = 0;
    for (const Texts::ButtonCaption &b : Texts::EditorButtons) {
        QPushButton *button = addButton(b.name, b.caption);
        // Two buttons to a row: index 3 goes to row 3 / 2 = 1, column 3 % 2 = 1.
        editorLayout->addWidget(button, index / 2, index % 2);
        m_editorButtons.append(button);
        ++index;
    }

    QPushButton *cmdExit = addButton("cmdExit", "&Exit");

    // The status and help-tip line.
    panHelpTip = new QLabel(central);
    panHelpTip->setObjectName(QStringLiteral("panHelpTip"));
    panHelpTip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panHelpTip->setMinimumHeight(panHelpTip->fontMetrics().height() + 8);
    panHelpTip->setMouseTracking(true);

    // Controls outside the visible area: the operations that cmdRead and cmdWrite call, and
    // the box that receives the communications log lines, which shows above the status panel
    // while the log is open.
    addButton("cmdReadVerify", "Verify")->hide();
    // No layout takes these two buttons. They stay children of the window, so they can be found by
    // name although they are hidden.
    addButton("cmdWriteVerify", "Write and Verify")->hide();
    auto *Term = new QPlainTextEdit(central);
    Term->setObjectName(QStringLiteral("Term"));
    Term->setReadOnly(true);
    Term->setFixedHeight(Term->fontMetrics().lineSpacing() * TermLines + 2 * Term->frameWidth() + 8);
    Term->setLineWrapMode(QPlainTextEdit::NoWrap);
    Term->hide();

    auto *Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Timer1Interval);

    // Kept as a member because features add widgets to it later, through addToButtonColumn.
    m_buttonColumn = new QVBoxLayout;
    m_buttonColumn->addWidget(commands);
    m_buttonColumn->addWidget(editors);
    m_buttonColumn->addStretch(1);
    m_buttonColumn->addWidget(cmdExit);
    auto *left = new QVBoxLayout;
    left->addWidget(record);
    left->addWidget(Outline1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(m_buttonColumn);
    auto *main = new QVBoxLayout(central);
    main->addLayout(top, 1);
    main->addWidget(Term);
    main->addWidget(panHelpTip);

    connect(Data1, &RecordNavigator::moved, this, &frmCorvane::followNavigator);
    connect(Outline1, &QTreeView::clicked, this, [this](const QModelIndex &entry) { SelectRecordFromList(entry); });
    // The heading becomes the current entry, so the highlight does not vanish with the rows it
    // hides. Data1 does not move by this: only a click leads to SelectRecordFromList.
    connect(
        Outline1, &QTreeView::collapsed, this, [this](const QModelIndex &entry) { Outline1->setCurrentIndex(entry); });
    for (QLineEdit *edit : { tLName, tFName }) {
        // textEdited comes only from the user's typing, not from setText, so showing another
        // record does not start an edit.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (!m_edit.isEditing())
                enterEditing(false);
        });
        edit->installEventFilter(this); // Escape gives up the edit
    }
    connect(cNew, &QPushButton::clicked, this, &frmCorvane::NewRecord);
    connect(cUpdate, &QPushButton::clicked, this, &frmCorvane::SaveRecord);
    connect(cDelete, &QPushButton::clicked, this, &frmCorvane::DeleteRecord);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

void frmCorvane::buildMenus()
{
    // The last menu opened at each level; an entry is added to the menu one level above its own.
    // Three slots allow menus at levels 0 to 2, so an item can be at level 3 at most.
    QMenu *menus[3] = {};
    for (size_t i = 0; i < std::size(Texts::Menus); ++i) {
        const Texts::MenuEntry &entry = Texts::Menus[i];
        const QString name = QLatin1String(entry.name);
        const QString caption = QLatin1String(entry.caption);
        // An entry is a submenu when the next one lies deeper. In the levels 0, 1, 2, 1 the second
        // entry is a submenu, the third its item, and the fourth goes back under menus[0].
        const bool hasItems = i + 1 < std::size(Texts::Menus) && Texts::Menus[i + 1].level > entry.level;
        QAction *action = nullptr;
        if (entry.level == 0 || hasItems) {
            QMenu *menu = entry.level == 0 ? menuBar()->addMenu(caption) : menus[entry.level - 1]->addMenu(caption);
            menu->setObjectName(name);
            menus[entry.level] = menu;
            action = menu->menuAction();
        } else {
            action = menus[entry.level - 1]->addAction(caption);
            // Items of features that are not part of the program yet stay disabled.
            action->setEnabled(false);
        }
        // The action of a menu gets the same name as the menu itself; the type given to findChild
        // tells the two apart.
        action->setObjectName(name);
        if (entry.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(entry.shortcut)));
        if (entry.hidden)
            action->setVisible(false);
    }

    // The pulse intervals, each with its value, above the hidden item for other values.
    auto *pulseMenu = findChild<QMenu *>(QStringLiteral("mnuOptPulsInt"));
    QAction *other = findChild<QAction *>(QStringLiteral("mnuOptPulsIntOther"));
    for (const PulseMenuItem &item : PulseMenuItems) {
        auto *action = new QAction(QLatin1String(item.caption), pulseMenu);
        action->setObjectName(QLatin1String(Texts::PulseItemNamePrefix) + QString::number(item.value));
        action->setData(item.value);
        action->setCheckable(true);
        action->setEnabled(false);
        // Each item goes directly before the item for other values, so the items keep the order of
        // the table.
        pulseMenu->insertAction(other, action);
    }
    other->setCheckable(true);
}

// The window's own menu items.
void frmCorvane::wireMenus()
{
    m_actionMenu = findChild<QMenu *>(QStringLiteral("mnuDataBaseAction"));
    provideCommand(m_controls.mnuFileExit, [this] { close(); });
    provideCommand(m_controls.mnuDataBaseNew, [this] { NewRecord(); });
    provideCommand(m_controls.mnuDataBaseUpdate, [this] { SaveRecord(); });
    provideCommand(m_controls.mnuDataBaseDelete, [this] { DeleteRecord(); });
    provideCommand(m_controls.mnuDataBaseCopy, [this] { CopyRecord(); });

    QAction *showErrors = m_controls.mnuOptShowErrors;
    showErrors->setCheckable(true);
    showErrors->setEnabled(true);
    // toggled also reports a change made by setChecked, so the flag follows the item whoever
    // switches it.
    connect(showErrors, &QAction::toggled, this, [this](bool on) { m_state.fShowErrors = on; });

    connect(
        findChild<QMenu *>(QStringLiteral("mnuDataBase")), &QMenu::aboutToShow, this, &frmCorvane::updateDataBaseMenu);
}

// Connects a menu item to its command and enables it. The item must exist: addProvided ends the
// program on a null pointer, before anything is connected.
void frmCorvane::provideCommand(QAction *action, const std::function<void()> &run)
{
    addProvided(action);
    connect(action, &QAction::triggered, this, [this, run] { runCommand(run); });
    action->setEnabled(true);
    // Comes after setEnabled, so that items which follow the window's state, such as those of the
    // DataBase menu, get that state back.
    updateControls();
}

// A button is not enabled here: updateControls decides, and for the editor buttons and cmdTarget
// it asks m_provided, which is why the button is noted first.
void frmCorvane::provideCommand(QAbstractButton *button, const std::function<void()> &run)
{
    addProvided(button);
    connect(button, &QAbstractButton::clicked, this, [this, run] { runCommand(run); });
    updateControls();
}

// A command may change the current setup (a build corrects a field, a read imports into it): the
// window then shows it as stored, with the change counter its next Save compares.
void frmCorvane::runCommand(const std::function<void()> &run)
{
    finishCompaction();
    run();
    // Skipped while a record is edited, as it would overwrite the typed names, and when the
    // command has closed the database, as the Exit command does.
    if (!m_edit.isEditing() && m_database.isOpen() && Data1->position() >= 0)
        followNavigator(Data1->position());
}

void frmCorvane::addProvided(QObject *control)
{
    if (!control)
        qFatal("frmCorvane::provideCommand: no control");
    m_provided.insert(control);
}

void frmCorvane::addToButtonColumn(QWidget *widget)
{
    // The new widget goes between the stretch and the Exit button, so Exit stays the last one in
    // the column.
    m_buttonColumn->insertWidget(m_buttonColumn->indexOf(m_controls.cmdExit), widget);
}

void frmCorvane::installHelpTips()
{
    // Stores each control's code as a property, which eventFilter reads when the mouse enters or
    // moves. The controls have to exist by now, since the pointers are used unchecked.
    for (const Texts::ControlHelp &help : Texts::ControlHelpCodes) {
        QWidget *control = findChild<QWidget *>(QLatin1String(help.control));
        control->setProperty("helpCode", help.code);
        control->installEventFilter(this);
    }
    // The background and the panels get the filter but no code, which is how eventFilter knows
    // that it should clear the tip there.
    centralWidget()->installEventFilter(this);
    for (const char *name : Texts::BackgroundPanels)
        findChild<QWidget *>(QLatin1String(name))->installEventFilter(this);
    Outline1->installEventFilter(this);
}

// Handles Escape in the name fields, the help tips, and Return in the list. True is returned only
// for a key that was used up here; other events go on to their control.
bool frmCorvane::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tLName || watched == tFName) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
            && m_edit.isEditing()) {
            cancelEditing();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)) {
        const QVariant code = widget->property("helpCode");
        // A disabled control shows the tip of code 0 instead of its own.
        if (code.isValid())
            ShowHelpTip(widget->isEnabled() ? code.toInt() : 0);
        else if (event->type() == QEvent::MouseMove)
            ShowHelpTip(0); // the background and the panels
    }
    if (watched == Outline1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex entry = Outline1->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && entry.isValid()) {
            Outline1->setExpanded(entry, !Outline1->isExpanded(entry));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Start-up and shutdown -------------------------------------------------------------------

bool frmCorvane::startUp(bool demo)
{
    // The settings are needed first: fQX decides whether a second instance may start, and the ini
    // text takes part in choosing the database.
    const IniSettings ini(IniSettings::pathIn(m_dataDirectory));
    const IniFlags flags = ini.ReadIniFlags();

    // Holding the lock means that no other instance uses this data directory. The result matters
    // twice: it can end the start here, and it permits the compaction below.
    const bool alone = m_lock.tryLock();
    if (!alone && !flags.fQX) {
        m_dialogs->message(QString::fromLatin1(Texts::ApplicationRunning));
        return false;
    }

    // Errors are shown during the start whatever the menu item says, because ShowRunTimeError is
    // silent without this flag. It is switched off again at the end.
    m_state.fShowErrors = true;
    StartupWindow startup;
    startup.show();
    // Lets the start-up window be painted before the database calls below keep the event loop from
    // running.
    QCoreApplication::processEvents();

    DatabaseLocation location;
    QString error;
    if (!DatabaseLocation::choose(
            m_databaseOverride, ini.text(DatabaseLocation::IniKey), m_dataDirectory, location, error)) {
        ShowRunTimeError(QString::fromLatin1(Texts::StartupRoutine), QString(), error);
        return false;
    }
    if (!location.isSqlite() && !waitForServer(location, startup, error)) {
        if (!error.isEmpty())
            ShowRunTimeError(QString::fromLatin1(Texts::StartupRoutine), QString(), error);
        return false;
    }
    // The compaction runs only when no other instance of the program has the file open.
    if (!m_opening.OpenDatabase(location, alone, error)) {
        ShowRunTimeError(QString::fromLatin1(Texts::StartupRoutine), QString(), error);
        return false;
    }
    m_database.setLockWait(m_lockWait);
    // Only a database file created by this start is filled, so demo setups do not get into an
    // existing one.
    if (demo && m_opening.createdFile())
        DemoSetups::fill(m_database, *m_dialogs);

    adjustSize();
    // The size is fixed to what the layout asked for, so the user cannot resize the window.
    setFixedSize(size());
    // The window's own centre is subtracted from that of the screen. For an available area of 1920
    // x 1080 at the origin and a window of 800 x 600 this gives (959, 539) - (399, 299) = (560,
    // 240).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    cUpdate->setEnabled(false);
    if (!RefreshRecordList())
        return false;

    startup.close();
    // Noted for EndRadioOp, which puts this colour back after BeginRadioOp has changed it.
    m_statusColour = panHelpTip->palette().color(QPalette::WindowText);
    // The flag is cleared on its own because setChecked(false) emits nothing when the item is
    // already unchecked.
    m_state.fShowErrors = false;
    m_controls.mnuOptShowErrors->setChecked(false);
    return true;
}

// A server that takes the connection and never answers would hold the start for its whole
// connect timeout: the start-up window waits for it with Cancel. False when the server did not
// take the connection (error says why) or the user cancelled (error empty).
bool frmCorvane::waitForServer(const DatabaseLocation &location, StartupWindow &startup, QString &error)
{
    ServerProbe probe(location);
    QEventLoop loop;
    bool ended = false;
    bool connected = false;
    const auto end = [&] {
        ended = true;
        loop.quit();
    };
    // loop is the context of both connections, so they end with it and a later signal cannot reach
    // the local variables captured here.
    connect(&probe, &ServerProbe::finished, &loop, [&](bool done, const QString &why) {
        connected = done;
        if (!done)
            error = QStringLiteral("%1: %2").arg(location.displayName(), why);
        end();
    });
    connect(&startup, &StartupWindow::cancelled, &loop, [&] {
        probe.cancel();
        end();
    });
    startup.offerCancel(true);
    probe.start();
    // The probe may report before start() returns. quit() would then come before exec() and have
    // no effect, and the loop would wait for a signal that has already passed.
    if (!ended)
        loop.exec();
    startup.offerCancel(false);
    return connected;
}

// Waits until a running compaction has ended, with the wait cursor and a status text, and then
// puts the earlier text back. Commands call it before they touch the database.
void frmCorvane::finishCompaction()
{
    if (m_opening.isCompacting()) {
        const QString status = panHelpTip->text();
        ShowStatus(QString::fromLatin1(DatabaseMessages::CheckingDatabase));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!m_opening.isCompacting())
                loop.quit();
        });
        poll.start(CompactionPollMs);
        // User input is held back during the wait, so no click can start another command from
        // within this one; the poll timer still runs.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
        ShowStatus(status);
    }
    // Also called when nothing was running any more, since a compaction that ended by itself still
    // has to be finished.
    m_opening.finishCompaction();
}

void frmCorvane::closeEvent(QCloseEvent *event)
{
    // The order matters: the editors close and the pending names are stored while the database is
    // still open, and the lock is released last, so that another instance finds the database
    // closed.
    finishCompaction();
    UnloadEditors();
    keepPendingChangeOnClose();
    m_database.close();
    m_lock.unlock();
    event->accept();
}

void frmCorvane::keepPendingChangeOnClose()
{
    // An edit that left the names as they were is dropped without a question.
    if (!m_edit.isEditing() || !isChanged())
        return;
    const UserDialogs::Button answer
        = m_dialogs->question(QString::fromLatin1(Texts::CommitBeforeClosing), QString::fromLatin1(Texts::ProgramTitle),
            UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, UserDialogs::Icon::Warning);
    if (answer != UserDialogs::Yes)
        return;
    // The same split as in SaveRecord: a new record is created, an existing one is saved with the
    // change counter that was read when it was shown.
    if (m_edit.isAdding())
        m_records.createSetup(tLName->text(), tFName->text());
    else
        m_records.saveNames(m_state.gCurrentId, tLName->text(), tFName->text(), m_state.changeCount);
}

// --- Status, help tips and errors ------------------------------------------------------------

void frmCorvane::ShowStatus(const QString &text) { panHelpTip->setText(text); }

// Silent during a radio operation, so that mouse moves do not overwrite its progress text;
// ShowStatus writes in either case.
void frmCorvane::ShowHelpTip(int code)
{
    if (!m_state.fHelpTipsOn)
        return;
    panHelpTip->setText(helpText(code));
}

void frmCorvane::ShowError(const QString &text) { m_dialogs->showError(text); }

// Shows nothing unless fShowErrors is set, so a message that the user must see in any case has to
// go another way.
void frmCorvane::ShowRunTimeError(const QString &routine, const QString &number, const QString &text)
{
    if (!m_state.fShowErrors)
        return;
    // arg() with three texts replaces them in one pass, so a "%1" inside the error text is not
    // taken for a placeholder.
    m_dialogs->message(QString::fromLatin1(Texts::RunTimeError).arg(routine, number, text));
}

// Override cursors are stacked by Qt. The flag lets at most one be pushed, so calling this twice
// with the same value, as the end of SaveRecord does through EndRadioOp, does not unbalance the
// stack.
void frmCorvane::setBusyCursor(bool busy)
{
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Blocks the read and write buttons, colours the status line and stops the help tips until
// EndRadioOp. Each path of a caller has to reach EndRadioOp, or the window stays in this state.
// Deleting and copying a record use the pair too.
void frmCorvane::BeginRadioOp()
{
    m_controls.cmdRead->setEnabled(false);
    m_controls.cmdWrite->setEnabled(false);
    setBusyCursor(true);
    QPalette palette = panHelpTip->palette();
    palette.setColor(QPalette::WindowText, BusyStatusColour);
    panHelpTip->setPalette(palette);
    m_state.fHelpTipsOn = false;
}

// Sets a fixed state and undoes nothing by count, so it may also run without BeginRadioOp, as in
// SaveRecord. It clears the status line.
void frmCorvane::EndRadioOp()
{
    // cmdTarget keeps its caption: it shows the radio's state.
    for (const Texts::ButtonCaption &b : Texts::RadioButtons) {
        if (auto *button = findChild<QPushButton *>(QLatin1String(b.name)); button != m_controls.cmdTarget)
            button->setText(QLatin1String(b.caption));
    }
    setBusyCursor(false);
    ShowStatus(QString());
    QPalette palette = panHelpTip->palette();
    // Before startUp has noted the normal colour, the palette's text colour takes its place.
    palette.setColor(QPalette::WindowText, m_statusColour.isValid() ? m_statusColour : palette.color(QPalette::Text));
    panHelpTip->setPalette(palette);
    m_state.fHelpTipsOn = true;
    updateRadioButtons();
}

// The radio buttons follow the radio, which is reachable only through an open port, and wait
// for the edited record and for a radio command that runs.
void frmCorvane::updateRadioButtons()
{
    // radioIsReady is a callback that may be unset, which counts as not ready; it is therefore
    // tested before it is called.
    const bool ready = m_edit.controls(Data1->position() >= 0).radioCommands && radioIsReady && radioIsReady();
    m_controls.cmdRead->setEnabled(ready);
    m_controls.cmdWrite->setEnabled(ready);
}

void frmCorvane::setRadioCommandRunning(bool running)
{
    m_edit.setRadioCommandRunning(running);
    // Both calls are needed: updateControls only switches the read and write buttons off, and
    // updateRadioButtons can switch them on again.
    updateControls();
    updateRadioButtons();
}

void frmCorvane::registerWindow(QWidget *window)
{
    // Entries whose window is gone have turned null and are dropped here.
    m_openWindows.removeAll(nullptr);
    // A window registered twice would be connected twice and have its version recorded twice.
    if (m_openWindows.contains(window))
        return;
    m_openWindows.append(window);
    // What an editor changed is a version of its setup once the editor has gone (and its
    // transaction has ended).
    const qint64 id = m_state.gCurrentId;
    // Title and id are taken now: when destroyed is emitted the window can no longer tell its
    // title, and another setup may be current.
    const QString source = SetupHistory::madeBy(window->windowTitle());
    connect(window, &QObject::destroyed, this, [this, id, source] { keepVersion(id, source); });
}

void frmCorvane::keepVersion(qint64 id, const QString &source)
{
    // Without a current setup there is nothing to keep, and after closeEvent the database is
    // closed.
    if (id == 0 || !m_database.isOpen())
        return;
    // Called from a signal, through which no exception may pass; a failed record is therefore
    // reported here.
    try {
        SetupHistory::record(m_database, id, source);
    } catch (const DatabaseError &failure) {
        ShowRunTimeError(QString::fromLatin1(Texts::HistoryRoutine), failure.number, failure.text);
    }
}

void frmCorvane::UnloadEditors()
{
    // Works on a copy, because closing a window can run code that comes back to m_openWindows. The
    // guarded pointers turn null if one window takes another with it.
    const QList<QPointer<QWidget>> windows = m_openWindows;
    m_openWindows.clear();
    for (const QPointer<QWidget> &window : windows)
        if (window)
            window->close();
}

// --- The record list and the navigator -------------------------------------------------------

bool frmCorvane::RefreshRecordList()
{
    // A failed read leaves a list shown before as it is. Only the very first one goes on, with an
    // empty order, and reports the failure through the result.
    const std::optional<SetupOrder> order = m_records.setupOrder(Texts::Headings);
    if (!order && m_listShownOnce)
        return false; // the list read before stays, and the failure was shown
    QFont headingFont = Outline1->font();
    headingFont.setBold(true);
    // The reset inside setOrder makes the tree forget which headings were open, so they are
    // expanded again right after it.
    m_list->setOrder(order.value_or(SetupOrder()), headingFont);
    BuildRecordList();
    CollapseEmptyHeadings();
    // The model must hold the new order by now: if the new count moves the navigator,
    // followNavigator reads its row from that order.
    Data1->setRowCount(m_list->order().size());
    if (!m_listShownOnce) {
        m_listShownOnce = true;
        Outline1->setCurrentIndex(m_list->index(0, 0));
    }
    return order.has_value();
}

void frmCorvane::BuildRecordList()
{
    // Heading by heading: expandAll() would also note every setup's entry as expanded.
    for (int i = 0; i < m_list->rowCount(); ++i) {
        const QModelIndex heading = m_list->index(i, 0);
        if (m_list->rowCount(heading) > 0)
            Outline1->expand(heading);
    }
}

void frmCorvane::CollapseEmptyHeadings()
{
    for (int i = 0; i < m_list->rowCount(); ++i) {
        const QModelIndex heading = m_list->index(i, 0);
        // Asking a tree view to collapse what is not expanded costs it a walk of its entries.
        if (m_list->rowCount(heading) == 0 && Outline1->isExpanded(heading))
            Outline1->collapse(heading);
    }
}

SetupSummary frmCorvane::rowAt(int position) const { return m_list->order().at(position); }

void frmCorvane::SelectRecordFromList(const QModelIndex &entry)
{
    const int position = m_list->positionOf(entry);
    if (position < 0 || m_edit.isRadioCommandRunning())
        return; // a heading, or the setup of a radio command stays current
    if (m_edit.isEditing() && !m_edit.isAdding()) {
        // Without a current row there are no stored names, and the fields are emptied instead.
        const int current = Data1->position();
        const SetupSummary stored = current >= 0 ? rowAt(current) : SetupSummary();
        showRow(current >= 0 ? &stored : nullptr); // a find discards the edit
    }
    Data1->moveTo(position);
    ShowStatus(QString());
}

void frmCorvane::redisplayCurrentRecord()
{
    if (m_edit.isAdding())
        return; // the record being entered is not stored yet
    // Id and names are kept before the refresh, since a move of the navigator makes
    // followNavigator overwrite both m_state and the fields.
    const qint64 id = m_state.gCurrentId;
    const QString name = tLName->text();
    const QString description = tFName->text();
    RefreshRecordList();
    findId(id);
    if (m_edit.isEditing()) { // the pending edit of the names stays
        tLName->setText(name);
        tFName->setText(description);
    }
}

// For a setup that may be new to the list: its position exists only after the order has been read
// again.
void frmCorvane::showSetup(qint64 id)
{
    RefreshRecordList();
    findId(id);
}

// Returns false and moves nothing when the order does not hold the id. A caller that needs the
// fields filled in that case calls followNavigator itself, as cancelEditing does.
bool frmCorvane::findId(qint64 id)
{
    const int position = m_list->order().positionOf(id);
    if (position < 0)
        return false;
    Data1->moveTo(position);
    return true;
}

// Makes the setup at a row the current one: m_state, the fields, the caption and the list entry
// are all set here. A negative row means that there are no setups; the id then becomes 0 and the
// software version the default.
void frmCorvane::followNavigator(int row)
{
    if (row < 0) {
        m_state.gCurrentId = 0;
        m_state.softwareVersion = RecordManager::DefaultSoftwareVersion;
        showRow(nullptr);
        Data1->setCaption(QString::fromLatin1(Texts::NoRecords));
        updateControls();
        return;
    }
    SetupSummary current = rowAt(row);
    m_state.gCurrentId = current.id;
    m_state.softwareVersion = m_records.softwareVersion(current.id);
    // The names shown and the counter a save compares go together, as stored now: the list may
    // still hold names that another seat has changed since it was read.
    m_state.changeCount = 0;
    if (const auto stored = m_records.storedNames(current.id)) {
        current.lastName = stored->lastName;
        current.firstName = stored->firstName;
        m_state.changeCount = stored->changeCount;
    }
    showRow(&current);
    // The caption stays empty unless both names are there, so it never shows a lone comma.
    const bool named = !current.lastName.isEmpty() && !current.firstName.isEmpty();
    Data1->setCaption(named ? entryText(current) : QString());
    // Under a collapsed heading the heading itself is marked, so the highlight stays visible and
    // the heading stays closed.
    if (const QModelIndex entry = m_list->entryAt(row); entry.isValid())
        Outline1->setCurrentIndex(Outline1->isExpanded(entry.parent()) ? entry : entry.parent());
    updateControls();
}

// A null pointer empties the fields, for a new record or an empty list.
void frmCorvane::showRow(const SetupSummary *row)
{
    txtId->setText(row ? QString::number(row->id) : QString());
    lblRadioType->setText(row ? row->radioType : QString());
    lblToneSystem->setText(row ? row->toneSystem : QString());
    tLName->setText(row ? row->lastName : QString());
    tFName->setText(row ? row->firstName : QString());
}

bool frmCorvane::isChanged() const
{
    // A new record is compared with nothing, and the list's rows are read on demand.
    const int position = Data1->position();
    // Stays empty for a new record and for an empty list, so that m_edit can tell these from a
    // stored setup.
    std::optional<SetupSummary> stored;
    if (!m_edit.isAdding() && position >= 0)
        stored = rowAt(position);
    return m_edit.isChanged(tLName->text(), tFName->text(), stored);
}

// --- Browsing and editing ----------------------------------------------------------------------

void frmCorvane::enterEditing(bool newRecord)
{
    // m_edit gets the current id because cancelEditing later answers with the id to return to.
    m_edit.enterEditing(newRecord, m_state.gCurrentId);
    editStateChanged();
}

void frmCorvane::enterBrowsing()
{
    m_edit.enterBrowsing();
    editStateChanged();
}

void frmCorvane::cancelEditing()
{
    const qint64 id = m_edit.cancelEditing(m_state.gCurrentId);
    // The state changes before the record is shown again, so the controls are already set for
    // browsing when followNavigator runs.
    editStateChanged();
    if (!findId(id))
        followNavigator(Data1->position()); // shows the stored values again
    // updateControls does not switch the radio buttons on, so this is done here.
    updateRadioButtons();
}

void frmCorvane::editStateChanged()
{
    // The controls are set before the signal, so its receivers find them in the new state.
    updateControls();
    emit editingChanged(m_edit.isEditing());
}

// Derives the controls from the state of m_edit and from whether there is a current row. It may be
// called at any time, and has to be after each change of either.
void frmCorvane::updateControls()
{
    const BrowseEditState::Controls c = m_edit.controls(Data1->position() >= 0);
    Data1->setEnabled(c.navigator);
    cNew->setEnabled(c.newRecord);
    cDelete->setEnabled(c.deleteRecord);
    cUpdate->setEnabled(c.save);
    tLName->setReadOnly(!c.namesEditable);
    tFName->setReadOnly(!c.namesEditable);
    Outline1->setEnabled(c.list);
    m_actionMenu->setEnabled(c.list);
    // An editor button stays disabled as long as no feature has provided its command.
    for (QPushButton *button : std::as_const(m_editorButtons))
        button->setEnabled(c.editors && m_provided.contains(button));
    m_controls.cmdTarget->setEnabled(c.radioButton && m_provided.contains(m_controls.cmdTarget));
    // Only switches off: whether the two may be on also depends on the radio, which
    // updateRadioButtons asks.
    if (!c.radioCommands) {
        m_controls.cmdRead->setEnabled(false);
        m_controls.cmdWrite->setEnabled(false);
    }
    // Comes last because the menu items copy the state of the buttons set above.
    updateDataBaseMenu();
}

void frmCorvane::updateDataBaseMenu()
{
    m_controls.mnuDataBaseNew->setEnabled(cNew->isEnabled());
    m_controls.mnuDataBaseUpdate->setEnabled(cUpdate->isEnabled());
    m_controls.mnuDataBaseDelete->setEnabled(cDelete->isEnabled());
    // Copying follows the delete button, so it is offered under the same conditions as deleting.
    m_controls.mnuDataBaseCopy->setEnabled(cDelete->isEnabled());
}

// --- Record operations -------------------------------------------------------------------------

void frmCorvane::NewRecord()
{
    finishCompaction();
    // Tested after the wait, since events handled during it can change the state.
    if (m_edit.isEditing() || m_edit.isRadioCommandRunning())
        return;
    setBusyCursor(true);
    // The editors go before the fields are emptied: an editor that closes has the window show its
    // record again, which would fill them.
    UnloadEditors();
    showRow(nullptr);
    Data1->setCaption(QString::fromLatin1(Texts::NewRecord));
    enterEditing(true);
    tLName->setFocus();
    setBusyCursor(false);
}

void frmCorvane::SaveRecord()
{
    finishCompaction();
    if (!m_edit.isEditing() || m_edit.isRadioCommandRunning())
        return;
    // Trimming is for this test only: a name of blanks is refused, but a name with outer blanks is
    // passed on as typed.
    if (tLName->text().trimmed().isEmpty() || tFName->text().trimmed().isEmpty()) {
        m_dialogs->message(QString::fromLatin1(DatabaseMessages::NameAndDesc));
        return;
    }
    setBusyCursor(true);
    if (m_edit.isAdding()) {
        const auto id = m_records.createSetup(tLName->text(), tFName->text());
        if (!id) { // the record being entered stays, to be saved again
            setBusyCursor(false);
            return;
        }
        enterBrowsing();
        RefreshRecordList();
        // The new setup is looked up by id, since the order decides its place in the list.
        if (!findId(*id))
            followNavigator(Data1->position());
    } else {
        const qint64 id = m_state.gCurrentId;
        bool stored = false;
        // Without a change no question is asked. After "No" stored remains false, and the typed
        // names give way to the stored ones below.
        if (isChanged()
            && m_dialogs->question(QString::fromLatin1(Texts::CommitChanges), QString::fromLatin1(Texts::ProgramTitle),
                   UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, UserDialogs::Icon::Warning)
                == UserDialogs::Yes) {
            // The names are stored on their own: an editor's transaction is ended first (the
            // editor closes and asks about its own changes), so that its end cannot undo them.
            if (m_editorTransaction.isOpen())
                UnloadEditors();
            // The change counter belongs to the names that were shown, which is how a change made
            // on another seat in the meantime is noticed.
            const RecordManager::Saved saved
                = m_records.saveNames(id, tLName->text(), tFName->text(), m_state.changeCount);
            // After ChangedElsewhere the answer "Yes" gives up the user's text and goes on to show
            // the other seat's record, while "No" returns to the edit.
            if (saved == RecordManager::Saved::Failed
                || (saved == RecordManager::Saved::ChangedElsewhere
                    && m_dialogs->question(QString::fromLatin1(Texts::ChangedOnAnotherSeat),
                           QString::fromLatin1(Texts::ProgramTitle), UserDialogs::Yes | UserDialogs::No,
                           UserDialogs::Yes, UserDialogs::Icon::Warning)
                        != UserDialogs::Yes)) {
                // The user's text stays in the window, unsaved, still being edited, and Save can be
                // tried again.
                setBusyCursor(false);
                EndRadioOp();
                return;
            }
            stored = true;
        }
        enterBrowsing();
        if (stored) {
            // The list and the window show the stored record: the user's or the other seat's.
            RefreshRecordList();
            // followNavigator is called directly, so the fields are filled again even if the
            // navigator keeps its position.
            if (findId(id))
                followNavigator(Data1->position());
        } else {
            followNavigator(Data1->position()); // shows the stored values again
        }
    }
    Outline1->setFocus();
    setBusyCursor(false);
    EndRadioOp();
}

void frmCorvane::DeleteRecord()
{
    finishCompaction();
    if (m_edit.isEditing() || m_edit.isRadioCommandRunning() || Data1->position() < 0)
        return;
    BeginRadioOp();
    UnloadEditors(); // an editor that closes has the window show its record again
    // Read after the editors have closed, so position and id match what the window shows by then.
    const int position = Data1->position();
    const qint64 id = m_list->order().idAt(position);
    QString progress = QString::fromLatin1(RecordMessages::DeleteStart);
    // A delete that failed leaves the list as it is.
    if (m_records.deleteSetup(id, progress)) {
        // The navigator goes on to the record that followed, or to the new last one.
        const int next = position + 1 < m_list->order().size() ? position + 1 : position - 1;
        // The id is taken from the old order, as positions shift with the refresh. Of 5 setups,
        // deleting position 1 leads to the one at 2, deleting 4 to the one at 3. If the only setup
        // is deleted, next is -1 and the id 0.
        const qint64 nextId = next >= 0 ? m_list->order().idAt(next) : 0;
        RefreshRecordList();
        findId(nextId);
    }
    m_dialogs->showStatus(progress);
    EndRadioOp();
}

void frmCorvane::CopyRecord()
{
    finishCompaction();
    if (m_edit.isEditing() || m_edit.isRadioCommandRunning() || Data1->position() < 0)
        return;
    BeginRadioOp();
    // Kept before the refresh, which may change the current id.
    const qint64 source = m_state.gCurrentId;
    const auto copy = m_records.DBCopy(source, SetupHistory::madeBy(QString::fromLatin1(Texts::CopySource)));
    RefreshRecordList();
    // Goes to the copy, or back to the source when the copy failed.
    findId(copy.value_or(source));
    EndRadioOp();
}
