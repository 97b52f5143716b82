// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchDatabase.h"

#include "SetupDatabase.h"
#include "SetupSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>

#include <algorithm>

// Provides benchmarks with a filled setup database and with helpers to time steps on it.
// benchLocation picks where the database lives. fillDatabase opens it, empties it first when it is
// not SQLite, and writes the rows through one RowInserter per table inside a single transaction.
// Row values derive from the setup's index, so the same count gives the same rows on every run. A
// failed open, prepare, insert or commit ends the process through qFatal, so callers have no error
// to check.
RowInserter::RowInserter(const QSqlDatabase &db, const char *table, const QStringList &fields) : m_query(db)
{
    // Fields a, b, c of table T give "INSERT INTO T (a,b,c) VALUES (?,?,?)". Names go in unquoted,
    // so they must be plain SQL identifiers.
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QLatin1String(table), fields.join(QLatin1Char(',')),
                                 QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (!m_query.prepare(text))
        qFatal("%s: %s", qPrintable(text), qPrintable(m_query.lastError().text()));
}

// Binds by position: values must come in the order of the constructor's field list, one for each
// field.
void RowInserter::insert(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    if (!m_query.exec())
        qFatal("insert: %s", qPrintable(m_query.lastError().text()));
}

namespace {

// The limits are in MHz but the raster is in kHz, so fillDatabase multiplies rangeMin by 1000
// before adding raster steps.
struct Band {
    const char *radioType;
    double rangeMin; // MHz
    double rangeMax;
    double raster; // kHz
};

// Setups take the bands in turn, so the order here decides which band setups 1, 2 and 3 get.
constexpr Band Bands[] = { { "VHF1", 146, 174, 12.5 }, { "UHF", 422, 470, 25 }, { "VHF", 68, 88, 20 } };

// Names spread over the headings of the record list, a few in lower case and a few under no
// heading of their own.
const QStringList NamePrefixes { "Ambulance", "Bus Line", "City Works", "Depot", "Electric", "Fire Brigade",
    "Gas Works", "Harbour", "Inland Water", "Joinery", "Kerb Patrol", "Logistics", "Mountain", "Northport", "Office",
    "Police", "Quarry", "Rescue", "Security", "Taxi", "Utilities", "Vineyard", "Water Board", "Xylo Events", "Yard",
    "Zoo", "112 Centre", "4x4 Club", "9 Mile Farm", "forestry", "oil depot", "-spare", "Éclair Bakery" };

// The order is tied to the list.insert call in fillDatabase: a field added or moved here needs its
// value added or moved there too. The other field lists are tied to their insert calls in the same
// way.
const QStringList ListFields { "ID", "LastName", "FirstName", "ToneSystem", "RadioType", "ChannelRaster",
    "ChannelRangeMin", "ChannelRangeMax", "SWVersion", "SWRev", "CustomName", "SerialNumber", "DisplayId", "CheckSum",
    "EnableFact", "EarVolume", "LsVolume", "LastChannel", "Rx1CallLen", "Rx1CallTlgr", "Rx1AckLen", "Rx1AckTlgr",
    "Rx1RingLevel", "Rx1RingNo", "Rx1RingFreq", "Rx1Pause", "Rx1SpeakerStatus", "Rx1Dsp1", "Rx2CallLen", "Rx2CallTlgr",
    "Rx2RingLevel", "Rx2RingNo", "Rx2RingFreq", "Rx2ExternAlarm", "RegCallSeqMin", "RegCallSeqMax", "RegTimelagMin",
    "RegTimelagMax", "RegTimelagDec", "RegTimelagEnc", "CCIRNom", "CCIRExt", "CCIRMin", "CCIRMax", "ZVEINom", "ZVEIExt",
    "ZVEIMin", "ZVEIMax", "TxOn", "TxOff" };
const QStringList TxFields { "id", "Name", "TXNonePTTHM", "Tx1RepTlgr", "Tx1Transmit", "Tx1NoOftones", "Tx1ReturId",
    "Tx1Pause", "Tx11Pause", "Tx1Sep", "Tx1Ext2", "Tx2Transmit", "Tx2NoOfTones", "Tx2Pause", "TxGoToCh", "Choice" };
const QStringList DialFields { "id", "Name", "Dial0", "Dial0lt", "Dial0H", "Dial0L", "Dial1", "Dial1H", "Dial1L",
    "Dial2" };
const QStringList ChannelFields { "id", "Channel", "Rx", "Tx", "TxInhabit", "Dub", "RxBn", "TxBn", "ChExt", "Scn" };
const QStringList RxExtFields { "id", "Ch", "Type", "UseStandard", "CallLen", "CallTlg", "AckTlg", "RingLev", "RingNo",
    "Pause", "RingFreq", "CallIdPause", "SpeakerStatus", "RxDsp1" };
const QStringList TxExtFields { "id", "Ch", "Type", "UseStandard", "Ptt", "RepTlg", "Transmit", "NoOfTones", "ReturId",
    "Pause", "IdPause", "Sep", "Ext1", "RingNo", "SpeakerStatus" };
const QStringList ScanFields { "id", "ChNo", "List", "LockTime", "RssiTime", "ToneTime", "RssiLevel", "AutoTime",
    "AutoScn" };

// Pads with leading zeros but never cuts: digits(7, 4) is "0007", while digits(12345, 4) keeps all
// five digits. Callers that need a fixed width limit the value first.
QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

} // namespace

