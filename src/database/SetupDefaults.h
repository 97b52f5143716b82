// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values a build uses for empty fields, and the fields of a new Scan row.
namespace SetupDefaults {

constexpr const char *SWVersion = "10";
constexpr const char *SWRev = "00";
constexpr const char *CustomName = "FFFFFFFF";
constexpr const char *SerialNumber = "FFFFFFFF";
constexpr const char *DisplayId = "    ";
constexpr const char *NotUsed = "FFFFFFFF";
constexpr const char *CheckSum = "00";
// The factory-enable byte of an empty EnableFact; the general editor's "&Default" uses it too.
constexpr const char *EnableFact = "00";
constexpr int EarVolume = 1;
constexpr int LsVolume = 1;
constexpr int LastChannel = 255; // also for 0
constexpr const char *Telegram = "FFFFFFFF";
constexpr const char *Separator = "No Tone";
constexpr int CallSeqMin = 255;
constexpr int TxGoToCh = 255;

// The call-sequence minimum starts here before the receive call lengths lower it.
constexpr int CallSeqMinStart = 8;

// A Scan row added by the build.
constexpr int ScanLockTime = 20;
constexpr int ScanRssiTime = 20;
constexpr int ScanToneTime = 250;
constexpr int ScanRssiLevel = 100;
constexpr int ScanAutoTime = 30;
constexpr const char *ScanList = "Default/";

// A new setup's first channel.
constexpr const char *TxInhabit = "NONE";

} // namespace SetupDefaults
