// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioImages.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupQueries.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Keeps radio images in the database: the bytes once per SHA-256 hash, and for each image a record
// that refers to them by that hash. keep writes both in one transaction, list and find rebuild the
// images through imageOf, and prune deletes each radio's surplus records and then the bytes that
// nothing uses. guarded turns database errors into a text and an empty optional. This helper
// stores an absent text as NULL.
QVariant nullable(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

// An extended image names its radio when the radio's main image was known as it was read; a
// main image always does (PostgreSQL keeps an empty name as NULL).
bool namesRadio(const QSqlRecord &r)
{
    return r.value(QStringLiteral("Kind")).toString() != RadioImage::kindName(true)
        || r.value(QStringLiteral("RadioKnown")).toInt() != 0;
}

// When the radio is unknown, the parts of the identity stay absent. Otherwise a NULL column is
// read as an empty text, so an empty name stored as NULL still belongs to a known radio.
RadioIdentity identityOf(const QSqlRecord &r)
{
    if (!namesRadio(r))
        return {};
    const auto part = [&](const char *field) { return r.value(QLatin1String(field)).toString(); };
    return { part("CustomName"), part("SerialNumber"), part("DisplayId") };
}

RadioImage imageOf(const QSqlQuery &query)
{
    const QSqlRecord r = query.record();
    RadioImage image;
    image.id = r.value(QStringLiteral("ID")).toLongLong();
    image.time = QDateTime::fromString(r.value(QStringLiteral("Time")).toString(), Qt::ISODateWithMs);
    // An operation that names no origin leaves the default that RadioImage starts with.
    image.origin = RadioImage::originNamed(r.value(QStringLiteral("Operation")).toString()).value_or(image.origin);
    image.extended = r.value(QStringLiteral("Kind")).toString() == RadioImage::kindName(true);
    image.port = r.value(QStringLiteral("Port")).toString();
    const QVariant setup = r.value(QStringLiteral("SetupId"));
    if (!setup.isNull())
        image.setupId = setup.toLongLong();
    const QByteArray bytes = r.value(QStringLiteral("Image")).toByteArray();
    // Bounded by both sides: a shorter stored image leaves the rest of the array as it was, and a
    // longer one is cut off.
    std::copy_n(bytes.constData(), qMin<qsizetype>(bytes.size(), image.bytes.size()), image.bytes.begin());
    image.hash = r.value(QStringLiteral("Sha256")).toString();
    image.identity = identityOf(r);
    return image;
}

// The radio an image belongs to, for prune: its kind and identity, or the image alone when its
// radio is unknown (an extended image read with no main image of its radio).
QString radioKey(const QSqlRecord &r)
{
    const RadioIdentity who = identityOf(r);
    const QString kind = r.value(QStringLiteral("Kind")).toString();
    // The record's own ID makes this key unique, so prune never counts such an image against
    // another. The check also guards the dereferences below.
    if (!who.known())
        return kind + QStringLiteral("\nimage ") + r.value(QStringLiteral("ID")).toString();
    // The line breaks keep "AB" and "C" apart from "A" and "BC". With the kind in front, main and
    // extended images of one radio are counted separately.
    return QStringList { kind, *who.customName, *who.serialNumber, *who.displayId }.join(QLatin1Char('\n'));
}

// Writes error only on failure and leaves an earlier text in place on success.
template<typename Result> std::optional<Result> guarded(QString &error, const std::function<Result()> &routine)
{
    try {
        return routine();
    } catch (const DatabaseError &e) {
        error = e.text;
        return std::nullopt;
    }
}

} // namespace

RadioImages::RadioImages(SetupDatabase &database) : m_database(database) { }

