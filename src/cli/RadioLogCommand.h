// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// log [--setup ID] [--since DATE] [--format tsv|csv|json]: the radio log, oldest first.
int listRadioLog(CliSession &session, const Arguments &arguments);

// log prune --before DATE: the rows from before DATE go; prints how many.
int pruneRadioLog(CliSession &session, const Arguments &arguments);
