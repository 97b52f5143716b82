// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TelegramEditorSupport.h"

#include <QList>

// The captions, messages and help texts of the telegram and short-dial editors.
namespace TelegramEditorTexts {

// Holds the texts the editors show, with help texts keyed by patterns on control names.
// HelpPanel::watch() tries the patterns of the list it is given in order and takes the first that
// matches, so the order within a list counts. The anchors ^ and $ make a pattern cover the whole
// name, and the brackets of an array index are escaped to be taken literally.
constexpr const char *TxCaption = "Tx Standard Setup";
constexpr const char *RxCaption = "Rx Standard Setup.";
constexpr const char *DialCaption = "Short Dial Setup";

constexpr const char *ErrorTitle = "ERROR!";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *NoTxTable = "No Tx Table found";
constexpr const char *NoDialTable = "ERROR: No Dial Table found";
constexpr const char *CallTelegramLength = "ERROR: Call Telegram Length";
constexpr const char *AckTelegramLength = "ERROR: Ack Telegram Length";
constexpr const char *ErrorInRecord = "Error in Record !!!";
// The question confirmWrite() asks, under ProgramTitle, before a changed row is written.
constexpr const char *CommitChange = "Commit Change ?";

// The ampersand makes D the button's keyboard shortcut and is not shown itself.
constexpr const char *DefaultCaption = "&Default";

using Help = TelegramEditorSupport::HelpPanel::Entry;

// Help texts of the controls every editor has.
inline const QList<Help> CommonHelp = {
    { "^cmdDefault", "Click here for Default Setup." },
    { "^cmdSave$", "Update/Save Current Record." },
    { "^cmdExit$", "Exit." },
    { "^(dataTx1|dataRx1|datDial)$", "Move to Next/Previous DataBase Record." },
};

// The \\d after Tx lets one entry serve several numbered variants, so "txtTx1Repeater" and
// "txtTx2Repeater" share a text. The spin buttons alternate: even indexes belong to the first
// pause, odd ones to the second.
inline const QList<Help> TxHelp = {
    { "^txtTx\\dRepeater$", "Repeater start telegram (tones 0..9, A..E)." },
    { "^txtTx\\d[Tt]ransmit$", "Call telegram; X or - marks a tone taken from the dialled number." },
    { "^txt(Tx\\d)?NoOfId$", "Number of tones of the call telegram." },
    { "^txtTx\\dReturId$", "Own identity telegram sent after the call." },
    { "^(txtTx\\dPause\\(0\\)|spnTonePeriods\\([024]\\))$", "Pause after the repeater telegram (0..15 tone periods)." },
    { "^(txtTx\\dPause\\(1\\)|spnTonePeriods\\([135]\\))$", "Pause between call and identity (0..15 tone periods)." },
    { "^(lblTx\\dSeprator|spnTx\\dSeprator)$", "Separator tone between call and identity." },
    { "^Check3D1\\(\\d+\\)$", "Tone position sent as an extended tone." },
    { "^txtTx2GoToCh$", "Channel to switch to on an active input." },
    { "^optPTT\\(\\d\\)$", "Telegram sent with the PTT key and/or the hook switch." },
};

// The index is a single \\d here, so "txtRx1Call(3)" matches but an index of two digits would not;
// a longer array needs \\d+.
inline const QList<Help> RxHelp = {
    { "^txtRxCallLen\\(\\d\\)$", "Number of tones of the call telegram (0..8)." },
    { "^txtRx1Call\\(\\d\\)$", "Call telegram the radio answers (E repeats the tone before it)." },
    { "^txtRxAckLen\\(\\d\\)$", "Number of tones of the acknowledge telegram (0..8)." },
    { "^txtRx1Ack\\(\\d\\)$", "Acknowledge telegram sent after an accepted call." },
    { "^(txtRx1Pause|spnRxPause)\\(\\d\\)$", "Tone periods between call accept and acknowledge (0..15)." },
    { "^txtRx1Freq\\(\\d\\)$", "Alert tone frequency in Hz." },
    { "^txtRx1RingLevel\\(\\d\\)$", "Alert level (0..15)." },
    { "^txtRx1RingNumber\\(\\d\\)$", "Number of alerts (0..15)." },
    { "^chkRxOpen\\(\\d\\)$", "Open the loudspeaker after an accepted call." },
    { "^chkRxExternAlarm\\(\\d\\)$", "Switch the external alarm on during the alert." },
    { "^chkEnaCallForward\\(\\d\\)$", "Forward an accepted call." },
    { "^(Check3D1|chkDspToneIdPos1|chkDspToneIdPos2)\\(\\d\\)$", "Show this tone of the call in the display." },
};

// Indexes may have several digits, as in "txtDial(12)". The first pattern does not catch
// "txtDialTyp(12)", since the bracket must follow "txtDial" at once.
inline const QList<Help> DialHelp = {
    { "^txtDial\\(\\d+\\)$", "Short dial number (Enter moves between its two parts)." },
    { "^txtDialTyp\\(\\d+\\)$", "Type digit of the short dial number (0..15)." },
};

} // namespace TelegramEditorTexts
