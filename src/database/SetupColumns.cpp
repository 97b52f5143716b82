// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupColumns.h"

#include "BandOptions.h"
#include "BandTable.h"
#include "FieldCodecs.h"
#include "Synthesizer.h"

#include <QHash>

namespace SetupColumns {

namespace {

using Sql = SqlDialect::FieldKind;

// The limits of what the image holds, as the build and the import scale them.
constexpr int NibbleMax = 15;
constexpr int ByteMax = 255;
constexpr int TelegramDigits = 8;
// 2559 ÷ 10 rounds down to 255, the last value of a byte; 2560 would give 256.
constexpr int TenMsBytes = 2559; // a byte of 10 ms steps: 0-255 × 10, and what rounds down into it
// 255 × 50 = 12750, and the 49 ms above it still round down to 255, which makes 12799.
constexpr int FiftyMsBytes = 12799; // a byte of 50 ms steps
// Wide enough for every length the factor allows: the longest nominal length, 255 ms, times 256 is
// 65280.
constexpr int ExtendedToneMax = 65535; // the factor of the nominal length is checked with it
constexpr int RingHzMax = 1000000; // 1 000 000 µs ÷ a period of 1 µs
constexpr int CallSeqMax = 99;
constexpr int TwoDigits = 99;
// The highest number of a row in Channels. The column List::LastChannel is something else and ends
// at TwoDigits.
constexpr int LastChannel = 100; // the call-forward channel
constexpr int ScanEntries = 16;
constexpr int TxModes = 3;
constexpr int NameLength = 20;
constexpr int CustomNameLength = 8;
constexpr int DisplayIdLength = 5;

// Both ends belong to the range. The rule is optional until needed() wraps it.
Rule whole(int min, int max) { return { Kind::Whole, 0, min, max }; }
// Takes the rule by value and returns the changed copy, so a rule that several columns share stays
// optional for the others.
Rule needed(Rule rule)
{
    rule.required = true;
    return rule;
}
// Leaves min and max at 0, so a kind that reads them, such as ScanList, must have them set
// afterwards.
Rule of(Kind kind, int size = 0) { return { kind, size }; }
// The words are texts even where the column is a number: ChannelRaster is stored as one, but its
// choices are compared against strings made by rasters().
Rule choice(const QStringList &words) { return { Kind::Choice, 0, 0, 0, words }; }

// Takes the names from BandTable, so a band added there becomes a valid RadioType without a change
// here.
QStringList bandNames()
{
    QStringList names;
    for (const Band *b = BandTable::begin(); b != BandTable::end(); ++b)
        names.append(QLatin1String(b->name));
    return names;
}

// Makes the choices from the rasters that BandOptions offers, which keeps the rule and that list
// the same.
QStringList rasters()
{
    QStringList kHz;
    for (const BandOptions::Raster &r : BandOptions::Rasters)
        kHz.append(QString::number(r.kHz));
    return kHz;
}

// The separator tones the editors step through, and "Tone F", which the image import reads
// for a separator without a tone.
QStringList separatorTones() { return Codec::separatorToneNames() + QStringList { QStringLiteral("Tone F") }; }

// Collects the columns of one table in the order of the calls, which becomes the order of
// columns() and of the schema. Every adding method returns the builder itself, so that calls
// chain. Names and units are kept as pointers and must live as long as the program, as the
// literals here do.
class Builder {
public:
    explicit Builder(const char *table) : m_table(table) { }

