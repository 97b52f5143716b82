// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortCommands.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "SerialPorts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Prints the serial ports of the computer, as tab-separated lines by default or as one JSON array.
// ports() fetches the list once and hands each entry, in the list's order, to tsvLine() or
// jsonObject(), which both write USB IDs through usbId(). A missing USB ID or latency is an empty
// cell in the lines and null in the JSON.
const QString FormatOption = QStringLiteral("--format");
const QString Tsv = QStringLiteral("tsv");
const QString Json = QStringLiteral("json");

QString usbId(const std::optional<quint16> &id)
{
    // Four digits, filled with zeros: 0x403 becomes 0403.
    return id ? QStringLiteral("%1").arg(*id, 4, 16, QLatin1Char('0')) : QString();
}

// Tabs and line breaks of a description would break the columns.
QString cell(const QString &text)
{
    QString single = text;
    single.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return single;
}

QString tsvLine(const SerialPortEntry &port)
{
    // A missing value keeps its empty cell, so that the columns after it do not move. Readers go
    // by position, so a new column belongs at the end.
    return QStringList { port.device, cell(port.description), cell(port.manufacturer), usbId(port.vendorId),
        usbId(port.productId), cell(port.serialNumber), port.stableNames.join(QLatin1Char(' ')),
        port.latencyMs ? QString::number(*port.latencyMs) : QString() }
        .join(QLatin1Char('\t'));
}

QJsonObject jsonObject(const SerialPortEntry &port)
{
    // usbId() alone would give an empty string for a missing ID; null keeps it apart. The IDs stay
    // strings, since a JSON number would lose the hexadecimal form and the leading zeros.
    auto idValue = [](const std::optional<quint16> &id) { return id ? QJsonValue(usbId(id)) : QJsonValue(); };
    return {
        { QStringLiteral("Device"), port.device },
        { QStringLiteral("Description"), port.description },
        { QStringLiteral("Manufacturer"), port.manufacturer },
        { QStringLiteral("VendorId"), idValue(port.vendorId) },
        { QStringLiteral("ProductId"), idValue(port.productId) },
        { QStringLiteral("SerialNumber"), port.serialNumber },
        { QStringLiteral("StableNames"), QJsonArray::fromStringList(port.stableNames) },
        { QStringLiteral("LatencyMs"), port.latencyMs ? QJsonValue(*port.latencyMs) : QJsonValue() },
        { QStringLiteral("Usb"), port.isUsb() },
    };
}

} // namespace

namespace PortCommands {

int ports(CliSession &session, const Arguments &arguments)
{
    const QString format = arguments.has(FormatOption) ? arguments.value(FormatOption) : Tsv;
    const QList<SerialPortEntry> ports = SerialPorts::list();
    if (format == Json) {
        QJsonArray array;
        for (const SerialPortEntry &port : ports)
            array.append(jsonObject(port));
        // toJson() ends with a line break of its own, which is trimmed because printOut() ends the
        // line.
        session.printOut(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)).trimmed());
        return ExitSuccess;
    }
    for (const SerialPortEntry &port : ports)
        session.printOut(tsvLine(port));
    return ExitSuccess;
}

} // namespace PortCommands
