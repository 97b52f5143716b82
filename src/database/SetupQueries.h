// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupColumnNames.h"

// Every query of the setup database, in one place. Values are always bound (?), in the order
// in which the placeholders appear. Channel and tone-setup numbers are compared as numbers even
// when a file holds them as text.
struct SetupQuery {
    const char *table; // names the fields of the rows it returns
    const char *text;
};

namespace SetupQueries {

// The record list: by name, then description, case ignored; equal rows in key order. Only the
// fields the list shows, so that neither the sort nor the reading carries whole rows.
constexpr SetupQuery SetupsInOrder { Col::List::Table,
    "SELECT ID, LastName, FirstName, RadioType, ToneSystem FROM List"
    " ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, ID" };
// The record list read on demand (SetupOrder): the IDs in the list's order, the number of names
// in a range of first characters (case ignored; the index keeps both quick), and the rows of a
// page of IDs given as a JSON array.
constexpr const char *OrderIndexName = "List_order";
constexpr const char *CreateOrderIndex
    = "CREATE INDEX IF NOT EXISTS List_order ON List (LastName COLLATE NOCASE, FirstName COLLATE NOCASE, ID)";
constexpr const char *IdsInOrder = "SELECT ID FROM List ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, ID";
constexpr const char *NamesInRange
    = "SELECT COUNT(*) FROM List WHERE LastName COLLATE NOCASE >= ? AND LastName COLLATE NOCASE < ?";
constexpr const char *NamesBelow = "SELECT COUNT(*) FROM List WHERE LastName IS NULL OR LastName COLLATE NOCASE < ?";
constexpr const char *SummariesOfIds = "SELECT ID, LastName, FirstName, RadioType, ToneSystem FROM List"
                                       " WHERE ID IN (SELECT value FROM json_each(?))";
constexpr const char *BeginRead = "BEGIN";
constexpr const char *EndRead = "COMMIT";
constexpr SetupQuery SetupById { Col::List::Table, "SELECT * FROM List WHERE ID = ?" };
constexpr SetupQuery AllSetupIds { Col::List::Table, "SELECT ID FROM List ORDER BY ID" };
// Whether a setup exists, and its band and channel frequencies alone (the warnings of a build).
constexpr SetupQuery SetupExists { Col::List::Table, "SELECT ID FROM List WHERE ID = ?" };
constexpr SetupQuery BandOfSetup { Col::List::Table,
    "SELECT ChannelRangeMin, ChannelRangeMax, ChannelRaster FROM List WHERE ID = ?" };
constexpr SetupQuery ChannelFrequencies { Col::Channels::Table,
    "SELECT Channel, Rx, Tx FROM Channels WHERE id = ? ORDER BY CAST(Channel AS INTEGER), rowid" };

constexpr SetupQuery TxOfSetup { Col::Tx::Table, "SELECT * FROM Tx WHERE id = ?" };
constexpr SetupQuery DialOfSetup { Col::Dial::Table, "SELECT * FROM Dial WHERE id = ?" };
constexpr SetupQuery ScanOfSetup { Col::Scan::Table, "SELECT * FROM Scan WHERE id = ?" };

// The rows an editor window moves over, each with the key of its row in the field RowKey.
constexpr SetupQuery TxRowsOfSetup { Col::Tx::Table, "SELECT rowid AS RowKey, * FROM Tx WHERE id = ? ORDER BY rowid" };
constexpr SetupQuery DialRowsOfSetup { Col::Dial::Table,
    "SELECT rowid AS RowKey, * FROM Dial WHERE id = ? ORDER BY rowid" };
constexpr const char *RowKeyField = "RowKey";

// All channel rows in table order; the radio channels (below 100) in channel order; the
// call-forward channel 100; one channel by number.
constexpr SetupQuery ChannelsOfSetup { Col::Channels::Table, "SELECT * FROM Channels WHERE id = ? ORDER BY rowid" };
constexpr SetupQuery RadioChannels { Col::Channels::Table,
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) < 100 ORDER BY CAST(Channel AS INTEGER), rowid" };
constexpr SetupQuery CallForwardChannel { Col::Channels::Table,
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) = 100" };
constexpr SetupQuery ChannelByNumber { Col::Channels::Table,
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) = ?" };

// The tone setups of one channel, by type; the call-forward channel's transmit setup.
constexpr SetupQuery RxExtOfChannel { Col::RxExt::Table,
    "SELECT * FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery TxExtOfChannel { Col::TxExt::Table,
    "SELECT * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery CallForwardTxExt { Col::TxExt::Table,
    "SELECT * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = 100" };
// The tone editors: the setups of one channel with their row keys, by type.
constexpr SetupQuery RxExtRowsOfChannel { Col::RxExt::Table,
    "SELECT rowid AS RowKey, * FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), "
    "rowid" };
constexpr SetupQuery TxExtRowsOfChannel { Col::TxExt::Table,
    "SELECT rowid AS RowKey, * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), "
    "rowid" };

// Every row of a setup's tables in a stable order, for its text forms (show, export).
constexpr SetupQuery RxExtOfSetup { Col::RxExt::Table,
    "SELECT * FROM RxExt WHERE id = ? ORDER BY CAST(Ch AS INTEGER), CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery TxExtOfSetup { Col::TxExt::Table,
    "SELECT * FROM TxExt WHERE id = ? ORDER BY CAST(Ch AS INTEGER), CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery ChannelsInOrder { Col::Channels::Table,
    "SELECT * FROM Channels WHERE id = ? ORDER BY CAST(Channel AS INTEGER), rowid" };
// One tone setup of a channel by its type.
constexpr SetupQuery RxExtOfType { Col::RxExt::Table,
    "SELECT * FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? AND CAST(Type AS INTEGER) = ?" };
constexpr SetupQuery TxExtOfType { Col::TxExt::Table,
    "SELECT * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? AND CAST(Type AS INTEGER) = ?" };

// The setups kept by Delete, the last first.
constexpr SetupQuery DeletedSetupsInOrder { "DeletedSetups",
    "SELECT Nr, Time, SetupId, Name FROM DeletedSetups ORDER BY Nr DESC" };
constexpr SetupQuery DeletedSetupByNr { "DeletedSetups", "SELECT * FROM DeletedSetups WHERE Nr = ?" };
constexpr SetupQuery LastDeletedSetup { "DeletedSetups", "SELECT * FROM DeletedSetups ORDER BY Nr DESC LIMIT 1" };
constexpr const char *DeleteDeletedSetup = "DELETE FROM DeletedSetups WHERE Nr = ?";

// Conditions of the generated updates.
constexpr const char *WhereSetupKey = "ID = ?";
constexpr const char *WhereSetup = "id = ?";
constexpr const char *WhereCallForward = "id = ? AND CAST(Ch AS INTEGER) = 100";
constexpr const char *WhereRowKey = "rowid = ?";
constexpr const char *WhereExtType = "id = ? AND CAST(Ch AS INTEGER) = ? AND CAST(Type AS INTEGER) = ?";

// The setup's names with its change counter, read together (a row of an older file may hold no
// counter: 0), and the save of its names that stores only over the counter it was shown with,
// counting the change. Every other change of a setup's rows is counted by the database's
// triggers (SqlDialect::changeCounters).
constexpr SetupQuery StoredNamesOf { Col::List::Table,
    "SELECT LastName, FirstName, COALESCE(ChangeCount, 0) AS ChangeCount FROM List WHERE ID = ?" };
constexpr const char *UpdateNamesSeen = "UPDATE List SET LastName = ?, FirstName = ?,"
                                        " ChangeCount = COALESCE(ChangeCount, 0) + 1"
                                        " WHERE ID = ? AND COALESCE(ChangeCount, 0) = ?";
constexpr const char *UpdateCallSeqMin = "UPDATE List SET RegCallSeqMin = ? WHERE ID = ?";
constexpr const char *DeleteTxOfSetup = "DELETE FROM Tx WHERE id = ?";
constexpr const char *DeleteChannelsOfSetup = "DELETE FROM Channels WHERE id = ?";
constexpr const char *DeleteChannelsWithoutNumber
    = "DELETE FROM Channels WHERE id = ? AND (Channel IS NULL OR TRIM(Channel) = '')";
constexpr const char *DeleteCallForwardTxExt = "DELETE FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = 100";
constexpr const char *DeleteScanOfSetup = "DELETE FROM Scan WHERE id = ?";
constexpr const char *DeleteDialOfSetup = "DELETE FROM Dial WHERE id = ?";
constexpr const char *DeleteRxExtOfSetup = "DELETE FROM RxExt WHERE id = ?";
constexpr const char *DeleteTxExtOfSetup = "DELETE FROM TxExt WHERE id = ?";
constexpr const char *DeleteRadioRxExt = "DELETE FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) < 100";
constexpr const char *DeleteRadioTxExt = "DELETE FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) < 100";
constexpr const char *DeleteRxExtRow = "DELETE FROM RxExt WHERE rowid = ?";
constexpr const char *DeleteTxExtRow = "DELETE FROM TxExt WHERE rowid = ?";
constexpr const char *MarkScanChannel = "UPDATE Channels SET Scn = -1 WHERE id = ? AND CAST(Channel AS INTEGER) = ?";
constexpr const char *ClearExtendedChannels
    = "UPDATE Channels SET ChExt = 0 WHERE id = ? AND CAST(Channel AS INTEGER) < 100";
constexpr const char *MarkExtendedChannel
    = "UPDATE Channels SET ChExt = -1 WHERE id = ? AND CAST(Channel AS INTEGER) = ?";

// The channel and scan editors.
constexpr const char *WhereChannel = "id = ? AND CAST(Channel AS INTEGER) = ?";
constexpr const char *DeleteChannel = "DELETE FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) = ?";
constexpr const char *DeleteRxExtOfChannel = "DELETE FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ?";
constexpr const char *DeleteTxExtOfChannel = "DELETE FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ?";
constexpr const char *UpdateBand
    = "UPDATE List SET RadioType = ?, ChannelRangeMin = ?, ChannelRangeMax = ? WHERE ID = ?";
constexpr const char *UpdateRaster = "UPDATE List SET ChannelRaster = ? WHERE ID = ?";

// The versions of a setup (SetupHistory): the last one with the hash and the bytes of its JSON,
// every one newest first, one by its number; the setup's change counter and its setting. The
// numbers only grow, so the last is the highest.
constexpr const char *SetupVersionsTable = "SetupVersions";
constexpr SetupQuery LastVersionOf { "SetupVersions",
    "SELECT Version, Sha256, Setup FROM SetupVersions WHERE SetupId = ? ORDER BY Version DESC LIMIT 1" };
constexpr SetupQuery VersionsNewestFirst { "SetupVersions",
    "SELECT SetupId, Version, Time, Host, UserName, Source, Summary FROM SetupVersions WHERE SetupId = ?"
    " ORDER BY Version DESC" };
constexpr SetupQuery VersionByNumber { "SetupVersions",
    "SELECT Setup FROM SetupVersions WHERE SetupId = ? AND Version = ?" };
constexpr SetupQuery ChangeCountOf { Col::List::Table,
    "SELECT COALESCE(ChangeCount, 0) AS ChangeCount FROM List WHERE ID = ?" };
constexpr const char *SetChangeCount = "UPDATE List SET ChangeCount = ? WHERE ID = ?";
// The highest ID that the versions or the deleted setups name (0 for none).
constexpr const char *HighestKeptSetupId = "SELECT coalesce(max(SetupId), 0) FROM (SELECT SetupId FROM SetupVersions"
                                           " UNION ALL SELECT SetupId FROM DeletedSetups) AS kept";

// The radio log, oldest first: every row, or those of one setup (a NULL matches all), from a
// time on (ISO 8601 texts in UTC sort as times do; a NULL matches all). Each value is bound
// twice; the casts tell PostgreSQL the type of a value that may be NULL.
constexpr SetupQuery RadioLogRows { "RadioLog",
    "SELECT * FROM RadioLog WHERE (CAST(? AS BIGINT) IS NULL OR SetupId = ?)"
    " AND (CAST(? AS TEXT) IS NULL OR Time >= ?) ORDER BY ID" };
constexpr SetupQuery SetupName { Col::List::Table, "SELECT LastName FROM List WHERE ID = ?" };
// The setup version of an image, as an earlier row names it (the setup's own first, then the
// newest); the image's hash is indexed.
constexpr SetupQuery VersionOfImage { "RadioLog",
    "SELECT VersionSetup, Version FROM RadioLog WHERE ImageHash = ? AND Version IS NOT NULL"
    " ORDER BY CASE WHEN VersionSetup = CAST(? AS BIGINT) THEN 0 ELSE 1 END, ID DESC LIMIT 1" };
// The rows from before a time go; the log's rows, the characters of their texts, its oldest time.
constexpr const char *DeleteRadioLogBefore = "DELETE FROM RadioLog WHERE Time < ?";
constexpr SetupQuery RadioLogSize { "RadioLog",
    "SELECT COUNT(*) AS Number, MIN(Time) AS Oldest, SUM(COALESCE(LENGTH(Time), 0) + COALESCE(LENGTH(Host), 0)"
    " + COALESCE(LENGTH(UserName), 0) + COALESCE(LENGTH(Port), 0) + COALESCE(LENGTH(Operation), 0)"
    " + COALESCE(LENGTH(SetupName), 0) + COALESCE(LENGTH(ImageHash), 0) + COALESCE(LENGTH(Identity), 0)"
    " + COALESCE(LENGTH(Result), 0) + COALESCE(LENGTH(Label), 0)) AS Characters FROM RadioLog" };

// What the radio log says of the radios (KnownRadios): its rows that name one, by a label or
// by the identity of a main image, oldest first; the names of what every version of some setups
// changed, oldest first.
constexpr const char *RadioLogOfRadios
    = "SELECT Time, Port, Operation, SetupId, Identity, Result, Label, Written, VersionSetup, Version FROM RadioLog"
      " WHERE COALESCE(Label, '') <> '' OR COALESCE(Identity, '') NOT IN ('', '?', 'blank') ORDER BY ID";
constexpr const char *VersionFieldsOfSetups = "SELECT SetupId, Version, Fields FROM SetupVersions"
                                              " WHERE SetupId IN (SELECT value FROM json_each(?))"
                                              " ORDER BY SetupId, Version";

// The fleet runs, newest first, and how many rows of each ended with each result; the results of
// a plan's rows, oldest run first (the rows of no run are the oldest); a row's result, a run's end.
constexpr SetupQuery FleetRunsNewestFirst { "FleetRuns", "SELECT * FROM FleetRuns ORDER BY ID DESC" };
constexpr SetupQuery FleetResultCounts { "FleetResults",
    "SELECT RunId, Result, COUNT(*) AS Number FROM FleetResults WHERE RunId IS NOT NULL GROUP BY RunId, Result" };
constexpr SetupQuery FleetResultsOfPlan { "FleetResults",
    "SELECT * FROM FleetResults WHERE Plan = ? ORDER BY COALESCE(RunId, 0), ID" };
constexpr const char *UpdateFleetResult
    = "UPDATE FleetResults SET Result = ?, Message = ?, Time = ? WHERE RunId = ? AND Line = ?";
constexpr const char *EndFleetRun = "UPDATE FleetRuns SET Ended = ?, Note = ? WHERE ID = ?";

// The radio image archive: a row per reading, newest first (its time, then its key); its bytes
// are kept once per SHA-256 in ImageBytes (a row of an older file holds them itself).
constexpr const char *RadioImagesTable = "RadioImages";
constexpr const char *ImageBytesTable = "ImageBytes";
#define CORVANE_RADIO_IMAGE_FIELDS                                                                                     \
    "ID, Time, Operation, Kind, Port, SetupId, Sha256, CustomName, SerialNumber, DisplayId, RadioKnown,"               \
    " COALESCE(Image, (SELECT b.Image FROM ImageBytes b WHERE b.Sha256 = RadioImages.Sha256 LIMIT 1)) AS Image"
#define CORVANE_NEWEST_FIRST " ORDER BY Time DESC, ID DESC"
constexpr const char *RadioImagesNewestFirst
    = "SELECT " CORVANE_RADIO_IMAGE_FIELDS " FROM RadioImages" CORVANE_NEWEST_FIRST;
constexpr const char *RadioImagesOfSetup
    = "SELECT " CORVANE_RADIO_IMAGE_FIELDS " FROM RadioImages WHERE SetupId = ?" CORVANE_NEWEST_FIRST;
constexpr const char *RadioImageById = "SELECT " CORVANE_RADIO_IMAGE_FIELDS " FROM RadioImages WHERE ID = ?";
constexpr const char *ImageBytesKept = "SELECT ID FROM ImageBytes WHERE Sha256 = ?";
// What prune looks at: the radio of every image, newest first.
constexpr const char *RadiosOfImages = "SELECT ID, Kind, CustomName, SerialNumber, DisplayId, RadioKnown"
                                       " FROM RadioImages" CORVANE_NEWEST_FIRST;
constexpr const char *DeleteRadioImage = "DELETE FROM RadioImages WHERE ID = ?";
// The bytes that no reading names any more.
constexpr const char *DeleteUnusedImageBytes = "DELETE FROM ImageBytes WHERE Sha256 NOT IN"
                                               " (SELECT Sha256 FROM RadioImages WHERE Sha256 IS NOT NULL)";
#undef CORVANE_NEWEST_FIRST
#undef CORVANE_RADIO_IMAGE_FIELDS

// Write transactions (begun as SqlDialect::beginWrite says), and the savepoints of one inside
// another.
constexpr const char *CommitWrite = "COMMIT";
constexpr const char *RollbackWrite = "ROLLBACK";
constexpr const char *BeginNested = "SAVEPOINT corvane";
constexpr const char *CommitNested = "RELEASE corvane";
constexpr const char *RollbackNested = "ROLLBACK TO corvane";

// The care of the file: its checks, whether it holds a setup, its free pages, its compaction
// into a copy and in place. The quick check leaves out whether each index matches its table,
// which a copy that VACUUM INTO has just built cannot lack.
constexpr const char *IntegrityCheck = "PRAGMA integrity_check";
constexpr const char *QuickCheck = "PRAGMA quick_check";
constexpr const char *PageCount = "PRAGMA page_count";
constexpr const char *FreePageCount = "PRAGMA freelist_count";
constexpr const char *AnySetup = "SELECT EXISTS (SELECT 1 FROM List)";
constexpr const char *CompactInto = "VACUUM INTO ?";
constexpr const char *CompactInPlace = "VACUUM";

} // namespace SetupQueries
