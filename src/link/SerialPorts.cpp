// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialPorts.h"

#include "IniSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>

QString SerialPortEntry::about() const
{
    QStringList parts;
    for (const QString &part : { description, manufacturer })
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    return parts.join(QStringLiteral(", "));
}

namespace SerialPorts {

QList<SerialPortEntry> list(const QString &stableNameFolder, const QString &ttyFolder)
{
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry port;
        port.device = info.systemLocation();
        port.description = info.description();
        port.manufacturer = info.manufacturer();
        port.serialNumber = info.serialNumber();
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        port.stableNames = stableNamesOf(port.device, stableNameFolder);
        port.latencyMs = latencyOf(port.device, ttyFolder);
        ports.append(port);
    }
    order(ports);
    return ports;
}

void order(QList<SerialPortEntry> &ports)
{
    std::stable_sort(ports.begin(), ports.end(), [](const SerialPortEntry &a, const SerialPortEntry &b) {
        if (a.isUsb() != b.isUsb())
            return a.isUsb();
        return a.device < b.device;
    });
}

QStringList stableNamesOf(const QString &device, const QString &folder)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    QStringList names;
    if (target.isEmpty())
        return names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).canonicalFilePath() == target)
            names << path;
    }
    return names;
}

std::optional<int> latencyOf(const QString &device, const QString &ttyFolder)
{
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    QFile timer(QDir(ttyFolder).filePath(name + QStringLiteral("/device/latency_timer")));
    if (name.isEmpty() || !timer.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int ms = QString::fromLatin1(timer.readAll()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(ms) : std::nullopt;
}

QString defaultPort(const QList<SerialPortEntry> &ports)
{
    for (const SerialPortEntry &port : ports)
        if (port.isUsb())
            return port.device;
    return IniSettings::serialPortName(IniSettings::DefaultPortNo);
}

QString defaultPort() { return defaultPort(list()); }

} // namespace SerialPorts
