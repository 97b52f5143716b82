// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the program with a large setup database, offscreen: for databases of 1 000,
// 5 000 and 10 000 setups (each with 20 channels and rows in every table) it measures the
// main window from its construction through startUp() and show() to the first painted
// window, the wait after it for the compaction that startUp() began beside the window, the
// compaction of the file alone, the record list (RefreshRecordList and BuildRecordList) and one
// move of the record navigator. Each figure is the median of a few runs, in milliseconds.
//
//   QT_QPA_PLATFORM=offscreen bench_startup [SETUPS...]     (default 1000 5000 10000)

#include "BenchDatabase.h"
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

// True when the first setup of each band builds into a main and an extended image, as a setup
// the program could write to a radio does.
bool firstSetupsBuild(const DatabaseLocation &location, UserDialogs &dialogs)
{
    SetupDatabase database;
    QString error;
    if (!database.open(location, error))
        return false;
    EepromImages images;
    for (qint64 id = 1; id <= qint64(benchBands()); ++id) {
        SetupBuild build(database, images, dialogs, id);
        if (!build.EEPromData() || !build.EEPDataExt())
            return false;
    }
    return true;
}

// --- The measurements -------------------------------------------------------------------------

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

// Drops one known message by its text and hands the rest to the handler that was installed before,
// kept in defaultHandler.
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
