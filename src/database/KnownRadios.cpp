// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnownRadios.h"

#include "RadioLog.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace {

// Condenses the radio log into one entry per radio and compares each entry with the versions kept
// for its setup. read groups the rows by label, or by identity where there is no label, and passes
// each to take, which overwrites what earlier rows said, so the rows must come oldest first.
// compareWithSetups then completes the sorted list, and note words what is unusual about an entry.
constexpr const char *Shared = "%1 radios share this identity; --label tells them apart";
constexpr const char *WriteFailed = "its last write failed";
constexpr const char *NoVersion = "it holds no version of setup %1";
constexpr const char *Deleted = "setup %1 was deleted";
constexpr const char *FleetRow = "fleet";

// The columns of SetupQueries::RadioLogOfRadios.
enum Column { Time, Port, Operation, SetupId, Identity, Result, Label, Written, VersionSetup, Version };

// State for one radio while the log is read; known is what read returns, and the other two fields
// feed it at the end.
struct Radio {
    KnownRadio known;
    QString lastSeen; // as the log keeps it, read once at the end
    QHash<QPair<qint64, qint64>, int> writes; // successful writes by setup version
};

// One row of the log, taken into what is known of its radio.
void take(Radio &radio, const QSqlQuery &row)
{
    KnownRadio &r = radio.known;
    // Time and port are set before the returns below, so a row that tells nothing of the contents
    // still counts as the last sighting.
    radio.lastSeen = row.value(Time).toString();
    r.port = row.value(Port).toString();
    const QString identity = row.value(Identity).toString();
    if (identity.isEmpty())
        return; // no main image: nothing of what the radio holds
    const bool ok = row.value(Result).toString() == QLatin1String(RadioLog::Ok);
    const bool written = row.value(Written).toLongLong() != 0;
    if (!written && !ok && row.value(Operation).toString() == QLatin1String(FleetRow))
        return; // the row checked the radio on the cable and may have found another one
    r.identity = identity;
    const qint64 setup = row.value(SetupId).toLongLong();
    const qint64 version = row.value(Version).toLongLong();
    // A known version brings its own setup, which wins over the row's SetupId. Without one the
    // row's setup is used, or the earlier setup stays.
    if (version > 0) {
        r.setupId = row.value(VersionSetup).toLongLong();
        r.version = version;
    } else {
        r.setupId = setup > 0 ? setup : r.setupId;
        r.version = 0;
    }
    r.lastWriteFailed = written && !ok;
    // After a failed write the contents are unknown, so the version is dropped while the setup is
    // kept.
    if (r.lastWriteFailed)
        r.version = 0;
    else if (written && version > 0)
        ++radio.writes[{ r.setupId, version }];
}

QString idList(const QSet<qint64> &ids)
{
    // Gives a text such as [3,7], so that one query parameter carries any number of ids.
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The setups' names, their newest versions and what each version after the one a radio holds
// changed.
void compareWithSetups(const QSqlDatabase &db, QList<KnownRadio> &radios)
{
    QSet<qint64> setups;
    for (const KnownRadio &r : std::as_const(radios)) {
        if (r.setupId > 0)
            setups.insert(r.setupId);
    }
    const QString ids = idList(setups);
    QHash<qint64, QString> names;
    QSqlQuery list = runQuery(db, SetupQueries::SummariesOfIds, { ids });
    while (list.next())
        names.insert(list.value(0).toLongLong(),
            QStringLiteral("%1, %2").arg(list.value(1).toString(), list.value(2).toString()));
    QHash<qint64, QList<QPair<qint64, QStringList>>> versions; // setup: (number, fields), oldest first
    QSqlQuery rows = runQuery(db, SetupQueries::VersionFieldsOfSetups, { ids });
    while (rows.next())
        versions[rows.value(0).toLongLong()].append(
            { rows.value(1).toLongLong(), rows.value(2).toString().split(u';', Qt::SkipEmptyParts) });
    for (KnownRadio &r : radios) {
        if (r.setupId == 0)
            continue;
        // A setup is taken as deleted when the query for names returned nothing for its id.
        r.setupDeleted = !names.contains(r.setupId);
        r.setupName = names.value(r.setupId);
        // For a setup without versions this adds an empty list, which gives a currentVersion of 0.
        const auto &kept = versions[r.setupId];
        r.currentVersion = kept.isEmpty() ? 0 : kept.last().first;
        if (r.version == 0 || r.isCurrent())
            continue;
        // A radio at version 3 of a setup that has reached 5 collects the fields of 4 and 5, each
        // once, in the order they first changed.
        for (const auto &[number, fields] : kept) {
            if (number <= r.version)
                continue;
            for (const QString &field : fields) {
                if (!r.changed.contains(field))
                    r.changed.append(field);
            }
        }
    }
}

} // namespace

QString KnownRadio::note() const
{
    QStringList notes;
    if (count > 1)
        notes.append(QString::fromLatin1(Shared).arg(count));
    // Tested first, because a failed write also clears the version and would otherwise read as an
    // image of no known version.
    if (lastWriteFailed)
        notes.append(QString::fromLatin1(WriteFailed));
    else if (setupId > 0 && version == 0)
        notes.append(QString::fromLatin1(NoVersion).arg(setupId));
    if (setupDeleted)
        notes.append(QString::fromLatin1(Deleted).arg(setupId));
    return notes.join(QStringLiteral("; "));
}

namespace KnownRadios {

std::optional<QList<KnownRadio>> read(SetupDatabase &database, QString &error)
{
    try {
        const QSqlDatabase db = database.connection();
        QHash<QString, Radio> byName;
        QSqlQuery rows = runQuery(db, SetupQueries::RadioLogOfRadios);
        while (rows.next()) {
            const QString label = rows.value(Label).toString();
            // The prefixes keep a label and an identity with the same text apart as two radios.
            const QString key = label.isEmpty() ? QStringLiteral("i:") + rows.value(Identity).toString()
                                                : QStringLiteral("l:") + label;
            Radio &radio = byName[key];
            radio.known.label = label;
            take(radio, rows);
        }
        QList<KnownRadio> radios;
        for (Radio &radio : byName) {
            KnownRadio &r = radio.known;
            r.lastSeen = QDateTime::fromString(radio.lastSeen, Qt::ISODate);
            // Marks the parsed time as UTC without shifting it; a text with no zone would
            // otherwise count as local time.
            r.lastSeen.setTimeSpec(Qt::UTC);
            // The largest count is taken, not the sum: two writes of version 4 and three of
            // version 5 under one identity mean 3 radios, as the same radios may have had both.
            if (r.label.isEmpty() && !radio.writes.isEmpty())
                r.count = *std::max_element(radio.writes.cbegin(), radio.writes.cend());
            radios.append(r);
        }
        // The hash gives its entries in no fixed order, so the list is sorted by name.
        std::sort(radios.begin(), radios.end(), [](const KnownRadio &a, const KnownRadio &b) {
            return a.name().compare(b.name(), Qt::CaseInsensitive) < 0;
        });
        compareWithSetups(db, radios);
        return radios;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    }
    return std::nullopt;
}

} // namespace KnownRadios
