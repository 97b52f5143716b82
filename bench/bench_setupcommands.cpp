// SPDX-License-Identifier: GPL-3.0-or-later
// The setup commands of corvane-cli on a setup of 20 channels, as a script runs them: build,
// show, export and set, each a whole process from its start to its end. For each command it
// prints the median, the least and the most wall time and CPU time (user and system) of a number
// of runs, in milliseconds. The setup is the first demo setup's values with 20 channels, made by
// corvane-cli itself (new, then set) in a data directory of its own.
//
//   bench_setupcommands [RUNS]     (default 21)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int ChannelCount = 20;

struct Run {
    double wallMs;
    double cpuMs;
};

double childCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

Run runCli(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double cpu = childCpuMs();
    QElapsedTimer wall;
    wall.start();
    process.start(QStringLiteral(CORVANE_CLI), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("corvane-cli %s failed", qPrintable(arguments.join(QLatin1Char(' '))));
    process.readAllStandardOutput();
    return { wall.nsecsElapsed() / 1e6, childCpuMs() - cpu };
}

QStringList setupAssignments()
{
    QStringList assignments { "RadioType=VHF1", "ChannelRaster=12.5", "ChannelRangeMin=146", "ChannelRangeMax=174",
        "ToneSystem=CCIR", "CCIRNom=100", "CCIRExt=1000", "CCIRMin=70", "CCIRMax=130", "ZVEINom=70", "ZVEIExt=700",
        "ZVEIMin=50", "ZVEIMax=90", "TxOn=300", "TxOff=60", "RegCallSeqMax=8", "RegTimelagMin=100", "RegTimelagMax=800",
        "RegTimelagDec=500", "RegTimelagEnc=250", "CustomName=FIRE-BR1", "Rx1CallLen=5", "Rx1CallTlgr=21401",
        "Tx.Tx1Transmit=21402", "Tx.Tx1NoOftones=5", "Dial.Dial0=21402" };
    for (int c = 0; c < ChannelCount; ++c) {
        const QString kHz = QString::number(165200 + 12.5 * c, 'f', 1);
        assignments << QStringLiteral("Channels.%1.Rx=%2").arg(c).arg(kHz)
                    << QStringLiteral("Channels.%1.Tx=%2").arg(c).arg(kHz);
    }
    return assignments;
}

void printRow(const char *name, std::vector<Run> runs)
{
    const auto figures = [&](double Run::*value) {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.*value);
        std::sort(v.begin(), v.end());
        return std::vector<double> { v[v.size() / 2], v.front(), v.back() };
    };
    const auto wall = figures(&Run::wallMs);
    const auto cpu = figures(&Run::cpuMs);
    std::printf("| %-7s | %5.1f | %5.1f | %5.1f | %5.1f | %5.1f | %5.1f |\n", name, wall[0], wall[1], wall[2], cpu[0],
        cpu[1], cpu[2]);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 21;
    QTemporaryDir dir;
    const QStringList data { "--data-dir", dir.path() };
    runCli(data + QStringList { "new", "--name", "Fire Brigade", "--desc", "20 channels" });
    runCli(data + QStringList { "set", "--setup", "1" } + setupAssignments());
    const QString image = dir.filePath(QStringLiteral("image.bin"));
    const QString json = dir.filePath(QStringLiteral("setup.json"));
    struct Command {
        const char *name;
        QStringList arguments;
    };
    const Command commands[] = {
        { "build", { "build", "--setup", "1", "--out", image } },
        { "show", { "show", "--setup", "1" } },
        { "export", { "export", "--setup", "1", "--out", json } },
        { "set", { "set", "--setup", "1", "Rx1RingLevel=7", "Channels.5.Tx=165275.0" } },
    };
    std::printf("%d runs of each command, a setup of %d channels; milliseconds\n\n", runs, ChannelCount);
    std::printf("| command | wall median | min | max | CPU median | min | max |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (const Command &c : commands) {
        runCli(data + c.arguments); // the first run warms the file cache
        std::vector<Run> times;
        for (int i = 0; i < runs; ++i)
            times.push_back(runCli(data + c.arguments));
        printRow(c.name, times);
    }
    return 0;
}
