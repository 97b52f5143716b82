// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program with a large setup database, offscreen: for databases of 1 000,
// 5 000 and 10 000 setups (each with 20 channels and rows in every table) it measures the
// main window from its construction through startUp() and show() to the first painted
// window, the wait after it for the compaction that startUp() began beside the window, the
// compaction of the file alone, the record list (RefreshRecordList and BuildRecordList) and one
// move of the record navigator. Each figure is the median of a few runs, in milliseconds.
//
//   QT_QPA_PLATFORM=offscreen bench_startup [SETUPS...]     (default 1000 5000 10000)

#include "EepromImages.h"
#include "MainWindowTexts.h"
#include "PrintedDialogs.h"
#include "RecordManager.h"
#include "RecordNavigator.h"
#include "SetupBuild.h"
#include "SetupDatabase.h"
#include "SetupSchema.h"
#include "frmCorvane.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 5;
constexpr int StartUpRuns = 5;
constexpr int ChannelsPerSetup = 20;

// --- The database -----------------------------------------------------------------------------

// One INSERT of fixed fields, prepared once and run for every row.
class RowInserter {
public:
    RowInserter(const QSqlDatabase &db, const char *table, const QStringList &fields) : m_query(db)
    {
        const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(QLatin1String(table), fields.join(QLatin1Char(',')),
                                     QStringList(fields.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        if (!m_query.prepare(text))
            qFatal("%s: %s", qPrintable(text), qPrintable(m_query.lastError().text()));
    }
    void insert(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            qFatal("insert: %s", qPrintable(m_query.lastError().text()));
    }

private:
    QSqlQuery m_query;
};

struct Band {
    const char *radioType;
    double rangeMin; // MHz
    double rangeMax;
    double raster; // kHz
};

constexpr Band Bands[] = { { "VHF1", 146, 174, 12.5 }, { "UHF", 422, 470, 25 }, { "VHF", 68, 88, 20 } };

// Names spread over the headings of the record list, a few in lower case and a few under no
// heading of their own.
const QStringList NamePrefixes { "Ambulance", "Bus Line", "City Works", "Depot", "Electric", "Fire Brigade",
    "Gas Works", "Harbour", "Inland Water", "Joinery", "Kerb Patrol", "Logistics", "Mountain", "Northport", "Office",
    "Police", "Quarry", "Rescue", "Security", "Taxi", "Utilities", "Vineyard", "Water Board", "Xylo Events", "Yard",
    "Zoo", "112 Centre", "4x4 Club", "9 Mile Farm", "forestry", "oil depot", "-spare", "Éclair Bakery" };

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

QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// The database of the benchmark: the environment variable CORVANE_BENCH_DATABASE names a
// PostgreSQL database (which the benchmark empties), else a new SQLite file in folder.
DatabaseLocation benchLocation(const QString &folder)
{
    const QString url = qEnvironmentVariable("CORVANE_BENCH_DATABASE");
    if (url.isEmpty())
        return DatabaseLocation::sqliteFile(QDir(folder).filePath(QStringLiteral("qx40.mdb")));
    DatabaseLocation location;
    QString error;
    if (!DatabaseLocation::parse(url, location, error))
        qFatal("CORVANE_BENCH_DATABASE: %s", qPrintable(error));
    return location;
}

// Writes setups complete setups into the database (made anew with the program's schema), in one
// transaction.
void fillDatabase(const DatabaseLocation &location, int setups)
{
    SetupDatabase database;
    QString error;
    if (!database.open(location, error))
        qFatal("cannot create %s: %s", qPrintable(location.displayName()), qPrintable(error));
    if (!location.isSqlite()) {
        QStringList tables;
        for (const SetupSchema::Table &table : SetupSchema::tables())
            tables.append(QLatin1String(table.name));
        QSqlQuery(database.connection()).exec(QStringLiteral("DROP TABLE %1").arg(tables.join(QLatin1Char(','))));
        if (!database.open(location, error))
            qFatal("cannot empty %s: %s", qPrintable(location.displayName()), qPrintable(error));
    }
    QSqlDatabase db = database.connection();
    db.transaction();
    RowInserter list(db, "List", ListFields);
    RowInserter tx(db, "Tx", TxFields);
    RowInserter dial(db, "Dial", DialFields);
    RowInserter channels(db, "Channels", ChannelFields);
    RowInserter rxExt(db, "RxExt", RxExtFields);
    RowInserter txExt(db, "TxExt", TxExtFields);
    RowInserter scan(db, "Scan", ScanFields);
    for (int i = 0; i < setups; ++i) {
        const qint64 id = i + 1;
        const Band &band = Bands[i % std::size(Bands)];
        const bool ccir = i % 2 == 0;
        const QString name
            = (NamePrefixes.at(i % NamePrefixes.size()) + QLatin1Char(' ') + QString::number(i / NamePrefixes.size()))
                  .left(20);
        const QString call = digits(10000 + i % 90000, 5);
        list.insert({ id, name, QStringLiteral("Fleet %1").arg(i % 97), ccir ? "CCIR" : "ZVEI", band.radioType,
            band.raster, band.rangeMin, band.rangeMax, "10", "02", QStringLiteral("CORV%1").arg(digits(i % 10000, 4)),
            digits(10000000 + i, 8), QStringLiteral("ID %1").arg(i % 100), "00", "00", "8", "10", "1", "5", call, "5",
            call, "12", "3", "1000", "2", -1, -1, "5", call.left(3) + "EE", "12", "5", "1500", -1, "5", "8", "100",
            "800", "500", "250", "100", "1000", "70", "130", "70", "700", "50", "90", "300", "60" });
        tx.insert(
            { id, name, 0, "12", call, "5", call, "2", "5", "No Tone", -1, call.left(3) + "EE", "5", "0", "1", 0 });
        dial.insert({ id, name, call, "89", "1", "2", digits(20000 + i % 80000, 5), "15", "0", "12 34" });
        const double low = band.rangeMin * 1000 + 2 * band.raster;
        for (int c = 0; c < ChannelsPerSetup; ++c) {
            const double rx = low + (c + i % 50) * band.raster;
            const double txKHz = c % 4 == 3 ? rx + 40 * band.raster : rx;
            channels.insert({ id, c, rx, txKHz, c % 5 == 4 ? "PILOT" : "NONE", rx != txKHz ? -1 : 0, 0, 0,
                c < 2 ? -1 : 0, c < 4 ? -1 : 0 });
        }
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
    if (!db.commit())
        qFatal("commit: %s", qPrintable(db.lastError().text()));
}

// True when the first setup of each band builds into a main and an extended image, as a setup
// the program could write to a radio does.
bool firstSetupsBuild(const DatabaseLocation &location, UserDialogs &dialogs)
{
    SetupDatabase database;
    QString error;
    if (!database.open(location, error))
        return false;
    EepromImages images;
    for (qint64 id = 1; id <= qint64(std::size(Bands)); ++id) {
        SetupBuild build(database, images, dialogs, id);
        if (!build.EEPromData() || !build.EEPDataExt())
            return false;
    }
    return true;
}

// --- The measurements -------------------------------------------------------------------------

double elapsedMs(const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Figures {
    int setups = 0;
    double fill = 0; // making the database, not part of the program
    double compaction = 0;
    double construct = 0;
    double startUp = 0;
    double show = 0;
    double total = 0;
    double cpu = 0; // the process's CPU time over the same span
    double ready = 0; // total and the wait for the compaction that the start-up began
    double refresh = 0;
    double query = 0;
    double build = 0;
    double move = 0;
    double megabytes = 0; // the database file after the runs
};

Figures measure(int setups)
{
    Figures f;
    f.setups = setups;
    QTemporaryDir dir;
    const DatabaseLocation location = benchLocation(dir.path());
    const QString path = location.path();
    f.fill = elapsedMs([&] { fillDatabase(location, setups); });

    PrintedDialogs dialogs;
    if (!firstSetupsBuild(location, dialogs))
        qFatal("the setups of the benchmark do not build");
    std::vector<double> compaction, construct, startUp, show, total, cpu, ready, refresh, query, build, move;
    for (int run = 0; run < StartUpRuns; ++run) {
        // The server keeps its database itself: no compaction.
        compaction.push_back(location.isSqlite() ? elapsedMs([&] {
            const DatabaseFiles::Compaction outcome = DatabaseFiles::compact(path);
            if (outcome != DatabaseFiles::Compaction::Compacted && outcome != DatabaseFiles::Compaction::BackedUp)
                qFatal("the compaction failed");
        })
                                                 : 0);

        frmCorvane *window = nullptr;
        bool started = false;
        const std::clock_t cpuStart = std::clock();
        const double c = elapsedMs([&] {
            window = new frmCorvane(dir.path(), &dialogs);
            if (!location.isSqlite())
                window->setDatabaseOverride(qEnvironmentVariable("CORVANE_BENCH_DATABASE"));
        });
        const double s = elapsedMs([&] { started = window->startUp(); });
        if (!started)
            qFatal("the start-up failed");
        const double w = elapsedMs([&] {
            window->show();
            QApplication::processEvents();
        });
        cpu.push_back(double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);
        const double r = elapsedMs([&] { window->finishCompaction(); });
        construct.push_back(c);
        startUp.push_back(s);
        show.push_back(w);
        total.push_back(c + s + w);
        ready.push_back(c + s + w + r);

        // Only the last window is measured further; the others are closed at once.
        if (run + 1 == StartUpRuns) {
            for (int i = 0; i < Runs; ++i) {
                refresh.push_back(elapsedMs([&] {
                    window->RefreshRecordList();
                    QApplication::processEvents();
                }));
                query.push_back(elapsedMs([&] { window->records().setupOrder(MainWindowTexts::Headings); }));
                build.push_back(elapsedMs([&] { window->BuildRecordList(); }));
            }
            window->RefreshRecordList();
            auto *navigator = window->findChild<RecordNavigator *>(QStringLiteral("Data1"));
            navigator->moveTo(setups / 2);
            QApplication::processEvents();
            for (int i = 0; i < Runs * 4; ++i)
                move.push_back(elapsedMs([&] {
                    navigator->moveNext();
                    QApplication::processEvents();
                }));
        }
        window->close();
        delete window;
        QApplication::processEvents();
    }
    f.compaction = median(compaction);
    f.construct = median(construct);
    f.startUp = median(startUp);
    f.show = median(show);
    f.total = median(total);
    f.cpu = median(cpu);
    f.ready = median(ready);
    f.refresh = median(refresh);
    f.query = median(query);
    f.build = median(build);
    f.move = median(move);
    f.megabytes = double(QFileInfo(path).size()) / 1e6;
    return f;
}

// The offscreen platform's note on every shown window is no finding of the benchmark.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support propagateSizeHints")))
        defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.isEmpty())
        sizes = { 1000, 5000, 10000 };

    std::printf("Start-up to the shown main window; setups of %d channels with rows in every table;\n"
                "medians in ms (start-up of %d runs, the rest of %d); MB = the file's size in megabytes;\n"
                "fill = making the database.\n\n",
        ChannelsPerSetup, StartUpRuns, Runs);
    std::printf("%7s %6s %6s | %7s %8s %6s %7s %6s | %8s %7s | %8s %7s %9s %6s\n", "setups", "MB", "fill", "window",
        "startUp", "show", "total", "cpu", "compact", "ready", "Refresh", "query", "BuildList", "move");
    for (int setups : sizes) {
        const Figures f = measure(setups);
        std::printf("%7d %6.1f %6.0f | %7.1f %8.1f %6.1f %7.1f %6.0f | %8.1f %7.1f | %8.1f %7.1f %9.1f %6.2f\n",
            f.setups, f.megabytes, f.fill, f.construct, f.startUp, f.show, f.total, f.cpu, f.compaction, f.ready,
            f.refresh, f.query, f.build, f.move);
        std::fflush(stdout);
    }
    std::printf("\nwindow = frmCorvane constructed; startUp = startUp() with its compaction; show = show() and\n"
                "the events until the window is painted; total = the three; cpu = the process's CPU time in\n"
                "them (below total: it waited for the disk or for a processor); compact = the compaction of the\n"
                "file alone (VACUUM INTO a copy, a quick check of the copy, its rename to the backup, VACUUM in\n"
                "place when a quarter of the pages are free), which the start-up runs on a thread of its own;\n"
                "ready = total and the wait for that compaction, which a command that writes waits for;\n"
                "Refresh = RefreshRecordList() with its repaint; query = the order of the setups read for the\n"
                "list (RecordManager::setupOrder(): the IDs and the count under each heading, the shown rows\n"
                "being read when shown); BuildList = BuildRecordList(); move = one step of the record\n"
                "navigator Data1 with its repaint.\n");
    return 0;
}
