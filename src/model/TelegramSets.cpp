// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramSets.h"

// Turns the telegram records of an image into sets and packs parts of a receive set back into
// bytes. Both read methods take the record's start address and add the field offsets of the
// layout, leaving the decoding to ImageView and Codec. Several fields share a byte, so one byte
// can fill more than one member, as the tone count and the transmit mode here.
TxSet TxSet::read(const ImageView &image, int a)
{
    TxSet set;
    const int toneCount = image[a + Eep::TxField::NoOfTones];
    set.tones = Codec::decodeToneCount(toneCount);
    set.ptt = Codec::decodeTxMode(toneCount);
    set.repeat = image.telegramToF(a + Eep::TxField::Repeat);
    set.call = image.callTelegram(a + Eep::TxField::Call, set.tones);
    set.identity = image.telegramToF(a + Eep::TxField::Identity);
    set.extended = image.positions(a + Eep::TxField::ExtMask);
    const Codec::Nibbles pauses = image.nibbles(a + Eep::TxField::Pauses);
    set.repeatPause = pauses.high;
    set.callIdPause = pauses.low;
    set.wildcards = image[a + Eep::TxField::WildcardCount];
    set.separator = Codec::decodeSeparator(image[a + Eep::TxField::Separator]);
    return set;
}

RxSet RxSet::read(const ImageView &image, int a)
{
    RxSet set;
    set.callLength = image[a + Eep::RxField::CallLength];
    set.call = image.telegram(a + Eep::RxField::Call);
    // The same byte is read again as the display mask below; which reading applies depends on the
    // software version.
    set.ackLength = image[a + Eep::RxField::AckLength];
    set.ack = image.telegramToF(a + Eep::RxField::Ack);
    set.display = image.positions(a + Eep::RxField::AckLength);
    const int flags = image[a + Eep::RxField::Flags];
    set.speaker = Codec::decodeFlag(flags, Eep::RxFlagSpeaker);
    set.callForward = Codec::decodeFlag(flags, Eep::RxFlagCallForward);
    set.externAlarm = Codec::decodeFlag(flags, Eep::RxFlagExternAlarm);
    const int pause = image[a + Eep::RxField::Pause];
    set.pause = Codec::lowNibble(pause);
    set.checkCallId = Codec::decodeFlag(pause, Eep::RxPauseCheckCallId);
    const Codec::Nibbles ring = image.nibbles(a + Eep::RxField::Ring);
    set.ringLevel = ring.high;
    set.ringNumber = ring.low;
    // Without a tone ringHz stays empty rather than 0.
    if (const auto hz = image.ringHz(a + Eep::RxField::RingPeriod))
        set.ringHz = *hz;
    return set;
}

int RxSet::flagByte() const
{
    return Codec::encodeFlags({ { speaker, Eep::RxFlagSpeaker }, { callForward, Eep::RxFlagCallForward },
        { externAlarm, Eep::RxFlagExternAlarm } });
}

// Puts back together what read takes apart: the pause in the low nibble and the call identity flag
// beside it.
int RxSet::pauseByte() const { return Codec::encodeNibbleWithFlag(pause, checkCallId, Eep::RxPauseCheckCallId); }

int pttOptionOfMode(int mode)
{
    // Option 0 needs no test, as it is also the fallback: mode 0 gives option 2, while modes 2 and
    // 7 both give option 0.
    for (int option = 1; option < int(std::size(PttOptions)); ++option) {
        if (PttOptions[option].mode == mode)
            return option;
    }
    return 0;
}
