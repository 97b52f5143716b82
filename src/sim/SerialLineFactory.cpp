// SPDX-License-Identifier: GPL-3.0-or-later
#include "SerialLineFactory.h"

#include "Rfc2217Line.h"
#include "SerialPortLine.h"
#include "SimulatedRadio.h"

std::unique_ptr<SerialLine> makeSerialLine(const QString &portName)
{
    if (SimulatedRadio::isSimName(portName))
        return std::make_unique<SimulatedRadio>(portName, SimulatedRadio::Delivery::Paced);
    if (Rfc2217Line::isRfc2217Name(portName))
        return std::make_unique<Rfc2217Line>(portName);
    return std::make_unique<SerialPortLine>(portName);
}
