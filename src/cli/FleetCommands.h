// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// The fleet commands of corvane-cli: fleet runs a plan of many radios on several ports, one
// fleet-row child process per row (see FleetRunner); fleet-row is one row on one radio.
namespace FleetCommands {

int fleet(CliSession &session, const Arguments &arguments);
int fleetRow(CliSession &session, const Arguments &arguments);

} // namespace FleetCommands
