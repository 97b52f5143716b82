// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The memory map of the radio's main EEPROM: every field's address and length, named once.
// Two-byte values are stored high byte first. Bytes that no field covers hold 0xFF.
namespace Eep {

constexpr int Size = 512;
constexpr int Fill = 0xFF;
constexpr int NibbleMax = 0x0F; // the largest value of a four-bit field
constexpr int NoValue = 0xFF; // a count, length or tone byte that holds none

// A byte that holds a value divided by its divisor, at most maximum.
struct ScaledByte {
    int address;
    int divisor;
    int maximum;
};

// General data
constexpr int Version = 0;
constexpr int RadioType = 1;
constexpr int ToneSystem = 2;
// The radio-type byte: the band family in bits 4-5, the raster code in bits 0-1.
constexpr int BandFamilyMask = 0x30;
constexpr int FamilyVhf1 = 0x10;
constexpr int FamilyUhf = 0x20;
constexpr int FamilyVhf = 0x30;
constexpr int RasterCodeMask = 0x03;
constexpr int NoRasterCode = 0x0F; // stored for a raster the radio lacks
constexpr double RasterKHz[] = { 12.5, 10, 25, 20 }; // by raster code
constexpr int ToneSystemCCIR = 0x40;
constexpr int ToneSystemZVEI = 0x41;
constexpr int CustomName = 3;
constexpr int CustomNameLength = 8;
constexpr int SerialNumber = 11;
constexpr int SerialNumberLength = 8;
constexpr int DisplayId = 19;
constexpr int DisplayIdLength = 5;
constexpr int TimelagEnc = 24;
constexpr ScaledByte TimelagEncScale { TimelagEnc, 50, 255 };
constexpr int NotUsed = 25;
constexpr int NotUsedLength = 5;
constexpr int SWRev = 30;
constexpr int CheckSum = 31;
constexpr int EnableFact = 32;
constexpr int EarVolume = 33;
constexpr int LsVolume = 34;
constexpr int LastChannel = 35;

// Short dial: ten entries of two 8-digit numbers and a byte of two type nibbles.
constexpr int ShortDial = 36;
constexpr int ShortDialCount = 10;
constexpr int ShortDialEntryLength = 9;
constexpr int ShortDialTypeOffset = 8;
constexpr int shortDial(int k) { return ShortDial + ShortDialEntryLength * k; }

// Nibble-packed telegrams: 8 digits in 4 bytes.
constexpr int TelegramLength = 4;
constexpr int TelegramDigits = 8;
constexpr int Positions = 8; // an eight-position mask: position 1 in bit 7 down to position 8 in bit 0

// Transmit telegram sets
constexpr int TxSetCount = 3;
constexpr int TxSet = 126;
constexpr int TxSetLength = 17;
constexpr int txSet(int i) { return TxSet + TxSetLength * i; }
namespace TxField {
constexpr int Repeat = 0;
constexpr int Call = 4;
constexpr int Identity = 8;
constexpr int ExtMask = 12;
constexpr int Pauses = 13;
constexpr int NoOfTones = 14;
constexpr int WildcardCount = 15;
constexpr int Separator = 16;
// Offsets of the tone count and the wildcard count from the call telegram's address.
constexpr int CallToNoOfTones = NoOfTones - Call;
constexpr int CallToWildcardCount = WildcardCount - Call;
} // namespace TxField
// Set 3's tone-count byte also carries the transmit mode in bits 6 and 7.
constexpr int TxModeSet = 2;
constexpr int TxMode = TxSet + TxSetLength * TxModeSet + TxField::NoOfTones;

// Receive telegram sets
constexpr int RxSetCount = 3;
constexpr int RxSet = 177;
constexpr int RxSetLength = 15;
constexpr int rxSet(int i) { return RxSet + RxSetLength * i; }
namespace RxField {
constexpr int Call = 0;
constexpr int Ack = 4;
constexpr int Flags = 8;
constexpr int Pause = 9;
constexpr int Ring = 10;
constexpr int RingPeriod = 11; // two bytes
constexpr int CallLength = 13;
constexpr int AckLength = 14; // display-position mask from software version 10 on
} // namespace RxField
// Bits of a receive set's flag and pause bytes.
constexpr int RxFlagSpeaker = 0x01;
constexpr int RxFlagCallForward = 0x02;
constexpr int RxFlagExternAlarm = 0x10;
constexpr int RxPauseCheckCallId = 0x10;
// The transmit mode (PTT selection 0-3) in bits 6 and 7 of a tone-count byte.
constexpr int TxModeMask = 0xC0;
constexpr int TxModeBits[] = { 0x00, 0xC0, 0x40, 0x80 };
constexpr int TxModeMax = 3;

// Tone timing registers
constexpr int CCIRNom = 222;
constexpr int ZVEINom = 223;
constexpr int CallForwardRing = 224;
constexpr int TxGoToChannel = 225;
constexpr int CCIRMin = 226;
constexpr int ZVEIMin = 227;
constexpr int CCIRMax = 228;
constexpr int ZVEIMax = 229;
constexpr int CCIRExt = 230;
constexpr int ZVEIExt = 231;
constexpr int TimelagMax = 232;
constexpr int CallSeqMin = 233;
constexpr int CallSeqMax = 234;
constexpr int TxOn = 235;
constexpr int TxOff = 236;
constexpr int TimelagMin = 237;
constexpr int TimelagDec = 238;
constexpr ScaledByte CCIRNomScale { CCIRNom, 1, 255 };
constexpr ScaledByte ZVEINomScale { ZVEINom, 1, 255 };
constexpr ScaledByte CCIRMinScale { CCIRMin, 10, 255 };
constexpr ScaledByte ZVEIMinScale { ZVEIMin, 10, 255 };
constexpr ScaledByte CCIRMaxScale { CCIRMax, 10, 255 };
constexpr ScaledByte ZVEIMaxScale { ZVEIMax, 10, 255 };
constexpr ScaledByte TimelagMaxScale { TimelagMax, 10, 255 };
constexpr ScaledByte CallSeqMaxScale { CallSeqMax, 1, 99 };
constexpr ScaledByte TxOnScale { TxOn, 10, 255 };
constexpr ScaledByte TxOffScale { TxOff, 1, 255 };
constexpr ScaledByte TimelagMinScale { TimelagMin, 10, 255 };
constexpr ScaledByte TimelagDecScale { TimelagDec, 50, 255 };
// The call-forward ring byte: the ring number in the low nibble, the speaker flag above it.
constexpr int CallForwardSpeaker = 0x10;

// Synthesizer constants of the lower band edge
constexpr int RxR = 239; // two bytes
constexpr int RxN = 241; // two bytes
constexpr int RxA = 243;
constexpr int TxR = 244; // two bytes
constexpr int TxN = 246; // two bytes
constexpr int TxA = 248;

// Channel table: a five-byte header of array offsets and the count, then four arrays.
constexpr int ChannelNumberOffset = 249;
constexpr int SubBandOffset = 250;
constexpr int RxIndexOffset = 251;
constexpr int TxIndexOffset = 252;
constexpr int ChannelCount = 253;
constexpr int ChannelTable = 254;
constexpr int ChannelEntryBytes = 6; // per channel, and once more for the terminators
constexpr int TxIndexCarrier = 0x8000;
constexpr int TxIndexPilot = 0x4000;
constexpr int TxIndexDuplex = 0x2000;
constexpr int ChannelIndexLimit = 0x1000; // indices are read back as 12 bits

// Call-forward channel (channel 100) and its transmit record
constexpr int CallForward = 484;
constexpr int CallForwardSubBand = 484;
constexpr int CallForwardIndex = 485; // two bytes
constexpr int CallForwardTxSet = 487; // laid out as a transmit set
constexpr int CallForwardLength = 20;
constexpr int CallForwardMarker = 0x0C; // low nibble of the sub-band byte of a call-forward channel

// Scan parameters; the scan list grows downward from just below the call-forward record.
constexpr int ScanLockTime = 504;
constexpr int ScanRssiTime = 505;
constexpr int ScanToneTime = 506;
constexpr int ScanRssiLevel = 507;
constexpr int ScanAuto = 508;
constexpr int ScanCount = 509;
constexpr int ScanListOffset = 510; // two bytes: list address minus ChannelTable
constexpr int ScanListMax = 16;
constexpr int ScanAutoStart = 0x80; // in ScanAuto, with the auto time in the low seven bits
constexpr int ScanAutoTimeMask = 0x7F;
constexpr ScaledByte ScanLockTimeScale { ScanLockTime, 10, 255 };
constexpr ScaledByte ScanRssiTimeScale { ScanRssiTime, 10, 255 };
constexpr ScaledByte ScanToneTimeScale { ScanToneTime, 10, 255 };
constexpr ScaledByte ScanRssiLevelScale { ScanRssiLevel, 1, 255 };

} // namespace Eep

