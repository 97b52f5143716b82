// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupHistory.h"

#include "RadioLog.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupDiff.h"
#include "SetupJson.h"

#include <QCryptographicHash>
#include <QJsonDocument>

namespace SetupHistory {

namespace {

// Keeps whole setups as compressed JSON in numbered version rows and can store an older one again.
// record does the central work: it reads the setup through stored, compares its hash with the last
// version's, and inserts a row with a summary of the differences. recorded, versionNow and revert
// call it inside a transaction of their own, so that a change and its version are committed
// together; record opens none itself. guarded turns database and field errors into an error text
// and an empty result. The program name that madeBy puts before an action is shared state, so
// setProgram has to run before the first use.
QString &program()
{
    static QString name = QStringLiteral("corvane-cli");
    return name;
}

constexpr const char *FirstVersion = "first version";
constexpr const char *NoSetup = "there is no setup %1";
constexpr const char *NoSuchVersion = "setup %1 has no version %2";
constexpr const char *Unreadable = "version %1 of setup %2 cannot be read";

// The setup as stored now: its JSON object, the compact text of it and its SHA-256.
struct Stored {
    QJsonObject setup;
    QByteArray json;
    QString sha256;
};

Stored stored(SetupDatabase &database, qint64 setupId)
{
    QString error;
    const auto setup = SetupJson::read(database, setupId, error);
    if (!setup)
        throw DatabaseError { error };
    // The read can succeed without finding the setup; the missing object of the List table is what
    // tells so.
    if (!setup->value(QLatin1String(Col::List::Table)).isObject())
        throw DatabaseError { QString::fromLatin1(NoSetup).arg(setupId) };
    // The hash covers exactly these bytes. A change in how SetupJson or this line forms the text
    // would make unchanged setups look changed, and the next record would keep a new version of
    // them.
    Stored s { *setup, QJsonDocument(*setup).toJson(QJsonDocument::Compact), {} };
    s.sha256 = QString::fromLatin1(QCryptographicHash::hash(s.json, QCryptographicHash::Sha256).toHex());
    return s;
}

std::optional<QJsonObject> unpacked(const QByteArray &packed)
{
    // Damaged data needs no test of its own: qUncompress then gives an empty array, which parses
    // to a document that is no object.
    const QJsonDocument document = QJsonDocument::fromJson(qUncompress(packed));
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

// The body's result; nothing when the database refused it (error says why).
template<typename Body> auto guarded(QString &error, Body body) -> std::optional<decltype(body())>
{
    // Exceptions of other types pass through. A body that returns an optional itself gives a
    // nested one: the outer is empty after an exception, the inner when the body chose to return
    // nothing. Callers that need no distinction flatten it with value_or.
    try {
        return body();
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return std::nullopt;
}

} // namespace

void setProgram(const QString &name) { program() = name; }

QString madeBy(const QString &what) { return program() + u' ' + what; }

qint64 record(SetupDatabase &database, qint64 setupId, const QString &source, Keep keep)
{
    const Stored now = stored(database, setupId);
    const RecordAccess records(database.connection());
    const auto last = records.first(SetupQueries::LastVersionOf, { setupId });
    const qint64 lastNumber = last ? last->stored(QStringLiteral("Version")).toLongLong() : 0;
    // Equal hashes end the call before anything is written. Without an earlier version the hash is
    // not compared, so the first call for a setup makes one in either mode.
    if (last && keep == Keep::IfChanged && last->text(QStringLiteral("Sha256")) == now.sha256)
        return lastNumber;

    QString summary = QString::fromLatin1(FirstVersion);
    QStringList fields;
    if (last) {
        const auto before = unpacked(last->stored(QStringLiteral("Setup")).toByteArray());
        // A last version that cannot be unpacked is compared as an empty object, so the new
        // version is still kept and its summary is made against nothing.
        const QList<SetupDiff::Difference> differences = SetupDiff::between(before.value_or(QJsonObject()), now.setup);
        summary = SetupDiff::summary(differences);
        fields = SetupDiff::changedNames(differences);
    }
    // The row is used without a test because stored has already thrown if the setup has no List
    // row.
    qint64 number
        = records.first(SetupQueries::ChangeCountOf, { setupId })->stored(Col::List::ChangeCount).toLongLong();
    // Numbers must grow even when the counter is behind: with a last version 7 and a counter of 5,
    // the new version is 8 and the counter is set to 8 as well, so that it goes on from there.
    if (number <= lastNumber) {
        number = lastNumber + 1;
        records.exec(SetupQueries::SetChangeCount, { number, setupId });
    }
    records.insert(SetupQueries::SetupVersionsTable,
        { { QStringLiteral("SetupId"), setupId }, { QStringLiteral("Version"), number },
            { QStringLiteral("Time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
            { QStringLiteral("Host"), RadioLog::hostName() }, { QStringLiteral("UserName"), RadioLog::userName() },
            { QStringLiteral("Source"), source }, { QStringLiteral("Summary"), summary },
            { QStringLiteral("Fields"), fields.join(u';') }, { QStringLiteral("Sha256"), now.sha256 },
            { QStringLiteral("Setup"), qCompress(now.json) } });
    return number;
}

std::optional<qint64> recorded(SetupDatabase &database, const QString &source,
    const std::function<std::optional<qint64>()> &change, QString &error)
{
    error.clear();
    return guarded(error, [&]() -> std::optional<qint64> {
        Transaction transaction(database.connection());
        const auto id = change();
        // Leaving before commit means that whatever the failed change wrote is not committed. The
        // error text is left as the change set it.
        if (!id)
            return std::nullopt;
        record(database, *id, source);
        transaction.commit();
        return id;
    }).value_or(std::nullopt);
}

std::optional<qint64> versionNow(SetupDatabase &database, qint64 setupId, const QString &source)
{
    QString error;
    // This first look opens no transaction and writes nothing, so a seat that may only read still
    // gets the number when the last version is current.
    const auto last = guarded(error, [&]() -> std::optional<qint64> {
        const Stored now = stored(database, setupId);
        const auto row = RecordAccess(database.connection()).first(SetupQueries::LastVersionOf, { setupId });
        if (row && row->text(QStringLiteral("Sha256")) == now.sha256)
            return row->stored(QStringLiteral("Version")).toLongLong();
        return std::nullopt;
    });
    if (last && *last)
        return *last;
    // record compares the hash again inside the transaction, so a version kept since the first
    // look is returned and not doubled. The error text stays in here; the caller sees an empty
    // result.
    return guarded(error, [&] {
        Transaction transaction(database.connection());
        const qint64 number = record(database, setupId, source);
        transaction.commit();
        return number;
    });
}

std::optional<QList<SetupVersion>> versions(SetupDatabase &database, qint64 setupId, QString &error)
{
    return guarded(error, [&] {
        QList<SetupVersion> list;
        for (const FieldValues &row :
            RecordAccess(database.connection()).select(SetupQueries::VersionsNewestFirst, { setupId })) {
            QDateTime time = QDateTime::fromString(row.text(QStringLiteral("Time")), Qt::ISODate);
            // Marks the time as UTC without shifting it, which fits since record writes it in UTC.
            time.setTimeSpec(Qt::UTC);
            list.append({ setupId, row.stored(QStringLiteral("Version")).toLongLong(), time,
                row.text(QStringLiteral("Host")), row.text(QStringLiteral("UserName")),
                row.text(QStringLiteral("Source")), row.text(QStringLiteral("Summary")) });
        }
        return list;
    });
}

std::optional<qint64> newest(SetupDatabase &database, qint64 setupId, QString &error)
{
    return guarded(error, [&]() -> qint64 {
        const auto row = RecordAccess(database.connection()).first(SetupQueries::LastVersionOf, { setupId });
        // 0 means that the setup has no version, while an empty result means that the query
        // failed.
        return row ? row->stored(QStringLiteral("Version")).toLongLong() : 0;
    });
}

std::optional<QJsonObject> setupAt(SetupDatabase &database, qint64 setupId, qint64 number, QString &error)
{
    return guarded(error, [&]() -> std::optional<QJsonObject> {
        const auto row = RecordAccess(database.connection()).first(SetupQueries::VersionByNumber, { setupId, number });
        // Throwing within guarded puts the text into error and ends in an empty result, the same
        // way out as a failed query.
        if (!row)
            throw DatabaseError { QString::fromLatin1(NoSuchVersion).arg(setupId).arg(number) };
        const auto setup = unpacked(row->stored(QStringLiteral("Setup")).toByteArray());
        if (!setup)
            throw DatabaseError { QString::fromLatin1(Unreadable).arg(number).arg(setupId) };
        return setup;
    }).value_or(std::nullopt);
}

std::optional<Reverted> revert(
    SetupDatabase &database, qint64 setupId, qint64 number, const QString &source, QString &error)
{
    // The version is fetched and unpacked before the transaction starts, so a missing or
    // unreadable one ends the call before anything is written.
    const auto setup = setupAt(database, setupId, number, error);
    if (!setup)
        return std::nullopt;
    return guarded(error, [&]() -> std::optional<Reverted> {
        Transaction transaction(database.connection());
        // The last number has to be read before the write, as it is compared with what record
        // returns: 7 before and 7 after means that the setup was already stored like this, 8 after
        // means a new version.
        const auto before = RecordAccess(database.connection()).first(SetupQueries::LastVersionOf, { setupId });
        const qint64 last = before ? before->stored(QStringLiteral("Version")).toLongLong() : 0;
        if (!SetupJson::write(database, *setup, setupId, error))
            return std::nullopt;
        const qint64 version = record(database, setupId, source);
        transaction.commit();
        return Reverted { version, version != last };
    }).value_or(std::nullopt);
}

} // namespace SetupHistory
