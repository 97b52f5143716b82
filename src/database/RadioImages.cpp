// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioImages.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupQueries.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QVariant nullable(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

std::optional<QString> textOrNone(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

RadioImage imageOf(const QSqlQuery &query)
{
    const QSqlRecord r = query.record();
    RadioImage image;
    image.id = r.value(QStringLiteral("ID")).toLongLong();
    image.time = QDateTime::fromString(r.value(QStringLiteral("Time")).toString(), Qt::ISODateWithMs);
    image.origin = RadioImage::originNamed(r.value(QStringLiteral("Operation")).toString()).value_or(image.origin);
    image.extended = r.value(QStringLiteral("Kind")).toString() == RadioImage::kindName(true);
    image.port = r.value(QStringLiteral("Port")).toString();
    const QVariant setup = r.value(QStringLiteral("SetupId"));
    if (!setup.isNull())
        image.setupId = setup.toLongLong();
    const QByteArray bytes = r.value(QStringLiteral("Image")).toByteArray();
    std::copy_n(bytes.constData(), qMin<qsizetype>(bytes.size(), image.bytes.size()), image.bytes.begin());
    image.hash = r.value(QStringLiteral("Sha256")).toString();
    // A main image always names its radio; PostgreSQL keeps an empty name as NULL.
    const auto part = [&](const char *field) {
        const std::optional<QString> text = textOrNone(r.value(QLatin1String(field)));
        return text || image.extended ? text : std::optional<QString>(QString());
    };
    image.identity = { part("CustomName"), part("SerialNumber"), part("DisplayId") };
    return image;
}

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

QString RadioImages::timeText(const QDateTime &time) { return time.toUTC().toString(Qt::ISODateWithMs); }

std::optional<qint64> RadioImages::keep(const RadioImage &image, QString &error)
{
    return guarded<qint64>(error, [&] {
        const QSqlDatabase db = m_database.connection();
        const QString time = timeText(image.time.isValid() ? image.time : QDateTime::currentDateTimeUtc());
        const RadioIdentity &who = image.identity;
        Transaction transaction(db);
        QSqlQuery newest = runQuery(db, SetupQueries::NewestImageOfRadio,
            { RadioImage::kindName(image.extended), nullable(who.customName), nullable(who.serialNumber),
                nullable(who.displayId) });
        if (newest.next() && newest.value(1).toString() == image.hash) {
            const qint64 id = newest.value(0).toLongLong();
            newest.finish();
            runQuery(db, SetupQueries::RefreshImageTime, { time, id });
            transaction.commit();
            return id;
        }
        newest.finish();
        const QByteArray bytes(reinterpret_cast<const char *>(image.bytes.data()), int(image.bytes.size()));
        const qint64 id = RecordAccess(db).insert(SetupQueries::RadioImagesTable,
            { { QStringLiteral("Time"), time }, { QStringLiteral("Operation"), RadioImage::originName(image.origin) },
                { QStringLiteral("Kind"), RadioImage::kindName(image.extended) },
                { QStringLiteral("Port"), image.port },
                { QStringLiteral("SetupId"), image.setupId ? QVariant(*image.setupId) : QVariant() },
                { QStringLiteral("Image"), bytes }, { QStringLiteral("Sha256"), RadioImage::sha256(image.bytes) },
                { QStringLiteral("CustomName"), nullable(who.customName) },
                { QStringLiteral("SerialNumber"), nullable(who.serialNumber) },
                { QStringLiteral("DisplayId"), nullable(who.displayId) } });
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
    error.clear();
    const auto found = guarded<std::optional<RadioImage>>(error, [&] {
        QSqlQuery query = runQuery(m_database.connection(), SetupQueries::RadioImageById, { id });
        return query.next() ? std::optional<RadioImage>(imageOf(query)) : std::nullopt;
    });
    return found ? *found : std::nullopt;
}

std::optional<int> RadioImages::prune(int keep, QString &error)
{
    return guarded<int>(error, [&] {
        const QSqlDatabase db = m_database.connection();
        Transaction transaction(db);
        const int removed = runQuery(db, SetupQueries::PruneRadioImages, { keep }).numRowsAffected();
        transaction.commit();
        return removed;
    });
}
