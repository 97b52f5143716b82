// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of corvane-cli's help: the sentences of the options that mean the same in every
// command that takes them. A command's own sentences stand in its row of the command table.
namespace CliHelpTexts {

struct OptionSentence {
    const char *option; // "--setup", or an argument's name ("RADIO")
    const char *sentence;
};

constexpr const char *Program = "Corvane's setups, images and radios without a window.";
constexpr const char *CommandsHeading = "Commands (COMMAND --help tells more):";
constexpr const char *OptionsHeading = "Global options, before the command:";
constexpr const char *ExitStatusText
    = "Exit status: 0 done, 1 failed (the messages say why), 2 wrong command line; 130, 143 or 129 after SIGINT "
      "(Ctrl-C), SIGTERM or SIGHUP, which end a radio command as Cancel does (ESC, the radio switched off).";

// The sentence of --format names the formats that the command offers (tsv|json: "the table as
// tab-separated lines (tsv) or JSON").
constexpr const char *FormatSentence = "the table as %1";
constexpr const char *LastOf = " or ";
struct FormatName {
    const char *format;
    const char *words;
};
constexpr FormatName formatNames[] = {
    { "tsv", "tab-separated lines (tsv)" },
    { "csv", "comma-separated lines (csv)" },
    { "json", "JSON" },
};

constexpr OptionSentence commonSentences[] = {
    { "--data-dir", "the data directory; default: $CORVANE_DATA_DIR, else the per-user application data folder" },
    { "--database",
        "the database for this run: postgresql://[USER@][HOST][:PORT]/DBNAME[?host=SOCKETDIR] (the password from "
        "~/.pgpass or PGPASSWORD) or an SQLite file; default: sDatabase of ostrand.ini, else qx40.mdb of the data "
        "directory" },
    { "--yes", "answers every question Yes" },
    { "--no", "answers every question No (as when standard input is not a terminal)" },
    { "--version", "prints the program's name and version" },
    { "--help", "shows this help" },
    { "--setup", "the setup's ID, as list prints it" },
    { "--ext", "the extended EEPROM or its image instead of the main one" },
    { "--out", "the file to write, - for standard output" },
    { "--in", "the file to read, - for standard input" },
    { "--port",
        "the serial device (/dev/ttyUSB0, COM2), sim or sim:FILE for the simulated radio, or rfc2217://HOST:PORT; "
        "default: the port of ostrand.ini" },
    { "--baud", "the line speed in baud, 8N1; default 9600" },
    { "--pulse", "the power-pulse interval in milliseconds, 99 to 9999; default: the one of ostrand.ini" },
    { "--no-power", "for a radio wired without power control: no pulses, the radio is taken as on" },
    { "--log", "writes the communications log into this file" },
    { "--image", "the archived image's ID, as images lists it" },
    { "--id", "the entry's number, as its listing prints it" },
    { "--new", "into a new setup, whose ID is printed" },
    { "--no-backup", "writes and erases without reading and keeping the radio's image first" },
    { "--keep", "how many of the newest images of each radio stay" },
    { "--label", "the radio's asset tag, by which the radio log and radios know it" },
};

} // namespace CliHelpTexts
