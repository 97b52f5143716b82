#pragma once

struct Arguments;
class CliSession;

// log [--setup ID] [--since DATE] [--format tsv|csv|json]: the radio log, oldest first.
int listRadioLog(CliSession &session, const Arguments &arguments);
