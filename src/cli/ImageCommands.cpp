#include "ImageCommands.h"

#include "CliMessages.h"
#include "CliRadio.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "EepDifferences.h"
#include "ImageArchive.h"
#include "ImageFile.h"
#include "RadioImages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using CliMessages::text;

const QString ImageOption = QStringLiteral("--image");
constexpr int HashDigits = 12;

// The columns of the list, and one image's values under them.
const QStringList Columns { QStringLiteral("ID"), QStringLiteral("Time"), QStringLiteral("Kind"),
    QStringLiteral("Operation"), QStringLiteral("Port"), QStringLiteral("Setup"), QStringLiteral("CustomName"),
    QStringLiteral("SerialNumber"), QStringLiteral("DisplayId"), QStringLiteral("Hash") };

QStringList row(const RadioImage &image)
{
    const RadioIdentity &who = image.identity;
    return { QString::number(image.id), RadioImages::timeText(image.time), RadioImage::kindName(image.extended),
        RadioImage::originName(image.origin), image.port, image.setupId ? QString::number(*image.setupId) : QString(),
        who.customName.value_or(QString()), who.serialNumber.value_or(QString()), who.displayId.value_or(QString()),
        image.hash.left(HashDigits) };
}

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// A tab, a line feed or a carriage return in a field would break its line; each becomes a blank.
QString tsvField(QString field)
{
    for (const QChar c : { QLatin1Char('\t'), QLatin1Char('\n'), QLatin1Char('\r') })
        field.replace(c, QLatin1Char(' '));
    return field;
}

void printTable(CliSession &session, const QList<RadioImage> &images, const QString &format)
{
    if (format == QLatin1String("json")) {
        QJsonArray array;
        for (const RadioImage &image : images) {
            const QStringList values = row(image);
            QJsonObject object;
            for (int i = 0; i < Columns.size(); ++i)
                object.insert(Columns[i], values[i]);
            object.insert(QStringLiteral("ID"), image.id);
            object.insert(QStringLiteral("Setup"), image.setupId ? QJsonValue(*image.setupId) : QJsonValue());
            array.append(object);
        }
        session.printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
        return;
    }
    const bool csv = format == QLatin1String("csv");
    auto line = [&](const QStringList &values) {
        QStringList fields;
        for (const QString &v : values)
            fields.append(csv ? csvField(v) : tsvField(v));
        session.printOut(fields.join(csv ? QLatin1Char(',') : QLatin1Char('\t')));
    };
    if (csv)
        line(Columns);
    for (const RadioImage &image : images)
        line(row(image));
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
    const QString format = arguments.has(QStringLiteral("--format")) ? arguments.value(QStringLiteral("--format"))
                                                                     : QStringLiteral("tsv");
    if (!QStringList { QStringLiteral("tsv"), QStringLiteral("csv"), QStringLiteral("json") }.contains(format)) {
        session.fail(text(CliMessages::BadFormat));
        return ExitUsage;
    }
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
    printTable(session, *images, format);
    return ExitSuccess;
}

// images prune --keep N: the N newest images of each radio stay; prints how many went.
int prune(CliSession &session, const Arguments &arguments)
{
    const qint64 keep = arguments.number(QStringLiteral("--keep"));
    if (keep < 1) {
        session.fail(text(CliMessages::BadKeep));
        return ExitUsage;
    }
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
        other = image->extended ? session.images().EepExtStaging : session.images().EepStaging;
    } else {
        const auto second = findImage(session, *database, images.last().toLongLong());
        if (!second)
            return ExitFailure;
        other = second->bytes;
    }
    const QStringList differences
        = image->extended ? extDifferences(other, image->bytes) : mainDifferences(other, image->bytes);
    session.printDifferences(differences);
    return differences.isEmpty() ? ExitSuccess : ExitFailure;
}

// restore --image ID [radio options]: writes the image back, reads it back and compares.
int restore(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database || !findImage(session, *database, arguments.number(ImageOption)))
        return ExitFailure;
    return CliRadio::onRadio(session, arguments, [&](RadioSession &, ImageArchive &archive) {
        const bool restored = archive.restore(arguments.number(ImageOption));
        if (!archive.lastDifferences().isEmpty())
            session.printDifferences(archive.lastDifferences());
        return restored ? ExitSuccess : ExitFailure;
    });
}

} // namespace ImageCommands
