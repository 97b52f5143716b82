#include "RadioFeature.h"

#include "IniSettings.h"
#include "LineEvents.h"
#include "LineWait.h"
#include "MainWindowTexts.h"
#include "SerialLineFactory.h"
#include "SetupBuild.h"
#include "SimulatedRadio.h"
#include "TransferProgress.h"
#include "WindowSupport.h"
#include "frmCorvane.h"
#include "frmEepHex.h"
#include "frmTermSet.h"
#include "frmVerifyDlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QTimer>

namespace {

namespace Text {
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *DataCannotBeSent = "Data cannot be sent";
constexpr const char *RadioCaption = "R&adio";
constexpr const char *SimulatedRadio = "Simulated radio";
constexpr const char *SimulatedRadioFile = "Simulated radio keeping its EEPROM in the data directory";
constexpr const char *SimulatedRadioFileName = "radio.sim";
constexpr const char *NetworkPort = "Serial port on the network (RFC 2217)";
constexpr const char *NetworkPortExample = "rfc2217://localhost:2217";
constexpr const char *BufferWritten = "Buffer written to the radio";
} // namespace Text

constexpr int TermLines = 8;

// The items of "&Options" that work on the hex-view buffer.
constexpr const char *BufferItems[] = { "mnuOptShowBuffer", "mnuOptWriteBuffer", "mnuOptReadBuffer" };

// The twelve radio commands of the "&Radio" menu below "&On".
struct RadioMenuCommand {
    const char *item;
    bool (*run)(RadioOperations &ops);
    bool readsIntoRecord = false; // the current record may hold what was read afterwards
};

template<bool (RadioOperations::*command)()> bool call(RadioOperations &ops) { return (ops.*command)(); }

constexpr RadioMenuCommand RadioMenuCommands[] = {
    { "mnuRadioExtEEProm", call<&RadioOperations::checkExtEEProm> },
    { "mnuRadioVersionString", [](RadioOperations &ops) { return !ops.softwareVersion().isEmpty(); } },
    { "mnuRadioErase", call<&RadioOperations::eraseMain> },
    { "mnuRadioEraseExt", call<&RadioOperations::eraseExt> },
    { "mnuRadioWrite", call<&RadioOperations::writeMain> },
    { "mnuRadioWriteVerify", call<&RadioOperations::writeAndVerifyMain> },
    { "mnuRadioRead", call<&RadioOperations::CmdRead>, true },
    { "mnuRadioReadVerify", call<&RadioOperations::verifyMain> },
    { "mnuRadioVerifyExt", call<&RadioOperations::writeAndVerifyExt> },
    { "mnuRadioWriteExt", call<&RadioOperations::writeExt> },
    { "mnuReadExt", call<&RadioOperations::readExt>, true },
    { "mnuReadVerifyExt", call<&RadioOperations::verifyExt> },
};

// The design interval of Timer1, which a tick restores.
constexpr int Timer1Interval = 1000;

QString pulseItemName(int value)
{
    return QLatin1String(MainWindowTexts::PulseItemNamePrefix) + QString::number(value);
}

QString text(const char *s) { return QString::fromLatin1(s); }

// The box layout that holds widget, searched from root down.
QBoxLayout *layoutHolding(QLayout *root, QWidget *widget)
{
    if (!root)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(root); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < root->count(); ++i) {
        if (QBoxLayout *found = layoutHolding(root->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

QList<frmTermSet::PortEntry> offeredPorts(const QString &dataDirectory)
{
    QList<frmTermSet::PortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        QStringList about;
        for (const QString &part : { info.description(), info.manufacturer() })
            if (!part.isEmpty() && !about.contains(part))
                about << part;
        ports.append({ info.systemLocation(), about.join(QStringLiteral(", ")) });
    }
    ports.append({ QLatin1String(SimulatedRadio::Name), text(Text::SimulatedRadio) });
    ports.append(
        { QLatin1String(SimulatedRadio::FilePrefix) + QDir(dataDirectory).filePath(text(Text::SimulatedRadioFileName)),
            text(Text::SimulatedRadioFile) });
    ports.append({ text(Text::NetworkPortExample), text(Text::NetworkPort) });
    return ports;
}

} // namespace

// The line of the open port and what speaks over it.
struct RadioFeature::Link {
    std::unique_ptr<SerialLine> line;
    std::unique_ptr<RadioProtocol> protocol;
    std::unique_ptr<RadioOperations> ops;
    std::unique_ptr<LineEvents> events;
};

RadioFeature::RadioFeature(frmCorvane &window)
    : QObject(&window), m_window(window), m_iniPath(IniSettings::pathIn(window.dataDirectory())),
      m_lineFactory(makeSerialLine), m_currentPort(IniSettings::serialPortName(IniSettings::DefaultPortNo)),
      m_pulseInterval(window.state().iTurnOnOffInterval), m_log(window.dialogs()),
      m_sounds(m_soundOutput, IniSettings(m_iniPath).ReadIniFlags()),
      cmdTarget(window.findChild<QPushButton *>(QStringLiteral("cmdTarget"))),
      cmdRead(window.findChild<QPushButton *>(QStringLiteral("cmdRead"))),
      cmdWrite(window.findChild<QPushButton *>(QStringLiteral("cmdWrite"))),
      cmdReadVerify(window.findChild<QPushButton *>(QStringLiteral("cmdReadVerify"))),
      cmdWriteVerify(window.findChild<QPushButton *>(QStringLiteral("cmdWriteVerify"))),
      Term(window.findChild<QPlainTextEdit *>(QStringLiteral("Term"))),
      Timer1(window.findChild<QTimer *>(QStringLiteral("Timer1"))), m_progress(new TransferProgress)
{
    setObjectName(QStringLiteral("RadioFeature"));
    m_chooseLogFile = [this] {
        return QFileDialog::getSaveFileName(&m_window, QLatin1String(CommLog::DialogTitle), QString(),
            QLatin1String(CommLog::DialogFilter), nullptr, QFileDialog::DontConfirmOverwrite);
    };
    placeWidgets();
    wireControls();
    wireRadioMenu();
    wireOptions();
    window.radioIsReady = [this] { return fPortIsOpen() && isRadioOn(); };
    connect(&window, &frmCorvane::editingChanged, this, &RadioFeature::updateControls);
    window.installEventFilter(this);
    updateControls();
}

// The line and the objects on it go before the window's widgets are touched again.
RadioFeature::~RadioFeature()
{
    if (m_link) {
        m_link->line->disconnect(this);
        m_link->ops->disconnect(this);
    }
    m_log.disconnect(this);
}

RadioFeature *RadioFeature::of(frmCorvane &window)
{
    return window.findChild<RadioFeature *>(QStringLiteral("RadioFeature"), Qt::FindDirectChildrenOnly);
}

void RadioFeature::setTimings(const Timings &timings)
{
    m_timings = timings;
    if (m_link) {
        m_link->ops->setTimings(timings.radio);
        m_link->protocol->setDeadlines(timings.deadlines);
    }
}

bool RadioFeature::fPortIsOpen() const { return m_link && m_link->line->isOpen(); }

bool RadioFeature::isRadioOn() const { return fPortIsOpen() && m_link->ops->isRadioOn(); }

SerialLine *RadioFeature::line() const { return m_link ? m_link->line.get() : nullptr; }

RadioOperations *RadioFeature::operations() const { return m_link ? m_link->ops.get() : nullptr; }

// --- The window's controls ---------------------------------------------------------------------

// The progress bar goes above cmdExit, where the button column has room; Term goes below the
// controls, above the status panel.
void RadioFeature::placeWidgets()
{
    QWidget *central = m_window.centralWidget();
    QPushButton *cmdExit = m_window.findChild<QPushButton *>(QStringLiteral("cmdExit"));
    if (QBoxLayout *column = layoutHolding(central->layout(), cmdExit))
        column->insertWidget(column->indexOf(cmdExit), m_progress);
    m_progress->setParent(central);
    m_progress->hide();

    QWidget *status = m_window.findChild<QWidget *>(QStringLiteral("panHelpTip"));
    if (QBoxLayout *main = layoutHolding(central->layout(), status))
        main->insertWidget(main->indexOf(status), Term);
    Term->setFixedHeight(Term->fontMetrics().lineSpacing() * TermLines + 2 * Term->frameWidth() + 8);
    Term->setLineWrapMode(QPlainTextEdit::NoWrap);
    Term->hide();
}

// A command the user starts; it waits for the record being entered or edited in the window.
void RadioFeature::provideUserCommand(QObject *control, const std::function<void()> &run)
{
    m_window.provideCommand(control, [this, run] {
        if (!m_window.isEditing())
            run();
    });
}

void RadioFeature::wireControls()
{
    auto action = [this](const char *name) { return m_window.findChild<QAction *>(QLatin1String(name)); };

    provideUserCommand(cmdTarget, [this] { cmdTargetClicked(); });
    provideUserCommand(cmdReadVerify, [this] { runCommand([this] { m_link->ops->verifyMain(); }); });
    provideUserCommand(cmdWriteVerify, [this] { runCommand([this] { m_link->ops->writeAndVerifyMain(); }); });
    provideUserCommand(cmdRead, [this] { cmdReadVerify->click(); });
    provideUserCommand(cmdWrite, [this] { cmdWriteVerify->click(); });

    QAction *portOpen = action("mnuPortOpen");
    portOpen->setCheckable(true);
    provideUserCommand(portOpen, [this] { portOpenCommand(); });
    m_window.provideCommand(action("mnuPortSettings"), [this] { portSettings(); });
    connect(m_window.findChild<QMenu *>(QStringLiteral("mnuPort")), &QMenu::aboutToShow, this,
        &RadioFeature::updateControls);

    m_window.provideCommand(action("mnuFileOpenLog"), [this] { m_log.OpenLogFile(m_chooseLogFile); });
    m_window.provideCommand(action("mnuFileCloseLog"), [this] { m_log.CloseLogFile(); });
    connect(&m_log, &CommLog::openChanged, this, &RadioFeature::showTerm);
    connect(&m_log, &CommLog::termChanged, this, [this] {
        QString shown = m_log.Term().text();
        shown.remove(QLatin1Char('\r'));
        Term->setPlainText(shown);
        Term->verticalScrollBar()->setValue(Term->verticalScrollBar()->maximum());
    });
    showTerm(false);

    connect(m_progress, &TransferProgress::cancelRequested, this, [this] { m_linkState.fUserBreak = true; });
    connect(Timer1, &QTimer::timeout, this, &RadioFeature::onTimer1);
}

void RadioFeature::wireRadioMenu()
{
    QAction *on = m_window.findChild<QAction *>(QStringLiteral("mnuRadioOn"));
    on->setCheckable(true);
    provideUserCommand(on, [this] { ToggleRadio(); });
    for (const RadioMenuCommand &command : RadioMenuCommands) {
        QAction *item = m_window.findChild<QAction *>(QLatin1String(command.item));
        provideUserCommand(item, [this, command] {
            runCommand([this, command] {
                if (command.run(*m_link->ops) && command.readsIntoRecord)
                    m_window.redisplayCurrentRecord();
            });
        });
    }
    connect(m_window.findChild<QMenu *>(QStringLiteral("mnuRadio")), &QMenu::aboutToShow, this,
        &RadioFeature::updateControls);
}

void RadioFeature::wireOptions()
{
    for (const PulseMenuItem &item : PulseMenuItems) {
        QAction *action = m_window.findChild<QAction *>(pulseItemName(item.value));
        const int value = item.value;
        m_window.provideCommand(action, [this, value] { SetPulseInterval(value); });
    }
    auto provide = [this](const char *name, void (RadioFeature::*run)()) {
        provideUserCommand(m_window.findChild<QAction *>(QLatin1String(name)), [this, run] { (this->*run)(); });
    };
    provide("mnuOptShowBuffer", &RadioFeature::showBuffer);
    provide("mnuOptWriteBuffer", &RadioFeature::writeToBuffer);
    provide("mnuOptReadBuffer", &RadioFeature::readToBuffer);
}

// The enabled states and check marks that follow the port, the radio, a running command and the
// record being edited in the window.
void RadioFeature::updateControls()
{
    const bool open = fPortIsOpen();
    const bool on = isRadioOn();
    const bool idle = !m_running && !m_linkState.fBusy;
    const bool available = idle && !m_window.isEditing();
    auto action = [this](const char *name) { return m_window.findChild<QAction *>(QLatin1String(name)); };
    action("mnuPortOpen")->setChecked(open);
    action("mnuPortOpen")->setEnabled(available);
    action("mnuPortSettings")->setEnabled(!open && !m_running);
    action("mnuRadioOn")->setChecked(on);
    action("mnuRadioOn")->setEnabled(available && open);
    for (const RadioMenuCommand &command : RadioMenuCommands)
        action(command.item)->setEnabled(available && open && on);
    for (const char *item : BufferItems)
        action(item)->setEnabled(available);
    if (m_hexView)
        m_hexView->setWriteHeld(!available);
}

// --- Port ----------------------------------------------------------------------------------------

bool RadioFeature::ensureLink(const QString &portName)
{
    if (m_link && m_link->line->portName() == portName)
        return true;
    if (m_link && m_link->line->isOpen())
        return false;
    auto link = std::make_unique<Link>();
    link->line = m_lineFactory(portName);
    if (!link->line)
        return false;
    UserDialogs &dialogs = m_window.dialogs();
    EepromImages &images = m_window.images();
    link->protocol = std::make_unique<RadioProtocol>(*link->line, m_linkState, images, dialogs, &m_log);
    link->protocol->setDeadlines(m_timings.deadlines);
    link->ops = std::make_unique<RadioOperations>(*link->line, m_linkState, *link->protocol, images, dialogs, m_sounds);
    link->ops->setTimings(m_timings.radio);
    link->ops->setPulseInterval(m_pulseInterval);
    link->events = std::make_unique<LineEvents>(*link->line, m_linkState, dialogs);

    RadioOperations &ops = *link->ops;
    ops.beginRadioOp = [this] { m_window.BeginRadioOp(); };
    ops.endRadioOp = [this] { m_window.EndRadioOp(); };
    ops.unloadEditors = [this] { m_window.UnloadEditors(); };
    ops.presentVerify = [this](const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool extended) {
        return frmVerifyDlg::present(
            &m_window, m_window.dialogs(), database, radio, extended, m_linkState.fUserBreak, &m_sounds);
    };
    connect(&ops, &RadioOperations::targetCaptionChanged, cmdTarget, &QPushButton::setText);
    connect(&ops, &RadioOperations::radioOnChanged, this, &RadioFeature::onRadioOnChanged);
    connect(link->protocol.get(), &RadioProtocol::recordStarted, m_progress, &TransferProgress::showRecord);
    connect(link->events.get(), &LineEvents::toggleRadioRequested, this, &RadioFeature::ToggleRadio);
    connect(link->line.get(), &SerialLine::clearToSendChanged, this, &RadioFeature::updateControls);
    m_link = std::move(link);
    return true;
}

bool RadioFeature::openLine()
{
    if (!ensureLink(m_currentPort) || !m_link->line->open(m_settings))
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
    m_currentPort = portToOpen();
    if (!openLine()) {
        m_window.dialogs().errorSound();
        const QString error = m_link ? m_link->line->errorString() : QString();
        m_window.dialogs().message(error.isEmpty() ? m_currentPort : error, QString(), UserDialogs::Icon::Warning);
        updateControls();
        return;
    }
    ToggleRadio();
}

QString RadioFeature::portToOpen() const
{
    return m_portOverride.isEmpty() ? IniSettings(m_iniPath).portName(m_currentPort) : m_portOverride;
}

void RadioFeature::closePort()
{
    SerialLine &line = *m_link->line;
    line.setRequestToSend(false);
    if (line.isClearToSend())
        ToggleRadio();
    Timer1->stop();
    line.close();
    cmdTarget->setText(text(Text::RadioCaption));
    cmdRead->setEnabled(false);
    cmdWrite->setEnabled(false);
    updateControls();
}

void RadioFeature::portSettings()
{
    if (fPortIsOpen() || m_running)
        return;
    m_currentPort = portToOpen();
    frmTermSet dialog(
        { m_currentPort, m_settings, m_echo }, offeredPorts(m_window.dataDirectory()), m_window.dialogs(),
        [this](const frmTermSet::Choice &c) { return applyPortChoice(c.portName, c.settings, c.echo); }, &m_window);
    dialog.exec();
}

// OK of the settings dialog: a new port is used (reopened when the port was open) and kept in
// the INI file; then the line settings. An error text when the port would not open again.
QString RadioFeature::applyPortChoice(const QString &portName, const SerialLine::Settings &settings, bool echo)
{
    const bool wasOpen = fPortIsOpen();
    if (wasOpen)
        m_link->line->close();
    const QString previousPort = m_currentPort;
    const SerialLine::Settings previousSettings = m_settings;
    m_currentPort = portName;
    m_settings = settings;
    if (wasOpen && !openLine()) {
        const QString error = m_link->line->errorString();
        m_currentPort = previousPort;
        m_settings = previousSettings;
        openLine();
        return error.isEmpty() ? portName : error;
    }
    if (portName != previousPort) {
        m_portOverride.clear();
        IniSettings(m_iniPath).writePortName(portName);
    }
    m_echo = echo;
    updateControls();
    return {};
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
            m_link->ops->ToggleRadio();
        },
        false);
    if (isRadioOn())
        startTimer1(PowerOnCheckTag, m_timings.powerOnCheckMs);
    else
        Timer1->stop();
}

