// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// The versions of the setups and the radios that hold them: history, diff and revert of a
// setup's versions, and radios (which version each radio holds, the radios that need a change,
// and a fleet plan for them).
namespace HistoryCommands {

int history(CliSession &session, const Arguments &arguments);
int diff(CliSession &session, const Arguments &arguments);
int revert(CliSession &session, const Arguments &arguments);
int radios(CliSession &session, const Arguments &arguments);

} // namespace HistoryCommands
