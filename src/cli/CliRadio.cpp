#include "CliRadio.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommLog.h"
#include "CommandLine.h"
#include "ImageFile.h"
#include "IniSettings.h"
#include "LineWait.h"
#include "LinkState.h"
#include "RadioOperations.h"
#include "RadioProtocol.h"
#include "SerialLineFactory.h"
#include "SetupBuild.h"
#include "SetupRecords.h"
#include "SimulatedRadio.h"
#include "Sounds.h"
#include "TerminalBell.h"

#include <QDeadlineTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int DrainMs = 5000;
constexpr int DefaultBaud = 9600;

const QString SetupOption = QStringLiteral("--setup");
const QString ExtOption = QStringLiteral("--ext");

QString text(const char *message) { return QString::fromLatin1(message); }

void printOut(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

// One radio session: the line, the protocol and the radio commands, the radio switched on for
// the command and off again afterwards.
class RadioRun {
public:
    RadioRun(CliSession &session, const Arguments &arguments) : m_session(session), m_arguments(arguments) { }
    ~RadioRun() { finish(); }

    // Checks the options that need no port; the exit status of a wrong one otherwise.
    std::optional<int> checkOptions();
    // Opens the port and switches the radio on; the exit status of a failure otherwise.
    std::optional<int> start();
    RadioOperations &ops() { return *m_ops; }

private:
    std::optional<QString> portName();
    void finish();

    CliSession &m_session;
    const Arguments &m_arguments;
    std::unique_ptr<SerialLine> m_line;
    LinkState m_state;
    std::unique_ptr<CommLog> m_log;
    std::unique_ptr<RadioProtocol> m_protocol;
    TerminalBell m_bell;
    std::unique_ptr<Sounds> m_sounds;
    std::unique_ptr<RadioOperations> m_ops;
};

std::optional<QString> RadioRun::portName()
{
    if (m_arguments.has(QStringLiteral("--port")))
        return m_arguments.value(QStringLiteral("--port"));
    QString dir;
    if (!m_session.dataDirectory(dir))
        return std::nullopt;
    return IniSettings(IniSettings::pathIn(dir)).portName(IniSettings::serialPortName(IniSettings::DefaultPortNo));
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
    QString dir;
    IniFlags flags;
    int pulse = IniSettings::DefaultTurnOnOffInterval;
    if (m_arguments.has(QStringLiteral("--pulse")))
        pulse = int(m_arguments.number(QStringLiteral("--pulse")));
    if (m_session.dataDirectory(dir)) {
        const IniSettings ini(IniSettings::pathIn(dir));
        flags = ini.ReadIniFlags();
        if (!m_arguments.has(QStringLiteral("--pulse")))
            pulse = ini.SetPulseInterval(ini.readTurnOnOffInterval()).iTurnOnOffInterval;
    }
    const auto port = portName();
    if (!port)
        return ExitFailure;

    m_line = makeSerialLine(*port);
    SerialLine::Settings settings;
    settings.baud
        = m_arguments.has(QStringLiteral("--baud")) ? int(m_arguments.number(QStringLiteral("--baud"))) : DefaultBaud;
    if (!m_line->open(settings))
        return m_session.fail(text(CliMessages::PortNotOpened).arg(*port, m_line->errorString()));

    if (m_arguments.has(QStringLiteral("--log"))) {
        m_log = std::make_unique<CommLog>(m_session.dialogs());
        const QString file = m_arguments.value(QStringLiteral("--log"));
        m_log->OpenLogFile([file] { return file; });
        if (!m_log->isOpen())
            return m_session.fail(text(CliMessages::LogNotOpened).arg(file));
    }
    m_protocol
        = std::make_unique<RadioProtocol>(*m_line, m_state, m_session.images(), m_session.dialogs(), m_log.get());
    m_sounds = std::make_unique<Sounds>(m_bell, flags);
    m_ops = std::make_unique<RadioOperations>(
        *m_line, m_state, *m_protocol, m_session.images(), m_session.dialogs(), *m_sounds);
    m_ops->setPulseInterval(pulse);

    if (m_arguments.has(QStringLiteral("--no-power"))) {
        m_ops->setPowerControl(false);
        // A simulated radio wired without power control is simply on.
        if (auto *sim = qobject_cast<SimulatedRadio *>(m_line.get()))
            sim->setPoweredOn(true);
        return std::nullopt;
    }
    if (!m_ops->ToggleRadio())
        return m_session.fail(text(CliMessages::RadioNotOn));
    if (m_ops->postPowerOnCheck())
        return ExitFailure;
    return std::nullopt;
}

// Switches the radio off, lets the output drain and closes the port.
void RadioRun::finish()
{
    if (!m_line || !m_line->isOpen())
        return;
    if (m_ops && m_arguments.has(QStringLiteral("--no-power")) == false && m_line->isClearToSend())
        m_ops->ToggleRadio();
    const bool noBreak = false;
    waitUntil([this] { return m_line->bytesToWrite() == 0; }, QDeadlineTimer(DrainMs), noBreak, m_line.get());
    m_line->close();
}

// The setup a command works on, checked before anything goes to the radio: it exists and, for
// a write, its image builds. The exit status of a failure otherwise.
std::optional<int> checkSetup(CliSession &session, const Arguments &arguments, bool build)
{
    const qint64 id = arguments.number(SetupOption);
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    if (!SetupRecords(*database, session.dialogs()).setupExists(id))
        return session.fail(text(CliMessages::NoSetup).arg(id));
    if (!build)
        return std::nullopt;
    const bool ext = arguments.has(ExtOption);
    SetupBuild setupBuild(*database, session.images(), session.dialogs(), id);
    if (!(ext ? setupBuild.EEPDataExt() : setupBuild.EEPromData()))
        return session.fail(
            text(CliMessages::NotBuilt).arg(text(ext ? CliMessages::ExtImage : CliMessages::MainImage)).arg(id));
    return std::nullopt;
}

// The verify list of the last comparison and its count, as compare prints them.
void printDifferences(const QStringList &differences)
{
    for (const QString &line : differences)
        printOut(line);
    printOut(text(CliMessages::DifferenceCount).arg(differences.size()));
}

int status(bool ok) { return ok ? ExitSuccess : ExitFailure; }

// Runs a command on the setup given by --setup; build: the command writes the setup's image.
template<typename Command> int onSetup(CliSession &session, const Arguments &arguments, bool build, Command command)
{
    RadioRun run(session, arguments);
    if (const auto wrong = run.checkOptions())
        return *wrong;
    if (const auto failed = checkSetup(session, arguments, build))
        return *failed;
    if (const auto failed = run.start())
        return *failed;
    run.ops().setSetup(session.database(), arguments.number(SetupOption));
    return command(run.ops(), arguments.has(ExtOption));
}

} // namespace

