// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the setup report as data: the section captions (the captions of the editor
// windows), the label captions of each section, and the marks of check boxes and placeholders.
namespace SetupReportTexts {

constexpr const char *FileStem = "File";
constexpr const char *FileSuffix = ".TXT";
constexpr const char *TimeFormat = "yyyy-MM-dd hh:mm:ss";

constexpr int SeparatorWidth = 66;
// Values start at this column (tab stops every 8 characters).
constexpr int ValueColumn = 24;

constexpr const char *NameLabel = "Name:";
constexpr const char *DescLabel = "Desc:";
constexpr const char *TimeLabel = "Time:";
constexpr const char *MadeLabel = "Made:";

// Check boxes and option buttons: the mark, then the caption.
constexpr const char *Checked = "x ";
constexpr const char *Unchecked = "_ ";
// The scan section writes its mark without the blank.
constexpr const char *ScanChecked = "x";
constexpr const char *ScanUnchecked = "_";

namespace General {
constexpr const char *Caption = "General Setup";
constexpr const char *Version = "SW Version , Rev.:";
constexpr const char *VersionSeparator = " , ";
constexpr const char *CustomName = "Custom Name:";
constexpr const char *SerialNumber = "Serial Number:";
constexpr const char *DisplayId = "Display Id:";
constexpr const char *CheckSum = "Check Sum:";
constexpr const char *LastChannel = "Last Channel:";
constexpr const char *EarVolume = "Ear Volume:";
constexpr const char *LsVolume = "Loudspeaker Volume:";
} // namespace General

namespace Dial {
constexpr const char *Caption = "Short Dial Setup";
constexpr const char *Number = "%1:"; // %1: 0-9
constexpr const char *TypeSeparator = "  ";
} // namespace Dial

namespace Register {
constexpr const char *Caption = "Registers";
constexpr const char *Msec = "   msec";
constexpr const char *Sec = "   sec ";
constexpr const char *ToneSystem = "Tone System:";
constexpr const char *Ccir = "CCIR";
constexpr const char *Zvei = "ZVEI";
constexpr const char *Nominal = "Nominal:";
constexpr const char *Minimum = "Min.:";
constexpr const char *Maximum = "Max.:";
constexpr const char *Extended = "Extended:";
constexpr const char *CallSequence = "Call Sequence";
constexpr const char *CallSeqMin = "Min. length:";
constexpr const char *CallSeqMax = "Max. length:";
constexpr const char *TimeLags = "Time Lags";
constexpr const char *TimelagMin = "Call-Id min.:";
constexpr const char *TimelagMax = "Call-Id max.:";
constexpr const char *TimelagDec = "Rx disable:";
constexpr const char *TimelagEnc = "Rx delay:";
constexpr const char *Transmitter = "Transmitter";
constexpr const char *TxOn = "Start-up delay:";
constexpr const char *TxOff = "Time out:";
} // namespace Register

// The transmit telegram sets, of the standard setup and of the call-forward channel.
namespace Tx {
constexpr const char *Caption = "Tx Standard Setup";
constexpr const char *Set = "Tx Type %1:"; // %1: 1-3
constexpr const char *Repeater = "Repeater:";
constexpr const char *Pause = "Pause Rep.-Call:";
constexpr const char *Call = "Call, No. of tones:";
constexpr const char *ToneSeparator = "  ";
constexpr const char *IdPause = "Pause Call-Id:";
constexpr const char *ReturnId = "Identity:";
constexpr const char *Separator = "Separator:";
constexpr const char *Tone = "Tone %1"; // %1: 1-8
constexpr const char *Ptt = "PTT:";
} // namespace Tx

namespace CallForward {
constexpr const char *Caption = "Setup Call Forward Channel";
constexpr const char *Repeater = "Repeater:";
constexpr const char *Pause = "Pause:";
constexpr const char *Call = "Call, Tones:";
constexpr const char *IdPause = "Call-Id pause:";
constexpr const char *RingNumber = "Ring No:";
constexpr const char *SpeakerOpen = "Speaker Open";
} // namespace CallForward

namespace Rx {
constexpr const char *Caption = "Rx Standard Setup.";
constexpr const char *Set = "Rx%1"; // %1: 1-3
constexpr const char *CallLen = "Call Len.:";
constexpr const char *AckLen = "Ack Len.:";
constexpr const char *Pause = "Pause:";
constexpr const char *RingFreq = "Ring Freq.:";
constexpr const char *Hz = " (Hz)";
constexpr const char *Level = "Level:";
constexpr const char *Number = "Number:";
constexpr const char *SpeakerOpen = "Speaker Open";
constexpr const char *ExternAlarm = "Extern Alarm";
constexpr const char *EnaCallForward = "Enable Call Forward";
constexpr const char *CallIdPause = "Check Call-Id pause";
} // namespace Rx

namespace Channel {
constexpr const char *Caption = "Channel Setup";
constexpr const char *RadioType = "Radio Type:";
constexpr const char *RangeSeparator = " To ";
constexpr const char *SubType = "Sub Type:";
constexpr const char *Raster = "Raster:";
constexpr const char *CallForward = "Call Forward Channel:";
constexpr const char *EmptyRaster = "__,_"; // no raster option selected
// The call-forward box when it is empty.
constexpr const char *EmptyFrequency = "___,___._";
} // namespace Channel

namespace Scan {
constexpr const char *Caption = "Scanning Parameters";
constexpr const char *LockTime = "Wait for Rx Lock";
constexpr const char *RssiTime = "Wait for Rssi";
constexpr const char *ToneTime = "Wait for tone sequence";
constexpr const char *TimeUnit = "msec";
constexpr const char *RssiLevel = "RSSI level";
constexpr const char *AutoTimeHead = "Auto scanning delay";
constexpr const char *AutoTimeEnd = "sec";
constexpr const char *AutoScan = "Auto Scan after power on.";
constexpr const char *ScanList = "Scan List";
constexpr const char *DefaultList = "Default";
constexpr const char *ListEntrySeparator = ", ";
} // namespace Scan

} // namespace SetupReportTexts
