// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The messages of the builds, imports and record operations. Build and import messages carry
// a stop icon and an empty title unless a title is named.
namespace DatabaseMessages {

// EEPromData, SetUpChannels, ScnPar
constexpr const char *CheckingDatabase = "Checking database now...";
constexpr const char *NoRecord = "ERROR: No Record found!";
constexpr const char *RadioTypeRaster = "ERROR: Radio Type/Channel Raster";
constexpr const char *RadioTypeMin = "ERROR: Radio Type/Min. Channel Range";
constexpr const char *RadioTypeMax = "ERROR: Radio Type/Max. Channel Range";
constexpr const char *ToneSystem = "ERROR: Tone System";
constexpr const char *NoDial = "ERROR: No Dial table found";
constexpr const char *NoTx = "ERROR: No Tx table found";
constexpr const char *CCIRNomZero = "ERROR: CCIRNom = 0";
constexpr const char *CCIRMin = "ERROR: CCIR Min";
constexpr const char *CCIRMax = "ERROR: CCIR Max";
constexpr const char *ZVEINom = "ERROR: ZVEI Nom"; // also for 0
constexpr const char *ZVEIExt = "ERROR: ZVEI Ext";
constexpr const char *ZVEIMin = "ERROR: ZVEI Min";
constexpr const char *ZVEIMax = "ERROR: ZVEI Max";
constexpr const char *TxOff = "ERROR: Tx Off";
constexpr const char *TxOn = "ERROR: Tx On";
constexpr const char *CallSeqMax = "ERROR: Call Seq Max";
constexpr const char *TimelagMin = "ERROR: Timelag Min";
constexpr const char *TimelagMax = "ERROR: Timelag Max";
constexpr const char *TimelagDec = "ERROR: Timelag Dec";
constexpr const char *ChannelRange = "ERROR: Channel Range(Min/Max)";
constexpr const char *ChannelRaster = "ERROR: Channel Raster";
constexpr const char *NoChannel = "ERROR: No Channel found";
constexpr const char *RxChannel = "ERROR: Rx Channel";
constexpr const char *TxChannel = "ERROR: Tx Channel";
constexpr const char *TxInhabit = "ERROR: TxInhabit";
constexpr const char *Duplex = "ERROR: Duplex/Simplex";
constexpr const char *ChannelNumber = "ERROR: Channel Number";
// A frequency below the lower band edge, or 4096 or more raster steps above it (%1: Channel).
constexpr const char *RxChannelRange = "ERROR: Rx Channel %1 out of range";
constexpr const char *TxChannelRange = "ERROR: Tx Channel %1 out of range";
constexpr const char *TooManyChannels = "ERROR: Too many channels";
constexpr const char *TooManyScanChannels = "ERROR: Too many scan channels";
constexpr const char *ScanListOverlap = "ERROR: Channel table and scan list overlap";
// A setup without scan parameters on a database that cannot be written (%1: why), titled "ScnPar".
constexpr const char *ScanNotStored
    = "%1; the setup has no scan parameters, so the image gets their defaults without storing them";

// Field values (%1: Table.Field, %2: the value)
constexpr const char *FieldNotANumber = "ERROR: %1 is not a number: \"%2\"";
constexpr const char *FieldNotWhole = "ERROR: %1 is not a whole number: %2";
constexpr const char *FieldOutOfRange = "ERROR: %1 out of range: %2";
constexpr const char *FieldUnholdable = "ERROR: %1 has a character that the radio cannot hold: \"%2\"";
// A value the image's rules reduce, kept as a warning of the build (%3: what the radio gets,
// with its unit).
constexpr const char *FieldReduced = "%1 %2 does not fit; the radio gets %3";

// EEPDataExt, SetUpChExt (plain message boxes for the type errors)
constexpr const char *CheckingExtDatabase = "Checking extended database now...";
constexpr const char *ExtNoRecord = "No Record found!"; // through showError
constexpr const char *RxType = "Err: Rx Type";
constexpr const char *TxType = "Err: Tx Type";
constexpr const char *ExtFull = "ERROR: Extended image full";

// WriteToDataBase (titled with the routine's name)
constexpr const char *ImportTitle = "WriteToDataBase";
constexpr const char *CopyStatus = "Copy now..\\";
constexpr const char *SelectBand = " Select Band: VHF (yes) or UHF (no) ?";
constexpr const char *SelectBandTitle = "ERROR!";
constexpr const char *ChoseVhf = "You chose VHF";
constexpr const char *ChoseUhf = "You chose UHF";
constexpr const char *ChoseRaster = " and Raster 12,5 KHz";
constexpr const char *ImportNoChannel = "ERR: No channel found !!!";
constexpr const char *ImportChannelNumber = "ERR: Channel number error !!!";

// WriteToDataBaseExt ("ERROR: " and the text, stop icon)
constexpr const char *SavingStatus = "Saving now..\\";
constexpr const char *ExtFirstByte = "ERROR: Ext first byte";
constexpr const char *ExtFormat = "ERROR: This Extended setup is not suported!";
constexpr const char *ExtChannelCount = "ERROR: Ext, Numer of channels"; // also when a build has too many
constexpr const char *ExtIndex = "Error: Ext. index";
// A channel byte outside 1-100 (channels 0-99), or one listed twice.
constexpr const char *ExtChannelNumber = "ERROR: Ext, Channel number error";
constexpr const char *ExtNoChannel = "ERROR: Ext, No Extended Channel found";

// Record operations
constexpr const char *NameAndDesc = "Name and Desc. must have a value";
constexpr const char *SaveTitle = "SaveRecord";
constexpr const char *ListTitle = "RefreshRecordList";

// The engines' failures in the user's words.
constexpr const char *Locked = "database is locked: %1 holds it"; // %1: LockHolder or what the holder noted
constexpr const char *LockHolder = "another seat";
constexpr const char *LockHolderDoing = "another seat's %1"; // %1: what holds it ("editor")
constexpr const char *LockHolderSince = "since %1"; // %1: the local time, HH:mm
constexpr const char *ReadOnly = "%1 is read-only: nothing can be stored in it"; // %1: the database's name
// %1 the database user, %2 the table.
constexpr const char *NotPermitted = "the database user %1 may not write the table %2";
constexpr const char *NotPermittedHere = "the database user %1 lacks the right for this: %2"; // %2: the engine's text
constexpr const char *ConnectionLost = "the connection to the database server was lost";
constexpr const char *NotReconnected
    = "the connection to the database server was lost, and it could not be made again: %1";
// A server that takes the connection but does not answer (%1 HOST:PORT, %2 seconds).
constexpr const char *NoAnswer = "the database server at %1 did not answer within %2 s";
constexpr const char *Refused = "the database refused the statement"; // when the engine gives no text

// The database location (--database, sDatabase of ostrand.ini); %1 the part named.
constexpr const char *NoLocation = "no database named";
constexpr const char *BadLocation
    = "not a database location: give postgresql://[USER@][HOST][:PORT]/DBNAME[?host=SOCKETDIR] or the path of an "
      "SQLite file";
constexpr const char *PasswordInLocation
    = "the database URL holds a password: leave it out and keep it in ~/.pgpass or PGPASSWORD";
constexpr const char *BadParameter = "the database URL parameter \"%1\" is not supported or has a wrong value";
constexpr const char *NoDatabaseName = "the database URL names no database: postgresql://[USER@][HOST]/DBNAME";
constexpr const char *InIniFile = "%1 in ostrand.ini: %2";

} // namespace DatabaseMessages
