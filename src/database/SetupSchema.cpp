// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupSchema.h"

namespace SetupSchema {

namespace {

using SqlDialect::Engine;

using Kind = SqlDialect::FieldKind;
constexpr Kind Key = Kind::Key;
constexpr Kind Owner = Kind::Owner;
constexpr Kind SortText = Kind::SortText;
constexpr Kind Text = Kind::Text;
constexpr Kind Number = Kind::Number;
constexpr Kind Whole = Kind::Whole;
constexpr Kind Flag = Kind::Flag;
constexpr Kind Blob = Kind::Blob;

// The fields named by a pattern with %1 for each of the numbers first to last.
QList<Field> numbered(const char *pattern, int first, int last, Kind type)
{
    QList<Field> fields;
    for (int i = first; i <= last; ++i)
        fields.append({ QString::fromLatin1(pattern).arg(i), type });
    return fields;
}

// The fields named by a pattern with %1 for the set (1-3) and %2 for the position (1-8).
QList<Field> perPosition(const char *pattern, Kind type)
{
    QList<Field> fields;
    for (int set = 1; set <= 3; ++set) {
        for (int k = 1; k <= 8; ++k)
            fields.append({ QString::fromLatin1(pattern).arg(set).arg(k), type });
    }
    return fields;
}

QList<Field> named(std::initializer_list<const char *> names, Kind type)
{
    QList<Field> fields;
    for (const char *name : names)
        fields.append({ QString::fromLatin1(name), type });
    return fields;
}

QList<Table> makeTables()
{
    Table list { "List", {} };
    list.fields << named({ "ID" }, Key) << named({ "LastName", "FirstName" }, SortText)
                << named({ "ToneSystem", "RadioType" }, Text)
                << named({ "ChannelRaster", "ChannelRangeMin", "ChannelRangeMax" }, Number)
                << named({ "SWVersion", "SWRev", "CustomName", "SerialNumber", "DisplayId", "NotUsed", "CheckSum",
                             "EnableFact", "EarVolume", "LsVolume", "LastChannel" },
                       Text);
    for (const char *p : { "Rx%1CallLen", "Rx%1CallTlgr", "Rx%1AckLen", "Rx%1AckTlgr", "Rx%1RingLevel", "Rx%1RingNo",
             "Rx%1RingFreq", "Rx%1Pause" })
        list.fields << numbered(p, 1, 3, Text);
    list.fields << named({ "ChkCallIdPause", "ChkCallIdPause1", "ChkCallIdPause2" }, Flag);
    for (const char *p : { "Rx%1SpeakerStatus", "Rx%1ExternAlarm", "Rx%1EnaCallForward" })
        list.fields << numbered(p, 1, 3, Flag);
    list.fields << perPosition("Rx%1Dsp%2", Flag)
                << named({ "RegCallSeqMin", "RegCallSeqMax", "RegTimelagMin", "RegTimelagMax", "RegTimelagDec",
                             "RegTimelagEnc", "CCIRNom", "CCIRExt", "CCIRMin", "CCIRMax", "ZVEINom", "ZVEIExt",
                             "ZVEIMin", "ZVEIMax", "TxOn", "TxOff" },
                       Number)
                << named({ "ChangeCount" }, Whole);

    Table tx { "Tx", {} };
    tx.fields << named({ "id" }, Owner) << named({ "Name" }, Text) << named({ "TXNonePTTHM" }, Whole);
    for (const char *p : { "Tx%1RepTlgr", "Tx%1Transmit" })
        tx.fields << numbered(p, 1, 3, Text);
    tx.fields << named({ "Tx1NoOftones", "Tx2NoOfTones", "Tx3NoOfTones" }, Text);
    for (const char *p : { "Tx%1ReturId", "Tx%1Pause" })
        tx.fields << numbered(p, 1, 3, Text);
    tx.fields << named({ "Tx11Pause", "Tx22Pause", "Tx33Pause" }, Text) << numbered("Tx%1Sep", 1, 3, Text)
              << perPosition("Tx%1Ext%2", Flag) << named({ "TxGoToCh" }, Text)
              << named({ "Choice", "Chocie2", "Chocie3" }, Whole);

    Table dial { "Dial", {} };
    dial.fields << named({ "id" }, Owner) << named({ "Name" }, Text);
    for (const char *p : { "Dial%1", "Dial%1lt", "Dial%1H", "Dial%1L" })
        dial.fields << numbered(p, 0, 9, Text);

    Table channels { "Channels", {} };
    channels.fields << named({ "id" }, Owner) << named({ "Channel" }, Whole) << named({ "Rx", "Tx" }, Number)
                    << named({ "TxInhabit" }, Text) << named({ "Dub" }, Flag) << named({ "RxBn", "TxBn" }, Whole)
                    << named({ "ChExt", "Scn" }, Flag);

    Table rxExt { "RxExt", {} };
    rxExt.fields << named({ "id" }, Owner) << named({ "Ch", "Type" }, Whole) << named({ "UseStandard" }, Flag)
                 << named({ "CallLen", "CallTlg", "AckTlg", "RingLev", "RingNo", "Pause", "RingFreq" }, Text)
                 << named({ "CallIdPause", "SpeakerStatus", "ExternAlarm", "EnaCallForward" }, Flag)
                 << numbered("RxDsp%1", 1, 8, Flag);

    Table txExt { "TxExt", {} };
    txExt.fields << named({ "id" }, Owner) << named({ "Ch", "Type" }, Whole) << named({ "UseStandard" }, Flag)
                 << named({ "Ptt" }, Whole)
                 << named({ "RepTlg", "Transmit", "NoOfTones", "ReturId", "Pause", "IdPause", "Sep" }, Text)
                 << numbered("Ext%1", 1, 8, Flag) << named({ "RingNo" }, Text) << named({ "SpeakerStatus" }, Flag)
                 << named({ "Chocie" }, Whole);

    Table scan { "Scan", {} };
    scan.fields << named({ "id" }, Owner) << named({ "ChNo" }, Whole) << named({ "List" }, Text)
                << named({ "LockTime", "RssiTime", "ToneTime", "RssiLevel", "AutoTime" }, Number)
                << named({ "AutoScn" }, Flag);

    // Every radio command's row: when (UTC, ISO 8601), who, where, on which setup, which image
    // (SHA-256), which radio, and how it ended.
    Table radioLog { "RadioLog", {} };
    radioLog.fields << named({ "ID" }, Key) << named({ "Time", "Host", "UserName", "Port", "Operation" }, Text)
                    << named({ "SetupId" }, Whole) << named({ "SetupName", "ImageHash", "Identity", "Result" }, Text)
                    << named({ "DurationMs" }, Whole);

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

    return { list, tx, dial, channels, rxExt, txExt, scan, radioImages, imageBytes, deleted, radioLog, fleetRuns,
        fleetResults };
}

QString column(Engine engine, const Field &field)
{
    return SqlDialect::tableName(engine, field.name) + QLatin1Char(' ') + SqlDialect::columnType(engine, field.kind);
}

} // namespace

const QList<Table> &tables()
{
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