void RadioFeature::onRadioOnChanged(bool on)
{
    m_window.findChild<QAction *>(QStringLiteral("mnuRadioOn"))->setChecked(on);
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
    m_running = true;
    m_window.setRadioCommandRunning(true);
    m_link->ops->setSetup(&m_window.database(), m_window.state().gCurrentId);
    m_link->ops->fExtEEProm = m_window.state().fExtEEProm;
    updateControls();
    if (transfer)
        m_progress->start();
    command();
    m_progress->finish();
    m_running = false;
    m_window.state().fExtEEProm = m_link->ops->fExtEEProm;
    m_window.setRadioCommandRunning(false);
    updateControls();
}

void RadioFeature::startTimer1(const char *tag, int intervalMs)
{
    Timer1->stop();
    Timer1->setProperty(TagProperty, QLatin1String(tag));
    Timer1->setInterval(intervalMs);
    Timer1->start();
}

// A tick does what the tag says once: the check of the radio's power-on output, or the write
// of the hex-view buffer.
void RadioFeature::onTimer1()
{
    const QString tag = Timer1->property(TagProperty).toString();
    Timer1->stop();
    Timer1->setProperty(TagProperty, QString());
    Timer1->setInterval(Timer1Interval);
    if (tag == QLatin1String(PowerOnCheckTag)) {
        // A command that runs reads (and drains) the input itself.
        runCommand([this] { m_link->ops->postPowerOnCheck(); }, false);
    } else if (tag == QLatin1String(HexWriteTag)) {
        // Like every write, it ends with a power pulse, so that the radio restarts with what it
        // now holds.
        const EepromImages::Bytes bytes = m_hexWrite;
        runCommand([this, bytes] {
            const QByteArray data(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
            const bool written = m_link->ops->writeImage(data, false);
            m_link->ops->ToggleRadio();
            if (written)
                m_window.ShowStatus(text(Text::BufferWritten));
        });
    }
}

void RadioFeature::SetPulseInterval(int n)
{
    const PulseIntervalChoice choice = IniSettings(m_iniPath).SetPulseInterval(n);
    m_pulseInterval = choice.iTurnOnOffInterval;
    m_window.state().iTurnOnOffInterval = m_pulseInterval;
    if (m_link)
        m_link->ops->setPulseInterval(m_pulseInterval);
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i) {
        QAction *item = m_window.findChild<QAction *>(pulseItemName(PulseMenuItems[i].value));
        item->setChecked(int(i) == choice.checkedItem);
    }
    QAction *other = m_window.findChild<QAction *>(QStringLiteral("mnuOptPulsIntOther"));
    other->setVisible(choice.isOther());
    other->setChecked(choice.isOther());
    if (choice.isOther())
        other->setText(choice.otherCaption);
}

