#pragma once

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
constexpr SetupQuery SetupsInOrder { "List",
    "SELECT ID, LastName, FirstName, RadioType, ToneSystem FROM List"
    " ORDER BY LastName COLLATE NOCASE, FirstName COLLATE NOCASE, ID" };
constexpr SetupQuery SetupById { "List", "SELECT * FROM List WHERE ID = ?" };

constexpr SetupQuery TxOfSetup { "Tx", "SELECT * FROM Tx WHERE id = ?" };
constexpr SetupQuery DialOfSetup { "Dial", "SELECT * FROM Dial WHERE id = ?" };
constexpr SetupQuery ScanOfSetup { "Scan", "SELECT * FROM Scan WHERE id = ?" };

// The rows an editor window moves over, each with the key of its row in the field RowKey.
constexpr SetupQuery TxRowsOfSetup { "Tx", "SELECT rowid AS RowKey, * FROM Tx WHERE id = ? ORDER BY rowid" };
constexpr SetupQuery DialRowsOfSetup { "Dial", "SELECT rowid AS RowKey, * FROM Dial WHERE id = ? ORDER BY rowid" };
constexpr const char *RowKeyField = "RowKey";

// All channel rows in table order; the radio channels (below 100) in channel order; the
// call-forward channel 100; one channel by number.
constexpr SetupQuery ChannelsOfSetup { "Channels", "SELECT * FROM Channels WHERE id = ? ORDER BY rowid" };
constexpr SetupQuery RadioChannels { "Channels",
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) < 100 ORDER BY CAST(Channel AS INTEGER), rowid" };
constexpr SetupQuery CallForwardChannel { "Channels",
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) = 100" };
constexpr SetupQuery ChannelByNumber { "Channels",
    "SELECT * FROM Channels WHERE id = ? AND CAST(Channel AS INTEGER) = ?" };

// The tone setups of one channel, by type; the call-forward channel's transmit setup.
constexpr SetupQuery RxExtOfChannel { "RxExt",
    "SELECT * FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery TxExtOfChannel { "TxExt",
    "SELECT * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery CallForwardTxExt { "TxExt", "SELECT * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = 100" };
// The tone editors: the setups of one channel with their row keys, by type.
constexpr SetupQuery RxExtRowsOfChannel { "RxExt",
    "SELECT rowid AS RowKey, * FROM RxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };
constexpr SetupQuery TxExtRowsOfChannel { "TxExt",
    "SELECT rowid AS RowKey, * FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = ? ORDER BY CAST(Type AS INTEGER), rowid" };

// Conditions of the generated updates.
constexpr const char *WhereSetupKey = "ID = ?";
constexpr const char *WhereSetup = "id = ?";
constexpr const char *WhereCallForward = "id = ? AND CAST(Ch AS INTEGER) = 100";
constexpr const char *WhereRowKey = "rowid = ?";

constexpr const char *UpdateCallSeqMin = "UPDATE List SET RegCallSeqMin = ? WHERE ID = ?";
constexpr const char *DeleteTxOfSetup = "DELETE FROM Tx WHERE id = ?";
constexpr const char *DeleteChannelsOfSetup = "DELETE FROM Channels WHERE id = ?";
constexpr const char *DeleteChannelsWithoutNumber
    = "DELETE FROM Channels WHERE id = ? AND (Channel IS NULL OR TRIM(Channel) = '')";
constexpr const char *DeleteCallForwardTxExt = "DELETE FROM TxExt WHERE id = ? AND CAST(Ch AS INTEGER) = 100";
constexpr const char *DeleteScanOfSetup = "DELETE FROM Scan WHERE id = ?";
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
constexpr const char *UpdateBand = "UPDATE List SET RadioType = ?, ChannelRangeMin = ?, ChannelRangeMax = ? WHERE ID = ?";
constexpr const char *UpdateRaster = "UPDATE List SET ChannelRaster = ? WHERE ID = ?";

// Write transactions (begun as SqlDialect::beginWrite says), and the savepoints of one inside
// another.
constexpr const char *CommitWrite = "COMMIT";
constexpr const char *RollbackWrite = "ROLLBACK";
constexpr const char *BeginNested = "SAVEPOINT corvane";
constexpr const char *CommitNested = "RELEASE corvane";
constexpr const char *RollbackNested = "ROLLBACK TO corvane";

// The care of the file: its check, whether it holds a setup, its compaction into a copy and in
// place.
constexpr const char *IntegrityCheck = "PRAGMA integrity_check";
constexpr const char *AnySetup = "SELECT EXISTS (SELECT 1 FROM List)";
constexpr const char *CompactInto = "VACUUM INTO ?";
constexpr const char *CompactInPlace = "VACUUM";

} // namespace SetupQueries
