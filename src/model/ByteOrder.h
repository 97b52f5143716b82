// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

// Values as bytes, most significant byte first, and back: the one place where a value is cut
// into bytes. The images, the Intel HEX records and the radio's wire use it alike.
namespace ByteOrder {

constexpr int ByteValues = 256;

// The value modulo 256.
constexpr quint8 lowByte(qint64 value) { return quint8(value % ByteValues); }

// The bytes of value, the most significant first; bits above the N bytes are dropped.
template<std::size_t N> constexpr std::array<quint8, N> bigEndian(quint64 value)
{
    std::array<quint8, N> bytes {};
    for (std::size_t i = N; i-- > 0; value /= ByteValues)
        bytes[i] = lowByte(qint64(value % ByteValues));
    return bytes;
}

// Two bytes, high byte first, as one value.
constexpr int word(int high, int low) { return high * ByteValues + low; }

} // namespace ByteOrder
