// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioFeature.h"

#include "HexViewBuffer.h"
#include "IniSettings.h"
#include "Latin.h"
#include "LineEvents.h"
#include "MainWindowControls.h"
#include "PortProblems.h"
#include "PortTexts.h"
#include "RadioCommandRunner.h"
#include "RadioCommandTable.h"
#include "RadioSession.h"
#include "TERMSET.h"
#include "TransferProgress.h"
#include "WindowSupport.h"
#include "frmCorvane.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

namespace {

namespace Text {
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *DataCannotBeSent = "Data cannot be sent";
constexpr const char *RadioCaption = "R&adio";
constexpr const char *BufferWritten = "Buffer written to the radio";
} // namespace Text

// The items of "&Options" that work on the hex-view buffer.
using Item = QAction *MainWindowControls::*;
constexpr Item BufferItems[] = { &MainWindowControls::mnuOptShowBuffer, &MainWindowControls::mnuOptWriteBuffer,
    &MainWindowControls::mnuOptReadBuffer };

// The twelve radio commands of the "&Radio" menu below "&On": those that need no setup, and the
// jobs on the current setup.
struct RadioMenuCommand {
    Item item;
    RadioCommandTable::Id command;
};

using Controls = MainWindowControls;
using Id = RadioCommandTable::Id;
constexpr RadioMenuCommand RadioMenuCommands[] = {
    { &Controls::mnuRadioExtEEProm, Id::ProbeExt },
    { &Controls::mnuRadioVersionString, Id::Version },
    { &Controls::mnuRadioErase, Id::EraseMain },
    { &Controls::mnuRadioEraseExt, Id::EraseExt },
    { &Controls::mnuRadioWrite, Id::WriteMain },
    { &Controls::mnuRadioWriteVerify, Id::WriteAndVerifyMain },
    { &Controls::mnuRadioRead, Id::ReadMain },
    { &Controls::mnuRadioReadVerify, Id::VerifyMain },
    { &Controls::mnuRadioVerifyExt, Id::WriteAndVerifyExt },
    { &Controls::mnuRadioWriteExt, Id::WriteExt },
    { &Controls::mnuReadExt, Id::ReadExt },
    { &Controls::mnuReadVerifyExt, Id::VerifyExt },
};

// The design interval of Timer1, which a tick restores.
constexpr int Timer1Interval = 1000;

} // namespace

RadioFeature::RadioFeature(frmCorvane &window)
    : QObject(&window), m_window(window), m_controls(window.controls()),
      m_iniPath(IniSettings::pathIn(window.dataDirectory())), m_trail(window.dialogs()),
      m_session(new RadioSession(m_trail, m_soundOutput, IniSettings(m_iniPath).ReadIniFlags(), this)),
      m_port(*m_session, m_iniPath), m_progress(new TransferProgress)
{
    m_hexBuffer = new HexViewBuffer(
        window, [this] { return fPortIsOpen(); }, [this] { return m_running || m_window.isEditing(); }, this);
    connect(m_hexBuffer, &HexViewBuffer::writeRequested, this, [this] { startTimer1(HexWriteTag, 1); });
    setObjectName(QStringLiteral("RadioFeature"));
    m_port.lineMade = [this](SerialLine &line) { followLine(line); };
    m_chooseLogFile = [this] {
        return QFileDialog::getSaveFileName(&m_window, QLatin1String(CommLog::DialogTitle), QString(),
            QLatin1String(CommLog::DialogFilter), nullptr, QFileDialog::DontConfirmOverwrite);
    };
    m_session->setPulseInterval(window.state().iTurnOnOffInterval);
    RadioHooks &hooks = m_session->hooks();
    hooks.beginRadioOp = [this] { m_window.BeginRadioOp(); };
    hooks.endRadioOp = [this] { m_window.EndRadioOp(); };
    hooks.unloadEditors = [this] { m_window.UnloadEditors(); };
    m_runner = std::make_unique<RadioCommandRunner>(window, *m_session, m_trail, m_iniPath);
    m_session->setBackupBeforeWrite(IniSettings(m_iniPath).readBackupBeforeWrite());
    // The progress bar goes above cmdExit, where the button column has room.
    m_window.addToButtonColumn(m_progress);
    m_progress->hide();
    wireControls();
    wireRadioMenu();
    wireOptions();
    window.radioIsReady = [this] { return fPortIsOpen() && isRadioOn(); };
    connect(&window, &frmCorvane::editingChanged, this, &RadioFeature::updateControls);
    window.installEventFilter(this);
    updateControls();
}

