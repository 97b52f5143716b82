// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetWindow.h"

#include "Latin.h"
#include "RadioMessages.h"
#include "RadioOperations.h"
#include "SerialLineFactory.h"
#include "SetupRecords.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace Text {
constexpr const char *Title = "Fleet";
// The letter after & is the key that, with Alt, reaches the button, box or field. The ten letters
// of this window (O, A, S, T, N, C, P, E, X, L) are all different; two equal ones would make Qt
// step between the controls instead of triggering one.
constexpr const char *OpenPlan = "&Open plan ...";
constexpr const char *AddRow = "&Add";
constexpr const char *Start = "&Start";
constexpr const char *Stop = "S&top";
constexpr const char *NoPower = "&No power control";
constexpr const char *Continuous = "&Continuous (next radio as soon as one is on)";
constexpr const char *Port = "Port";
constexpr const char *Setup = "Setup";
constexpr const char *Expect = "Expect";
constexpr const char *Label = "Label";
constexpr const char *State = "State";
// The captions of the fields, with their keys.
constexpr const char *PortField = "&Port";
constexpr const char *SetupField = "S&etup";
constexpr const char *ExpectField = "E&xpect";
constexpr const char *LabelField = "&Label";
constexpr const char *Starting = "starting";
constexpr const char *PlanFilter = "Fleet plans (*.csv);;All files (*)";
constexpr const char *PlanNotRead = "The plan was not opened: %1";
constexpr const char *PlanNotStarted = "The plan was not started: %1";
constexpr const char *Stopping = "Stopping: each radio that runs is sent ESC and switched off ...";
constexpr const char *StillRunning = "The plan is still running. Stop it (each radio that runs is switched off) and "
                                     "close the window?";
constexpr const char *ClosingSoon = "The window closes once every radio is done.";
constexpr const char *RowOfPort = "%1 (%2): %3"; // port, label or line, the message
constexpr const char *Restoring = "writing image %1 back ...";
constexpr const char *Restored = "image %1 written back";
constexpr const char *NotRestored = "image %1 not written back: %2";
constexpr const char *ChangeRadio = "%1: put the next radio on the cable (%2) and press OK.";
constexpr const char *NoSetup = "Choose a setup for the row.";
constexpr const char *RunsNotRead = "The fleet runs cannot be read: %1";
// The first five columns of the runs table. runsHeaders() adds one column for each result state
// and then the note, and showRuns() fills its cells in this same order.
constexpr const char *RunsHeaders[] = { "Run", "Plan", "Started (UTC)", "Ended (UTC)", "Rows" };
constexpr const char *NoteHeader = "Note";
} // namespace Text

constexpr int WidestColumn = 32; // characters

QString labelOf(const FleetPlanRow &row)
{
    return row.label.isEmpty() ? QStringLiteral("line %1").arg(row.line) : row.label;
}

// What became of the image written back after the row, if anything.
QString restoreText(const FleetRunner::RowStatus &status)
{
    // The 0 stands in only when no backup number is known; a row without a restore returns an
    // empty text and never shows it.
    const qint64 image = status.progress.backup.value_or(0);
    switch (status.restore) {
    case FleetRunner::Restore::None:
        return {};
    case FleetRunner::Restore::Running:
        return latin(Text::Restoring).arg(image);
    case FleetRunner::Restore::Done:
        return latin(Text::Restored).arg(image);
    case FleetRunner::Restore::Failed:
        // The number goes in first and the message last, so a % sign inside the message is not
        // taken for a place to fill.
        return latin(Text::NotRestored).arg(image).arg(status.restoreMessage);
    }
    // The switch has no default, so a compiler can warn when a restore state is added and not
    // handled; this line serves only a value outside the enumeration.
    return {};
}

// A field's caption with its key, its box the buddy that the key reaches.
QLabel *fieldLabel(const char *caption, QWidget *box)
{
    // Made without a parent: the window becomes its owner when the layout holding it is installed
    // there.
    auto *label = new QLabel(latin(caption));
    label->setBuddy(box);
    return label;
}

// Gives "7 A, B" for id 7 with last name A and first name B, "7 A" without a first name, and just
// "7" when both names are empty, as the trailing blank is trimmed.
QString setupText(const SetupSummary &s)
{
    const QString name = s.firstName.isEmpty() ? s.lastName : s.lastName + QStringLiteral(", ") + s.firstName;
    return QStringLiteral("%1 %2").arg(s.id).arg(name).trimmed();
}

