// SPDX-License-Identifier: GPL-3.0-or-later
// Writes and reads a full image, main and extended, against the simulated radio with its bytes
// paced at the line's baud rate, then reads each confirmed (twice, as a read into a setup does),
// and reports for each its time over the time the bytes of its transfers need on the line (10
// bits a byte), and the process's CPU time over its wall time (near 0 when nothing waits busily).
// Last, a write with its backup: the read of the radio and the keeping of that image in the
// archive of a database in a temporary folder, then the write (two transfers).
//
// Each row runs twice: with the radio in this process ("sim"), and with corvane-radio-sim on a
// pseudo-terminal ("pty"), pacing its bytes the same way, so that the kernel's tty queues and
// the program's drain before every command lie between the two (the CPU figure is this
// process's alone).
//
//   bench_link [BAUD]      (default 9600)

#include "EepromImages.h"
#include "ImageArchive.h"
#include "PrintedDialogs.h"
#include "RadioCommands.h"
#include "RadioSession.h"
#include "SerialPortLine.h"
#include "SetupDatabase.h"
#include "SimulatedRadio.h"
#include "TerminalBell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>
#include <functional>

namespace {

QByteArray benchImage(int seed)
{
    QByteArray bytes(RadioCommand::TransferSize, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 13 + seed) & 0xFF);
    return bytes;
}

QByteArray bytesOf(const EepromImages::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

bool timed(const QString &what, int baud, int transfers, const std::function<bool()> &transfer)
{
    QElapsedTimer clock;
    clock.start();
    const std::clock_t cpuStart = std::clock();
    const bool ok = transfer();
    const double cpuMs = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // The bytes the line carries in one transfer: command and echo, 512 data bytes, 32
    // acknowledgements, ESC.
    const int transferBytes = 2 + 2 + RadioCommand::TransferSize + RadioCommand::RecordCount + 1;
    const double lineMs = transfers * transferBytes * 10 * 1000.0 / baud;
    QTextStream(stdout) << QStringLiteral("%1: %2 ms at %3 baud, line bound %4 ms: time/bound %5, cpu/wall %6%7\n")
                               .arg(what, -28)
                               .arg(ms, 0, 'f', 0)
                               .arg(baud)
                               .arg(lineMs, 0, 'f', 0)
                               .arg(ms / lineMs, 0, 'f', 3)
                               .arg(cpuMs / ms, 0, 'f', 3)
                               .arg(ok ? QString() : QStringLiteral(" FAILED"));
    return ok;
}

// Every row on the line of session, its radio holding nothing known yet; false when a transfer
// failed or brought other bytes than were written.
bool benchLine(const QString &name, RadioSession &session, int baud, SetupDatabase &database)
{
    RadioProtocol &protocol = *session.protocol();
    EepromImages &images = session.images();
    const auto row = [&](const char *what) { return name + QStringLiteral("  ") + QLatin1String(what); };

    using namespace RadioCommand;
    const QByteArray main = benchImage(1);
    const QByteArray ext = benchImage(2);
    bool ok = timed(row("write main"), baud, 1, [&] { return protocol.RadioWrite(WriteMain, main); });
    ok = timed(row("read main"), baud, 1, [&] { return protocol.RadioRead(ReadMain); }) && ok;
    ok = ok && bytesOf(images.EepImage.Data) == main;
    ok = timed(row("write extended"), baud, 1, [&] { return protocol.RadioWrite(WriteExt, ext); }) && ok;
    ok = timed(row("read extended"), baud, 1, [&] { return protocol.RadioRead(ReadExt); }) && ok;
    ok = ok && bytesOf(images.EepExtImage) == ext;
    images.ClearImage();
    ok = timed(row("confirmed read main"), baud, 2, [&] { return protocol.RadioReadConfirmed(ReadMain); }) && ok;
    ok = ok && bytesOf(images.EepImage.Data) == main;
    images.ClearExtImage();
    ok = timed(row("confirmed read extended"), baud, 2, [&] { return protocol.RadioReadConfirmed(ReadExt); }) && ok;
    ok = ok && bytesOf(images.EepExtImage) == ext;

    ImageArchive archive(session, database);
    EepromImages::Bytes next {};
    const QByteArray nextImage = benchImage(3);
    std::copy(nextImage.begin(), nextImage.end(), next.begin());
    ok = timed(row("write main with backup"), baud, 2, [&] { return session.operations()->writeImage(next, false); })
        && ok;
    ok = ok && session.operations()->lastBackup()
        && bytesOf(archive.image(*session.operations()->lastBackup())->bytes) == main;
    ok = ok && protocol.RadioRead(ReadMain) && images.EepImage.Data == next;
    const int drainMs = 5000;
    session.drain(drainMs);
    session.close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int baud = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 9600;
    if (baud <= 0) {
        QTextStream(stderr) << "usage: bench_link [BAUD]\n";
        return 2;
    }
    QTemporaryDir dir;
    SetupDatabase database;
    QString error;
    if (!dir.isValid() || !database.open(dir.filePath(QStringLiteral("qx40.mdb")), error)) {
        QTextStream(stderr) << "no database for the archive: " << error << "\n";
        return 1;
    }
    PrintedDialogs dialogs;
    TerminalBell bell;
    SerialLine::Settings settings;
    settings.baud = baud;

    RadioSession inProcess(dialogs, bell, IniFlags {});
    auto sim = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::Paced);
    SimulatedRadio &radio = *sim;
    inProcess.attach(std::move(sim));
    radio.open(settings);
    radio.setPoweredOn(true);
    radio.read(radio.bytesAvailable());
    bool ok = benchLine(QStringLiteral("sim"), inProcess, baud, database);

    QProcess server;
    server.start(QStringLiteral(CORVANE_RADIO_SIM),
        { QStringLiteral("--pty"), QStringLiteral("--baud"), QString::number(baud) });
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        QTextStream(stderr) << "corvane-radio-sim did not start\n";
        return 1;
    }
    RadioSession overPty(dialogs, bell, IniFlags {});
    overPty.attach(std::make_unique<SerialPortLine>(QString::fromLocal8Bit(server.readLine()).trimmed()));
    if (!overPty.line()->open(settings)) {
        QTextStream(stderr) << "the pseudo-terminal did not open: " << overPty.line()->errorString() << "\n";
        return 1;
    }
    ok = benchLine(QStringLiteral("pty"), overPty, baud, database) && ok;
    server.kill();
    server.waitForFinished();
    if (!ok)
        QTextStream(stderr) << "the images read back differ from those written, or a transfer failed\n";
    return ok ? 0 : 1;
}
