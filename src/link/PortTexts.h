// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What to do when a serial port does not open, shown after the port's own error text in the
// window and on the command line. %1 is always the port.
namespace PortTexts {

// %2 the group that owns the device, %3 the command that adds the user to it.
constexpr const char *NotInGroup
    = "You may not use %1: it belongs to the group %2, and you are not in it. Add yourself with "
      "'%3', then log out and log in again.";
constexpr const char *AddToGroup = "sudo usermod -aG %1 $USER";
// %2 the owner of a device that its group may not use.
constexpr const char *OwnerOnly
    = "Only %2 may use %1. Let the group dialout use it (a udev rule), or run the program as %2.";
// %2 the ports that exist.
constexpr const char *NoSuchPort = "There is no port %1. The serial ports of this computer: %2.";
constexpr const char *NoPortAtAll
    = "There is no port %1, and this computer has no serial port. Is the USB adapter plugged in?";
constexpr const char *Busy
    = "%1 is in use by another program (a terminal program, a modem manager or another Corvane). Close it and "
      "try again.";
// The reason of a line whose port another process holds under any of its names.
constexpr const char *Locked = "locked by another program";
// A radio that did not switch on when the port that opened pulsed its power line.
constexpr const char *NoRadioSwitchedOn = "No radio answered on %1: it did not switch on. Check that the radio is "
                                          "connected to this port and has power.";
// A radio without power control that echoed none of the commands sent to it.
constexpr const char *NoRadioAnswered = "No radio answered on %1: it echoed no command. Check that the radio is "
                                        "connected to this port and switched on.";

} // namespace PortTexts