namespace CliRadio {

int write(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, true, [&](RadioOperations &ops, bool ext) {
        if (!arguments.has(QStringLiteral("--verify")))
            return status(ext ? ops.writeExt() : ops.writeMain());
        const bool same = ext ? ops.writeAndVerifyExt() : ops.writeAndVerifyMain();
        if (!ops.lastDifferences().isEmpty())
            printDifferences(ops.lastDifferences());
        return status(same);
    });
}

int read(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, false,
        [](RadioOperations &ops, bool ext) { return status(ext ? ops.readExt() : ops.CmdRead()); });
}

int verify(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, false, [](RadioOperations &ops, bool ext) {
        const bool same = ext ? ops.verifyExt() : ops.verifyMain();
        if (!ops.lastDifferences().isEmpty())
            printDifferences(ops.lastDifferences());
        return status(same);
    });
}

int readImage(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    const bool ext = arguments.has(ExtOption);
    if (!run.ops().readImage(ext))
        return ExitFailure;
    const EepromImages &images = session.images();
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
    const QByteArray data(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
    return status(run.ops().writeImage(data, arguments.has(ExtOption)));
}

int erase(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return status(arguments.has(ExtOption) ? run.ops().eraseExt() : run.ops().eraseMain());
}

int version(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    const QString text = run.ops().softwareVersion();
    if (text.isEmpty())
        return ExitFailure;
    printOut(text.trimmed());
    return ExitSuccess;
}

int probeExt(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments);
    if (const auto failed = run.start())
        return *failed;
    return status(run.ops().checkExtEEProm());
}

} // namespace CliRadio
