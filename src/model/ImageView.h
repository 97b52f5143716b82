// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "FieldCodecs.h"

#include <QString>

// A typed view of an image: its fields read through their codecs at the layout's addresses.
class ImageView {
public:
    explicit ImageView(const EepromImages::Bytes &data) : m_data(data) { }

    int operator[](int address) const { return m_data[address]; }
    const quint8 *at(int address) const { return m_data.data() + address; }

    int word(int address) const { return Codec::decodeWord(m_data[address], m_data[address + 1]); }
    Codec::Nibbles nibbles(int address) const { return Codec::decodeNibbles(m_data[address]); }
    bool flag(int address, int bit) const { return Codec::decodeFlag(m_data[address], bit); }
    Codec::Positions positions(int address) const { return Codec::decodePositions(m_data[address]); }
    int scaled(const Eep::ScaledByte &field) const { return Codec::decodeScaled(field, m_data[field.address]); }
    QString hexByte(int address) const { return Codec::decodeHexByte(m_data[address]); }

    QString telegram(int address) const { return Codec::decodeTelegram(at(address)); }
    QString telegramToF(int address) const { return Codec::decodeTelegramToF(at(address)); }
    QString callTelegram(int address, int n) const { return Codec::decodeCallTelegram(at(address), n); }
    std::optional<int> ringHz(int address) const { return Codec::decodeRingPeriod(word(address)); }

    QString text(int address, int count) const { return Codec::decodeText(at(address), count); }
    QString trimmedText(int address, int count) const { return Codec::decodeTrimmedText(at(address), count); }

private:
    const EepromImages::Bytes &m_data;
};

// The same view, which also stores encoded values.
class ImageWriter : public ImageView {
public:
    explicit ImageWriter(EepromImages::Bytes &data) : ImageView(data), m_bytes(data) { }

    void set(int address, int value);
    // False, and nothing stored, for a value a word cannot hold.
    bool setWord(int address, int value);
    void setNibbles(int address, int high, int low) { set(address, Codec::encodeNibbles(high, low)); }
    void setBytes(int address, const quint8 *bytes, int count);
    template<std::size_t N> void setBytes(int address, const std::array<quint8, N> &bytes)
    {
        setBytes(address, bytes.data(), int(N));
    }

private:
    EepromImages::Bytes &m_bytes;
};
