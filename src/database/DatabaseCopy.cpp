// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseCopy.h"

#include "EepromImages.h"
#include "RecordAccess.h"
#include "SetupBuild.h"
#include "SetupQueries.h"
#include "SetupSchema.h"
#include "SqlDialect.h"
#include "UserDialogs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

constexpr const char *TargetNotEmpty = "the target database already holds %1: migrate into an empty one";
constexpr const char *Setups = "setups";
constexpr const char *RowsOf = "rows of %1";
constexpr const char *CountDiffers = "%1 holds %2 rows after the copy, %3 before";
constexpr const char *ImageDiffers = "setup %1 builds to another %2 after the copy";

// The builds of the check speak to nobody: a setup that does not build simply fails in both.
class QuietDialogs : public UserDialogs {
public:
    void message(const QString &, const QString &, Icon) override { }
    Button question(const QString &, const QString &, Buttons, Button defaultButton, Icon) override
    {
        return defaultButton;
    }
    void errorSound() override { }
    void showStatus(const QString &) override { }
};

QSqlQuery run(const QSqlDatabase &database, const QString &text)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.exec(text))
        throw databaseError(database, query.lastError());
    return query;
}

qint64 countOf(const QSqlDatabase &database, const SetupSchema::Table &table)
{
    QSqlQuery query = run(database, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table.name)));
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Copies every row of a table, with the fields of the schema (the engine's own row keys are
// made anew).
void copyTable(const QSqlDatabase &from, const QSqlDatabase &to, const SetupSchema::Table &table)
{
    QSqlQuery rows = run(from, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table.name)));
    const RecordAccess target(to);
    while (rows.next()) {
        const QSqlRecord record = rows.record();
        QVariantMap fields;
        for (const SetupSchema::Field &field : table.fields) {
            const int column = record.indexOf(field.name);
            if (column >= 0 && !record.isNull(column))
                fields.insert(field.name, record.value(column));
        }
        target.insert(table.name, fields);
    }
    const SetupSchema::Field &key = table.fields.first();
    if (key.kind != SqlDialect::FieldKind::Key)
        return;
    for (const QString &statement :
        SqlDialect::afterExplicitKeys(SqlDialect::engineOf(to), QLatin1String(table.name), key.name))
        run(to, statement);
}

// The IDs of the deleted setups, whose versions the copy holds, stay theirs: no setup made in
// the target later takes one and continues a history that is not its own.
void keepKeptIds(const QSqlDatabase &to, const SetupSchema::Table &list)
{
    QSqlQuery highest = run(to, QString::fromLatin1(SetupQueries::HighestKeptSetupId));
    const qint64 id = highest.next() ? highest.value(0).toLongLong() : 0;
    if (id == 0)
        return;
    for (const QString &statement :
        SqlDialect::keysAbove(SqlDialect::engineOf(to), QLatin1String(list.name), list.fields.first().name, id))
        run(to, statement);
}

struct Images {
    std::optional<EepromImages::Bytes> main;
    std::optional<EepromImages::Bytes> extended;
};

// Both images of a setup, built in a savepoint that is undone: a build may correct a field or
// add a missing Scan row (which a read-only snapshot of the source refuses: the build then uses
// the row's defaults, the same image).
Images built(SetupDatabase &database, qint64 id)
{
    EepromImages images;
    QuietDialogs dialogs;
    Transaction undone(database.connection());
    Images result;
    if (SetupBuild(database, images, dialogs, id).EEPromData())
        result.main = images.EepStaging;
    if (SetupBuild(database, images, dialogs, id).EEPDataExt())
        result.extended = images.EepExtStaging;
    undone.rollback();
    return result;
}

QList<qint64> setupIds(const QSqlDatabase &database)
{
    QList<qint64> ids;
    QSqlQuery query = run(database, QStringLiteral("SELECT ID FROM List ORDER BY ID"));
    while (query.next())
        ids.append(query.value(0).toLongLong());
    return ids;
}

} // namespace

namespace DatabaseCopy {

Result copy(SetupDatabase &from, SetupDatabase &to)
{
    Result result;
    const QSqlDatabase source = from.connection();
    const QSqlDatabase target = to.connection();
    try {
        // Undone at the end: the source stays as it was.
        Transaction reading(source, Transaction::Kind::Snapshot);
        Transaction writing(target);
        const SetupSchema::Table &list = SetupSchema::tables().first();
        for (const SetupSchema::Table &table : SetupSchema::tables()) {
            if (countOf(target, table) > 0) {
                result.error = QString::fromLatin1(TargetNotEmpty)
                                   .arg(&table == &list ? QString::fromLatin1(Setups)
                                                        : QString::fromLatin1(RowsOf).arg(QLatin1String(table.name)));
                return result;
            }
        }
        // The List rows last, so that the target's change counters, which count the rows added
        // to a setup, keep the source's counts.
        for (const SetupSchema::Table &table : SetupSchema::tables()) {
            if (&table != &list)
                copyTable(source, target, table);
        }
        copyTable(source, target, list);
        keepKeptIds(target, list);
        for (const SetupSchema::Table &table : SetupSchema::tables()) {
            const qint64 before = countOf(source, table);
            const qint64 after = countOf(target, table);
            if (before != after) {
                result.error = QString::fromLatin1(CountDiffers).arg(QLatin1String(table.name)).arg(after).arg(before);
                return result;
            }
            result.counts.append(QStringLiteral("%1 %2").arg(QLatin1String(table.name)).arg(after));
        }
        for (const qint64 id : setupIds(source)) {
            const Images original = built(from, id);
            const Images copied = built(to, id);
            if (original.main != copied.main || original.extended != copied.extended) {
                result.error = QString::fromLatin1(ImageDiffers)
                                   .arg(id)
                                   .arg(QLatin1String(original.main != copied.main ? "main image" : "extended image"));
                return result;
            }
        }
        writing.commit();
        result.copied = true;
    } catch (const DatabaseError &failure) {
        result.error = failure.text;
    }
    return result;
}

} // namespace DatabaseCopy
