// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// log [--setup ID] [--since DATE] [--format tsv|csv|json]: the radio log, oldest first.
int listRadioLog(CliSession &session, const Arguments &arguments);
