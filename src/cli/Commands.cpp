// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliMessages.h"
#include "CliRadio.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "EepDifferences.h"
#include "FleetCommands.h"
#include "HistoryCommands.h"
#include "ImageCommands.h"
#include "ImageFile.h"
#include "MigrateCommand.h"
#include "PortCommands.h"
#include "ProgramCaption.h"
#include "RadioLogCommand.h"
#include "RecordAccess.h"
#include "RecordManager.h"
#include "SetupColumnNames.h"
#include "SetupCommands.h"
#include "SetupHistory.h"
#include "SetupImport.h"
#include "SetupRecords.h"
#include "SetupReport.h"
#include "SetupSheet.h"
#include "TableWriter.h"

#include <QDateTime>

namespace {

using CliMessages::imageKind;
using CliMessages::text;

// list [--format tsv|csv|json]: one row per setup in the record list's order.
int listSetups(CliSession &session, const Arguments &arguments)
{
    // A null pointer means there is no database to work on. The command then ends with ExitFailure
    // and adds no message of its own, unlike the failures further down, which go through
    // session.fail with a text.
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    // The result is tested before it is dereferenced, because no result and an empty result
    // differ: without a result the command fails with NotListed, while a database without setups
    // goes on and gives a table with a heading and no rows.
    const auto setups = SetupRecords(*database, session.dialogs()).listSetups();
    if (!setups)
        return session.fail(text(CliMessages::NotListed));
    namespace List = Col::List;
    // Headings and cells are tied by position alone. The row appended below has to keep this order
    // of ID, LastName, FirstName, RadioType and ToneSystem, or values end up under the wrong
    // heading. The order of the rows is the one listSetups returned.
    Table table { { List::ID, List::LastName, List::FirstName, List::RadioType, List::ToneSystem }, {} };
    for (const SetupSummary &s : *setups)
        table.rows.append({ s.id, s.lastName, s.firstName, s.radioType, s.toneSystem });
    // The arguments are handed over whole, so the choice of --format is not made here; a command
    // that prints a table fills a Table and leaves its form to TableWriter.
    session.printText(TableWriter::text(table, arguments));
    return ExitSuccess;
}

// new --name NAME --desc DESC: stores a new setup and prints its ID.
int newSetup(CliSession &session, const Arguments &arguments)
{
    // There is no setup ID yet, so the database is asked for without one; the commands that work
    // on an existing setup go through setupDatabase(id) instead.
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    // The setup is created inside SetupHistory::recorded, with "new" as the label of what made it.
    // The lambda hands back the ID of the created setup, and that ID comes out again as the
    // result. Calling createSetup directly would store the setup without going through the
    // history.
    const auto id = SetupHistory::recorded(
        *database, SetupHistory::madeBy(QStringLiteral("new")),
        [&] {
            // The synopsis requires both options, which matters because value() gives an empty
            // string for an option that was not given and would not report it.
            return SetupRecords(*database, session.dialogs())
                .createSetup(arguments.value(QStringLiteral("--name")), arguments.value(QStringLiteral("--desc")));
        },
        error);
    // An error text that was filled in says more than the general NotStored, so it goes first;
    // NotStored stands in when the step failed without leaving a reason.
    if (!id)
        return session.fail(error.isEmpty() ? text(CliMessages::NotStored) : error);
    // The bare number goes out with no words around it, so that a script can pass it straight on
    // as the --setup of its next command.
    session.printOut(QString::number(*id));
    return ExitSuccess;
}

// build --setup ID --out FILE [--ext]: the setup's main or extended image into a file.
int buildImage(CliSession &session, const Arguments &arguments)
{
    // number() turns text that is not a number into 0 without a sign of it. The name ID in the
    // synopsis is what has the parser demand a whole number first: "--setup 12" arrives here as
    // 12.
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const bool ext = arguments.has(Option::Ext);
    // The image is not returned but left in the session's images, from where it is fetched below
    // with staging(ext). Both calls need the same ext, or the file would get the other kind of
    // image than the one just built.
    if (!session.buildImage(*database, id, ext))
        return ExitFailure;
    // This check applies to the main image; with --ext the first operand is false and
    // warnOffRaster is not called. It comes after the build and before the write, so when it
    // returns false the command ends with no file written.
    if (!ext && !SetupCommands::warnOffRaster(session, id))
        return ExitFailure;
    const EepromImages &images = session.images();
    QString error;
    // The name is passed on as given. Its special forms, "-" for standard output and the ending
    // .hex for Intel HEX, are therefore no concern of this function, and neither is a check that
    // the file exists already.
    if (!ImageFile::write(arguments.value(QStringLiteral("--out")), images.staging(ext), error))
        return session.fail(error);
    return ExitSuccess;
}

// import --setup ID --in FILE [--ext]: a main or extended image into the setup.
int importImage(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    ImageFile::Bytes bytes;
    QString error;
    // The file is read before the database is asked for, so a missing or unreadable file ends the
    // command while the setup is still untouched.
    if (!ImageFile::read(arguments.value(QStringLiteral("--in")), bytes, error))
        return session.fail(error);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const bool ext = arguments.has(Option::Ext);
    // The import object is created outside the lambda, which captures it by reference. It has to
    // outlive the call of recorded below, as it does here by living until the function returns.
    SetupImport import(*database, session.images(), session.dialogs(), id);
    // As with new, the change runs inside SetupHistory::recorded, here labelled "import". The
    // result tells success from failure; its value is the ID that is already known, so it is not
    // printed.
    const auto imported = SetupHistory::recorded(
        *database, SetupHistory::madeBy(QStringLiteral("import")),
        [&]() -> std::optional<qint64> {
            // importImage answers with a bool, recorded works with an optional ID, and this
            // translates between them. The return type is spelled out because std::nullopt and a
            // qint64 in two return statements would not let the compiler deduce one type.
            if (!import.importImage(bytes, ext))
                return std::nullopt;
            return id;
        },
        error);
    // arg() fills the lowest-numbered place in the text first, so the kind of image takes the
    // first place and the ID the second. Swapping the two calls would swap them in the message.
    if (!imported)
        return session.fail(error.isEmpty() ? text(CliMessages::NotImported).arg(imageKind(ext)).arg(id) : error);
    return ExitSuccess;
}

// copy --setup ID: a new setup from the setup's main image; prints the new ID.
int copySetup(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    // Here the history label is handed to DBCopy itself instead of wrapping the call in
    // SetupHistory::recorded as new and import do. Wrapping it as well would bring the history in
    // twice for one copy.
    const auto copy = RecordManager(*database, session.images(), session.dialogs())
                          .DBCopy(id, SetupHistory::madeBy(QStringLiteral("copy")));
    if (!copy)
        return session.fail(text(CliMessages::NotCopied).arg(id));
    // This is the ID of the copy, not the one given with --setup, which still names the source.
    session.printOut(QString::number(*copy));
    return ExitSuccess;
}

// delete --setup ID: the setup with its rows in every table.
int deleteSetup(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    // deleteSetup takes a progress text besides the ID; it starts out as DeleteStart. The command
    // does not look at it afterwards: the bool alone decides between success and the NotDeleted
    // message.
    QString progress = text(RecordMessages::DeleteStart);
    // This function asks no question of its own before deleting. The session's dialogs are handed
    // to the RecordManager, as in copy.
    if (!RecordManager(*database, session.images(), session.dialogs()).deleteSetup(id, progress))
        return session.fail(text(CliMessages::NotDeleted).arg(id));
    return ExitSuccess;
}

// compare RADIO DATABASE [--ext]: the verify list of two image files, then the count.
int compareImages(CliSession &session, const Arguments &arguments)
{
    // Both names stand for the bytes of an image file. Unlike in the other commands here, database
    // is no SetupDatabase: the comparison works on two files and opens no setup.
    ImageFile::Bytes radio;
    ImageFile::Bytes database;
    QString error;
    // The synopsis requires RADIO and DATABASE, so positions 0 and 1 exist. The || stops at the
    // first failure: if the radio's file cannot be read, the second is not tried and error still
    // holds the reason for the first.
    if (!ImageFile::read(arguments.positional[0], radio, error)
        || !ImageFile::read(arguments.positional[1], database, error))
        return session.fail(error);
    // The leading :: is needed, since the variable being declared already hides the function of
    // the same name within its own initializer. Mind the order too: the function takes the
    // database image first and the radio image second, the reverse of the command line.
    const QStringList differences = ::differences(arguments.has(Option::Ext), database, radio);
    // The call is made for an empty list as well, so that the count is printed even when the
    // images are equal.
    session.printDifferences(differences);
    // The status carries the answer, so a script need not read the list: no entries give 0, one or
    // more give 1. A found difference is thus reported like a failure although the command itself
    // worked.
    return differences.isEmpty() ? ExitSuccess : ExitFailure;
}

// report --setup ID [--out FILE] [--paper a4|letter]: the setup report, with placeholders for
// empty fields, into FILE or, as the program writes it, into File1.TXT of the data directory,
// whose path is printed; a FILE ending in .pdf gets the printable sheet of the report.
int writeReport(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const QString outOption = QStringLiteral("--out");
    QString path = arguments.value(outOption);
    // The test is for the option's presence, not for an empty path. The data directory is asked
    // for in this case alone, so a report with --out does not depend on that directory being
    // available.
    if (!arguments.has(outOption)) {
        QString directory;
        if (!session.dataDirectory(directory))
            return ExitFailure;
        // The 1 is the number in the file's name, which gives File1.TXT. A later report without
        // --out gets the same path again.
        path = SetupReport::fileName(directory, 1);
    }
    // The time is taken once, when the report is set up, and both forms below, sheet and text,
    // draw on this one object.
    const SetupReport report(*database, id, text(ProgramCaption), QDateTime::currentDateTime());
    QString error;
    // The path's ending chooses the form: "--out report.pdf" takes this branch, while the default
    // File1.TXT goes on to the text below. The paper is read in here, so --paper has no effect on
    // a text report.
    if (SetupSheet::isPdfName(path)) {
        const QString paper = arguments.value(QStringLiteral("--paper"));
        QStringList lines;
        // Fetching the lines can throw DatabaseError, which is turned into the same
        // ReportNotWritten message as a failed write. The list is declared before the try block
        // because writePdf still needs it afterwards. The true asks for the same placeholders as
        // in the text report.
        try {
            lines = report.lines(true);
        } catch (const DatabaseError &failure) {
            return session.fail(text(CliMessages::ReportNotWritten).arg(path, failure.text));
        }
        // Without --paper the default is used and paperNamed is not called. Its result is
        // dereferenced untested, which relies on the parser having let through nothing but a4 or
        // letter. A word added to the synopsis therefore has to be known to paperNamed too.
        if (!SetupSheet::writePdf(lines, report.setupName(), path,
                paper.isEmpty() ? SetupSheet::defaultPaper() : *SetupSheet::paperNamed(paper), error))
            return session.fail(text(CliMessages::ReportNotWritten).arg(path, error));
        return ExitSuccess;
    }
    // Unlike lines() above, write() reports its failure by returning false with the reason in
    // error, so there is no try block here.
    if (!report.write(path, true, {}, error))
        return session.fail(text(CliMessages::ReportNotWritten).arg(path, error));
    // The path is printed when the program chose it, since the user could not know it otherwise.
    // With --out it is known, and with "--out -" an extra line would end up in the report on
    // standard output.
    if (!arguments.has(outOption))
        session.printOut(path);
    return ExitSuccess;
}

// The commands of corvane-cli; a command is added by adding its row: name, synopsis, the
// function that runs it, the sentence its --help shows, and the sentences of the options whose
// meaning is its own ("--out: ...", one a line; the others have common ones).
constexpr CommandSpec commands[] = {
    { "list", "[--format tsv|csv|json]", listSetups,
        "One row per setup in the record list's order: ID, LastName, FirstName, RadioType, ToneSystem." },
    { "new", "--name NAME --desc DESC", newSetup,
        "Stores a new setup (its List, Tx, Dial and Channels rows) and prints its ID.",
        "--name: the setup's name (LastName)\n--desc: its description (FirstName)" },
    { "copy", "--setup ID", copySetup, "Copies the setup as Copy does and prints the new ID." },
    { "delete", "--setup ID", deleteSetup, "Deletes the setup with its rows in every table." },
    { "build", "--setup ID --out FILE [--ext]", buildImage,
        "Builds the setup's main (or extended) image and writes its 512 bytes.",
        "--out: the image file, - for standard output; a name ending in .hex is written as Intel HEX" },
    { "import", "--setup ID --in FILE [--ext]", importImage,
        "Imports a 512-byte main (or extended) image into the setup.",
        "--in: the image file, - for standard input; a name ending in .hex is read as Intel HEX" },
    { "compare", "RADIO DATABASE [--ext]", compareImages,
        "Lists the differences of two image files as the verify dialog does, then their count; exit 0 when there is "
        "none.",
        "RADIO: the image read from the radio\nDATABASE: the image built from the database" },
    { "report", "--setup ID [--out FILE] [--paper a4|letter]", writeReport, "Writes the setup report.",
        "--out: the report file, - for standard output; default File1.TXT in the data directory, whose path is "
        "printed; a name ending in .pdf gets the report as a printable sheet\n"
        "--paper: the sheet's paper; default letter where the locale measures in inches, else a4" },
    { "show", "--setup ID [--format text|json]", SetupCommands::show,
        "Prints every field of the setup, grouped by table, with units.",
        "--format: text, one line a field under its table's heading, or the JSON of export" },
    { "set", "(--setup LIST | --all) [--where FIELD=VALUE] [--dry-run] FIELD=VALUE...", SetupCommands::set,
        "Changes fields of the setups, each by the rule of its field (what a radio holds there), every setup "
        "checked first and all of them in one transaction or nothing; nothing that keeps a setup that builds from "
        "building. Each setup changed gets a version.",
        "--setup: the setups' IDs, as list prints them: 3, or 1,3,5-9\n"
        "--all: every setup\n"
        "--where: only the setups whose field holds this value (RadioType=VHF1, Channels.0.Rx=146025)\n"
        "--dry-run: prints what would change, a line a field (ID, field, from, to), setup by setup, and stores "
        "nothing\n"
        "FIELD=VALUE: a List field by its name (ChannelRaster=12.5), a field of the Tx, Dial or Scan row as "
        "Tx.TXNonePTTHM=1, a channel's as Channels.0.Rx=146025 (channel 0; a missing channel is added and needs "
        "its Rx and Tx), a tone setup's as TxExt.3.1.Ptt=2 (channel 3, type 1)" },
    { "history", "--setup ID [--format tsv|csv|json]", HistoryCommands::history,
        "Lists the versions of the setup, newest first: the version's number (the setup's change counter), time "
        "(UTC), host, user, what made it and what it changed.",
        "--setup: the setup's ID; a deleted setup keeps its versions" },
    { "diff", "--setup ID [--from N] [--to N] [--with ID2] [--format tsv|csv|json]", HistoryCommands::diff,
        "Lists the fields in which two versions of the setup differ (by default its newest and the one before), or "
        "two setups as they are now: field, from, to.",
        "--from: the version to compare from; default: the one before --to\n"
        "--to: the version to compare to; default: the newest\n"
        "--with: another setup, compared with the setup as both are now" },
    { "revert", "--setup ID --to N", HistoryCommands::revert,
        "Stores version N of the setup, all of it, as its newest version and prints that version's number.",
        "--to: the version, as history lists it" },
    { "export", "--setup ID --out FILE.json", SetupCommands::exportSetup,
        "Writes the whole setup into a JSON file that diffs well.", "--out: the JSON file, - for standard output" },
    { "import-setup", "--in FILE.json [--setup ID | --new]", SetupCommands::importSetup,
        "Reads a JSON file of export, checking every field, into a setup: all or nothing.",
        "--in: the JSON file, - for standard input\n--setup: the setup whose rows the file replaces\n--new: into a new "
        "setup, whose ID is "
        "printed (also without either)" },
    { "channels", "--setup ID (--out FILE.csv | --in FILE.csv)", SetupCommands::channels,
        "Writes the setup's channel table into a CSV file, or replaces it by one (comma or semicolon separated, as "
        "spreadsheets write them), all or nothing.",
        "--out: the CSV file to write, - for standard output\n--in: the CSV file to read, - for standard input; its "
        "first "
        "fault is named by line and column" },
    { "deleted", "[--format tsv|csv|json]", SetupCommands::deleted,
        "Lists the setups that delete kept, the last first: Nr, Time, ID, Name." },
    { "undelete", "--id N", SetupCommands::undelete,
        "Brings a deleted setup back under its ID, its history going on, and prints the ID.",
        "--id: the deleted setup's Nr, as deleted lists it" },
    { "write", "--setup ID [--ext] [--verify] " CLI_RADIO_OPTIONS, CliRadio::write,
        "Writes the setup's main (or extended) image into the radio.",
        "--verify: reads the radio back and compares it with the setup" },
    { "read", "--setup ID [--ext] " CLI_RADIO_OPTIONS, CliRadio::read,
        "Reads the radio; the question \"Save in current record ?\" decides whether it is imported into the setup." },
    { "verify", "--setup ID [--ext] " CLI_RADIO_OPTIONS, CliRadio::verify,
        "Reads the radio and compares it with the setup." },
    { "read-image", "--out FILE [--ext] " CLI_RADIO_OPTIONS, CliRadio::readImage,
        "Reads the radio's main (or extended) EEPROM into an image file.",
        "--out: the image file, - for standard output; a name ending in .hex is written as Intel HEX" },
    { "write-image", "--in FILE [--ext] " CLI_RADIO_OPTIONS, CliRadio::writeImage,
        "Writes an image file into the radio's main (or extended) EEPROM.",
        "--in: the image file, - for standard input; a name ending in .hex is read as Intel HEX" },
    { "erase", "[--ext] " CLI_RADIO_OPTIONS, CliRadio::erase, "Erases the radio's main (or extended) EEPROM." },
    { "version", CLI_RADIO_OPTIONS, CliRadio::version, "Prints the radio's software version." },
    { "probe-ext", CLI_RADIO_OPTIONS, CliRadio::probeExt, "Checks whether the radio has an extended EEPROM." },
    { "ports", "[--format tsv|json]", PortCommands::ports,
        "Lists the machine's serial ports with their description, maker, USB IDs, serial number, stable name and "
        "latency timer (ms, where the kernel tells it)." },
    { "fleet",
        "(--plan FILE | --runs) [--jobs N] [--continuous] [--resume] [--baud N] [--pulse MS] [--no-power] "
        "[--no-backup] [--format tsv|csv|json]",
        FleetCommands::fleet,
        "Programs many radios: the rows of different ports at once, those of one port one after the other; each "
        "radio read, checked, written, switched off and on, read back and compared.",
        "--plan: the plan, a CSV file with the columns port, setup and, optionally, expect and label\n"
        "--runs: lists the fleet runs, newest first: ID, plan, start and end (UTC), how many rows passed, failed, "
        "were skipped, interrupted, not run or never ended, and what else happened to the run\n"
        "--jobs: at most this many ports at once; default: all\n"
        "--continuous: the next radio of a port as soon as one is switched on at its cable, without asking\n"
        "--resume: only the rows whose last run did not pass (failed, skipped, interrupted, not run) and those that "
        "changed since\n"
        "--format: the list of --runs as tab-separated lines (tsv), comma-separated lines (csv) or JSON" },
    { "fleet-row", "--setup ID [--expect TEXT] [--wait-for-radio] [--run ID] [--line N] " CLI_RADIO_OPTIONS,
        FleetCommands::fleetRow,
        "One row of a fleet plan on one radio, as fleet runs it in a process of its own; prints its state and result.",
        "--expect: the serial number or custom name the radio must hold\n"
        "--wait-for-radio: waits for a radio switched on at the cable instead of switching it on\n"
        "--run: the fleet run the row belongs to: the row keeps its result there itself, and when its standard "
        "input ends (the fleet command that started it is gone) it ends its radio as on SIGHUP\n"
        "--line: the row's line in the plan, for --run" },
    { "radios", "[--outdated] [--setup LIST] [--plan FILE] [--ports P1,P2,...] [--format tsv|csv|json]",
        HistoryCommands::radios,
        "Lists the radios that the radio log knows, by their label or else by the identity they hold: when and on "
        "which port each was seen last, the setup and the version it holds, and whether that is the setup's newest.",
        "--outdated: only the radios that do not hold their setup's newest version, with what changed since\n"
        "--setup: only the radios of these setups: 3, or 1,3,5-9\n"
        "--plan: writes a fleet plan for the radios that do not hold their setup's newest version, for fleet "
        "--plan\n"
        "--ports: the ports of the plan's rows, in turn" },
    { "log", "[--setup ID] [--since DATE] [--format tsv|csv|json]", listRadioLog,
        "Lists the radio log, oldest first: every radio command with its time, host, user, port, setup, image hash, "
        "radio and result.",
        "--setup: only the rows of this setup\n--since: only the rows from this time on (2026-12-01 or "
        "2026-12-01T08:00:00, UTC)" },
    { "log prune", "--before DATE", pruneRadioLog,
        "Removes the rows of the radio log from before DATE and prints how many went (iRadioLogDays in ostrand.ini "
        "keeps the log to that many days at every radio command).",
        "--before: 2026-12-01 or 2026-12-01T08:00:00, UTC" },
    { "images", "[--setup ID] [--format tsv|csv|json]", ImageCommands::list,
        "Lists the images kept from radios, newest first: ID, time, kind, operation, port, setup, the radio's "
        "custom name, serial number and display identity, and the first 12 digits of the SHA-256.",
        "--setup: only the images read for this setup" },
    { "images prune", "--keep N", ImageCommands::prune,
        "Keeps the N newest images of each radio and removes the others; prints how many went." },
    { "image-out", "--image ID --out FILE", ImageCommands::out, "Writes a kept image into a file.",
        "--out: the image file, - for standard output; a name ending in .hex is written as Intel HEX" },
    { "image-compare", "--image ID [--setup ID] [--image ID2]", ImageCommands::compare,
        "Lists the differences of a kept image from the setup's image of its kind, or from a second kept image, "
        "as compare does.",
        "--setup: the setup whose image takes the database's place (or a second --image)" },
    { "restore", "--image ID " CLI_RADIO_OPTIONS, ImageCommands::restore,
        "Writes a kept image back into the radio, reads it back and compares; succeeds only when the radio holds "
        "the image." },
    { "migrate", "--to URL", MigrateCommand::migrate,
        "Copies every row of the database in use into another, empty one, all or nothing, and checks the copy: the "
        "rows of every table and every setup's images.",
        "--to: postgresql://[USER@][HOST][:PORT]/DBNAME[?host=SOCKETDIR] (the password from ~/.pgpass or PGPASSWORD) "
        "or the path of an SQLite file" },
};

} // namespace

// The table is private to this file, and this span is the way to it. The array has static storage,
// so the span stays valid for the whole run, and its length comes from the array: a new row needs
// no count adjusted. A row without option sentences has the empty default of CommandSpec there,
// not a null pointer.
std::span<const CommandSpec> commandTable() { return commands; }
