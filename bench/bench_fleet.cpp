// SPDX-License-Identifier: GPL-3.0-or-later
// Programs 8 simulated radios on 8 ports with one fleet plan, their bytes paced at 9600 baud,
// and one radio alone with the same steps, through corvane-cli as a workshop runs it. Reports
// the whole plan's wall time over the one radio's (near 1 when the ports really run side by
// side), and the CPU time of every process involved over the plan's wall time (near 0 when
// nothing waits busily).
//
//   bench_fleet [PULSE_MS]      (default: the program's default power-pulse interval)

#include "IniSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

namespace {

// Measures how well one corvane-cli process serves several simulated ports at once. main creates a
// data folder with the command itself, adjusts setup 1 directly in its SQLite file, and writes two
// plans, one with a single radio and one with Radios of them. runPlan then runs each plan in turn
// through cli, taking wall time from a clock and CPU time from the child-process totals. The
// connection to the file has to be closed before the plans run.
constexpr int Radios = 8;

// The system adds a child to this total only once it has ended and been waited for, along with
// descendants that it waited for itself. The total only grows, so callers take the difference of
// two readings.
double childCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// True only for a normal exit with code 0. A command that fails to start, crashes or runs past ten
// minutes gives false. Without out, the command's error output goes straight to this process's
// own.
bool cli(const QStringList &arguments, QByteArray *out = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(out ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(CORVANE_CLI), arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    // Copied before the exit code is looked at, so the caller also gets the output of a run that
    // reported failure.
    if (out)
        *out = process.readAllStandardOutput();
    return process.exitCode() == 0;
}

struct Timing {
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool ok = false;
};

Timing runPlan(const QString &dataDir, const QString &plan, const QString &pulse)
{
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    Timing t;
    t.ok = cli({ "--data-dir", dataDir, "fleet", "--plan", plan, "--pulse", pulse }, &out);
    t.wallSeconds = double(clock.nsecsElapsed()) / 1e9;
    // Read after cli has waited for the process; any earlier and its CPU time would be missing
    // from the total.
    t.cpuSeconds = childCpuSeconds() - cpuBefore;
    if (!t.ok)
        QTextStream(stderr) << out;
    return t;
}

// Every row programs setup 1. The prefix keeps the .sim paths of the two plans apart: with prefix
// "port", radio 3 becomes "sim:DIR/port3.sim,1,radio 3".
bool writePlan(const QString &path, const QString &dir, int radios, const QString &prefix)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("port,setup,label\n");
    for (int i = 1; i <= radios; ++i)
        file.write(QStringLiteral("sim:%1/%2%3.sim,1,radio %3\n").arg(dir, prefix).arg(i).toUtf8());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString pulse
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::number(IniSettings::DefaultTurnOnOffInterval);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    if (!cli({ "--data-dir", data, "new", "--name", "Bench", "--desc", "fleet" }))
        return 1;
    {
        // The block ends the life of db and the query before removeDatabase below, which Qt
        // requires: a connection must not be removed while objects still use it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(data + QStringLiteral("/qx40.mdb"));
        if (!db.open())
            return 1;
        QSqlQuery q(db);
        q.exec(QStringLiteral(
            "UPDATE List SET RadioType = 'VHF1', ChannelRaster = 12.5, ChannelRangeMin = 146, ChannelRangeMax = 174, "
            "ToneSystem = 'CCIR', CCIRNom = 100, CCIRExt = 200, CCIRMin = 700, CCIRMax = 1300, ZVEINom = 70, "
            "ZVEIExt = 140, ZVEIMin = 500, ZVEIMax = 900, TxOn = 100, TxOff = 60, RegCallSeqMax = 8, "
            "RegTimelagMin = 100, RegTimelagMax = 300, RegTimelagDec = 500 WHERE ID = 1"));
        // 146025 kHz is two 12.5 kHz steps above the 146 MHz lower limit set just before. The id
        // is the setup's, so this changes all its channels.
        q.exec(QStringLiteral("UPDATE Channels SET Rx = 146025, Tx = 146025 WHERE id = 1"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));

    const QString onePlan = dir.filePath(QStringLiteral("one.csv"));
    const QString fleetPlan = dir.filePath(QStringLiteral("fleet.csv"));
    if (!writePlan(onePlan, dir.path(), 1, QStringLiteral("alone"))
        || !writePlan(fleetPlan, dir.path(), Radios, QStringLiteral("port")))
        return 1;
    // The plans run one after the other, so that the single radio's baseline does not compete with
    // the fleet for the processor.
    const Timing one = runPlan(data, onePlan, pulse);
    const Timing fleet = runPlan(data, fleetPlan, pulse);
    // Ports served one after another would bring the first ratio near 8. For the second, 0.5 s of
    // CPU over a 10 s plan gives 0.05. The figures are printed after a failed run too, marked
    // FAILED.
    QTextStream(stdout) << QStringLiteral("one radio: %1 s wall, %2 s cpu\n")
                               .arg(one.wallSeconds, 0, 'f', 2)
                               .arg(one.cpuSeconds, 0, 'f', 2)
                        << QStringLiteral("%1 radios on %1 ports: %2 s wall, %3 s cpu\n")
                               .arg(Radios)
                               .arg(fleet.wallSeconds, 0, 'f', 2)
                               .arg(fleet.cpuSeconds, 0, 'f', 2)
                        << QStringLiteral("plan wall / one radio wall: %1 (target <= 1.15)\n")
                               .arg(fleet.wallSeconds / one.wallSeconds, 0, 'f', 3)
                        << QStringLiteral("plan cpu / plan wall: %1 (target <= 0.05)\n")
                               .arg(fleet.cpuSeconds / fleet.wallSeconds, 0, 'f', 3)
                        << QStringLiteral("pulse %1 ms, 9600 baud%2\n")
                               .arg(pulse, one.ok && fleet.ok ? QString() : QStringLiteral(", FAILED"));
    // The exit code tells only whether both plans succeeded; the targets are printed for the
    // reader and do not affect it.
    return one.ok && fleet.ok ? 0 : 1;
}