// --- Hex-view buffer -----------------------------------------------------------------------------

frmEepHex *RadioFeature::hexView()
{
    if (!m_hexView) {
        m_hexView = new frmEepHex(
            m_window.dialogs(), [this] { return fPortIsOpen(); }, &m_window);
        m_hexView->setWindowFlag(Qt::Window);
        m_hexView->setAttribute(Qt::WA_DeleteOnClose);
        m_hexView->setWriteHeld(m_running || m_window.isEditing());
        connect(m_hexView, &frmEepHex::writeRequested, this, [this](const EepromImages::Bytes &bytes) {
            m_hexWrite = bytes;
            startTimer1(HexWriteTag, 1);
        });
    }
    m_window.registerWindow(m_hexView);
    return m_hexView;
}

// The view goes when it closes; a new one shows the new buffer.
void RadioFeature::closeHexView()
{
    if (m_hexView)
        m_hexView->close();
    m_hexView = nullptr;
}

void RadioFeature::showBuffer()
{
    frmEepHex *view = hexView();
    view->show();
    view->raise();
}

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
        if (!m_link->ops->readImage(false))
            return;
        closeHexView();
        hexView()->setBuffer(m_window.images().EepImage.Data);
        showBuffer();
    });
}

void RadioFeature::writeToBuffer()
{
    m_window.BeginRadioOp();
    closeHexView();
    SetupBuild build(m_window.database(), m_window.images(), m_window.dialogs(), m_window.state().gCurrentId);
    build.unloadEditors = [this] { m_window.UnloadEditors(); };
    const bool built = m_window.state().gCurrentId != 0 && build.EEPromData();
    if (built) {
        hexView()->setBuffer(m_window.images().EepStaging);
        showBuffer();
    }
    m_window.EndRadioOp();
}

