// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageView.h"

#include "ByteOrder.h"

void ImageWriter::set(int address, int value) { m_bytes[address] = ByteOrder::lowByte(value); }

bool ImageWriter::setWord(int address, int value)
{
    const auto bytes = Codec::encodeWord(value);
    if (bytes)
        setBytes(address, *bytes);
    return bytes.has_value();
}

void ImageWriter::setBytes(int address, const quint8 *bytes, int count)
{
    std::copy(bytes, bytes + count, m_bytes.begin() + address);
}
