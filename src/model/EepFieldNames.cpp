// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepFieldNames.h"

#include "EepLayout.h"

#include <array>

namespace {

// One row of a name table: a range of addresses that share a name. Both ends are inclusive, so a
// one-byte field has the same address twice and a four-byte telegram ends at its start + 3.
struct FieldName {
    int first;
    int last;
    // An empty string is a real entry, not a gap: it makes the comparison pass over the address.
    // Leaving the row out would instead give the address the name "----", and its differences
    // would be listed.
    const char *name;
};

using namespace Eep;

// The set index counts from 0 while the names in the table count from 1: rx(2, RxField::Call) is
// 177 + 2 * 15 + 0 = 207, the first byte of "Rx3Call".
constexpr int rx(int i, int field) { return rxSet(i) + field; }
constexpr int tx(int i, int field) { return txSet(i) + field; }

// Address ranges of the main image and their names; addresses outside every range read "----".
constexpr std::array mainNames {
    FieldName { Version, Version, "" },
    FieldName { RadioType, RadioType, "RadioType" },
    FieldName { ToneSystem, ToneSystem, "ToneSystem" },
    FieldName { CustomName, CustomName + CustomNameLength - 1, "CustomName" },
    FieldName { SerialNumber, SerialNumber + SerialNumberLength - 1, "SerialName" },
    FieldName { DisplayId, DisplayId + DisplayIdLength - 1, "DisplayId" },
    FieldName { TimelagEnc, TimelagEnc, "RegTimelagEnc" },
    FieldName { NotUsed, NotUsed + NotUsedLength - 1, "NotUsed" },
    FieldName { SWRev, LastChannel, "" },
    FieldName { ShortDial, shortDial(ShortDialCount - 1), "ShortDial" },

    FieldName { tx(0, TxField::Repeat), tx(0, TxField::Repeat) + 3, "Tx1Rep" },
    FieldName { tx(1, TxField::Repeat), tx(1, TxField::Repeat) + 3, "Tx2Rep" },
    FieldName { tx(2, TxField::Repeat), tx(2, TxField::Repeat) + 3, "Tx3Rep" },
    FieldName { tx(0, TxField::Call), tx(0, TxField::Call) + 3, "Tx1Call" },
    FieldName { tx(1, TxField::Call), tx(1, TxField::Call) + 3, "Tx2Call" },
    FieldName { tx(2, TxField::Call), tx(2, TxField::Call) + 3, "Tx3Call" },
    FieldName { tx(0, TxField::Identity), tx(0, TxField::Identity) + 3, "Tx1Id" },
    FieldName { tx(1, TxField::Identity), tx(1, TxField::Identity) + 3, "Tx2Id" },
    FieldName { tx(2, TxField::Identity), tx(2, TxField::Identity) + 3, "Tx3Id" },
    FieldName { tx(0, TxField::ExtMask), tx(0, TxField::ExtMask), "Tx1Ext" },
    FieldName { tx(1, TxField::ExtMask), tx(1, TxField::ExtMask), "Tx2Ext" },
    FieldName { tx(2, TxField::ExtMask), tx(2, TxField::ExtMask), "Tx3Ext" },
    FieldName { tx(0, TxField::Pauses), tx(0, TxField::Pauses), "Tx1Pause" },
    FieldName { tx(1, TxField::Pauses), tx(1, TxField::Pauses), "Tx2Pause" },
    FieldName { tx(2, TxField::Pauses), tx(2, TxField::Pauses), "Tx3Pause" },
    FieldName { tx(0, TxField::NoOfTones), tx(0, TxField::NoOfTones), "Tx1Len" },
    FieldName { tx(1, TxField::NoOfTones), tx(1, TxField::NoOfTones), "Tx2Len" },
    FieldName { tx(2, TxField::NoOfTones), tx(2, TxField::NoOfTones), "Tx3Len" },
    FieldName { tx(0, TxField::WildcardCount), tx(0, TxField::WildcardCount), "Tx1Choice" },
    FieldName { tx(1, TxField::WildcardCount), tx(1, TxField::WildcardCount), "Tx2Choice" },
    FieldName { tx(2, TxField::WildcardCount), tx(2, TxField::WildcardCount), "Tx3Choice" },
    FieldName { tx(0, TxField::Separator), tx(0, TxField::Separator), "Tx1Sep" },
    FieldName { tx(1, TxField::Separator), tx(1, TxField::Separator), "Tx2Sep" },
    FieldName { tx(2, TxField::Separator), tx(2, TxField::Separator), "Tx3Sep" },

    FieldName { rx(0, RxField::Call), rx(0, RxField::Call) + 3, "Rx1Call" },
    FieldName { rx(1, RxField::Call), rx(1, RxField::Call) + 3, "Rx2Call" },
    FieldName { rx(2, RxField::Call), rx(2, RxField::Call) + 3, "Rx3Call" },
    FieldName { rx(0, RxField::Ack), rx(0, RxField::Ack) + 3, "Rx1Ack" },
    FieldName { rx(1, RxField::Ack), rx(1, RxField::Ack) + 3, "Rx2Ack" },
    FieldName { rx(2, RxField::Ack), rx(2, RxField::Ack) + 3, "Rx3Ack=" },
    FieldName { rx(0, RxField::Flags), rx(0, RxField::Flags), "Rx1Speaker" },
    FieldName { rx(1, RxField::Flags), rx(1, RxField::Flags), "Rx2Speaker" },
    FieldName { rx(2, RxField::Flags), rx(2, RxField::Flags), "Rx3Speaker" },
    FieldName { rx(0, RxField::Pause), rx(0, RxField::Pause), "Rx1Pause" },
    FieldName { rx(1, RxField::Pause), rx(1, RxField::Pause), "Rx2Pause" },
    FieldName { rx(2, RxField::Pause), rx(2, RxField::Pause), "Rx3Pause" },
    FieldName { rx(0, RxField::Ring), rx(0, RxField::Ring), "Rx1Ring" },
    FieldName { rx(1, RxField::Ring), rx(1, RxField::Ring), "Rx2Ring" },
    FieldName { rx(2, RxField::Ring), rx(2, RxField::Ring), "Rx3Ring" },
    FieldName { rx(0, RxField::RingPeriod), rx(0, RxField::RingPeriod), "High Rx1RingFreq" },
    FieldName { rx(1, RxField::RingPeriod), rx(1, RxField::RingPeriod), "High Rx2RingFreq" },
    FieldName { rx(2, RxField::RingPeriod), rx(2, RxField::RingPeriod), "High Rx3RingFreq" },
    FieldName { rx(0, RxField::RingPeriod) + 1, rx(0, RxField::RingPeriod) + 1, "Low Rx1RingFreq" },
    FieldName { rx(1, RxField::RingPeriod) + 1, rx(1, RxField::RingPeriod) + 1, "Low Rx2RingFreq" },
    FieldName { rx(2, RxField::RingPeriod) + 1, rx(2, RxField::RingPeriod) + 1, "Low Rx3RingFreq" },
    FieldName { rx(0, RxField::CallLength), rx(0, RxField::CallLength), "Rx1CallLen" },
    FieldName { rx(1, RxField::CallLength), rx(1, RxField::CallLength), "Rx2CallLen" },
    FieldName { rx(2, RxField::CallLength), rx(2, RxField::CallLength), "Rx3CallLen" },
    FieldName { rx(0, RxField::AckLength), rx(0, RxField::AckLength), "Rx1AckLen" },
    FieldName { rx(1, RxField::AckLength), rx(1, RxField::AckLength), "Rx2AckLen" },
    FieldName { rx(2, RxField::AckLength), rx(2, RxField::AckLength), "Rx3AckLen" },

    FieldName { CCIRNom, CCIRNom, "CCIRNom" },
    FieldName { ZVEINom, ZVEINom, "ZVEINom" },
    FieldName { CallForwardRing, CallForwardRing, "REG2: Not Used" },
    FieldName { TxGoToChannel, TxGoToChannel, "REG3 Go To Ch" },
    FieldName { CCIRMin, CCIRMin, "CCIRMin" },
    FieldName { ZVEIMin, ZVEIMin, "ZVEIMin" },
    FieldName { CCIRMax, CCIRMax, "CCIRMax" },
    FieldName { ZVEIMax, ZVEIMax, "ZVEIMax" },
    FieldName { CCIRExt, CCIRExt, "CCIRExt" },
    FieldName { ZVEIExt, ZVEIExt, "ZVEIExt" },
    FieldName { TimelagMax, TimelagMax, "REG10" },
    FieldName { CallSeqMin, CallSeqMin, "REG11" },
    FieldName { CallSeqMax, CallSeqMax, "REG12" },
    FieldName { TxOn, TxOn, "TxOn" },
    FieldName { TxOff, TxOff, "TxOff" },
    FieldName { TimelagMin, TimelagMin, "REG15" },
    FieldName { TimelagDec, TimelagDec, "REG16" },

    FieldName { RxR, RxR, "High Rx_R_Const" },
    FieldName { RxR + 1, RxR + 1, "Low Rx_R_Const" },
    FieldName { RxN, RxN, "High Rx_N_Const" },
    FieldName { RxN + 1, RxN + 1, "Low Rx_N_Const" },
    FieldName { RxA, RxA, "Rx_A_Const" },
    FieldName { TxR, TxR, "High Tx_R_Const" },
    FieldName { TxR + 1, TxR + 1, "Low Tx_R_Const" },
    FieldName { TxN, TxN, "High Tx_N_Const" },
    FieldName { TxN + 1, TxN + 1, "Low Tx_N_Const" },
    FieldName { TxA, TxA, "Tx_A_Const" },
    FieldName { ChannelNumberOffset, ChannelNumberOffset, "ChanneIndex" },
    FieldName { SubBandOffset, SubBandOffset, "BandIndex" },
    FieldName { RxIndexOffset, RxIndexOffset, "RxIndex" },
    FieldName { TxIndexOffset, TxIndexOffset, "TxIndex" },
    FieldName { ChannelCount, ChannelCount, "NoOfChannels" },
    FieldName { ChannelTable, ChannelTable, "CHANNEL ALLOC" },
};

// Names for the three header bytes of the extended image. The signature has an empty name and is
// therefore not compared. The channel list, header offsets, channel headers and setup records from
// address 3 on have no row, so their differences appear under "----" with nothing but the address
// to tell them apart.
constexpr std::array extNames {
    FieldName { EepExt::Signature, EepExt::Signature, "" },
    FieldName { EepExt::SetupType, EepExt::SetupType, "Setup Type" },
    FieldName { EepExt::ChannelCount, EepExt::ChannelCount, "No. of Channels" },
};

// The row count is a template parameter because the two tables differ in length and each array
// deduces its own size. A row can be added to either table without a count to change here.
template<std::size_t N> QString lookUp(const std::array<FieldName, N> &names, int address)
{
    // A linear search in which the first matching row wins. The ranges of each table do not
    // overlap at present, so the order of the rows has no effect; a new row that overlaps another
    // would have to stand before it to take precedence.
    for (const FieldName &f : names) {
        // Both bounds are tested inclusively, in keeping with the rows: address 10 is still
        // "CustomName" (3 to 3 + 8 - 1), and 11 begins the serial number.
        if (address >= f.first && address <= f.last)
            return QString::fromLatin1(f.name);
    }
    // Reached for any address without a row, including a negative one or one past the image, so
    // the lookup has no failure result. The text must stay non-empty, since an empty one would
    // silence differences at the unnamed addresses.
    return QStringLiteral("----");
}

} // namespace

// Address 31, the checksum, lies in the unnamed-by-choice range 30-35 and gives an empty text;
// address 300, inside the channel table, has no row and gives "----".
QString mainFieldName(int address) { return lookUp(mainNames, address); }

// The same address can mean different things in the two images: 2 is the tone system in the main
// one and the channel count here, so the caller must pick the function that fits the image.
QString extFieldName(int address) { return lookUp(extNames, address); }
