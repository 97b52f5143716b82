// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialLineFactory.h"

#include "Rfc2217Line.h"
#include "SerialPortLine.h"
#include "SimulatedRadio.h"

#include <QFileInfo>

// Maps a port name to the line that serves it and to an identity for comparing names, testing for
// the simulator before the network and taking any other name as a device, so that none is refused.
std::unique_ptr<SerialLine> makeSerialLine(const QString &portName)
{
    if (SimulatedRadio::isSimName(portName))
        return std::make_unique<SimulatedRadio>(portName, SimulatedRadio::Delivery::Paced);
    if (Rfc2217Line::isRfc2217Name(portName))
        return std::make_unique<Rfc2217Line>(portName);
    return std::make_unique<SerialPortLine>(portName);
}

QString portIdentity(const QString &portName)
{
    const QString prefix = QLatin1String(SimulatedRadio::FilePrefix);
    // Tested first, since isSimName() accepts these names too and would leave the path unresolved.
    if (portName.startsWith(prefix))
        return prefix + SimulatedRadio::simFileIdentity(portName.mid(prefix.size()));
    if (SimulatedRadio::isSimName(portName) || Rfc2217Line::isRfc2217Name(portName))
        return portName;
    const QString device = QFileInfo(portName).canonicalFilePath();
    // The canonical path is empty when the device does not exist.
    return device.isEmpty() ? portName : device;
}
