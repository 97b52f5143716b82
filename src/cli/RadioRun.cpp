// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioRun.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "IniSettings.h"
#include "LineWait.h"
#include "PortProblems.h"
#include "PortTexts.h"
#include "RadioCommands.h"
#include "RadioProtocol.h"
#include "SerialLineFactory.h"
#include "SerialPorts.h"
#include "SimulatedRadio.h"

namespace {

using CliMessages::text;

// Takes one radio command from its options to its row in the radio log. start() checks the
// options, watches the signals, opens the database and the port and switches the radio on; the
// caller then works through radio() and ops(). logged() or loggedRestore() ends the command:
// finish() switches the radio off and closes the port, and only then is the row built and
// appended. m_opening and m_started keep how far start() came, so that an early end undoes and
// logs no more than what was begun.
constexpr int DrainMs = 5000;
constexpr int DefaultBaud = 9600;

} // namespace

// Members are built in the order of the header, not of this list: m_bell and m_trail must stay
// declared before m_radio and m_audit, which receive them here. The arguments are kept by
// reference and must outlive the run.
RadioRun::RadioRun(CliSession &session, const Arguments &arguments, const char *operation)
    : m_session(session), m_arguments(arguments), m_trail(session.dialogs()), m_radio(m_trail, m_bell, IniFlags {}),
      m_audit(m_radio, m_trail, QLatin1String(operation), arguments.number(Option::Setup))
{
    m_audit.setLabel(arguments.value(QStringLiteral("--label")));
}

std::optional<QString> RadioRun::portName()
{
    // Only without --port is the data directory needed, and only then can this fail.
    if (m_arguments.has(QStringLiteral("--port")))
        return m_arguments.value(QStringLiteral("--port"));
    QString dir;
    if (!m_session.dataDirectory(dir))
        return std::nullopt;
    return IniSettings(IniSettings::pathIn(dir)).portName(SerialPorts::defaultPort());
}

std::optional<int> RadioRun::checkOptions()
{
    if (!m_arguments.has(QStringLiteral("--pulse")))
        return std::nullopt;
    const qint64 pulse = m_arguments.number(QStringLiteral("--pulse"));
    // Both limits are themselves allowed.
    if (pulse >= IniSettings::MinTurnOnOffInterval && pulse <= IniSettings::MaxTurnOnOffInterval)
        return std::nullopt;
    m_session.fail(text(CliMessages::BadPulse));
    return ExitUsage;
}

// What a signal does is said at once; what it ends runs in the event loop.
void RadioRun::watchSignals()
{
    // start() and interrupt() both come here; a second watch would overwrite the pipe and the
    // saved handlers of the first.
    if (m_interrupt)
        return;
    m_interrupt = std::make_unique<InterruptWatch>();
    const auto say = [this](const char *withPower, const char *without, int signal) {
        // The order matters: a signal can come before the line is attached, so ops() is asked only
        // once m_started is set.
        const bool power = m_started && !m_arguments.has(QStringLiteral("--no-power")) && ops().isRadioOn();
        m_session.fail(text(power ? withPower : without).arg(InterruptWatch::signalName(signal)));
    };
    m_interrupt->first = [this, say](int signal) {
        // Only flags are set here, which the waits of the radio link see; the switching off is
        // left to finish().
        m_radio.state().cancelled = true;
        m_radio.state().fUserBreak = true;
        say(CliMessages::Ending, CliMessages::EndingWithoutPower, signal);
    };
    m_interrupt->again
        = [say](int signal) { say(CliMessages::StillEnding, CliMessages::StillEndingWithoutPower, signal); };
}

