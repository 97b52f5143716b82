// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ByteOrder.h"

#include <QtGlobal>

// The bytes of the radio's command protocol, as both ends of the line use them.
namespace RadioCommand {

constexpr char Esc = 0x1B; // prefixes every command, ends and aborts every transfer
constexpr char ReadMain = '1';
constexpr char WriteMain = '2';
constexpr char ReadVersion = '3';
constexpr char ReadExt = '4';
constexpr char WriteExt = '5';
constexpr char EraseExt = '6';
constexpr char ProbeExt = '7';
constexpr char EraseMain = '@';

constexpr char VersionEnd = '\n';

// The read and write commands of an EEPROM: main or extended.
constexpr char read(bool extended) { return extended ? ReadExt : ReadMain; }
constexpr char write(bool extended) { return extended ? WriteExt : WriteMain; }

// A transfer moves the whole 512-byte image as 32 records of 16 bytes.
constexpr int RecordSize = 16;
constexpr int RecordCount = 32;
constexpr int TransferSize = RecordSize * RecordCount;

// The acknowledgement of a record: the sum of its bytes modulo 256, never ESC (27 travels as
// 28), so that an ESC on the line always means the end of a transfer.
constexpr quint8 RecordAck(int sum)
{
    const quint8 ack = ByteOrder::lowByte(sum);
    return ack == quint8(Esc) ? quint8(Esc + 1) : ack;
}

constexpr quint8 RecordAck(const quint8 *bytes)
{
    int sum = 0;
    for (int i = 0; i < RecordSize; ++i)
        sum += bytes[i];
    return RecordAck(sum);
}

} // namespace RadioCommand
