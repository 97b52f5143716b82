// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRadio.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ImageArchive.h"
#include "ImageFile.h"
#include "IniSettings.h"
#include "InterruptWatch.h"
#include "PortProblems.h"
#include "PortTexts.h"
#include "RadioCommands.h"
#include "RadioJobs.h"
#include "RadioProtocol.h"
#include "RadioSession.h"
#include "SerialLineFactory.h"
#include "SerialPorts.h"
#include "SimulatedRadio.h"
#include "TerminalBell.h"

#include <memory>
#include <optional>

namespace {

using CliMessages::text;

constexpr int DrainMs = 5000;
constexpr int DefaultBaud = 9600;

// One radio session for one command: the port opened, the radio switched on for the command
// and off again afterwards, the output drained and the port closed.
class RadioRun {
public:
    RadioRun(CliSession &session, const Arguments &arguments)
        : m_session(session), m_arguments(arguments), m_radio(session.dialogs(), m_bell, IniFlags {})
    {
    }
    ~RadioRun() { finish(); }

    // Checks the options that need no port; the exit status of a wrong one otherwise.
    std::optional<int> checkOptions();
    // Opens the port and switches the radio on; the exit status of a failure otherwise.
    std::optional<int> start();
    RadioSession &radio() { return m_radio; }
    ImageArchive &archive() { return *m_archive; }
    RadioOperations &ops() { return *m_radio.operations(); }

private:
    std::optional<QString> portName();
    void finish();

    CliSession &m_session;
    const Arguments &m_arguments;
    TerminalBell m_bell;
    RadioSession m_radio;
    std::unique_ptr<ImageArchive> m_archive;
    std::unique_ptr<InterruptWatch> m_interrupt;
    bool m_started = false; // the radio commands may switch the radio
};

std::optional<QString> RadioRun::portName()
{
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
    if (pulse >= IniSettings::MinTurnOnOffInterval && pulse <= IniSettings::MaxTurnOnOffInterval)
        return std::nullopt;
    m_session.fail(text(CliMessages::BadPulse));
    return ExitUsage;
}

std::optional<int> RadioRun::start()
{
    if (const auto wrong = checkOptions())
        return wrong;
    SetupDatabase *database = m_session.database();
    if (!database)
        return ExitFailure;
    m_archive = std::make_unique<ImageArchive>(m_radio, *database);
    QString dir;
    int pulse = IniSettings::DefaultTurnOnOffInterval;
    if (m_arguments.has(QStringLiteral("--pulse")))
        pulse = int(m_arguments.number(QStringLiteral("--pulse")));
    if (m_session.dataDirectory(dir)) {
        const IniSettings ini(IniSettings::pathIn(dir));
        m_radio.sounds().setFlags(ini.ReadIniFlags());
        m_radio.setBackupBeforeWrite(ini.readBackupBeforeWrite() && !m_arguments.has(QStringLiteral("--no-backup")));
        if (!m_arguments.has(QStringLiteral("--pulse")))
            pulse = ini.SetPulseInterval(ini.readTurnOnOffInterval()).iTurnOnOffInterval;
    }
    const auto port = portName();
    if (!port)
        return ExitFailure;

    m_radio.attach(makeSerialLine(*port));
    CliDialogs &dialogs = m_session.dialogs();
    QObject::connect(m_radio.protocol(), &RadioProtocol::recordStarted, m_radio.protocol(), [&dialogs](int record) {
        dialogs.showProgress(text(CliMessages::RecordProgress).arg(record).arg(RadioCommand::RecordCount));
    });
    SerialLine &line = *m_radio.line();
    SerialLine::Settings settings;
    settings.baud
        = m_arguments.has(QStringLiteral("--baud")) ? int(m_arguments.number(QStringLiteral("--baud"))) : DefaultBaud;
    if (!line.open(settings)) {
        m_session.fail(text(CliMessages::PortNotOpened).arg(PortProblems::namedError(line)));
        if (const QString advice = PortProblems::adviceAfterOpen(line); !advice.isEmpty())
            m_session.fail(advice);
        return ExitFailure;
    }

    if (m_arguments.has(QStringLiteral("--log"))) {
        const QString file = m_arguments.value(QStringLiteral("--log"));
        m_radio.log().OpenLogFile([file] { return file; });
        if (!m_radio.log().isOpen())
            return m_session.fail(text(CliMessages::LogNotOpened).arg(file));
    }
    m_radio.setPulseInterval(pulse);
    m_started = true;
    m_interrupt = std::make_unique<InterruptWatch>(m_radio.state().fUserBreak);

    if (m_arguments.has(QStringLiteral("--no-power"))) {
        m_radio.setPowerControl(false);
        // A simulated radio wired without power control is simply on.
        if (auto *sim = qobject_cast<SimulatedRadio *>(&line))
            sim->setPoweredOn(true);
        return std::nullopt;
    }
    if (!ops().ToggleRadio())
        return m_session.fail(text(PortTexts::NoRadioSwitchedOn).arg(*port));
    if (ops().postPowerOnCheck())
        return ExitFailure;
    return std::nullopt;
}

// Says once when no radio answered any command; switches a radio that is on off, lets the
// output drain and closes the port.
void RadioRun::finish()
{
    m_session.dialogs().clearProgress();
    if (!m_radio.isOpen())
        return;
    if (m_interrupt && m_interrupt->interrupted()) {
        m_session.setInterrupted();
        m_radio.protocol()->sendEsc();
    }
    if (m_started && m_radio.protocol()->radioSilent())
        m_session.fail(text(PortTexts::NoRadioAnswered).arg(m_radio.line()->portName()));
    if (m_started && ops().isRadioOn())
        ops().ToggleRadio();
    m_radio.drain(DrainMs);
    m_radio.close();
}

// The setup a command works on, checked before anything goes to the radio: it exists and, for
// a write, its image builds. The exit status of a failure otherwise.
std::optional<int> checkSetup(CliSession &session, const Arguments &arguments, bool build)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database || (build && !session.buildImage(*database, id, arguments.has(Option::Ext))))
        return ExitFailure;
    return std::nullopt;
}

