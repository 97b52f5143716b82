// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One serial port of this computer as QSerialPortInfo sees it, with its stable names.
struct SerialPortEntry {
    QString device; // /dev/ttyUSB0, COM3
    QString description;
    QString manufacturer;
    QString serialNumber;
    std::optional<quint16> vendorId; // USB adapters only
    std::optional<quint16> productId;
    QStringList stableNames; // the links under /dev/serial/by-id/ that lead to the device
    std::optional<int> latencyMs; // how long the adapter holds what it receives, where the kernel tells it

    bool isUsb() const { return vendorId.has_value(); }
    // "FT232R USB UART, FTDI": what the port is, each part once.
    QString about() const;
};

namespace SerialPorts {

// Where udev keeps a name for each USB serial adapter that stays the same from one plug-in to
// the next.
constexpr const char *StableNameFolder = "/dev/serial/by-id";
// Where the kernel tells about each terminal device (an FTDI adapter's latency_timer among it).
constexpr const char *TtyFolder = "/sys/class/tty";

// The ports of this computer, USB adapters first.
QList<SerialPortEntry> list(const QString &stableNameFolder = QLatin1String(StableNameFolder),
    const QString &ttyFolder = QLatin1String(TtyFolder));

// USB adapters first, each group in the order of its device names.
void order(QList<SerialPortEntry> &ports);

// The links in the folder that lead to the device.
QStringList stableNamesOf(const QString &device, const QString &folder);

// The device's latency timer in milliseconds (ttyFolder/NAME/device/latency_timer); none where
// the driver has none.
std::optional<int> latencyOf(const QString &device, const QString &ttyFolder);

// The port opened when none is chosen: the first USB adapter, else the second serial port.
QString defaultPort(const QList<SerialPortEntry> &ports);
QString defaultPort();

} // namespace SerialPorts