// The number of these headers also sets the column count of grdRuns in the constructor, so a new
// result state widens the table by itself. The order must stay that of the cells in showRuns().
QStringList runsHeaders()
{
    QStringList headers;
    for (const char *h : Text::RunsHeaders)
        headers << latin(h);
    for (const FleetRunner::State state : FleetRunner::resultStates()) {
        QString name = FleetRunner::stateName(state);
        // Needs a state name of at least one character. Only the header is capitalised; showRuns()
        // looks the counts up under the unchanged name.
        name[0] = name[0].toUpper();
        headers << name;
    }
    return headers << latin(Text::NoteHeader);
}

} // namespace

// Builds the window around m_rows, the list that openPlan() and addRow() fill and start() hands to
// a FleetRunner. The grid only mirrors that list and the runner's row states. The runner's signals
// drive the rest: rows are redrawn, the user is asked to change radios, and at the end the results
// are shown and restores offered. The widgets are created without a parent and pass to the window
// with its layout.
FleetWindow::FleetWindow(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), grdFleet(new QTableWidget(0, ColumnCount)),
      grdRuns(new QTableWidget(0, int(runsHeaders().size()))), cboPort(new QComboBox), cboSetup(new QComboBox),
      txtExpect(new QLineEdit), txtLabel(new QLineEdit), chkNoPower(new QCheckBox(latin(Text::NoPower))),
      chkContinuous(new QCheckBox(latin(Text::Continuous))), cmdOpenPlan(new QPushButton(latin(Text::OpenPlan))),
      cmdAddRow(new QPushButton(latin(Text::AddRow))), cmdStart(new QPushButton(latin(Text::Start))),
      cmdStop(new QPushButton(latin(Text::Stop))), lblSummary(new QLabel)
{
    setObjectName(QStringLiteral("FleetWindow"));
    setWindowTitle(latin(Text::Title));
    // The object names equal the member names, so a widget can be found with findChild() or
    // addressed in a style sheet.
    const std::pair<QWidget *, const char *> names[] = { { grdFleet, "grdFleet" }, { cboPort, "cboPort" },
        { cboSetup, "cboSetup" }, { txtExpect, "txtExpect" }, { txtLabel, "txtLabel" }, { chkNoPower, "chkNoPower" },
        { chkContinuous, "chkContinuous" }, { cmdOpenPlan, "cmdOpenPlan" }, { cmdAddRow, "cmdAddRow" },
        { cmdStart, "cmdStart" }, { cmdStop, "cmdStop" }, { lblSummary, "lblSummary" }, { grdRuns, "grdRuns" } };
    for (const auto &[widget, name] : names)
        widget->setObjectName(QLatin1String(name));

    grdFleet->setHorizontalHeaderLabels(
        { latin(Text::Port), latin(Text::Setup), latin(Text::Expect), latin(Text::Label), latin(Text::State) });
    grdFleet->horizontalHeader()->setStretchLastSection(true);
    // The cells are read-only because nothing carries an edit back to m_rows, and showRow()
    // replaces the items of a row each time.
    grdFleet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    grdFleet->setTabKeyNavigation(false);
    grdFleet->verticalHeader()->hide();
    grdRuns->setHorizontalHeaderLabels(runsHeaders());
    grdRuns->horizontalHeader()->setStretchLastSection(true);
    grdRuns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRuns->verticalHeader()->hide();
    // Editable, so a port that is not in the list can be typed; addRow() takes the text and not
    // the list entry.
    cboPort->setEditable(true);
    cboPort->addItems(context.ports);
    // When the setups cannot be listed the box stays empty: addRow() then asks for a setup, and
    // the grid shows setup numbers instead of names. The id travels as item data, from where
    // addRow() reads it.
    if (const auto setups = SetupRecords(context.database, context.dialogs).listSetups()) {
        for (const SetupSummary &s : *setups) {
            m_setupNames.insert(s.id, setupText(s));
            cboSetup->addItem(setupText(s), s.id);
        }
    }

    auto *adding = new QGridLayout;
    adding->addWidget(fieldLabel(Text::PortField, cboPort), 0, 0);
    adding->addWidget(cboPort, 0, 1);
    adding->addWidget(fieldLabel(Text::SetupField, cboSetup), 0, 2);
    adding->addWidget(cboSetup, 0, 3);
    adding->addWidget(fieldLabel(Text::ExpectField, txtExpect), 1, 0);
    adding->addWidget(txtExpect, 1, 1);
    adding->addWidget(fieldLabel(Text::LabelField, txtLabel), 1, 2);
    adding->addWidget(txtLabel, 1, 3);
    adding->addWidget(cmdAddRow, 1, 4);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *> { cmdOpenPlan, chkNoPower, chkContinuous })
        buttons->addWidget(w);
    buttons->addStretch();
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdStop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdFleet);
    layout->addLayout(adding);
    layout->addLayout(buttons);
    layout->addWidget(lblSummary);
    layout->addWidget(grdRuns);

    // Kept in a member that the click calls, so another chooser can take the place of the dialog.
    // An empty name means cancelled and leaves the plan as it is.
    choosePlanFile = [this] {
        return QFileDialog::getOpenFileName(this, latin(Text::Title), m_context.dataDirectory, latin(Text::PlanFilter));
    };
    connect(cmdOpenPlan, &QPushButton::clicked, this, [this] {
        const QString file = choosePlanFile();
        if (!file.isEmpty())
            openPlan(file);
    });
    connect(cmdAddRow, &QPushButton::clicked, this, &FleetWindow::addRow);
    connect(cmdStart, &QPushButton::clicked, this, &FleetWindow::start);
    connect(cmdStop, &QPushButton::clicked, this, &FleetWindow::stop);
    closeOnEscape(this);
    fitOnScreen(this, QSize(1000, 480));
    updateControls();
    showRuns();
}

