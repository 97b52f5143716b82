// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the channel editor as data: caption, control captions, messages and help tips.
namespace ChannelTexts {

constexpr const char *Caption = "Channel Setup";
constexpr const char *ChannelsCaption = "Channels";
constexpr const char *NameLabel = "Name:";
constexpr const char *RecordError = "Error in Record !!!";

// Messages (the frequency checks play the error sound first).
constexpr const char *NoChannelTable = "No Channel Table found";
constexpr const char *InputError = "Input error";
constexpr const char *InputOutOfRange = "Input Out of range";
constexpr const char *NewRecordError = "Error in creating new record";
constexpr const char *ChannelNotFound = "Channel Not Found ?";
constexpr const char *WarningTitle = "WARNING!";
constexpr const char *ChangeInputError = "Input Error";
constexpr const char *RxMissing = "ERROR: Rx Input";
constexpr const char *TxMissing = "ERROR: Tx Input";
constexpr const char *RxInvalid = "Rx input Error";
constexpr const char *TxInvalid = "Tx Input Error";
// Shown in the help panel for a list line without a channel, followed by its number.
constexpr const char *AddChannelNumber = "Add Channel Number ";

// Routine names of the run-time errors.
constexpr const char *FillListRoutine = "ChFillList";
constexpr const char *UpdateRoutine = "ChCmdUpdate";
constexpr const char *DeleteRoutine = "Ch-Del";
constexpr const char *NewRoutine = "AddNewChannel";

// The captions of the call-forward button.
constexpr const char *CallForwardUpdate = "&Update";
constexpr const char *CallForwardShowType = "&Show Type";
constexpr const char *CallForwardLabel = "Call Forward Channel";
constexpr const char *CallForwardHelp = "Enable Call Forward Channel.";
constexpr const char *CallForwardZero = "000,000.0";

// Frequency boxes: kHz with one decimal; an empty box shows only the placeholders.
constexpr const char *FrequencyMask = "000,000.0;_";

// Transmit-inhibit modes as stored, and the one also read for "CARRIER".
constexpr const char *InhibitNone = "NONE";
constexpr const char *InhibitCarrier = "CARRIER";
constexpr const char *InhibitCarrierShort = "CARR";
constexpr const char *InhibitPilot = "PILOT";

struct Caption2 {
    const char *name;
    const char *caption;
};

inline constexpr Caption2 Buttons[] = {
    { "cmdNewChannel", "&New " },
    { "cmdOk", "&Change" },
    { "cmdUpdate", "&Save" },
    { "cmdDelete", "&Delete" },
    { "cmdScan", "Scan" },
    { "cmdExportCsv", "E&xport CSV ..." },
    { "cmdImportCsv", "&Import CSV ..." },
    { "cmdExit", "&Exit" },
};

struct HelpTip {
    int code;
    const char *text;
};

inline constexpr HelpTip HelpTips[] = {
    { 701, "Click here for new channel." },
    { 702, "Update/Save current channel table." },
    { 703, "Click here to change/save current channel record." },
    { 704, "Click here to delete current channel record." },
    { 705, "Exit." },
    { 706, "Change Tx Inhabit status." },
    { 707, "Enter/Change current channel Rx/Tx Freq." },
    { 708, "Select duplex or simplex channel." },
    { 709, "Select Raster (10.0 or 12.5 KHz)." },
    { 710, "Select Radio Type (VHF/UHF)." },
    { 711, "Move to Next/Previous DataBase Record " },
    { 712, "Click for new channel, DblClick for Extended Setup." },
    { 713, "Select/Enter new channel." },
    { 714, "Select Extended channel." },
};

} // namespace ChannelTexts
