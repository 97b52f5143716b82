// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldCodecs.h"
#include "ImageView.h"

#include <QString>

#include <optional>

// A transmit telegram set, as the main image's three sets, the call-forward channel's set and
// the extended image's transmit records lay it out (Eep::TxField).
struct TxSet {
    QString repeat; // repeater telegram
    QString call; // call telegram
    int tones = 0; // tones of the call telegram that are sent
    QString identity; // identity telegram
    int repeatPause = 0;
    int callIdPause = 0;
    QString separator; // separator tone name
    int ptt = 0; // transmit mode (PTT selection), where the set carries one
    Codec::Positions extended {};
    int wildcards = 0; // wildcard digits of the call, as read back; a build counts them itself

    // The set at address; a call is its first `tones` digits.
    static TxSet read(const ImageView &image, int address);
};

// A receive telegram set, as the main image's three sets and the extended image's receive
// records lay it out (Eep::RxField).
struct RxSet {
    int callLength = 0;
    QString call; // call telegram; read back with all eight digits
    int ackLength = 0; // display-position mask from software version 10 on, and in the records
    QString ack; // acknowledge telegram
    bool speaker = false;
    bool callForward = false;
    bool externAlarm = false;
    int pause = 0;
    bool checkCallId = false;
    int ringLevel = 0;
    int ringNumber = 0;
    std::optional<double> ringHz; // nothing for no tone
    Codec::Positions display {}; // the display-position mask a build stores in ackLength's place

    static RxSet read(const ImageView &image, int address);
    // The flag byte and the pause byte as the set stores them.
    int flagByte() const;
    int pauseByte() const;
};

// The PTT options, in their order on the editors and in the report: caption and the transmit
// mode each stores.
struct PttOption {
    const char *caption;
    int mode;
};
inline constexpr PttOption PttOptions[] = { { "Ptt", 2 }, { "Ptt+HM", 1 }, { "None", 0 }, { "HM", 3 } };
// The option that shows a transmit mode; a mode no option stores shows the first option.
int pttOptionOfMode(int mode);