FleetWindow::~FleetWindow() = default;

// Replaces the rows only after the file was read and its ports were checked; on false the earlier
// rows, states and path are untouched. Refused while busy, because the runner and the restore
// questions refer to rows by their index in m_rows.
bool FleetWindow::openPlan(const QString &file)
{
    if (isBusy())
        return false;
    QString error;
    const auto plan = FleetPlan::read(file, error);
    if (!plan) {
        m_context.dialogs.message(latin(Text::PlanNotRead).arg(error), latin(Text::Title), UserDialogs::Icon::Warning);
        return false;
    }
    // Ports are compared through portIdentity. The result is the text to show, empty when no port
    // occurs twice.
    if (const QString twice = plan->portNamedTwice(portIdentity); !twice.isEmpty()) {
        m_context.dialogs.message(latin(Text::PlanNotRead).arg(twice), latin(Text::Title), UserDialogs::Icon::Warning);
        return false;
    }
    m_rows = plan->rows;
    // The states of an earlier run belong to other rows.
    m_record.reset();
    // Let go after the record, which was built on this runner.
    m_runner.reset();
    lblSummary->clear();
    m_planPath = plan->path;
    // Going through zero rows drops the old items, so no cell of the earlier plan is left.
    grdFleet->setRowCount(0);
    grdFleet->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i)
        showRow(i);
    updateControls();
    return true;
}

// Checks only that a setup is chosen and a port given. A port that is already in the list is
// accepted here and refused by start().
void FleetWindow::addRow()
{
    if (cboSetup->currentIndex() < 0) {
        m_context.dialogs.message(latin(Text::NoSetup), latin(Text::Title));
        return;
    }
    FleetPlanRow row;
    row.line = int(m_rows.size()) + 2; // as the line of a plan file with its header
    row.port = cboPort->currentText().trimmed();
    row.setupId = cboSetup->currentData().toLongLong();
    row.expect = txtExpect->text().trimmed();
    row.label = txtLabel->text().trimmed();
    if (row.port.isEmpty())
        return;
    m_rows.append(row);
    // The rows are no longer those of the file, so a run started from them is recorded without its
    // path.
    m_planPath.clear();
    grdFleet->setRowCount(int(m_rows.size()));
    showRow(int(m_rows.size()) - 1);
    updateControls();
}

// Redraws one whole row and is also the slot for the runner's rowChanged. Without a runner the
// state is that of a waiting row. Otherwise it is put together from the state or current activity,
// the message and the restore, for example "starting; image 12 written back" if such a status
// occurred.
void FleetWindow::showRow(int i)
{
    const FleetPlanRow &row = m_rows[i];
    QString state = FleetRunner::stateName(FleetRunner::State::Waiting);
    if (m_runner) {
        const FleetRunner::RowStatus &status = m_runner->status(i);
        if (status.state != FleetRunner::State::Running)
            state = FleetRunner::stateName(status.state);
        else // until the child reports what it does
            state = status.activity().isEmpty() ? latin(Text::Starting) : status.activity();
        if (!status.message.isEmpty())
            state += QStringLiteral(": ") + status.message;
        if (const QString restore = restoreText(status); !restore.isEmpty())
            state += QStringLiteral("; ") + restore;
    }
    // A setup id that is not among the names read at construction is shown as its number.
    const QString cells[ColumnCount]
        = { row.port, m_setupNames.value(row.setupId, QString::number(row.setupId)), row.expect, row.label, state };
    for (int c = 0; c < ColumnCount; ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        item->setToolTip(cells[c]);
        // The table owns the item and deletes the one it replaces.
        grdFleet->setItem(i, c, item);
    }
    // The columns before the state as wide as their text, up to a limit (the tip shows the
    // rest); the state takes the room left.
    const int widest = WidestColumn * grdFleet->fontMetrics().averageCharWidth();
    for (int c = 0; c < StateColumn; ++c) {
        grdFleet->resizeColumnToContents(c);
        grdFleet->setColumnWidth(c, std::min(grdFleet->columnWidth(c), widest));
    }
}