RadioFeature *RadioFeature::of(frmCorvane &window)
{
    return window.findChild<RadioFeature *>(QStringLiteral("RadioFeature"), Qt::FindDirectChildrenOnly);
}

void RadioFeature::setTimings(const Timings &timings)
{
    m_timings = timings;
    m_session->setTimings(timings.radio);
    m_session->setDeadlines(timings.deadlines);
}

bool RadioFeature::fPortIsOpen() const { return m_session->isOpen(); }

bool RadioFeature::isRadioOn() const { return fPortIsOpen() && m_session->operations()->isRadioOn(); }

CommLog &RadioFeature::log() { return m_session->log(); }

int RadioFeature::pulseInterval() const { return m_session->pulseInterval(); }

// --- The window's controls ---------------------------------------------------------------------

// A command the user starts; it waits for the record being entered or edited in the window.
template<class Control> void RadioFeature::provideUserCommand(Control *control, const std::function<void()> &run)
{
    m_window.provideCommand(control, [this, run] {
        if (!m_window.isEditing())
            run();
    });
}

void RadioFeature::wireControls()
{
    const MainWindowControls &c = m_controls;
    provideUserCommand(c.cmdTarget, [this] { cmdTargetClicked(); });
    provideUserCommand(c.cmdReadVerify, [this] { runTableCommand(RadioCommandTable::Id::VerifyMain); });
    provideUserCommand(c.cmdWriteVerify, [this] { runTableCommand(RadioCommandTable::Id::WriteAndVerifyMain); });
    provideUserCommand(c.cmdRead, [this] { m_controls.cmdReadVerify->click(); });
    provideUserCommand(c.cmdWrite, [this] { m_controls.cmdWriteVerify->click(); });

    c.mnuPortOpen->setCheckable(true);
    provideUserCommand(c.mnuPortOpen, [this] { portOpenCommand(); });
    m_window.provideCommand(c.mnuPortSettings, [this] { portSettings(); });
    connect(c.mnuPort, &QMenu::aboutToShow, this, &RadioFeature::updateControls);

    CommLog &log = m_session->log();
    m_window.provideCommand(c.mnuFileOpenLog, [this] { m_session->log().OpenLogFile(m_chooseLogFile); });
    m_window.provideCommand(c.mnuFileCloseLog, [this] { m_session->log().CloseLogFile(); });
    connect(&log, &CommLog::openChanged, this, &RadioFeature::showTerm);
    connect(&log, &CommLog::termChanged, this, [this] {
        QString shown = m_session->log().Term().text();
        shown.remove(QLatin1Char('\r'));
        QPlainTextEdit *Term = m_controls.Term;
        Term->setPlainText(shown);
        Term->verticalScrollBar()->setValue(Term->verticalScrollBar()->maximum());
    });
    showTerm(false);

    connect(m_progress, &TransferProgress::cancelRequested, this, [this] { m_session->state().fUserBreak = true; });
    connect(c.Timer1, &QTimer::timeout, this, &RadioFeature::onTimer1);
}

void RadioFeature::wireRadioMenu()
{
    m_controls.mnuRadioOn->setCheckable(true);
    provideUserCommand(m_controls.mnuRadioOn, [this] { ToggleRadio(); });
    for (const RadioMenuCommand &item : RadioMenuCommands)
        provideUserCommand(m_controls.*item.item, [this, item] { runTableCommand(item.command); });
    connect(m_controls.mnuRadio, &QMenu::aboutToShow, this, &RadioFeature::updateControls);
}

