// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name of every table of a setup and of every column in it, written once. The columns of
// the three receive and transmit sets are arrays by set (0-2), the flags of the eight tone
// positions arrays by set and position (0-7). SetupColumns gives each its kind and rule.
namespace Col {

namespace List {
// These strings are the database's own names. After a changed spelling the schema check finds the
// new name missing and adds it, and the stored values stay behind under the old one.
inline constexpr const char *Table = "List";
// Differs from Owner only in case. ID numbers the setup itself, while id in the other tables
// refers to it.
inline constexpr const char *ID = "ID";
inline constexpr const char *LastName = "LastName";
inline constexpr const char *FirstName = "FirstName";
inline constexpr const char *ToneSystem = "ToneSystem";
inline constexpr const char *RadioType = "RadioType";
inline constexpr const char *ChannelRaster = "ChannelRaster";
inline constexpr const char *ChannelRangeMin = "ChannelRangeMin";
inline constexpr const char *ChannelRangeMax = "ChannelRangeMax";
inline constexpr const char *SWVersion = "SWVersion";
inline constexpr const char *SWRev = "SWRev";
inline constexpr const char *CustomName = "CustomName";
inline constexpr const char *SerialNumber = "SerialNumber";
inline constexpr const char *DisplayId = "DisplayId";
// Is a field like the others despite its name: up to five Latin-1 characters that show, set and
// the setup files carry.
inline constexpr const char *NotUsed = "NotUsed";
inline constexpr const char *CheckSum = "CheckSum";
inline constexpr const char *EnableFact = "EnableFact";
inline constexpr const char *EarVolume = "EarVolume";
inline constexpr const char *LsVolume = "LsVolume";
// Holds 0 to 99, so the call-forward channel 100 does not fit here, although Channels::Channel
// takes it.
inline constexpr const char *LastChannel = "LastChannel";
// Receive set i.
inline constexpr const char *RxCallLen[] = { "Rx1CallLen", "Rx2CallLen", "Rx3CallLen" };
inline constexpr const char *RxCallTlgr[] = { "Rx1CallTlgr", "Rx2CallTlgr", "Rx3CallTlgr" };
inline constexpr const char *RxAckLen[] = { "Rx1AckLen", "Rx2AckLen", "Rx3AckLen" };
inline constexpr const char *RxAckTlgr[] = { "Rx1AckTlgr", "Rx2AckTlgr", "Rx3AckTlgr" };
inline constexpr const char *RxRingLevel[] = { "Rx1RingLevel", "Rx2RingLevel", "Rx3RingLevel" };
inline constexpr const char *RxRingNo[] = { "Rx1RingNo", "Rx2RingNo", "Rx3RingNo" };
inline constexpr const char *RxRingFreq[] = { "Rx1RingFreq", "Rx2RingFreq", "Rx3RingFreq" };
inline constexpr const char *RxPause[] = { "Rx1Pause", "Rx2Pause", "Rx3Pause" };
// The suffix runs one behind the other arrays: index 0 has no number and index 1 ends in 1, where
// RxPause[1] is Rx2Pause. Take the name by index and never put it together from the set number.
inline constexpr const char *ChkCallIdPause[] = { "ChkCallIdPause", "ChkCallIdPause1", "ChkCallIdPause2" };
inline constexpr const char *RxSpeakerStatus[] = { "Rx1SpeakerStatus", "Rx2SpeakerStatus", "Rx3SpeakerStatus" };
inline constexpr const char *RxExternAlarm[] = { "Rx1ExternAlarm", "Rx2ExternAlarm", "Rx3ExternAlarm" };
inline constexpr const char *RxEnaCallForward[] = { "Rx1EnaCallForward", "Rx2EnaCallForward", "Rx3EnaCallForward" };
// Both indexes count from 0 and the names from 1: RxDsp[1][4] is Rx2Dsp5.
inline constexpr const char *RxDsp[3][8] = {
    { "Rx1Dsp1", "Rx1Dsp2", "Rx1Dsp3", "Rx1Dsp4", "Rx1Dsp5", "Rx1Dsp6", "Rx1Dsp7", "Rx1Dsp8" },
    { "Rx2Dsp1", "Rx2Dsp2", "Rx2Dsp3", "Rx2Dsp4", "Rx2Dsp5", "Rx2Dsp6", "Rx2Dsp7", "Rx2Dsp8" },
    { "Rx3Dsp1", "Rx3Dsp2", "Rx3Dsp3", "Rx3Dsp4", "Rx3Dsp5", "Rx3Dsp6", "Rx3Dsp7", "Rx3Dsp8" },
};
// Optional and up to 255, while RegCallSeqMax is required and ends at 99.
inline constexpr const char *RegCallSeqMin = "RegCallSeqMin";
inline constexpr const char *RegCallSeqMax = "RegCallSeqMax";
inline constexpr const char *RegTimelagMin = "RegTimelagMin";
inline constexpr const char *RegTimelagMax = "RegTimelagMax";
inline constexpr const char *RegTimelagDec = "RegTimelagDec";
inline constexpr const char *RegTimelagEnc = "RegTimelagEnc";
inline constexpr const char *CCIRNom = "CCIRNom";
// Checked against CCIRNom as well as by its own range: it must be 1 to 256 times as long. A
// nominal 100 ms allows 100 to 25600 ms.
inline constexpr const char *CCIRExt = "CCIRExt";
inline constexpr const char *CCIRMin = "CCIRMin";
inline constexpr const char *CCIRMax = "CCIRMax";
inline constexpr const char *ZVEINom = "ZVEINom";
// Bound to ZVEINom by the same factor of 1 to 256 as CCIRExt to CCIRNom.
inline constexpr const char *ZVEIExt = "ZVEIExt";
inline constexpr const char *ZVEIMin = "ZVEIMin";
inline constexpr const char *ZVEIMax = "ZVEIMax";
inline constexpr const char *TxOn = "TxOn";
// Counts seconds up to 255, whereas TxOn counts milliseconds up to 2559.
inline constexpr const char *TxOff = "TxOff";
// The database's triggers count here. It is no field of the text forms, so neither set nor a setup
// file writes it.
inline constexpr const char *ChangeCount = "ChangeCount";
} // namespace List

// The key that ties the rows of the other tables to their setup's List row.
inline constexpr const char *Owner = "id";

namespace Tx {
inline constexpr const char *Table = "Tx";
inline constexpr const char *Name = "Name";
// One value of 0 to 3 for the whole row, not one for each transmit set.
inline constexpr const char *TXNonePTTHM = "TXNonePTTHM";
// Transmit set i.
inline constexpr const char *RepTlgr[] = { "Tx1RepTlgr", "Tx2RepTlgr", "Tx3RepTlgr" };
inline constexpr const char *Transmit[] = { "Tx1Transmit", "Tx2Transmit", "Tx3Transmit" };
// The first name has a small t in "tones". The database compares names without regard to case, but
// SetupColumns::find compares them exactly, so the spelling has to stay.
inline constexpr const char *NoOfTones[] = { "Tx1NoOftones", "Tx2NoOfTones", "Tx3NoOfTones" };
inline constexpr const char *ReturId[] = { "Tx1ReturId", "Tx2ReturId", "Tx3ReturId" };
inline constexpr const char *Pause[] = { "Tx1Pause", "Tx2Pause", "Tx3Pause" };
// The set's digit stands twice, which alone keeps these names apart from those of Pause: Tx11Pause
// is IdPause[0], Tx1Pause is Pause[0].
inline constexpr const char *IdPause[] = { "Tx11Pause", "Tx22Pause", "Tx33Pause" };
inline constexpr const char *Sep[] = { "Tx1Sep", "Tx2Sep", "Tx3Sep" };
// Set first, then tone position, both from 0: Ext[2][0] is Tx3Ext1.
inline constexpr const char *Ext[3][8] = {
    { "Tx1Ext1", "Tx1Ext2", "Tx1Ext3", "Tx1Ext4", "Tx1Ext5", "Tx1Ext6", "Tx1Ext7", "Tx1Ext8" },
    { "Tx2Ext1", "Tx2Ext2", "Tx2Ext3", "Tx2Ext4", "Tx2Ext5", "Tx2Ext6", "Tx2Ext7", "Tx2Ext8" },
    { "Tx3Ext1", "Tx3Ext2", "Tx3Ext3", "Tx3Ext4", "Tx3Ext5", "Tx3Ext6", "Tx3Ext7", "Tx3Ext8" },
};
// Takes any byte value, 0 to 255, and is not held to the channel numbers 0 to 100.
inline constexpr const char *TxGoToCh = "TxGoToCh";
// Index 0 has no number, and the other two are spelled "Chocie". That is how the database names
// them, so correcting the spelling would lose sight of the stored values.
inline constexpr const char *Choice[] = { "Choice", "Chocie2", "Chocie3" };
} // namespace Tx

namespace Dial {
inline constexpr const char *Table = "Dial";
// Optional here and in Tx, unlike the two names of List, which need at least one character.
inline constexpr const char *Name = "Name";
// Short-dial entry k (0-9): its two numbers and its two type digits.
inline constexpr const char *First[]
    = { "Dial0", "Dial1", "Dial2", "Dial3", "Dial4", "Dial5", "Dial6", "Dial7", "Dial8", "Dial9" };
// The arrays run by entry, so the same k in First, Second, High and Low belongs together: k = 3
// gives Dial3, Dial3lt, Dial3H and Dial3L.
inline constexpr const char *Second[]
    = { "Dial0lt", "Dial1lt", "Dial2lt", "Dial3lt", "Dial4lt", "Dial5lt", "Dial6lt", "Dial7lt", "Dial8lt", "Dial9lt" };
inline constexpr const char *High[]
    = { "Dial0H", "Dial1H", "Dial2H", "Dial3H", "Dial4H", "Dial5H", "Dial6H", "Dial7H", "Dial8H", "Dial9H" };
inline constexpr const char *Low[]
    = { "Dial0L", "Dial1L", "Dial2L", "Dial3L", "Dial4L", "Dial5L", "Dial6L", "Dial7L", "Dial8L", "Dial9L" };
} // namespace Dial

namespace Channels {
inline constexpr const char *Table = "Channels";
// Required, 0 to 100, and given once in a setup; the row with 100 is the call-forward channel.
inline constexpr const char *Channel = "Channel";
// Rx and Tx may each be empty by their own rule. That a radio channel has both or neither is
// checked across the fields by SetupChecks.
inline constexpr const char *Rx = "Rx";
inline constexpr const char *Tx = "Tx";
inline constexpr const char *TxInhabit = "TxInhabit";
inline constexpr const char *Dub = "Dub";
inline constexpr const char *RxBn = "RxBn";
inline constexpr const char *TxBn = "TxBn";
inline constexpr const char *ChExt = "ChExt";
inline constexpr const char *Scn = "Scn";
} // namespace Channels

// The columns both tables of tone setups have.
namespace ToneSetup {
// Ch and Type together are the key of a tone setup, and SetupChecks refuses a pair that occurs
// twice. RxExt and TxExt take these names in by a using directive, so a name declared in one of
// them again would hide the one here.
inline constexpr const char *Ch = "Ch";
inline constexpr const char *Type = "Type";
inline constexpr const char *UseStandard = "UseStandard";
inline constexpr const char *RingNo = "RingNo";
inline constexpr const char *Pause = "Pause";
inline constexpr const char *SpeakerStatus = "SpeakerStatus";
} // namespace ToneSetup

namespace RxExt {
inline constexpr const char *Table = "RxExt";
using namespace ToneSetup;
inline constexpr const char *CallLen = "CallLen";
inline constexpr const char *CallTlg = "CallTlg";
inline constexpr const char *AckTlg = "AckTlg";
inline constexpr const char *RingLev = "RingLev";
inline constexpr const char *RingFreq = "RingFreq";
inline constexpr const char *CallIdPause = "CallIdPause";
inline constexpr const char *ExternAlarm = "ExternAlarm";
inline constexpr const char *EnaCallForward = "EnaCallForward";
// One dimension is enough, because a row stands for one channel and one type; List keeps three
// sets in one row and needs two.
inline constexpr const char *RxDsp[]
    = { "RxDsp1", "RxDsp2", "RxDsp3", "RxDsp4", "RxDsp5", "RxDsp6", "RxDsp7", "RxDsp8" };
} // namespace RxExt

namespace TxExt {
inline constexpr const char *Table = "TxExt";
using namespace ToneSetup;
inline constexpr const char *Ptt = "Ptt";
inline constexpr const char *RepTlg = "RepTlg";
inline constexpr const char *Transmit = "Transmit";
inline constexpr const char *NoOfTones = "NoOfTones";
inline constexpr const char *ReturId = "ReturId";
inline constexpr const char *IdPause = "IdPause";
inline constexpr const char *Sep = "Sep";
// Eight flags of the row's single set, against the three times eight of Tx::Ext.
inline constexpr const char *Ext[] = { "Ext1", "Ext2", "Ext3", "Ext4", "Ext5", "Ext6", "Ext7", "Ext8" };
// Spelled as the database has it, like the second and third name of Tx::Choice.
inline constexpr const char *Chocie = "Chocie";
} // namespace TxExt

namespace Scan {
inline constexpr const char *Table = "Scan";
inline constexpr const char *ChNo = "ChNo";
// Has the same text as the table List, but lookups join table and column, so "Scan.List" and
// "List.ID" do not collide. The value is one text with a slash after each channel, such as
// "1/12/".
inline constexpr const char *List = "List";
inline constexpr const char *LockTime = "LockTime";
inline constexpr const char *RssiTime = "RssiTime";
inline constexpr const char *ToneTime = "ToneTime";
inline constexpr const char *RssiLevel = "RssiLevel";
// Ends at 127 seconds, not at 255 as other byte values do.
inline constexpr const char *AutoTime = "AutoTime";
inline constexpr const char *AutoScn = "AutoScn";
} // namespace Scan

} // namespace Col
