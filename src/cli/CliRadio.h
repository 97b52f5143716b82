// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// The radio commands of corvane-cli. Each opens the port, switches the radio on by a power
// pulse (unless --no-power), runs the program's command of the same name and switches the
// radio off again. A command on a setup first checks that the setup exists and, for a write,
// that its image builds: nothing reaches the port before. Every image a command reads whole is
// kept in the database's archive, and every write and erase reads and keeps the radio's image
// first (unless --no-backup, or fBackupBeforeWrite=0 in ostrand.ini). Ctrl-C ends a command as
// Cancel does in the window; the radio is switched off and the exit status is 130.
// The options every radio command takes, for the synopses of the command table.
#define CLI_RADIO_OPTIONS "[--port PORT] [--baud N] [--pulse MS] [--no-power] [--log FILE] [--no-backup] [--label TEXT]"

namespace CliRadio {

int write(CliSession &session, const Arguments &arguments);
int read(CliSession &session, const Arguments &arguments);
int verify(CliSession &session, const Arguments &arguments);
int readImage(CliSession &session, const Arguments &arguments);
int writeImage(CliSession &session, const Arguments &arguments);
int erase(CliSession &session, const Arguments &arguments);
int version(CliSession &session, const Arguments &arguments);
int probeExt(CliSession &session, const Arguments &arguments);

} // namespace CliRadio