void RadioFeature::wireOptions()
{
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i) {
        const int value = PulseMenuItems[i].value;
        m_window.provideCommand(m_controls.pulseItems[i], [this, value] { SetPulseInterval(value); });
    }
    provideUserCommand(m_controls.mnuOptShowBuffer, [this] { m_hexBuffer->show(); });
    provideUserCommand(m_controls.mnuOptWriteBuffer, [this] { m_hexBuffer->fillFromSetup(); });
    provideUserCommand(m_controls.mnuOptReadBuffer, [this] { readToBuffer(); });
}

// The enabled states and check marks that follow the port, the radio, a running command and the
// record being edited in the window.
void RadioFeature::updateControls()
{
    const MainWindowControls &c = m_controls;
    const bool open = fPortIsOpen();
    const bool on = isRadioOn();
    const bool idle = !m_running && !m_session->state().fBusy;
    const bool available = idle && !m_window.isEditing();
    c.mnuPortOpen->setChecked(open);
    c.mnuPortOpen->setEnabled(available);
    c.mnuPortSettings->setEnabled(!open && !m_running);
    c.mnuRadioOn->setChecked(on);
    c.mnuRadioOn->setEnabled(available && open);
    for (const RadioMenuCommand &command : RadioMenuCommands)
        (c.*command.item)->setEnabled(available && open && on);
    for (const Item item : BufferItems)
        (c.*item)->setEnabled(available);
    m_hexBuffer->setWriteHeld(!available);
    emit controlsChanged();
}

// --- Port ----------------------------------------------------------------------------------------

// A line made for the port: its events, the radio's caption and power, the transfer's records.
void RadioFeature::followLine(SerialLine &line)
{
    auto *events = new LineEvents(line, m_session->state(), m_window.dialogs(), &line);
    RadioOperations &ops = *m_session->operations();
    connect(&ops, &RadioOperations::targetCaptionChanged, m_controls.cmdTarget, &QPushButton::setText);
    connect(&ops, &RadioOperations::radioOnChanged, this, &RadioFeature::onRadioOnChanged);
    connect(m_session->protocol(), &RadioProtocol::recordStarted, m_progress, &TransferProgress::showRecord);
    connect(events, &LineEvents::toggleRadioRequested, this, &RadioFeature::ToggleRadio);
    connect(&line, &SerialLine::clearToSendChanged, this, &RadioFeature::updateControls);
}

bool RadioFeature::openLine()
{
    if (!m_port.open())
        return false;
    updateControls();
    return true;
}

// "&Port"/"&Open": opens the port the INI file (or this run's override) names and switches the
// radio on, or switches the radio off and closes the port.
void RadioFeature::portOpenCommand()
{
    if (m_running)
        return;
    SetPulseInterval(IniSettings(m_iniPath).readTurnOnOffInterval());
    if (fPortIsOpen()) {
        closePort();
        return;
    }
    m_port.takePortToOpen();
    if (!openLine()) {
        m_window.dialogs().errorSound();
        const SerialLine *line = m_session->line();
        m_window.dialogs().message(
            line ? PortProblems::openFailureText(*line) : m_port.current(), QString(), UserDialogs::Icon::Warning);
        updateControls();
        return;
    }
    ToggleRadio();
    if (!isRadioOn())
        m_window.dialogs().message(QString::fromLatin1(PortTexts::NoRadioSwitchedOn).arg(m_port.current()), QString(),
            UserDialogs::Icon::Warning);
}

void RadioFeature::closePort()
{
    SerialLine &line = *m_session->line();
    line.setRequestToSend(false);
    if (line.isClearToSend())
        ToggleRadio();
    m_controls.Timer1->stop();
    m_session->close();
    m_controls.cmdTarget->setText(latin(Text::RadioCaption));
    m_controls.cmdRead->setEnabled(false);
    m_controls.cmdWrite->setEnabled(false);
    updateControls();
}