// Tests the rows as they stand now, since addRow() may have extended a plan that openPlan() had
// checked. The refusal text needs a %1 for the reason.
bool FleetWindow::portsNamedOnce(const QString &path, const char *refusal)
{
    const QString twice = FleetPlan { path, m_rows }.portNamedTwice(portIdentity);
    if (!twice.isEmpty())
        m_context.dialogs.message(latin(refusal).arg(twice), latin(Text::Title), UserDialogs::Icon::Warning);
    return twice.isEmpty();
}

void FleetWindow::start()
{
    // The port check comes last because it may show a message, which would be out of place with no
    // rows or during a run.
    if (m_rows.isEmpty() || isBusy() || !portsNamedOnce(m_planPath, Text::PlanNotStarted))
        return;
    FleetRunner::Settings settings;
    settings.program = m_context.program;
    settings.dataDirectory = m_context.dataDirectory;
    settings.database = m_context.database.location().argument();
    settings.backupBeforeWrite = m_context.backupBeforeWrite;
    // No power control wins over the pulse length. A length of 500 passes "--pulse" and "500";
    // zero or less passes nothing and leaves the child to its own default.
    if (chkNoPower->isChecked())
        settings.radioArguments << QStringLiteral("--no-power");
    else if (m_context.pulseMs > 0)
        settings.radioArguments << QStringLiteral("--pulse") << QString::number(m_context.pulseMs);
    settings.continuous = chkContinuous->isChecked();
    // The old record must go before the next assignment to m_runner destroys the runner it was
    // built on.
    m_record.reset();
    m_offers.clear();
    m_runner = std::make_unique<FleetRunner>(m_rows, settings);
    m_record = std::make_unique<FleetRecord>(*m_runner, m_context.database, m_planPath);
    m_record->onError = [this](const QString &message) {
        m_context.dialogs.message(message, latin(Text::Title), UserDialogs::Icon::Warning);
    };
    // The record is opened before any radio is touched. If that fails, both objects are dropped
    // and no run starts.
    if (!m_record->begin()) {
        m_record.reset();
        m_runner.reset();
        return;
    }
    // Connected before start(), so that signals sent while the run is starting are not lost.
    connect(m_runner.get(), &FleetRunner::rowChanged, this, &FleetWindow::showRow);
    connect(m_runner.get(), &FleetRunner::radioChangeNeeded, this, &FleetWindow::askForRadio);
    connect(m_runner.get(), &FleetRunner::finished, this, &FleetWindow::finished);
    connect(m_runner.get(), &FleetRunner::rowFinished, this, &FleetWindow::rowFinished);
    // A restore goes on after the run has ended, so its end is another moment at which the window
    // may become free and a postponed close can go ahead.
    connect(m_runner.get(), &FleetRunner::restoreFinished, this, [this] {
        updateControls();
        closeWhenDone();
    });
    lblSummary->clear();
    for (int i = 0; i < m_rows.size(); ++i)
        showRow(i);
    m_runner->start();
    updateControls();
}

void FleetWindow::stop()
{
    if (!isRunning() || m_runner->isEnding())
        return;
    m_runner->stop();
    // Asked again because the run may have ended within stop(); the summary set by finished() must
    // then not be overwritten.
    if (isRunning())
        lblSummary->setText(latin(Text::Stopping));
    updateControls();
}

// Asked when the run has ended: the radio on the cable is the one whose write was cut.
void FleetWindow::rowFinished(int row) { m_offers.append(row); }

