// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"

#include <QString>

#include <memory>

// The line a port name selects: "sim" or "sim:FILE" the simulated radio (its bytes paced at
// the line's baud rate), "rfc2217://HOST:PORT" a serial port on the network, anything else a
// serial device (COM2, /dev/ttyUSB0, a pseudo-terminal).
std::unique_ptr<SerialLine> makeSerialLine(const QString &portName);
// The port a name stands for, the same for all its names: a device's canonical path (through
// links such as /dev/serial/by-id/...), "sim:" and the canonical path of the radio's file;
// other names as they are.
QString portIdentity(const QString &portName);