void RadioFeature::portSettings()
{
    if (fPortIsOpen() || m_running)
        return;
    m_port.takePortToOpen();
    TERMSET dialog(
        m_port.choice(), RadioPort::offeredPorts(m_window.dataDirectory()), m_window.dialogs(),
        [this](const TERMSET::Choice &choice) {
            const QString error = m_port.apply(choice);
            updateControls();
            return error;
        },
        &m_window);
    dialog.exec();
}

// --- Radio ---------------------------------------------------------------------------------------

void RadioFeature::cmdTargetClicked()
{
    if (m_running)
        return;
    if (!fPortIsOpen()) {
        portOpenCommand();
        return;
    }
    ToggleRadio();
    m_window.ShowStatus(QString());
}

// One power pulse. A radio that came on is checked for a fault report by Timer1's next tick.
void RadioFeature::ToggleRadio()
{
    if (!fPortIsOpen())
        return;
    runCommand(
        [this] {
            const CursorOverride hourglass(Qt::WaitCursor);
            m_session->operations()->ToggleRadio();
        },
        false);
    if (isRadioOn())
        startTimer1(PowerOnCheckTag, m_timings.powerOnCheckMs);
    else
        m_controls.Timer1->stop();
}

void RadioFeature::onRadioOnChanged(bool on)
{
    m_controls.mnuRadioOn->setChecked(on);
    if (!on)
        m_window.state().fExtEEProm = false;
}

// Runs one radio command on the open port with the current setup; the progress bar with its
// Cancel button shows while a transfer may run. A command asked for while one runs is ignored.
// The window holds its record controls meanwhile, so the setup the command was given is still
// the current one when a read asks to be saved into it.
void RadioFeature::runCommand(const std::function<void()> &command, bool transfer)
{
    if (m_running || !fPortIsOpen())
        return;
    RadioOperations &ops = *m_session->operations();
    m_running = true;
    m_window.setRadioCommandRunning(true);
    m_runner->jobs().setSetup(m_window.state().gCurrentId);
    ops.fExtEEProm = m_window.state().fExtEEProm;
    updateControls();
    if (transfer)
        m_progress->start();
    command();
    // A write that was cut: the image kept before it goes back, as the user asked. The radio
    // still waits for the rest of the cut record; switching it off ends that, and the restore
    // switches it on again.
    if (const auto restore = m_runner->takeAskedRestore()) {
        if (isRadioOn())
            m_session->operations()->ToggleRadio();
        m_runner->restore(*restore);
    }
    m_progress->finish();
    m_running = false;
    m_window.state().fExtEEProm = ops.fExtEEProm;
    m_window.setRadioCommandRunning(false);
    updateControls();
    emit commandEnded();
}

// A command of the table from the menu or a button; a read into the setup shows the record again.
void RadioFeature::runTableCommand(RadioCommandTable::Id id)
{
    runCommand([this, id] {
        const RadioCommandTable::Command &command = RadioCommandTable::command(id);
        if (m_runner->run(command) && command.readsIntoSetup)
            m_window.redisplayCurrentRecord();
    });
}

bool RadioFeature::restoreImage(qint64 imageId)
{
    bool restored = false;
    runCommand([&] { restored = m_runner->restore(imageId); });
    return restored;
}

void RadioFeature::startTimer1(const char *tag, int intervalMs)
{
    QTimer *Timer1 = m_controls.Timer1;
    Timer1->stop();
    Timer1->setProperty(TagProperty, QLatin1String(tag));
    Timer1->setInterval(intervalMs);
    Timer1->start();
}