    // The places come before the unit here but after it in Column. Without places the column has
    // no editor box.
    Builder &add(const char *name, Sql sql, const Rule &rule, int places = 0, const char *unit = "")
    {
        m_columns.append({ m_table, name, sql, rule, unit, places });
        return *this;
    }
    // The array's length is deduced, so the names must be passed as an array and not as a pointer.
    // It takes no unit; columns with one go through add().
    template<size_t N> Builder &addAll(const char *const (&names)[N], Sql sql, const Rule &rule, int places = 0)
    {
        for (const char *name : names)
            add(name, sql, rule, places);
        return *this;
    }
    // Adds set by set and within it position by position: Rx1Dsp1 to Rx1Dsp8, then Rx2Dsp1, 24
    // columns for three sets.
    template<size_t N, size_t K> Builder &addAll(const char *const (&names)[N][K], Sql sql, const Rule &rule)
    {
        // The reference matters: a copy by auto would decay to a pointer, and the inner addAll
        // could no longer deduce the length.
        for (const auto &set : names)
            addAll(set, sql, rule);
        return *this;
    }
    // Call it first. SetupDatabase tells the tables whose changes are counted for a setup by their
    // first field being the owner; with another field in front, the table would get no counting
    // triggers.
    Builder &owner() { return add(Col::Owner, Sql::Owner, of(Kind::Owner)); }
    // Adds optional flags only. A required one, such as Channels::Dub, is added by add() with
    // needed().
    Builder &flags(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            add(name, Sql::Flag, of(Kind::Flag));
        return *this;
    }
    // Returns a list of its own, so the result outlives the temporary builder at the end of a
    // chain.
    QList<Column> columns() const { return m_columns; }

private:
    const char *m_table;
    QList<Column> m_columns;
};

// The one table that begins with a key instead of an owner, which keeps it out of the list of
// tables handed to the change counters.
QList<Column> listColumns()
{
    namespace List = Col::List;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    const Rule ms2559 = needed(whole(0, TenMsBytes));
    Builder b(List::Table);
    b.add(List::ID, Sql::Key, of(Kind::Key))
        .add(List::LastName, Sql::SortText, needed(of(Kind::Name, NameLength)), NameLength)
        .add(List::FirstName, Sql::SortText, needed(of(Kind::Name, NameLength)), NameLength)
        .add(List::ToneSystem, Sql::Text, needed(choice({ QStringLiteral("CCIR"), QStringLiteral("ZVEI") })), 4)
        .add(List::RadioType, Sql::Text, needed(choice(bandNames())))
        .add(List::ChannelRaster, Sql::Number, needed(choice(rasters())), 0, "kHz")
        .add(List::ChannelRangeMin, Sql::Number, needed(whole(0, int(Synthesizer::MaxFrequencyMHz))), 0, "MHz")
        .add(List::ChannelRangeMax, Sql::Number, needed(whole(1, int(Synthesizer::MaxFrequencyMHz))), 0, "MHz")
        .add(List::SWVersion, Sql::Text, of(Kind::HexByte), 2)
        .add(List::SWRev, Sql::Text, of(Kind::HexByte), 2)
        .add(List::CustomName, Sql::Text, of(Kind::ImageText, CustomNameLength), CustomNameLength)
        .add(List::SerialNumber, Sql::Text, of(Kind::ImageText, CustomNameLength), CustomNameLength)
        .add(List::DisplayId, Sql::Text, of(Kind::ImageText, DisplayIdLength), DisplayIdLength)
        .add(List::NotUsed, Sql::Text, of(Kind::ImageText, DisplayIdLength), DisplayIdLength)
        .add(List::CheckSum, Sql::Text, of(Kind::HexByte), 2)
        .add(List::EnableFact, Sql::Text, of(Kind::HexByte), 2)
        .add(List::EarVolume, Sql::Text, whole(0, TwoDigits), 2)
        .add(List::LsVolume, Sql::Text, whole(0, TwoDigits), 2)
        .add(List::LastChannel, Sql::Text, whole(0, TwoDigits), 2)
        .addAll(List::RxCallLen, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(List::RxCallTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(List::RxAckLen, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(List::RxAckTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(List::RxRingLevel, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(List::RxRingNo, Sql::Text, whole(0, NibbleMax), 2);
    // One by one because addAll has no unit. The box takes five digits, up to 99999, while the
    // rule goes on to 1000000 for values that come from an image or a file.
    for (const char *name : List::RxRingFreq)
        b.add(name, Sql::Text, whole(0, RingHzMax), 5, "Hz");
    b.addAll(List::RxPause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(List::ChkCallIdPause, Sql::Flag, of(Kind::Flag))
        .addAll(List::RxSpeakerStatus, Sql::Flag, of(Kind::Flag))
        .addAll(List::RxExternAlarm, Sql::Flag, of(Kind::Flag))
        .addAll(List::RxEnaCallForward, Sql::Flag, of(Kind::Flag))
        .addAll(List::RxDsp, Sql::Flag, of(Kind::Flag))
        .add(List::RegCallSeqMin, Sql::Number, whole(0, ByteMax), 2)
        .add(List::RegCallSeqMax, Sql::Number, needed(whole(0, CallSeqMax)), 2)
        .add(List::RegTimelagMin, Sql::Number, ms2559, 4, "ms")
        .add(List::RegTimelagMax, Sql::Number, ms2559, 4, "ms")
        .add(List::RegTimelagDec, Sql::Number, needed(whole(0, FiftyMsBytes)), 5, "ms")
        .add(List::RegTimelagEnc, Sql::Number, whole(0, FiftyMsBytes), 5, "ms")
        .add(List::CCIRNom, Sql::Number, needed(whole(1, ByteMax)), 3, "ms")
        .add(List::CCIRExt, Sql::Number, needed(whole(0, ExtendedToneMax)), 4, "ms")
        .add(List::CCIRMin, Sql::Number, ms2559, 4)
        .add(List::CCIRMax, Sql::Number, ms2559, 3, "ms")
        .add(List::ZVEINom, Sql::Number, needed(whole(1, ByteMax)), 3, "ms")
        .add(List::ZVEIExt, Sql::Number, needed(whole(0, ExtendedToneMax)), 4, "ms")
        .add(List::ZVEIMin, Sql::Number, ms2559, 4)
        .add(List::ZVEIMax, Sql::Number, ms2559, 3, "ms")
        .add(List::TxOn, Sql::Number, ms2559, 3, "ms")
        .add(List::TxOff, Sql::Number, needed(whole(0, ByteMax)), 4, "s")
        .add(List::ChangeCount, Sql::Whole, of(Kind::Counter));
    return b.columns();
}

QList<Column> txColumns()
{
    namespace Tx = Col::Tx;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    // The chain works on a temporary builder that lives until the end of the statement, after
    // columns() has returned its list.
    return Builder(Tx::Table)
        .owner()
        .add(Tx::Name, Sql::Text, of(Kind::Text, NameLength))
        .add(Tx::TXNonePTTHM, Sql::Whole, whole(0, TxModes))
        .addAll(Tx::RepTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(Tx::Transmit, Sql::Text, telegram, TelegramDigits)
        .addAll(Tx::NoOfTones, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(Tx::ReturId, Sql::Text, telegram, TelegramDigits)
        .addAll(Tx::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(Tx::IdPause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(Tx::Sep, Sql::Text, choice(separatorTones()))
        .addAll(Tx::Ext, Sql::Flag, of(Kind::Flag))
        .add(Tx::TxGoToCh, Sql::Text, whole(0, ByteMax), 2)
        .addAll(Tx::Choice, Sql::Whole, whole(0, ByteMax))
        .columns();
}

// Ten entries with four columns each, grouped by kind and not by entry: Dial0 to Dial9, then
// Dial0lt to Dial9lt, and so on. With the owner and the name that makes 42 columns.
QList<Column> dialColumns()
{
    namespace Dial = Col::Dial;
    const Rule number = of(Kind::DialNumber, TelegramDigits);
    return Builder(Dial::Table)
        .owner()
        .add(Dial::Name, Sql::Text, of(Kind::Text, NameLength))
        .addAll(Dial::First, Sql::Text, number, TelegramDigits)
        .addAll(Dial::Second, Sql::Text, number, TelegramDigits)
        .addAll(Dial::High, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(Dial::Low, Sql::Text, whole(0, NibbleMax), 2)
        .columns();
}

QList<Column> channelColumns()
{
    namespace Channels = Col::Channels;
    // The inhibit words include both CARRIER and CARR, so either spelling is accepted and kept
    // apart as a choice.
    return Builder(Channels::Table)
        .owner()
        .add(Channels::Channel, Sql::Whole, needed(whole(0, LastChannel)), 2)
        .add(Channels::Rx, Sql::Number, of(Kind::Frequency), 7, "kHz")
        .add(Channels::Tx, Sql::Number, of(Kind::Frequency), 7, "kHz")
        .add(Channels::TxInhabit, Sql::Text,
            needed(choice({ QStringLiteral("NONE"), QStringLiteral("PILOT"), QStringLiteral("CARRIER"),
                QStringLiteral("CARR") })))
        .add(Channels::Dub, Sql::Flag, needed(of(Kind::Flag)))
        .add(Channels::RxBn, Sql::Whole, whole(0, NibbleMax))
        .add(Channels::TxBn, Sql::Whole, whole(0, NibbleMax))
        .flags({ Channels::ChExt, Channels::Scn })
        .columns();
}

// The key of a tone setup: its channel and its type.
Builder toneSetup(const char *table)
{
    // Returned unfinished, so that each caller appends its own columns behind the shared key.
    // RingNo, Pause and SpeakerStatus are also shared names, but each table adds them itself,
    // because they stand at different places in the two.
    Builder b(table);
    b.owner()
        .add(Col::ToneSetup::Ch, Sql::Whole, needed(whole(0, LastChannel)))
        .add(Col::ToneSetup::Type, Sql::Whole, needed(whole(1, 3)))
        .flags({ Col::ToneSetup::UseStandard });
    return b;
}

// Pause is a number from 0 to 15, but CallIdPause, in spite of its name, is a flag.
QList<Column> rxExtColumns()
{
    namespace RxExt = Col::RxExt;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    return toneSetup(RxExt::Table)
        .add(RxExt::CallLen, Sql::Text, whole(0, TelegramDigits), 1)
        .add(RxExt::CallTlg, Sql::Text, telegram, TelegramDigits)
        .add(RxExt::AckTlg, Sql::Text, telegram, TelegramDigits)
        .add(RxExt::RingLev, Sql::Text, whole(0, NibbleMax), 2)
        .add(RxExt::RingNo, Sql::Text, whole(0, NibbleMax), 2)
        .add(RxExt::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .add(RxExt::RingFreq, Sql::Text, whole(0, RingHzMax), 4, "Hz")
        .flags({ RxExt::CallIdPause, RxExt::SpeakerStatus, RxExt::ExternAlarm, RxExt::EnaCallForward })
        .addAll(RxExt::RxDsp, Sql::Flag, of(Kind::Flag))
        .columns();
}

// The row form of one transmit set: what Tx spreads over arrays of three is a single column here,
// selected by the row's Type.
QList<Column> txExtColumns()
{
    namespace TxExt = Col::TxExt;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    return toneSetup(TxExt::Table)
        .add(TxExt::Ptt, Sql::Whole, whole(0, TxModes))
        .add(TxExt::RepTlg, Sql::Text, telegram, TelegramDigits)
        .add(TxExt::Transmit, Sql::Text, telegram, TelegramDigits)
        .add(TxExt::NoOfTones, Sql::Text, whole(0, TelegramDigits), 1)
        .add(TxExt::ReturId, Sql::Text, telegram, TelegramDigits)
        .add(TxExt::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .add(TxExt::IdPause, Sql::Text, whole(0, NibbleMax), 2)
        .add(TxExt::Sep, Sql::Text, choice(separatorTones()))
        .addAll(TxExt::Ext, Sql::Flag, of(Kind::Flag))
        .add(TxExt::RingNo, Sql::Text, whole(0, NibbleMax), 2)
        .flags({ TxExt::SpeakerStatus })
        .add(TxExt::Chocie, Sql::Whole, whole(0, ByteMax))
        .columns();
}

QList<Column> scanColumns()
{
    namespace Scan = Col::Scan;
    // The size counts entries and not characters: 16 channel numbers, each with its slash.
    Rule list = of(Kind::ScanList, ScanEntries);
    // of() leaves max at 0, which would let only channel 0 into the list.
    list.max = ByteMax;
    return Builder(Scan::Table)
        .owner()
        .add(Scan::ChNo, Sql::Whole, whole(0, LastChannel))
        .add(Scan::List, Sql::Text, list, 2)
        .add(Scan::LockTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(Scan::RssiTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(Scan::ToneTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(Scan::RssiLevel, Sql::Number, whole(0, ByteMax), 3)
        .add(Scan::AutoTime, Sql::Number, whole(0, 127), 3, "s")
        .flags({ Scan::AutoScn })
        .columns();
}

// Both indexes point into the list all, so it must not grow or change once they are filled.
struct Registry {
    QList<Column> all;
    QHash<QString, QList<const Column *>> byTable;
    QHash<QString, const Column *> byName; // "Table.Name"
};

// Built at the first call and kept until the program ends. The initialization of a local static is
// safe across threads, and nothing writes to the registry afterwards.
const Registry &registry()
{
    static const Registry r = [] {
        Registry made;
        // All tables are appended before the first address is taken, since a later append could
        // move the columns and leave the pointers dangling. The order is that of Tables.
        made.all << listColumns() << txColumns() << dialColumns() << channelColumns() << rxExtColumns()
                 << txExtColumns() << scanColumns();
        // Iterating as const keeps the list from detaching, so the addresses are those of the
        // columns that made.all holds.
        for (const Column &c : std::as_const(made.all)) {
            made.byTable[QLatin1String(c.table)].append(&c);
            made.byName.insert(QLatin1String(c.table) + QLatin1Char('.') + QLatin1String(c.name), &c);
        }
        // The columns live on the heap and go along with the list when it is moved, so the
        // pointers stay valid in r.
        return made;
    }();
    return r;
}

} // namespace

bool Column::isField() const
{
    // Leaves out List.ID, every id and List.ChangeCount, which belong to the database and not to
    // the setup's content.
    return rule.kind != Kind::Key && rule.kind != Kind::Owner && rule.kind != Kind::Counter;
}

// Goes by the rule and not by the SQL type: EarVolume is stored as text but is a whole number, so
// it counts as one. Telegrams and dial numbers stay texts, as a number would lose leading zeros:
// "0123" would become 123.
bool Column::isNumber() const
{
    switch (rule.kind) {
    case Kind::Whole:
    case Kind::Flag:
    case Kind::Frequency:
        return true;
    case Kind::Choice:
        // The unit tells a numeric choice from a word. Giving a unit to ToneSystem or another
        // choice of words would turn it into a number here.
        return *unit != 0; // ChannelRaster
    default:
        return false;
    }
}

const QList<Column> &columns() { return registry().all; }

// The table's name must match exactly, case included. An unknown one gives an empty list and adds
// nothing to the registry.
QList<const Column *> columnsOf(const QString &table) { return registry().byTable.value(table); }

const Column *find(const QString &table, const QString &name)
{
    // Joins the two names to the key, such as "List.CCIRMax"; a key that is not there yields the
    // null pointer that value() makes by default, so callers must test for it.
    return registry().byName.value(table + QLatin1Char('.') + name);
}

} // namespace SetupColumns