std::optional<int> RadioRun::start()
{
    if (const auto wrong = checkOptions())
        return wrong;
    // Installed before the port opens, so that a signal cannot kill the process while the radio is
    // on.
    watchSignals();
    SetupDatabase *database = m_session.database();
    if (!database)
        return ExitFailure;
    m_archive = std::make_unique<ImageArchive>(m_radio, *database);
    QString dir;
    int pulse = IniSettings::DefaultTurnOnOffInterval;
    if (m_arguments.has(QStringLiteral("--pulse")))
        pulse = int(m_arguments.number(QStringLiteral("--pulse")));
    // Without a data directory the defaults stand and the run goes on; portName() makes it a
    // failure, and only when --port is absent.
    if (m_session.dataDirectory(dir)) {
        const IniSettings ini(IniSettings::pathIn(dir));
        m_radio.sounds().setFlags(ini.ReadIniFlags());
        m_radio.setBackupBeforeWrite(ini.readBackupBeforeWrite() && !m_arguments.has(QStringLiteral("--no-backup")));
        m_audit.setKeptDays(ini.readRadioLogDays());
        if (!m_arguments.has(QStringLiteral("--pulse")))
            pulse = ini.SetPulseInterval(ini.readTurnOnOffInterval()).iTurnOnOffInterval;
    }
    const auto port = portName();
    if (!port)
        return ExitFailure;

    m_radio.attach(makeSerialLine(*port));
    // Set before open(), so a port that does not open still gets its row in the radio log, while
    // the failures above leave none.
    m_opening = true;
    m_audit.begin();
    CliDialogs &dialogs = m_session.dialogs();
    QObject::connect(m_radio.protocol(), &RadioProtocol::recordStarted, m_radio.protocol(), [&dialogs](int record) {
        dialogs.showProgress(text(CliMessages::RecordProgress).arg(record).arg(RadioCommand::RecordCount));
    });
    SerialLine &line = *m_radio.line();
    SerialLine::Settings settings;
    settings.baud
        = m_arguments.has(QStringLiteral("--baud")) ? int(m_arguments.number(QStringLiteral("--baud"))) : DefaultBaud;
    if (!line.open(settings)) {
        fail(text(CliMessages::PortNotOpened).arg(PortProblems::namedError(line)));
        if (const QString advice = PortProblems::adviceAfterOpen(line); !advice.isEmpty())
            fail(advice);
        return ExitFailure;
    }

    // m_started is still false, so when the log file does not open, finish() closes the port
    // without switching the radio.
    if (m_arguments.has(QStringLiteral("--log"))) {
        const QString file = m_arguments.value(QStringLiteral("--log"));
        m_radio.log().OpenLogFile([file] { return file; });
        if (!m_radio.log().isOpen())
            return fail(text(CliMessages::LogNotOpened).arg(file));
    }
    m_radio.setPulseInterval(pulse);
    // Set before the first pulse, so that finish() also switches off a radio whose start was
    // broken off.
    m_started = true;

    if (m_arguments.has(QStringLiteral("--no-power"))) {
        m_radio.setPowerControl(false);
        // A simulated radio wired without power control is simply on.
        if (auto *sim = qobject_cast<SimulatedRadio *>(&line))
            sim->setPoweredOn(true);
        return std::nullopt;
    }
    if (m_byHand) {
        // Until someone switches a radio on at this cable.
        waitUntil([&line] { return line.isClearToSend(); }, QDeadlineTimer::Forever, m_radio.state().cancelled, &line);
        // The wait also ends on a cancel, so the line is asked again whether a radio came on.
        if (!line.isClearToSend())
            return ExitFailure;
    } else if (!ops().ToggleRadio()) {
        // After a cancel the signal's own message has been shown; a second one about a missing
        // radio would mislead.
        return m_radio.state().cancelled ? ExitFailure : fail(text(PortTexts::NoRadioSwitchedOn).arg(*port));
    }
    // True means that the check failed.
    if (ops().postPowerOnCheck())
        return ExitFailure;
    return std::nullopt;
}

void RadioRun::interrupt(int signal, const QString &why)
{
    watchSignals();
    // Only the first end counts. received() also finds a signal that is still in the pipe; that
    // one then wins and why is not said.
    if (m_interrupt->received())
        return;
    fail(why);
    // Takes the same way through the pipe as a real signal, so the cancel flags are set when the
    // pipe is next read.
    m_interrupt->interrupt(signal);
}

int RadioRun::fail(const QString &text)
{
    m_trail.note(text);
    return m_session.fail(text);
}

// The row is handed over as a function because it can be built only after finish(), which may
// still add messages and take a signal.
int RadioRun::logged(int status, const EepromImages::Bytes *image, bool mainImage)
{
    return append(status, [&](bool ok) { return m_audit.entry(ok, image, mainImage); });
}

int RadioRun::loggedRestore(int status)
{
    // m_archive exists whenever this runs: append() builds a row only with m_opening set, and
    // start() creates the archive before that.
    return append(status, [&](bool ok) { return m_audit.restoreEntry(ok, m_archive->lastRestored()); });
}

int RadioRun::append(int status, const std::function<RadioLogEntry(bool ok)> &entry)
{
    finish();
    if (!m_opening)
        return status;
    // A command that succeeded but was hit by a signal is logged as not ok.
    const bool ok = status == ExitSuccess && !m_session.signal();
    SetupDatabase *database = m_session.database();
    QString error;
    if (m_session.signal())
        m_trail.note(text(CliMessages::EndedBy).arg(InterruptWatch::signalName(m_session.signal())));
    if (database && !m_audit.append(*database, entry(ok), error))
        m_session.fail(text(CliMessages::NotLogged).arg(error));
    // A signal that came while the row was being written still sets the exit status, though the
    // row no longer shows it.
    takeSignal();
    return status;
}

void RadioRun::takeSignal()
{
    if (m_interrupt && !m_session.signal() && m_interrupt->received())
        m_session.setSignal(m_interrupt->received());
}

// Says once when no radio answered any command; switches a radio that is on off, lets the
// output drain and closes the port. After a signal these steps run whole: the radio is sent
// ESC first (a read in the middle of a record ends there).
void RadioRun::finish()
{
    m_session.dialogs().clearProgress();
    takeSignal();
    // The destructor calls finish() again after append() did; with the port closed, that second
    // call ends here.
    if (!m_radio.isOpen())
        return;
    LinkState &state = m_radio.state();
    const bool cancelled = state.cancelled;
    if (cancelled) {
        // While these flags are set, the steps below would break off as cancelled; the local copy
        // remembers the cancel for the last message.
        state.cancelled = false;
        state.fUserBreak = false;
        m_radio.protocol()->sendEsc();
    }
    if (m_started && m_radio.protocol()->radioSilent())
        fail(text(PortTexts::NoRadioAnswered).arg(m_radio.line()->portName()));
    if (m_started && ops().isRadioOn())
        ops().ToggleRadio();
    // How the radio was left goes into the radio log too.
    if (cancelled && m_started && !m_arguments.has(QStringLiteral("--no-power"))) {
        const QString signal = InterruptWatch::signalName(m_session.signal());
        // The state is asked again after the switching, so the message tells whether it worked.
        fail(text(ops().isRadioOn() ? CliMessages::StillOn : CliMessages::SwitchedOff).arg(signal));
    }
    m_radio.drain(DrainMs);
    m_radio.close();
}