// Works through the rows collected by rowFinished(). m_offering keeps isBusy() true while a
// question is open, so neither start() nor openPlan() can exchange the runner or the rows under
// the loop, and a nested call returns at once.
void FleetWindow::offerRestores()
{
    if (m_offering || !m_runner)
        return;
    m_offering = true;
    updateControls();
    while (!m_offers.isEmpty()) {
        // Taken off the list before the question, so each entry is offered once whatever the
        // answer.
        const int row = m_offers.takeFirst();
        if (!m_runner->canRestore(row))
            continue;
        const FleetPlanRow &planRow = m_rows[row];
        // Reads the backup number without a check of its own; it relies on canRestore() having
        // refused rows that have none.
        const qint64 image = *m_runner->status(row).progress.backup;
        // All three texts are filled in by one call, so a % sign within a label or port is left as
        // it is.
        const QString text
            = latin(Text::RowOfPort).arg(planRow.port, labelOf(planRow), RadioOperations::restoreOffer(false, image));
        if (m_context.dialogs.question(text, latin(RadioMessages::Corvane), UserDialogs::Yes | UserDialogs::No,
                UserDialogs::Yes, UserDialogs::Icon::Warning)
            == UserDialogs::Yes)
            m_runner->restore(row);
    }
    m_offering = false;
    updateControls();
}

void FleetWindow::askForRadio(const QString &port, int nextRow)
{
    const FleetPlanRow &row = m_rows[nextRow];
    const QString label = labelOf(row);
    const auto answer = m_context.dialogs.question(latin(Text::ChangeRadio).arg(port, label), latin(Text::Title),
        UserDialogs::Ok | UserDialogs::Cancel, UserDialogs::Ok, UserDialogs::Icon::Question);
    if (answer == UserDialogs::Ok)
        m_runner->proceed(port);
    else
        m_runner->giveUp(port);
}

// The order matters: the record is ended first so that showRuns() reads the completed run, and the
// restores are offered before the window may close. If a restore was started, closeWhenDone() does
// nothing yet and is called again from restoreFinished.
void FleetWindow::finished()
{
    m_record->end();
    lblSummary->setText(m_runner->summary());
    showRuns();
    offerRestores();
    emit runFinished();
    closeWhenDone();
}

// Busy covers the run itself, a restore after it and the time in which restores are being offered.
// Opening, adding, starting and closing all depend on it.
bool FleetWindow::isBusy() const { return isRunning() || (m_runner && m_runner->isRestoring()) || m_offering; }

// Closing while a run goes on stops it first, as Stop does; the window goes once every radio
// is done (its restore too, when one was asked for).
void FleetWindow::closeEvent(QCloseEvent *event)
{
    if (!isBusy()) {
        event->accept();
        return;
    }
    event->ignore();
    // A close is already pending, so further attempts neither ask again nor add to the summary
    // text.
    if (m_closing)
        return;
    // No question when the run is already ending or only a restore is left, since there is nothing
    // more to stop.
    if (isRunning() && !m_runner->isEnding()) {
        if (m_context.dialogs.question(latin(Text::StillRunning), latin(Text::Title),
                UserDialogs::Yes | UserDialogs::No, UserDialogs::No, UserDialogs::Icon::Warning)
            != UserDialogs::Yes)
            return;
        stop();
    }
    m_closing = true;
    lblSummary->setText(lblSummary->text() + QLatin1Char(' ') + latin(Text::ClosingSoon));
}

// close() leads back into closeEvent(), which accepts it because the window is no longer busy.
void FleetWindow::closeWhenDone()
{
    if (m_closing && !isBusy())
        close();
}

// Reads the recorded runs afresh. The table is emptied before the result is checked, so after a
// failed read it shows no outdated rows.
void FleetWindow::showRuns()
{
    QString error;
    const auto runs = FleetResults(m_context.database).runs(error);
    grdRuns->setRowCount(0);
    if (!runs) {
        m_context.dialogs.message(latin(Text::RunsNotRead).arg(error), latin(Text::Title), UserDialogs::Icon::Warning);
        return;
    }
    grdRuns->setRowCount(int(runs->size()));
    for (int r = 0; r < runs->size(); ++r) {
        const FleetResults::Run &run = runs->at(r);
        QStringList cells { QString::number(run.id), run.plan, run.started, run.ended, QString::number(run.rows()) };
        // A state that has no entry in the run's results counts as 0.
        for (const FleetRunner::State state : FleetRunner::resultStates())
            cells << QString::number(run.results.value(FleetRunner::stateName(state)));
        cells << run.note;
        for (int c = 0; c < cells.size(); ++c)
            grdRuns->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    grdRuns->resizeColumnsToContents();
}

// Nothing calls this by itself: it must run after each change of the rows, the run, a restore or
// m_offering. The condition for Stop is the one stop() tests.
void FleetWindow::updateControls()
{
    const bool busy = isBusy();
    for (QWidget *w : std::initializer_list<QWidget *> { cmdOpenPlan, cmdAddRow, chkNoPower, chkContinuous })
        w->setEnabled(!busy);
    cmdStart->setEnabled(!busy && !m_rows.isEmpty());
    cmdStop->setEnabled(isRunning() && !m_runner->isEnding());
}