// The extended EEPROM: a three-byte header; the channel list (n channel numbers + 1, then a 0);
// n two-byte header offsets, then a 0; n channel headers; the setup records.
namespace EepExt {
constexpr int Size = 512;
constexpr int Signature = 0;
constexpr int SignatureValue = 0xA5;
constexpr int SetupType = 1;
constexpr int SetupTypeValue = 1;
constexpr int ChannelCount = 2;
constexpr int MaxChannels = 16;
constexpr int ChannelList = 3; // channel numbers + 1, of channels below the call-forward channel
constexpr int CallForwardChannel = 100;
constexpr int headerOffsets(int n) { return ChannelList + n + 1; }
constexpr int firstHeader(int n) { return headerOffsets(n) + 2 * n + 1; }
constexpr int HeaderLength = 13;
constexpr int firstRecord(int n) { return firstHeader(n) + HeaderLength * n; }
// A channel header: the channel number + 1, then the two-byte record offsets of the receive
// setups of types 1-3 and of the transmit setups of types 1-3.
constexpr int SetupTypes = 3;
constexpr int HeaderChannel = 0;
constexpr int headerRx(int type) { return 1 + 2 * (type - 1); }
constexpr int headerTx(int type) { return 7 + 2 * (type - 1); }
constexpr int StandardSetup = 0; // record offset of a setup that uses the main image's setup
constexpr int NoSetup = 0xFFFF;
constexpr int MinHeaderOffset = 3;
constexpr int MaxRxRecordOffset = 500; // larger offsets mean no setup
constexpr int MaxTxRecordOffset = 512;
// Records are laid out as the main image's receive sets (Eep::RxField, with the display mask
// at AckLength) and transmit sets (Eep::TxField).
constexpr int RxRecordLength = 15;
constexpr int TxRecordLength = 17;
} // namespace EepExt
