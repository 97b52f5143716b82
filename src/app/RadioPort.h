// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"
#include "TERMSET.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class RadioSession;

// The port of the main window's radio: which port the next open uses (this run's override, the
// port of "ostrand.ini", or the current one), its line settings and echo, the ports the settings
// dialog offers, the session's line made for the port, and the settings dialog's choice applied.
class RadioPort {
public:
    // Makes the line of a port name; the program's default is makeSerialLine.
    using LineFactory = std::function<std::unique_ptr<SerialLine>(const QString &portName)>;

    RadioPort(RadioSession &session, const QString &iniPath);

    // The ports the settings dialog offers: the machine's serial ports and the simulated radios.
    static QList<TERMSET::PortEntry> offeredPorts(const QString &dataDirectory);

    void setLineFactory(LineFactory factory) { m_lineFactory = std::move(factory); }
    // The port this run opens instead of the one "ostrand.ini" names, until the settings
    // dialog chooses another.
    void setOverride(const QString &portName) { m_override = portName; }
    // The port the next open uses when no override and no INI key names one.
    QString current() const { return m_current; }
    const SerialLine::Settings &settings() const { return m_settings; }
    TERMSET::Choice choice() const { return { m_current, m_settings, m_echo }; }

    // Makes the port an open uses the current one: this run's override, else the port of the
    // INI file, else the current one.
    void takePortToOpen();
    // Opens the current port, its line made first when the session has another's.
    bool open();
    // OK of the settings dialog: a new port is used (reopened when the port was open) and kept
    // in the INI file; then the line settings. An error text when the port would not open again.
    QString apply(const TERMSET::Choice &choice);

    // Told of each line made, for the window to follow it.
    std::function<void(SerialLine &line)> lineMade;

private:
    bool ensureLine(const QString &portName);

    RadioSession &m_session;
    QString m_iniPath;
    LineFactory m_lineFactory;
    QString m_override;
    QString m_current;
    SerialLine::Settings m_settings;
    bool m_echo = false;
};