DatabaseLocation benchLocation(const QString &folder)
{
    const QString url = qEnvironmentVariable("CORVANE_BENCH_DATABASE");
    // A variable set to an empty text counts as unset and also selects the SQLite file.
    if (url.isEmpty())
        return DatabaseLocation::sqliteFile(QDir(folder).filePath(QStringLiteral("qx40.mdb")));
    DatabaseLocation location;
    QString error;
    if (!DatabaseLocation::parse(url, location, error))
        qFatal("CORVANE_BENCH_DATABASE: %s", qPrintable(error));
    return location;
}

void fillDatabase(const DatabaseLocation &location, int setups)
{
    SetupDatabase database;
    QString error;
    if (!database.open(location, error))
        qFatal("cannot create %s: %s", qPrintable(location.displayName()), qPrintable(error));
    // A server database can still hold rows of an earlier run, and their keys would collide with
    // the explicit ids below. All tables go in one DROP, which lets PostgreSQL drop tables that
    // refer to each other, and the second open sets up the schema again.
    if (!location.isSqlite()) {
        QStringList tables;
        for (const SetupSchema::Table &table : SetupSchema::tables())
            tables.append(QLatin1String(table.name));
        QSqlQuery(database.connection()).exec(QStringLiteral("DROP TABLE %1").arg(tables.join(QLatin1Char(','))));
        if (!database.open(location, error))
            qFatal("cannot empty %s: %s", qPrintable(location.displayName()), qPrintable(error));
    }
    QSqlDatabase db = database.connection();
    // One setup makes 33 rows, so 100000 setups make 3.3 million; a commit for each would dominate
    // the filling time.
    db.transaction();
    RowInserter list(db, "List", ListFields);
    RowInserter tx(db, "Tx", TxFields);
    RowInserter dial(db, "Dial", DialFields);
    RowInserter channels(db, "Channels", ChannelFields);
    RowInserter rxExt(db, "RxExt", RxExtFields);
    RowInserter txExt(db, "TxExt", TxExtFields);
    RowInserter scan(db, "Scan", ScanFields);
    for (int i = 0; i < setups; ++i) {
        // Ids are given rather than generated, so the rows of the other tables can use them at
        // once, and setups 1 to benchBands() are known to cover each band once.
        const qint64 id = i + 1;
        const Band &band = Bands[i % std::size(Bands)];
        // Tone systems alternate while the bands go round in threes, so six setups in a row cover
        // every pairing of the two.
        const bool ccir = i % 2 == 0;
        // With 33 prefixes, setup index 0 is "Ambulance 0", index 32 "Éclair Bakery 0" and index
        // 33 "Ambulance 1". The name is cut to 20 characters.
        const QString name
            = (NamePrefixes.at(i % NamePrefixes.size()) + QLatin1Char(' ') + QString::number(i / NamePrefixes.size()))
                  .left(20);
        // Runs from 10000 to 99999 and then repeats, so it has five digits at any index;
        // call.left(3) + "EE" turns 10000 into "100EE".
        const QString call = digits(10000 + i % 90000, 5);
        list.insert({ id, name, QStringLiteral("Fleet %1").arg(i % 97), ccir ? "CCIR" : "ZVEI", band.radioType,
            band.raster, band.rangeMin, band.rangeMax, "10", "02", QStringLiteral("CORV%1").arg(digits(i % 10000, 4)),
            digits(10000000 + i, 8), QStringLiteral("ID %1").arg(i % 100), "00", "00", "8", "10", "1", "5", call, "5",
            call, "12", "3", "1000", "2", -1, -1, "5", call.left(3) + "EE", "12", "5", "1500", -1, "5", "8", "100",
            "800", "500", "250", "100", "1000", "70", "130", "70", "700", "50", "90", "300", "60" });
        tx.insert(
            { id, name, 0, "12", call, "5", call, "2", "5", "No Tone", -1, call.left(3) + "EE", "5", "0", "1", 0 });
        dial.insert({ id, name, call, "89", "1", "2", digits(20000 + i % 80000, 5), "15", "0", "12 34" });
        // In kHz, two raster steps above the lower band limit: 146 * 1000 + 2 * 12.5 = 146025 for
        // VHF1.
        const double low = band.rangeMin * 1000 + 2 * band.raster;
        for (int c = 0; c < ChannelsPerSetup; ++c) {
            // The setup's index shifts its channels by up to 49 steps. The highest receive
            // frequency on VHF1 is 146025 + 68 * 12.5 = 146875, well inside the band.
            const double rx = low + (c + i % 50) * band.raster;
            // Channels 3, 7, 11, 15 and 19 transmit 40 steps above their receive frequency, 500
            // kHz on VHF1; the others use one frequency for both. The comparison in the insert
            // below is exact, because equal channels copy rx unchanged.
            const double txKHz = c % 4 == 3 ? rx + 40 * band.raster : rx;
            channels.insert({ id, c, rx, txKHz, c % 5 == 4 ? "PILOT" : "NONE", rx != txKHz ? -1 : 0, 0, 0,
                c < 2 ? -1 : 0, c < 4 ? -1 : 0 });
        }
        // Channels 0 and 1 get a row of type 1 and of type 2 in both extension tables, four rows
        // in each.
        for (int c = 0; c < 2; ++c) {
            for (int type = 1; type <= 2; ++type) {
                rxExt.insert({ id, c, type, 0, "5", call, call, "10", "3", "2", "1200", 0, -1, -1 });
                txExt.insert({ id, c, type, 0, 0, "12", call, "5", call, "2", "1", "No Tone", 0, "3", 0 });
            }
        }
        txExt.insert({ id, 100, 1, 0, 0, "55", "4X", "2", "", "3", "1", "Tone 2", -1, "4", -1 });
        scan.insert({ id, 4, "Default/", 20, 20, 250, 100, 30, 0 });
    }
    // The keys were given: the next automatic one follows them.
    for (const QString &statement :
        SqlDialect::afterExplicitKeys(location.engine(), QStringLiteral("List"), QStringLiteral("ID")))
        QSqlQuery(db).exec(statement);
    // The rows only count once this succeeds; stopping on failure keeps a benchmark from measuring
    // an empty database.
    if (!db.commit())
        qFatal("commit: %s", qPrintable(db.lastError().text()));
}

// Runs the step once, in the calling thread; work it leaves running in the background is not
// counted.
double elapsedMs(const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return double(clock.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3. The list must not be empty, or at() throws.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int benchBands() { return int(std::size(Bands)); }
