// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelnetCodec.h"

#include <utility>

namespace {

QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray out;
    for (quint8 v : values)
        out.append(char(v));
    return out;
}

} // namespace

void TelnetCodec::reset(std::initializer_list<quint8> accepted)
{
    m_options = {};
    for (quint8 option : accepted)
        m_options[option].accepted = true;
    m_decode = Decode::Data;
    m_sub.clear();
}

void TelnetCodec::decode(const QByteArray &received, QByteArray &data, QList<Message> &messages)
{
    const qsizetype start = data.size();
    for (char c : received) {
        const quint8 b = quint8(c);
        switch (m_decode) {
        case Decode::Data:
            if (b == Iac)
                m_decode = Decode::Iac;
            else
                data.append(c);
            break;
        case Decode::Iac:
            m_decode = Decode::Data;
            if (b == Iac) {
                data.append(c);
            } else if (b >= Will && b <= Dont) {
                m_optionCommand = b;
                m_decode = Decode::Option;
            } else if (b == Sb) {
                m_sub.clear();
                m_decode = Decode::Sub;
            }
            break;
        case Decode::Option:
            m_decode = Decode::Data;
            messages.append({ true, m_optionCommand, b, {}, data.size() - start });
            break;
        case Decode::Sub:
            if (b == Iac)
                m_decode = Decode::SubIac;
            else if (m_sub.size() < MaxSubnegotiation)
                m_sub.append(c);
            break;
        case Decode::SubIac:
            if (b == Iac) {
                if (m_sub.size() < MaxSubnegotiation)
                    m_sub.append(c);
                m_decode = Decode::Sub;
            } else {
                m_decode = Decode::Data; // IAC SE ends it; anything else abandons it
                if (b == Se)
                    endSubnegotiation(messages, data.size() - start);
            }
            break;
        }
    }
}

void TelnetCodec::endSubnegotiation(QList<Message> &messages, qsizetype dataBefore)
{
    if (!m_sub.isEmpty())
        messages.append({ false, 0, quint8(m_sub[0]), m_sub.mid(1), dataBefore });
}

// Each side of an option is on or off; a request we sent is answered, a request of the peer
// gets our answer, and a message that confirms the current state gets none.
QByteArray TelnetCodec::answer(quint8 command, quint8 option)
{
    OptionState &state = m_options[option];
    QByteArray reply;
    switch (command) {
    case Will:
        if (!state.accepted) {
            reply = request(Dont, option);
        } else if (!state.himOn) {
            state.himOn = true;
            if (!std::exchange(state.himAsked, false))
                reply = request(Do, option);
        }
        break;
    case Wont:
        if (std::exchange(state.himAsked, false))
            state.himRefused = true;
        else if (state.himOn)
            reply = request(Dont, option);
        state.himOn = false;
        break;
    case Do:
        if (!state.accepted) {
            reply = request(Wont, option);
        } else if (!state.usOn) {
            state.usOn = true;
            if (!std::exchange(state.usAsked, false))
                reply = request(Will, option);
        }
        break;
    case Dont:
        if (std::exchange(state.usAsked, false))
            state.usRefused = true;
        else if (state.usOn)
            reply = request(Wont, option);
        state.usOn = false;
        break;
    }
    return reply;
}

QByteArray TelnetCodec::request(quint8 command, quint8 option)
{
    OptionState &state = m_options[option];
    if (command == Will)
        state.usAsked = !state.usOn;
    else if (command == Do)
        state.himAsked = !state.himOn;
    return bytes({ Iac, command, option });
}

QByteArray TelnetCodec::escaped(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + data.count(char(Iac)));
    for (char c : data) {
        out.append(c);
        if (quint8(c) == Iac)
            out.append(c);
    }
    return out;
}

QByteArray TelnetCodec::subnegotiation(quint8 option, const QByteArray &payload)
{
    return bytes({ Iac, Sb, option }) + escaped(payload) + bytes({ Iac, Se });
}
