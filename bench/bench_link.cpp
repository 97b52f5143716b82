// SPDX-License-Identifier: GPL-3.0-or-later
// Writes and reads a full image, main and extended, against the simulated radio with its bytes
// paced at the line's baud rate, then reads each confirmed (twice, as a read into a setup does),
// and reports for each its time over the time the bytes of its transfers need on the line (10
// bits a byte), and the process's CPU time over its wall time (near 0 when nothing waits busily).
// Last, a write with its backup: the read of the radio and the keeping of that image in the
// archive of a database in a temporary folder, then the write (two transfers).
//
//   bench_link [BAUD]      (default 9600)

#include "EepromImages.h"
#include "ImageArchive.h"
#include "PrintedDialogs.h"
#include "RadioCommands.h"
#include "RadioSession.h"
#include "SetupDatabase.h"
#include "SimulatedRadio.h"
#include "TerminalBell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

bool timed(const char *what, int baud, int transfers, const std::function<bool()> &transfer)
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
                               .arg(QLatin1String(what), -24)
                               .arg(ms, 0, 'f', 0)
                               .arg(baud)
                               .arg(lineMs, 0, 'f', 0)
                               .arg(ms / lineMs, 0, 'f', 3)
                               .arg(cpuMs / ms, 0, 'f', 3)
                               .arg(ok ? QString() : QStringLiteral(" FAILED"));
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

    PrintedDialogs dialogs;
    TerminalBell bell;
    RadioSession session(dialogs, bell, IniFlags {});
    auto line = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::Paced);
    SimulatedRadio &radio = *line;
    session.attach(std::move(line));
    SerialLine::Settings settings;
    settings.baud = baud;
    radio.open(settings);
    radio.setPoweredOn(true);
    RadioProtocol &protocol = *session.protocol();
    EepromImages &images = session.images();

    using namespace RadioCommand;
    const QByteArray main = benchImage(1);
    const QByteArray ext = benchImage(2);
    bool ok = timed("write main", baud, 1, [&] { return protocol.RadioWrite(WriteMain, main); });
    ok = timed("read main", baud, 1, [&] { return protocol.RadioRead(ReadMain); }) && ok;
    ok = ok && bytesOf(images.EepImage.Data) == main;
    ok = timed("write extended", baud, 1, [&] { return protocol.RadioWrite(WriteExt, ext); }) && ok;
    ok = timed("read extended", baud, 1, [&] { return protocol.RadioRead(ReadExt); }) && ok;
    ok = ok && bytesOf(images.EepExtImage) == ext;
    images.ClearImage();
    ok = timed("confirmed read main", baud, 2, [&] { return protocol.RadioReadConfirmed(ReadMain); }) && ok;
    ok = ok && bytesOf(images.EepImage.Data) == main;
    images.ClearExtImage();
    ok = timed("confirmed read extended", baud, 2, [&] { return protocol.RadioReadConfirmed(ReadExt); }) && ok;
    ok = ok && bytesOf(images.EepExtImage) == ext;

    QTemporaryDir dir;
    SetupDatabase database;
    QString error;
    if (!dir.isValid() || !database.open(dir.filePath(QStringLiteral("qx40.mdb")), error)) {
        QTextStream(stderr) << "no database for the archive: " << error << "\n";
        return 1;
    }
    ImageArchive archive(session, database);
    EepromImages::Bytes next {};
    const QByteArray nextImage = benchImage(3);
    std::copy(nextImage.begin(), nextImage.end(), next.begin());
    ok = timed("write main with backup", baud, 2, [&] { return session.operations()->writeImage(next, false); }) && ok;
    ok = ok && radio.mainEeprom() == next && session.operations()->lastBackup()
        && bytesOf(archive.image(*session.operations()->lastBackup())->bytes) == main;
    if (!ok)
        QTextStream(stderr) << "the images read back differ from those written, or a transfer failed\n";
    const int drainMs = 5000;
    session.drain(drainMs);
    session.close();
    return ok ? 0 : 1;
}
