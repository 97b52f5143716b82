// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <array>
#include <initializer_list>

// The Telnet side of a byte stream, without the stream: data with its bytes 0xFF (IAC)
// doubled, the negotiation of options (WILL, WONT, DO, DONT) with each option's state on both
// sides, and subnegotiations (IAC SB ... IAC SE). Decoding keeps its place between reads, so a
// sequence cut across two reads is whole.
class TelnetCodec {
public:
    static constexpr quint8 Se = 240;
    static constexpr quint8 Sb = 250;
    static constexpr quint8 Will = 251;
    static constexpr quint8 Wont = 252;
    static constexpr quint8 Do = 253;
    static constexpr quint8 Dont = 254;
    static constexpr quint8 Iac = 255;

    static constexpr quint8 Binary = 0;
    static constexpr quint8 SuppressGoAhead = 3;

    // Longer subnegotiations are cut to this many bytes, their option included.
    static constexpr int MaxSubnegotiation = 64;

    // A negotiation or a subnegotiation that the peer sent.
    struct Message {
        bool negotiation = true; // else a subnegotiation
        quint8 command = 0; // WILL, WONT, DO or DONT
        quint8 option = 0;
        QByteArray payload; // a subnegotiation's bytes after its option, IAC undoubled
        qsizetype dataBefore = 0; // how many bytes of the data that decode gave came before it
    };

    // An option on either side: "us" is this end, "him" the peer.
    struct OptionState {
        bool accepted = false; // this end agrees to enable it on either side
        bool usOn = false, usAsked = false, usRefused = false;
        bool himOn = false, himAsked = false, himRefused = false;
    };

    // A new stream: every option off, the options named accepted, decoding at the start.
    void reset(std::initializer_list<quint8> accepted);

    // Takes received bytes: the data is appended to data (IAC IAC as one 0xFF), each
    // negotiation and subnegotiation to messages, in the order they came. Other commands (NOP, GA, ...) carry
    // nothing for a serial line and are dropped; a subnegotiation that an IAC other than IAC or
    // SE interrupts is abandoned, and one without an option byte dropped.
    void decode(const QByteArray &bytes, QByteArray &data, QList<Message> &messages);

    // The answer to a negotiation the peer sent, which updates the option's state: a request is
    // agreed to or refused, a refusal of our own request noted, and a message that confirms the
    // current state gets none (empty).
    QByteArray answer(quint8 command, quint8 option);
    // A negotiation of our own (WILL or DO asks, WONT or DONT refuses), noted as asked.
    QByteArray request(quint8 command, quint8 option);
    const OptionState &option(quint8 option) const { return m_options[option]; }

    // Data on the wire: every 0xFF doubled.
    static QByteArray escaped(const QByteArray &data);
    // IAC SB option payload IAC SE, every 0xFF of the payload doubled.
    static QByteArray subnegotiation(quint8 option, const QByteArray &payload);

private:
    enum class Decode { Data, Iac, Option, Sub, SubIac };

    void endSubnegotiation(QList<Message> &messages, qsizetype dataBefore);

    std::array<OptionState, 256> m_options {};
    Decode m_decode = Decode::Data;
    quint8 m_optionCommand = 0;
    QByteArray m_sub;
};