int status(bool ok) { return ok ? ExitSuccess : ExitFailure; }

// Runs a job on the setup given by --setup; build: the job writes the setup's image.
template<typename Job> int onSetup(CliSession &session, const Arguments &arguments, bool build, Job job)
{
    RadioRun run(session, arguments);
    if (const auto wrong = run.checkOptions())
        return *wrong;
    if (const auto failed = checkSetup(session, arguments, build))
        return *failed;
    if (const auto failed = run.start())
        return *failed;
    RadioJobs jobs(run.radio(), *session.database());
    jobs.setSetup(arguments.number(Option::Setup));
    return job(jobs, arguments.has(Option::Ext));
}

// A verify's result, with its list of differences when there are any.
int verified(CliSession &session, const RadioJobs &jobs, bool same)
{
    if (!jobs.lastDifferences().isEmpty())
        session.printDifferences(jobs.lastDifferences());
    return status(same);
}

} // namespace

namespace CliRadio {

int write(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, true, [&](RadioJobs &jobs, bool ext) {
        if (!arguments.has(QStringLiteral("--verify")))
            return status(ext ? jobs.writeExt() : jobs.writeMain());
        return verified(session, jobs, ext ? jobs.writeAndVerifyExt() : jobs.writeAndVerifyMain());
    });
}

int read(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, false,
        [](RadioJobs &jobs, bool ext) { return status(ext ? jobs.readExt() : jobs.CmdRead()); });
}

int verify(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, false,
        [&](RadioJobs &jobs, bool ext) { return verified(session, jobs, ext ? jobs.verifyExt() : jobs.verifyMain()); });
}

int readImage(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    const bool ext = arguments.has(Option::Ext);
    if (!run.ops().readImage(ext))
        return ExitFailure;
    const EepromImages &images = run.radio().images();
    QString error;
    if (!ImageFile::write(
            arguments.value(QStringLiteral("--out")), ext ? images.EepExtImage : images.EepImage.Data, error))
        return session.fail(error);
    return ExitSuccess;
}

int writeImage(CliSession &session, const Arguments &arguments)
{
    ImageFile::Bytes bytes;
    QString error;
    if (!ImageFile::read(arguments.value(QStringLiteral("--in")), bytes, error))
        return session.fail(error);
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return status(run.ops().writeImage(bytes, arguments.has(Option::Ext)));
}

int erase(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return status(arguments.has(Option::Ext) ? run.ops().eraseExt() : run.ops().eraseMain());
}

int version(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    const QString text = run.ops().softwareVersion();
    if (text.isEmpty())
        return ExitFailure;
    session.printOut(text.trimmed());
    return ExitSuccess;
}

int onRadio(CliSession &session, const Arguments &arguments,
    const std::function<int(RadioSession &radio, ImageArchive &archive)> &job)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return job(run.radio(), run.archive());
}

int probeExt(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return status(run.ops().checkExtEEProm());
}

} // namespace CliRadio
