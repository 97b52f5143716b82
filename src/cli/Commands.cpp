#include "CliMessages.h"
#include "CliRadio.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "EepDifferences.h"
#include "ImageFile.h"
#include "MigrateCommand.h"
#include "ProgramCaption.h"
#include "RecordManager.h"
#include "SetupImport.h"
#include "SetupRecords.h"
#include "SetupReport.h"

#include <QDateTime>

namespace {

using CliMessages::imageKind;
using CliMessages::text;

// list: one line per setup, its fields separated by tabs.
int listSetups(CliSession &session, const Arguments &)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    const auto setups = SetupRecords(*database, session.dialogs()).listSetups();
    if (!setups)
        return session.fail(text(CliMessages::NotListed));
    for (const SetupSummary &s : *setups)
        session.printOut(
            QStringList { QString::number(s.id), s.lastName, s.firstName, s.radioType, s.toneSystem }.join('\t'));
    return ExitSuccess;
}

// new --name NAME --desc DESC: stores a new setup and prints its ID.
int newSetup(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    const auto id
        = SetupRecords(*database, session.dialogs())
              .createSetup(arguments.value(QStringLiteral("--name")), arguments.value(QStringLiteral("--desc")));
    if (!id)
        return session.fail(text(CliMessages::NotStored));
    session.printOut(QString::number(*id));
    return ExitSuccess;
}

// build --setup ID --out FILE [--ext]: the setup's main or extended image into a file.
int buildImage(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const bool ext = arguments.has(Option::Ext);
    if (!session.buildImage(*database, id, ext))
        return ExitFailure;
    const EepromImages &images = session.images();
    QString error;
    if (!ImageFile::write(
            arguments.value(QStringLiteral("--out")), ext ? images.EepExtStaging : images.EepStaging, error))
        return session.fail(error);
    return ExitSuccess;
}

// import --setup ID --in FILE [--ext]: a main or extended image into the setup.
int importImage(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    ImageFile::Bytes bytes;
    QString error;
    if (!ImageFile::read(arguments.value(QStringLiteral("--in")), bytes, error))
        return session.fail(error);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const bool ext = arguments.has(Option::Ext);
    EepromImages &images = session.images();
    if (ext) {
        images.EepExtImage = bytes;
        images.EepExtLength = EepromImages::EepSize;
    } else {
        images.EepImage.Data = bytes;
        images.EepImage.Length = EepromImages::EepSize;
    }
    SetupImport import(*database, images, session.dialogs(), id);
    if (!(ext ? import.WriteToDataBaseExt() : import.WriteToDataBase()))
        return session.fail(text(CliMessages::NotImported).arg(imageKind(ext)).arg(id));
    return ExitSuccess;
}

// copy --setup ID: a new setup from the setup's main image; prints the new ID.
int copySetup(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const auto copy = RecordManager(*database, session.images(), session.dialogs()).DBCopy(id);
    if (!copy)
        return session.fail(text(CliMessages::NotCopied).arg(id));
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
    QString progress = text(RecordMessages::DeleteStart);
    if (!RecordManager(*database, session.images(), session.dialogs()).deleteSetup(id, progress))
        return session.fail(text(CliMessages::NotDeleted).arg(id));
    return ExitSuccess;
}

// compare RADIO DATABASE [--ext]: the verify list of two image files, then the count.
int compareImages(CliSession &session, const Arguments &arguments)
{
    ImageFile::Bytes radio;
    ImageFile::Bytes database;
    QString error;
    if (!ImageFile::read(arguments.positional[0], radio, error)
        || !ImageFile::read(arguments.positional[1], database, error))
        return session.fail(error);
    const QStringList differences
        = arguments.has(Option::Ext) ? extDifferences(database, radio) : mainDifferences(database, radio);
    session.printDifferences(differences);
    return differences.isEmpty() ? ExitSuccess : ExitFailure;
}

// report --setup ID [--out FILE]: the setup report, with placeholders for empty fields, into
// FILE or, as the program writes it, into File1.TXT of the data directory, whose path is printed.
int writeReport(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const QString outOption = QStringLiteral("--out");
    QString path = arguments.value(outOption);
    if (!arguments.has(outOption)) {
        QString directory;
        if (!session.dataDirectory(directory))
            return ExitFailure;
        path = SetupReport::fileName(directory, 1);
    }
    const SetupReport report(*database, id, text(ProgramCaption), QDateTime::currentDateTime());
    QString error;
    if (!report.write(path, true, {}, error))
        return session.fail(text(CliMessages::ReportNotWritten).arg(path, error));
    if (!arguments.has(outOption))
        session.printOut(path);
    return ExitSuccess;
}

// The commands of corvane-cli; a command is added by adding its row.
constexpr CommandSpec commands[] = {
    { "list", "", listSetups },
    { "new", "--name NAME --desc DESC", newSetup },
    { "copy", "--setup ID", copySetup },
    { "delete", "--setup ID", deleteSetup },
    { "build", "--setup ID --out FILE [--ext]", buildImage },
    { "import", "--setup ID --in FILE [--ext]", importImage },
    { "compare", "RADIO DATABASE [--ext]", compareImages },
    { "report", "--setup ID [--out FILE]", writeReport },
    { "write", "--setup ID [--ext] [--verify] " CLI_RADIO_OPTIONS, CliRadio::write },
    { "read", "--setup ID [--ext] " CLI_RADIO_OPTIONS, CliRadio::read },
    { "verify", "--setup ID [--ext] " CLI_RADIO_OPTIONS, CliRadio::verify },
    { "read-image", "--out FILE [--ext] " CLI_RADIO_OPTIONS, CliRadio::readImage },
    { "write-image", "--in FILE [--ext] " CLI_RADIO_OPTIONS, CliRadio::writeImage },
    { "erase", "[--ext] " CLI_RADIO_OPTIONS, CliRadio::erase },
    { "version", CLI_RADIO_OPTIONS, CliRadio::version },
    { "probe-ext", CLI_RADIO_OPTIONS, CliRadio::probeExt },
    { "migrate", "--to URL", MigrateCommand::migrate },
};

} // namespace

std::span<const CommandSpec> commandTable() { return commands; }
