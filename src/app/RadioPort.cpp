// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioPort.h"

#include "IniSettings.h"
#include "Latin.h"
#include "PortProblems.h"
#include "RadioSession.h"
#include "SerialLineFactory.h"
#include "SerialPorts.h"
#include "SimulatedRadio.h"

#include <QDir>

namespace {

namespace Text {
// Picks the radio's port, makes its line, opens it and applies the settings dialog's choice.
// takePortToOpen() settles the current port, and open() then has ensureLine() put a matching line
// into the session before opening it. apply() goes through the same open(), and returns to the
// previous port and settings when that fails.
constexpr const char *SimulatedRadio = "Simulated radio";
constexpr const char *SimulatedRadioFile = "Simulated radio keeping its EEPROM in the data directory";
constexpr const char *SimulatedRadioFileName = "radio.sim";
constexpr const char *NetworkPort = "Serial port on the network (RFC 2217)";
constexpr const char *NetworkPortExample = "rfc2217://localhost:2217";
constexpr const char *StableName = "%1 under the name it keeps when plugged in again";
} // namespace Text

} // namespace

RadioPort::RadioPort(RadioSession &session, const QString &iniPath)
    : m_session(session), m_iniPath(iniPath), m_lineFactory(makeSerialLine), m_current(SerialPorts::defaultPort())
{
}

// The ports of this computer, USB adapters first, each adapter also by its stable names; then
// the simulated radio and a network port.
QList<TERMSET::PortEntry> RadioPort::offeredPorts(const QString &dataDirectory)
{
    QList<TERMSET::PortEntry> ports;
    for (const SerialPortEntry &port : SerialPorts::list()) {
        ports.append({ port.device, port.about() });
        for (const QString &stable : port.stableNames)
            ports.append({ stable, latin(Text::StableName).arg(port.device) });
    }
    ports.append({ QLatin1String(SimulatedRadio::Name), latin(Text::SimulatedRadio) });
    // The file's path is part of the port name, so the name alone tells which EEPROM file to use.
    ports.append(
        { QLatin1String(SimulatedRadio::FilePrefix) + QDir(dataDirectory).filePath(latin(Text::SimulatedRadioFileName)),
            latin(Text::SimulatedRadioFile) });
    ports.append({ latin(Text::NetworkPortExample), latin(Text::NetworkPort) });
    return ports;
}

void RadioPort::takePortToOpen()
{
    // The override is not used up here: it wins at each call until apply() clears it.
    m_current = m_override.isEmpty() ? IniSettings(m_iniPath).portName(m_current) : m_override;
}

// The session's line is the port's; a line of another port is made while the port is closed.
bool RadioPort::ensureLine(const QString &portName)
{
    SerialLine *current = m_session.line();
    // A line with the same name is reused, so lineMade is not called for it again.
    if (current && current->portName() == portName)
        return true;
    // An open line is not replaced by another port's; the caller must close it first, as apply()
    // does.
    if (m_session.isOpen())
        return false;
    std::unique_ptr<SerialLine> made = m_lineFactory(portName);
    if (!made)
        return false;
    m_session.attach(std::move(made));
    // Called after attach(), which has taken the line over, and before open() opens it, so a
    // follower can connect in time.
    if (lineMade)
        lineMade(*m_session.line());
    return true;
}

// The line is used only after ensureLine() succeeds, which guarantees that the session has one.
bool RadioPort::open() { return ensureLine(m_current) && m_session.line()->open(m_settings); }

QString RadioPort::apply(const TERMSET::Choice &choice)
{
    const bool wasOpen = m_session.isOpen();
    if (wasOpen)
        m_session.close();
    const QString previousPort = m_current;
    const SerialLine::Settings previousSettings = m_settings;
    m_current = choice.portName;
    m_settings = choice.settings;
    // With the port closed, the choice is taken without trying it.
    if (wasOpen && !open()) {
        // Read before the old port is reopened, since that open() can replace the line the text
        // comes from.
        const QString error = PortProblems::openFailureText(*m_session.line());
        m_current = previousPort;
        m_settings = previousSettings;
        open();
        return error;
    }
    // Changing only the line settings keeps the override and leaves the INI file's port as it was.
    if (choice.portName != previousPort) {
        m_override.clear();
        IniSettings(m_iniPath).writePortName(choice.portName);
    }
    m_echo = choice.echo;
    return {};
}