// The form in which keep stores times and from which imageOf parses them, down to the millisecond.
QString RadioImages::timeText(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

std::optional<qint64> RadioImages::keep(const RadioImage &image, QString &error)
{
    return guarded<qint64>(error, [&] {
        const QSqlDatabase db = m_database.connection();
        const RecordAccess records(db);
        // Computed from the bytes themselves; the hash member of the image passed in is not used.
        const QString hash = RadioImage::sha256(image.bytes);
        const RadioIdentity &who = image.identity;
        Transaction transaction(db);
        // Reading an unchanged radio twice gives two records but one copy of the bytes. The
        // look-up and the insert share the transaction, so bytes are not kept without their
        // record.
        if (!runQuery(db, SetupQueries::ImageBytesKept, { hash }).next()) {
            const QByteArray bytes(reinterpret_cast<const char *>(image.bytes.data()), int(image.bytes.size()));
            records.insert(SetupQueries::ImageBytesTable,
                { { QStringLiteral("Sha256"), hash }, { QStringLiteral("Image"), bytes } });
        }
        // An image without a valid time is stored with the current one.
        const qint64 id = records.insert(SetupQueries::RadioImagesTable,
            { { QStringLiteral("Time"), timeText(image.time.isValid() ? image.time : QDateTime::currentDateTimeUtc()) },
                { QStringLiteral("Operation"), RadioImage::originName(image.origin) },
                { QStringLiteral("Kind"), RadioImage::kindName(image.extended) },
                { QStringLiteral("Port"), image.port },
                { QStringLiteral("SetupId"), image.setupId ? QVariant(*image.setupId) : QVariant() },
                { QStringLiteral("Sha256"), hash }, { QStringLiteral("CustomName"), nullable(who.customName) },
                { QStringLiteral("SerialNumber"), nullable(who.serialNumber) },
                { QStringLiteral("DisplayId"), nullable(who.displayId) },
                { QStringLiteral("RadioKnown"), who.known() ? -1 : 0 } });
        transaction.commit();
        return id;
    });
}

std::optional<QList<RadioImage>> RadioImages::list(std::optional<qint64> setupId, QString &error) const
{
    return guarded<QList<RadioImage>>(error, [&] {
        QSqlQuery query = setupId ? runQuery(m_database.connection(), SetupQueries::RadioImagesOfSetup, { *setupId })
                                  : runQuery(m_database.connection(), SetupQueries::RadioImagesNewestFirst, {});
        QList<RadioImage> images;
        while (query.next())
            images.append(imageOf(query));
        return images;
    });
}

std::optional<RadioImage> RadioImages::find(qint64 id, QString &error) const
{
    // Not found and failed both return nothing; clearing the text first lets the caller tell them
    // apart, as only a failure fills it.
    error.clear();
    const auto found = guarded<std::optional<RadioImage>>(error, [&] {
        QSqlQuery query = runQuery(m_database.connection(), SetupQueries::RadioImageById, { id });
        return query.next() ? std::optional<RadioImage>(imageOf(query)) : std::nullopt;
    });
    // The outer optional tells whether the query ran, the inner one whether the image exists; both
    // are folded into one here.
    return found ? *found : std::nullopt;
}

std::optional<int> RadioImages::prune(int keep, QString &error)
{
    return guarded<int>(error, [&] {
        const QSqlDatabase db = m_database.connection();
        Transaction transaction(db);
        const int limit = std::max(keep, 1); // the only image of a radio always stays
        QHash<QString, int> kept; // images of each radio so far, newest first
        QList<qint64> removed;
        QSqlQuery images = runQuery(db, SetupQueries::RadiosOfImages);
        while (images.next()) {
            // Counts first and compares after: with a limit of 2, a radio's first two images give
            // 1 and 2 and stay, and the third gives 3 and goes.
            if (++kept[radioKey(images.record())] > limit)
                removed.append(images.value(0).toLongLong());
        }
        // The ids are collected and the query closed before anything is deleted, so no open result
        // stands on the table being changed.
        images.finish();
        for (const qint64 id : std::as_const(removed))
            runQuery(db, SetupQueries::DeleteRadioImage, { id });
        // Has to follow the deletions above, since bytes shared by several records may go only
        // when the last of those records is gone.
        runQuery(db, SetupQueries::DeleteUnusedImageBytes);
        transaction.commit();
        return int(removed.size());
    });
}
