// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeletedSetups.h"

#include "RecordAccess.h"
#include "SetupColumnNames.h"
#include "SetupDatabase.h"
#include "SetupHistory.h"
#include "SetupJson.h"

#include <QJsonDocument>

namespace DeletedSetups {

// Must run while the setup's rows still exist, because the JSON is read from them here. When that
// read fails, its error text is dropped and no row is inserted; a failing insert, by contrast,
// throws to the caller.
void keep(SetupDatabase &database, qint64 setupId, const QDateTime &time)
{
    QString error;
    const auto setup = SetupJson::read(database, setupId, error);
    if (!setup)
        return;
    // The name is copied out of the JSON into a column of its own, as "LastName, FirstName", so
    // that list() can show an entry without parsing its JSON.
    const QJsonObject list = setup->value(Col::List::Table).toObject();
    RecordAccess(database.connection())
        .insert("DeletedSetups",
            { { QStringLiteral("Time"), time.toUTC().toString(Qt::ISODate) }, { QStringLiteral("SetupId"), setupId },
                { QStringLiteral("Name"),
                    QStringLiteral("%1, %2").arg(
                        list.value(Col::List::LastName).toString(), list.value(Col::List::FirstName).toString()) },
                { QStringLiteral("Json"), QString::fromUtf8(QJsonDocument(*setup).toJson(QJsonDocument::Compact)) } });
}

// An empty list means that nothing is kept, and nullopt that the table could not be read; callers
// have to tell the two apart.
std::optional<QList<Entry>> list(SetupDatabase &database, QString &error)
{
    try {
        QList<Entry> entries;
        for (const FieldValues &row :
            RecordAccess(database.connection()).select(SetupQueries::DeletedSetupsInOrder, {}))
            entries.append({ row.integer(QStringLiteral("Nr"), 0), row.text(QStringLiteral("Time")),
                row.integer(QStringLiteral("SetupId"), 0), row.text(QStringLiteral("Name")) });
        return entries;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    }
    return std::nullopt;
}

std::optional<qint64> restore(SetupDatabase &database, qint64 nr, const QString &source, QString &error)
{
    try {
        const RecordAccess records(database.connection());
        // Opened before the entry is looked up, so that the lookup, the test for a free ID and the
        // writes belong together. The early returns below leave without reaching the commit.
        Transaction transaction(records.database());
        const auto entry = nr ? records.first(SetupQueries::DeletedSetupByNr, { nr })
                              : records.first(SetupQueries::LastDeletedSetup, {});
        if (!entry) {
            error
                = nr ? QStringLiteral("there is no deleted setup %1").arg(nr) : QStringLiteral("no setup was deleted");
            return std::nullopt;
        }
        const QJsonObject setup = QJsonDocument::fromJson(entry->text(QStringLiteral("Json")).toUtf8()).object();
        const qint64 oldId = entry->stored(QStringLiteral("SetupId")).toLongLong();
        // The old ID is reused only when it is positive and no setup has it now. If setup 12 was
        // deleted and another setup has since become 12, the entry is written with 0 in place of
        // an ID and gets a new one.
        const bool idFree = oldId > 0 && !records.first(SetupQueries::SetupExists, { oldId });
        const auto id
            = idFree ? SetupJson::writeNew(database, setup, oldId, error) : SetupJson::write(database, setup, 0, error);
        if (!id)
            return std::nullopt;
        // The version is recorded under the ID the write returned, which differs from the old one
        // when that was taken.
        SetupHistory::record(database, *id, source, SetupHistory::Keep::Always);
        // The number comes from the entry and not from nr, which is 0 when the last deleted setup
        // was asked for.
        records.exec(SetupQueries::DeleteDeletedSetup, { entry->integer(QStringLiteral("Nr"), 0) });
        transaction.commit();
        return id;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    }
    return std::nullopt;
}

} // namespace DeletedSetups
