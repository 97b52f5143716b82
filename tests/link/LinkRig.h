// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommLog.h"
#include "EepromImages.h"
#include "LinkState.h"
#include "RadioProtocol.h"
#include "ScriptedDialogs.h"
#include "SimulatedRadio.h"

#include <QByteArray>

// The protocol against a simulated radio that is switched on and answers at once. Deadlines
// are short so that a fault ends quickly; a test of the user break lengthens them.
struct LinkRig {
    SimulatedRadio radio;
    LinkState state;
    EepromImages images;
    ScriptedDialogs dialogs;
    CommLog log { dialogs };
    RadioProtocol protocol { radio, state, images, dialogs, &log };

    static constexpr int ShortMs = 200;

    LinkRig()
    {
        radio.open(SerialLine::Settings());
        radio.setPoweredOn(true);
        radio.read(radio.bytesAvailable()); // the power-on text
        protocol.setDeadlines({ ShortMs, ShortMs, ShortMs, ShortMs });
    }

    void setAllDeadlines(int ms) { protocol.setDeadlines({ ms, ms, ms, ms }); }
};

// 512 bytes that differ from record to record; record 3 sums to 27 (acknowledged as 28).
inline QByteArray testImage(int seed)
{
    QByteArray bytes(512, 0);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 7 + seed * 31 + i / 16) & 0xFF);
    int sum = 0;
    for (int i = 32; i < 47; ++i)
        sum += quint8(bytes[i]);
    bytes[47] = char((27 - sum) & 0xFF);
    return bytes;
}

inline QByteArray bytesOf(const EepromImages::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

inline void copyInto(EepromImages::Bytes &target, const QByteArray &bytes)
{
    std::copy_n(bytes.constData(), target.size(), reinterpret_cast<char *>(target.data()));
}
