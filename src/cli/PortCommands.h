// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// corvane-cli ports: the serial ports of this computer.
namespace PortCommands {

// ports [--format tsv|json]: one port a line, USB adapters first: device, description,
// manufacturer, USB vendor and product ID (four hexadecimal digits), serial number and the
// stable names under /dev/serial/by-id/ (separated by blanks), separated by tabs; or a JSON
// array of the same.
int ports(CliSession &session, const Arguments &arguments);

} // namespace PortCommands