// A tick does what the tag says once: the check of the radio's power-on output, or the write
// of the hex-view buffer.
void RadioFeature::onTimer1()
{
    QTimer *Timer1 = m_controls.Timer1;
    const QString tag = Timer1->property(TagProperty).toString();
    Timer1->stop();
    Timer1->setProperty(TagProperty, QString());
    Timer1->setInterval(Timer1Interval);
    if (tag == QLatin1String(PowerOnCheckTag)) {
        // A command that runs reads (and drains) the input itself.
        runCommand([this] { m_session->operations()->postPowerOnCheck(); }, false);
    } else if (tag == QLatin1String(HexWriteTag)) {
        // Like every write, it ends with a power pulse, so that the radio restarts with what it
        // now holds.
        const EepromImages::Bytes bytes = m_hexBuffer->toWrite();
        runCommand([this, bytes] {
            const bool written = m_runner->run(RadioCommandTable::command(RadioCommandTable::Id::WriteImage), &bytes);
            m_session->operations()->ToggleRadio();
            if (written)
                m_window.ShowStatus(latin(Text::BufferWritten));
        });
    }
}

void RadioFeature::SetPulseInterval(int n)
{
    const PulseIntervalChoice choice = IniSettings(m_iniPath).SetPulseInterval(n);
    m_session->setPulseInterval(choice.iTurnOnOffInterval);
    m_window.state().iTurnOnOffInterval = choice.iTurnOnOffInterval;
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i)
        m_controls.pulseItems[i]->setChecked(int(i) == choice.checkedItem);
    QAction *other = m_controls.mnuOptPulsIntOther;
    other->setVisible(choice.isOther());
    other->setChecked(choice.isOther());
    if (choice.isOther())
        other->setText(choice.otherCaption);
}

// --- Hex-view buffer -----------------------------------------------------------------------------

void RadioFeature::readToBuffer()
{
    if (!fPortIsOpen()) {
        m_window.dialogs().errorSound();
        return;
    }
    if (!isRadioOn())
        cmdTargetClicked();
    runCommand([this] {
        m_window.UnloadEditors();
        if (!m_runner->run(RadioCommandTable::command(RadioCommandTable::Id::ReadImage)))
            return;
        m_hexBuffer->showBytes(m_session->images().EepImage.Data);
    });
}

// --- Log -----------------------------------------------------------------------------------------

// "&Open Log " while no log is open, "&Close Log " while one is; Term shows below the
// controls while it is open, and the window grows by its height.
void RadioFeature::showTerm(bool open)
{
    m_controls.mnuFileOpenLog->setEnabled(!open);
    m_controls.mnuFileCloseLog->setEnabled(open);
    QPlainTextEdit *Term = m_controls.Term;
    if (open == Term->isVisible())
        return;
    if (open)
        m_sizeWithoutTerm = m_window.size();
    Term->setVisible(open);
    if (!m_sizeWithoutTerm.isValid())
        return;
    const int spacing = m_window.centralWidget()->layout()->spacing();
    m_window.setFixedSize(m_sizeWithoutTerm + QSize(0, open ? Term->height() + spacing : 0));
}

// --- Shutdown ------------------------------------------------------------------------------------

bool RadioFeature::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Close && !shutDown()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The radio's part of ending the program: a radio that is on is switched off, the output is
// given time to drain, the port is closed and so is the log. False when the user chose to stay
// (Abort), or while a command runs (which is asked to stop).
bool RadioFeature::shutDown()
{
    if (m_running) {
        m_session->state().fUserBreak = true;
        return false;
    }
    if (fPortIsOpen()) {
        if (isRadioOn())
            cmdTargetClicked();
        if (!drainOutput())
            return false;
        m_controls.Timer1->stop();
        m_session->close();
        updateControls();
    }
    m_session->log().CloseLogFile();
    return true;
}

bool RadioFeature::drainOutput()
{
    int waitMs = m_timings.drainMs;
    while (!m_session->drain(waitMs)) {
        const UserDialogs::Button answer = m_window.dialogs().question(latin(Text::DataCannotBeSent),
            latin(Text::ProgramTitle), UserDialogs::Abort | UserDialogs::Retry | UserDialogs::Ignore,
            UserDialogs::Retry, UserDialogs::Icon::Question);
        if (answer == UserDialogs::Abort)
            return false;
        if (answer == UserDialogs::Ignore)
            return true;
        waitMs = m_timings.drainRetryMs;
    }
    return true;
}

RadioFeature &installRadioFeature(frmCorvane &window) { return *new RadioFeature(window); }
