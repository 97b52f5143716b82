// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupSchema.h"

#include "SetupColumns.h"

namespace SetupSchema {

namespace {

using SqlDialect::Engine;

using Kind = SqlDialect::FieldKind;
constexpr Kind Key = Kind::Key;
constexpr Kind Text = Kind::Text;
constexpr Kind Whole = Kind::Whole;
constexpr Kind Blob = Kind::Blob;
constexpr Kind Flag = Kind::Flag;

QList<Field> named(std::initializer_list<const char *> names, Kind type)
{
    QList<Field> fields;
    for (const char *name : names)
        fields.append({ QString::fromLatin1(name), type });
    return fields;
}

// The tables of a setup, as their columns are registered.
QList<Table> setupTables()
{
    QList<Table> tables;
    for (const char *name : SetupColumns::Tables) {
        Table table { name, {} };
        for (const SetupColumns::Column *c : SetupColumns::columnsOf(QLatin1String(name)))
            table.fields.append({ QLatin1String(c->name), c->sqlKind });
        tables.append(table);
    }
    return tables;
}

QList<Table> makeTables()
{
    // Every radio command's row: when (UTC, ISO 8601), who, where, on which setup, which image
    // (SHA-256), which radio, and how it ended; the asset tag the radio was given (Label),
    // whether the image was written into the radio or read from it, and the version of a setup
    // whose build the image is (VersionSetup, Version; none when it is no known version's).
    Table radioLog { "RadioLog", {}, "ImageHash" };
    radioLog.fields << named({ "ID" }, Key) << named({ "Time", "Host", "UserName", "Port", "Operation" }, Text)
                    << named({ "SetupId" }, Whole) << named({ "SetupName", "ImageHash", "Identity", "Result" }, Text)
                    << named({ "DurationMs" }, Whole) << named({ "Label" }, Text) << named({ "Written" }, Flag)
                    << named({ "VersionSetup", "Version" }, Whole);

    // Every committed change of a setup, kept when Delete removes the setup: its number (the
    // setup's change counter then), when (UTC), who, what made it, a line of what changed and the
    // names of the fields it changed, and the whole setup as the JSON of its export (compressed),
    // with the SHA-256 of that JSON.
    Table versions { "SetupVersions", {}, "SetupId" };
    versions.fields << named({ "ID" }, Key) << named({ "SetupId", "Version" }, Whole)
                    << named({ "Time", "Host", "UserName", "Source", "Summary", "Fields", "Sha256" }, Text)
                    << named({ "Setup" }, Blob);

    // The runs of fleet plans: the plan's absolute path (empty for a plan put together in the
    // window), when the run began and ended (UTC), who ran it, and what else happened to it (the
    // signal that ended it, output that could not be written).
    Table fleetRuns { "FleetRuns", {} };
    fleetRuns.fields << named({ "ID" }, Key) << named({ "Plan", "Started", "Ended", "Host", "UserName", "Note" }, Text);

    // The result of each row of a fleet run, by the run and the row's line in the plan. A row
    // of a run made before the runs were kept has no run.
    Table fleetResults { "FleetResults", {} };
    fleetResults.fields << named({ "ID" }, Key) << named({ "Plan" }, Text) << named({ "Line" }, Whole)
                        << named({ "Port", "Setup", "Expect", "Label", "Result", "Message", "Time" }, Text)
                        << named({ "RunId" }, Whole);

    // The images read from radios (a table of its own, not part of any setup): a row per
    // reading, whose bytes are kept once for all readings of the same bytes in ImageBytes (a row
    // of an older file holds them in Image). RadioKnown: the identity names the radio (a main
    // image always does, an extended one when the radio's main image was known).
    Table radioImages { "RadioImages", {} };
    radioImages.fields << named({ "ID" }, Key) << named({ "Time", "Operation", "Kind", "Port" }, Text)
                       << named({ "SetupId" }, Whole) << named({ "Image" }, Blob)
                       << named({ "Sha256", "CustomName", "SerialNumber", "DisplayId" }, Text)
                       << named({ "RadioKnown" }, Flag);
    Table imageBytes { "ImageBytes", {}, "Sha256" };
    imageBytes.fields << named({ "ID" }, Key) << named({ "Sha256" }, Text) << named({ "Image" }, Blob);

    // The setups that Delete removed, each as the JSON of its export, to bring one back.
    Table deleted { "DeletedSetups", {} };
    deleted.fields << named({ "Nr" }, Key) << named({ "Time" }, Text) << named({ "SetupId" }, Whole)
                   << named({ "Name" }, Text) << named({ "Json" }, Text);

    return setupTables() << radioImages << imageBytes << deleted << versions << radioLog << fleetRuns << fleetResults;
}

QString column(Engine engine, const Field &field)
{
    return SqlDialect::tableName(engine, field.name) + QLatin1Char(' ') + SqlDialect::columnType(engine, field.kind);
}

} // namespace

const QList<Table> &tables()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing.
    static const QList<Table> all = makeTables();
    return all;
}

QString createTable(Engine engine, const Table &table)
{
    QStringList columns;
    for (const Field &f : table.fields)
        columns.append(column(engine, f));
    const QString rowKey = SqlDialect::rowKeyColumn(engine);
    if (!rowKey.isEmpty() && table.fields.first().kind != Key)
        columns.append(rowKey + QLatin1Char(' ') + SqlDialect::columnType(engine, Key));
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(SqlDialect::tableName(engine, QLatin1String(table.name)), columns.join(QStringLiteral(", ")));
}

QString addField(Engine engine, const Table &table, const Field &field)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
        .arg(SqlDialect::tableName(engine, QLatin1String(table.name)), column(engine, field));
}

namespace {

// The field a table is looked up by: its own, else the setup's id of a table that is not List.
QString indexedField(const Table &table)
{
    if (table.indexed)
        return QLatin1String(table.indexed);
    return table.fields.first().kind == Key ? QString() : QStringLiteral("id");
}

} // namespace

QString idIndexName(const Table &table)
{
    const QString field = indexedField(table);
    return field.isEmpty() ? QString() : QStringLiteral("%1_%2").arg(QLatin1String(table.name), field);
}

QString rowKeyOf(Engine engine, const char *table)
{
    for (const Table &t : tables()) {
        if (qstricmp(t.name, table) == 0 && t.fields.first().kind == Key)
            return t.fields.first().name;
    }
    const QString rowKey = SqlDialect::rowKeyColumn(engine);
    return rowKey.isEmpty() ? QStringLiteral("rowid") : rowKey;
}

QString createIdIndex(Engine engine, const Table &table)
{
    const QString index = idIndexName(table);
    if (index.isEmpty())
        return QString();
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(SqlDialect::tableName(engine, index), SqlDialect::tableName(engine, QLatin1String(table.name)),
            indexedField(table));
}

} // namespace SetupSchema