// --- Log -----------------------------------------------------------------------------------------

// "&Open Log " while no log is open, "&Close Log " while one is; Term shows below the
// controls while it is open, and the window grows by its height.
void RadioFeature::showTerm(bool open)
{
    m_window.findChild<QAction *>(QStringLiteral("mnuFileOpenLog"))->setEnabled(!open);
    m_window.findChild<QAction *>(QStringLiteral("mnuFileCloseLog"))->setEnabled(open);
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
        m_linkState.fUserBreak = true;
        return false;
    }
    if (fPortIsOpen()) {
        if (isRadioOn())
            cmdTargetClicked();
        if (!drainOutput())
            return false;
        Timer1->stop();
        m_link->line->close();
        updateControls();
    }
    m_log.CloseLogFile();
    return true;
}

bool RadioFeature::drainOutput()
{
    const SerialLine &line = *m_link->line;
    const bool noBreak = false;
    auto drained = [&line] { return line.bytesToWrite() == 0; };
    int waitMs = m_timings.drainMs;
    while (!waitUntil(drained, QDeadlineTimer(waitMs), noBreak, &line)) {
        const UserDialogs::Button answer = m_window.dialogs().question(text(Text::DataCannotBeSent),
            text(Text::ProgramTitle), UserDialogs::Abort | UserDialogs::Retry | UserDialogs::Ignore, UserDialogs::Retry,
            UserDialogs::Icon::Question);
        if (answer == UserDialogs::Abort)
            return false;
        if (answer == UserDialogs::Ignore)
            return true;
        waitMs = m_timings.drainRetryMs;
    }
    return true;
}

void installRadioFeature(frmCorvane &window) { new RadioFeature(window); }
