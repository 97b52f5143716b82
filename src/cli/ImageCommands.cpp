// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCommands.h"

#include "CliMessages.h"
#include "CliRadio.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "EepDifferences.h"
#include "ImageArchive.h"
#include "ImageFile.h"
#include "RadioImages.h"
#include "RadioRun.h"
#include "TableWriter.h"

namespace {

using CliMessages::text;

const QString ImageOption = QStringLiteral("--image");
constexpr int HashDigits = 12;

// The list's table: a row per image.
Table table(const QList<RadioImage> &images)
{
    Table table {
        { "ID", "Time", "Kind", "Operation", "Port", "Setup", "CustomName", "SerialNumber", "DisplayId", "Hash" }, {}
    };
    for (const RadioImage &image : images) {
        const RadioIdentity &who = image.identity;
        table.rows.append({ image.id, RadioImages::timeText(image.time), RadioImage::kindName(image.extended),
            RadioImage::originName(image.origin), image.port, image.setupId ? QVariant(*image.setupId) : QVariant(),
            who.customName.value_or(QString()), who.serialNumber.value_or(QString()), who.displayId.value_or(QString()),
            image.hash.left(HashDigits) });
    }
    return table;
}

std::optional<RadioImage> findImage(CliSession &session, SetupDatabase &database, qint64 id)
{
    QString error;
    const auto image = RadioImages(database).find(id, error);
    if (!image)
        session.fail(
            error.isEmpty() ? text(CliMessages::NoImage).arg(id) : text(CliMessages::ImageNotRead).arg(id).arg(error));
    return image;
}

} // namespace

namespace ImageCommands {

// images [--setup ID] [--format tsv|csv|json]: the kept images, newest first.
int list(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    std::optional<qint64> setup;
    if (arguments.has(Option::Setup))
        setup = arguments.number(Option::Setup);
    QString error;
    const auto images = RadioImages(*database).list(setup, error);
    if (!images)
        return session.fail(text(CliMessages::ImagesNotListed).arg(error));
    session.printText(TableWriter::text(table(*images), arguments));
    return ExitSuccess;
}

// images prune --keep N: the N newest images of each radio stay; prints how many went.
int prune(CliSession &session, const Arguments &arguments)
{
    const qint64 keep = arguments.number(QStringLiteral("--keep"));
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto removed = RadioImages(*database).prune(int(keep), error);
    if (!removed)
        return session.fail(text(CliMessages::NotPruned).arg(error));
    session.printOut(QString::number(*removed));
    return ExitSuccess;
}

// image-out --image ID --out FILE: the image's 512 bytes, raw or as Intel HEX (.hex).
int out(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    const auto image = findImage(session, *database, arguments.number(ImageOption));
    if (!image)
        return ExitFailure;
    QString error;
    if (!ImageFile::write(arguments.value(QStringLiteral("--out")), image->bytes, error))
        return session.fail(error);
    return ExitSuccess;
}

// image-compare --image ID (--setup ID | --image ID2): the verify list of the image against the
// setup's image of the same kind (or the second image, in the database's place), then the count.
int compare(CliSession &session, const Arguments &arguments)
{
    const QStringList images = arguments.all(ImageOption);
    if (arguments.has(Option::Setup) == (images.size() == 2)) {
        session.fail(text(CliMessages::CompareWith));
        return ExitUsage;
    }
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    const auto image = findImage(session, *database, images.first().toLongLong());
    if (!image)
        return ExitFailure;
    EepromImages::Bytes other;
    if (arguments.has(Option::Setup)) {
        const qint64 setup = arguments.number(Option::Setup);
        if (!session.setupDatabase(setup) || !session.buildImage(*database, setup, image->extended))
            return ExitFailure;
        other = session.images().staging(image->extended);
    } else {
        const auto second = findImage(session, *database, images.last().toLongLong());
        if (!second)
            return ExitFailure;
        other = second->bytes;
    }
    const QStringList differences = ::differences(image->extended, other, image->bytes);
    session.printDifferences(differences);
    return differences.isEmpty() ? ExitSuccess : ExitFailure;
}

// restore --image ID [radio options]: writes the image back, reads it back and compares.
int restore(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database || !findImage(session, *database, arguments.number(ImageOption)))
        return ExitFailure;
    RadioRun run(session, arguments, "restore");
    if (const auto failed = run.start())
        return run.logged(*failed);
    const bool restored = run.archive().restore(arguments.number(ImageOption));
    if (!run.archive().lastDifferences().isEmpty())
        session.printDifferences(run.archive().lastDifferences());
    return run.loggedRestore(restored ? ExitSuccess : ExitFailure);
}

} // namespace ImageCommands
