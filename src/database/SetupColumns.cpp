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
constexpr int TenMsBytes = 2559; // a byte of 10 ms steps: 0-255 × 10, and what rounds down into it
constexpr int FiftyMsBytes = 12799; // a byte of 50 ms steps
constexpr int ExtendedToneMax = 65535; // the factor of the nominal length is checked with it
constexpr int RingHzMax = 1000000; // 1 000 000 µs ÷ a period of 1 µs
constexpr int CallSeqMax = 99;
constexpr int TwoDigits = 99;
constexpr int LastChannel = 100; // the call-forward channel
constexpr int ScanEntries = 16;
constexpr int TxModes = 3;
constexpr int NameLength = 20;
constexpr int CustomNameLength = 8;
constexpr int DisplayIdLength = 5;

Rule whole(int min, int max) { return { Kind::Whole, 0, min, max }; }
Rule needed(Rule rule)
{
    rule.required = true;
    return rule;
}
Rule of(Kind kind, int size = 0) { return { kind, size }; }
Rule choice(const QStringList &words) { return { Kind::Choice, 0, 0, 0, words }; }

QStringList bandNames()
{
    QStringList names;
    for (const Band *b = BandTable::begin(); b != BandTable::end(); ++b)
        names.append(QLatin1String(b->name));
    return names;
}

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

class Builder {
public:
    explicit Builder(const char *table) : m_table(table) { }

    Builder &add(const char *name, Sql sql, const Rule &rule, int places = 0, const char *unit = "")
    {
        m_columns.append({ m_table, name, sql, rule, unit, places });
        return *this;
    }
    template<size_t N> Builder &addAll(const char *const (&names)[N], Sql sql, const Rule &rule, int places = 0)
    {
        for (const char *name : names)
            add(name, sql, rule, places);
        return *this;
    }
    template<size_t N, size_t K> Builder &addAll(const char *const (&names)[N][K], Sql sql, const Rule &rule)
    {
        for (const auto &set : names)
            addAll(set, sql, rule);
        return *this;
    }
    Builder &owner() { return add(Col::Owner, Sql::Owner, of(Kind::Owner)); }
    Builder &flags(std::initializer_list<const char *> names)
    {
        for (const char *name : names)
            add(name, Sql::Flag, of(Kind::Flag));
        return *this;
    }
    QList<Column> columns() const { return m_columns; }

private:
    const char *m_table;
    QList<Column> m_columns;
};

QList<Column> listColumns()
{
    namespace L = Col::List;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    const Rule ms2559 = needed(whole(0, TenMsBytes));
    Builder b(L::Table);
    b.add(L::ID, Sql::Key, of(Kind::Key))
        .add(L::LastName, Sql::SortText, needed(of(Kind::Name, NameLength)), NameLength)
        .add(L::FirstName, Sql::SortText, needed(of(Kind::Name, NameLength)), NameLength)
        .add(L::ToneSystem, Sql::Text, needed(choice({ QStringLiteral("CCIR"), QStringLiteral("ZVEI") })), 4)
        .add(L::RadioType, Sql::Text, needed(choice(bandNames())))
        .add(L::ChannelRaster, Sql::Number, needed(choice(rasters())), 0, "kHz")
        .add(L::ChannelRangeMin, Sql::Number, needed(whole(0, int(Synthesizer::MaxFrequencyMHz))), 0, "MHz")
        .add(L::ChannelRangeMax, Sql::Number, needed(whole(1, int(Synthesizer::MaxFrequencyMHz))), 0, "MHz")
        .add(L::SWVersion, Sql::Text, of(Kind::HexByte), 2)
        .add(L::SWRev, Sql::Text, of(Kind::HexByte), 2)
        .add(L::CustomName, Sql::Text, of(Kind::ImageText, CustomNameLength), CustomNameLength)
        .add(L::SerialNumber, Sql::Text, of(Kind::ImageText, CustomNameLength), CustomNameLength)
        .add(L::DisplayId, Sql::Text, of(Kind::ImageText, DisplayIdLength), DisplayIdLength)
        .add(L::NotUsed, Sql::Text, of(Kind::ImageText, DisplayIdLength), DisplayIdLength)
        .add(L::CheckSum, Sql::Text, of(Kind::HexByte), 2)
        .add(L::EnableFact, Sql::Text, of(Kind::HexByte), 2)
        .add(L::EarVolume, Sql::Text, whole(0, TwoDigits), 2)
        .add(L::LsVolume, Sql::Text, whole(0, TwoDigits), 2)
        .add(L::LastChannel, Sql::Text, whole(0, TwoDigits), 2)
        .addAll(L::RxCallLen, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(L::RxCallTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(L::RxAckLen, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(L::RxAckTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(L::RxRingLevel, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(L::RxRingNo, Sql::Text, whole(0, NibbleMax), 2);
    for (const char *name : L::RxRingFreq)
        b.add(name, Sql::Text, whole(0, RingHzMax), 5, "Hz");
    b.addAll(L::RxPause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(L::ChkCallIdPause, Sql::Flag, of(Kind::Flag))
        .addAll(L::RxSpeakerStatus, Sql::Flag, of(Kind::Flag))
        .addAll(L::RxExternAlarm, Sql::Flag, of(Kind::Flag))
        .addAll(L::RxEnaCallForward, Sql::Flag, of(Kind::Flag))
        .addAll(L::RxDsp, Sql::Flag, of(Kind::Flag))
        .add(L::RegCallSeqMin, Sql::Number, whole(0, ByteMax), 2)
        .add(L::RegCallSeqMax, Sql::Number, needed(whole(0, CallSeqMax)), 2)
        .add(L::RegTimelagMin, Sql::Number, ms2559, 4, "ms")
        .add(L::RegTimelagMax, Sql::Number, ms2559, 4, "ms")
        .add(L::RegTimelagDec, Sql::Number, needed(whole(0, FiftyMsBytes)), 5, "ms")
        .add(L::RegTimelagEnc, Sql::Number, whole(0, FiftyMsBytes), 5, "ms")
        .add(L::CCIRNom, Sql::Number, needed(whole(1, ByteMax)), 3, "ms")
        .add(L::CCIRExt, Sql::Number, needed(whole(0, ExtendedToneMax)), 4, "ms")
        .add(L::CCIRMin, Sql::Number, ms2559, 4)
        .add(L::CCIRMax, Sql::Number, ms2559, 3, "ms")
        .add(L::ZVEINom, Sql::Number, needed(whole(1, ByteMax)), 3, "ms")
        .add(L::ZVEIExt, Sql::Number, needed(whole(0, ExtendedToneMax)), 4, "ms")
        .add(L::ZVEIMin, Sql::Number, ms2559, 4)
        .add(L::ZVEIMax, Sql::Number, ms2559, 3, "ms")
        .add(L::TxOn, Sql::Number, ms2559, 3, "ms")
        .add(L::TxOff, Sql::Number, needed(whole(0, ByteMax)), 4, "s")
        .add(L::ChangeCount, Sql::Whole, of(Kind::Counter));
    return b.columns();
}

QList<Column> txColumns()
{
    namespace T = Col::Tx;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    return Builder(T::Table)
        .owner()
        .add(T::Name, Sql::Text, of(Kind::Text, NameLength))
        .add(T::TXNonePTTHM, Sql::Whole, whole(0, TxModes))
        .addAll(T::RepTlgr, Sql::Text, telegram, TelegramDigits)
        .addAll(T::Transmit, Sql::Text, telegram, TelegramDigits)
        .addAll(T::NoOfTones, Sql::Text, whole(0, TelegramDigits), 1)
        .addAll(T::ReturId, Sql::Text, telegram, TelegramDigits)
        .addAll(T::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(T::IdPause, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(T::Sep, Sql::Text, choice(separatorTones()))
        .addAll(T::Ext, Sql::Flag, of(Kind::Flag))
        .add(T::TxGoToCh, Sql::Text, whole(0, ByteMax), 2)
        .addAll(T::Choice, Sql::Whole, whole(0, ByteMax))
        .columns();
}

QList<Column> dialColumns()
{
    namespace D = Col::Dial;
    const Rule number = of(Kind::DialNumber, TelegramDigits);
    return Builder(D::Table)
        .owner()
        .add(D::Name, Sql::Text, of(Kind::Text, NameLength))
        .addAll(D::First, Sql::Text, number, TelegramDigits)
        .addAll(D::Second, Sql::Text, number, TelegramDigits)
        .addAll(D::High, Sql::Text, whole(0, NibbleMax), 2)
        .addAll(D::Low, Sql::Text, whole(0, NibbleMax), 2)
        .columns();
}

QList<Column> channelColumns()
{
    namespace C = Col::Channels;
    return Builder(C::Table)
        .owner()
        .add(C::Channel, Sql::Whole, needed(whole(0, LastChannel)), 2)
        .add(C::Rx, Sql::Number, of(Kind::Frequency), 7, "kHz")
        .add(C::Tx, Sql::Number, of(Kind::Frequency), 7, "kHz")
        .add(C::TxInhabit, Sql::Text,
            needed(choice({ QStringLiteral("NONE"), QStringLiteral("PILOT"), QStringLiteral("CARRIER"),
                QStringLiteral("CARR") })))
        .add(C::Dub, Sql::Flag, needed(of(Kind::Flag)))
        .add(C::RxBn, Sql::Whole, whole(0, NibbleMax))
        .add(C::TxBn, Sql::Whole, whole(0, NibbleMax))
        .flags({ C::ChExt, C::Scn })
        .columns();
}

// The key of a tone setup: its channel and its type.
Builder toneSetup(const char *table)
{
    Builder b(table);
    b.owner()
        .add(Col::ToneSetup::Ch, Sql::Whole, needed(whole(0, LastChannel)))
        .add(Col::ToneSetup::Type, Sql::Whole, needed(whole(1, 3)))
        .flags({ Col::ToneSetup::UseStandard });
    return b;
}

QList<Column> rxExtColumns()
{
    namespace R = Col::RxExt;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    return toneSetup(R::Table)
        .add(R::CallLen, Sql::Text, whole(0, TelegramDigits), 1)
        .add(R::CallTlg, Sql::Text, telegram, TelegramDigits)
        .add(R::AckTlg, Sql::Text, telegram, TelegramDigits)
        .add(R::RingLev, Sql::Text, whole(0, NibbleMax), 2)
        .add(R::RingNo, Sql::Text, whole(0, NibbleMax), 2)
        .add(R::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .add(R::RingFreq, Sql::Text, whole(0, RingHzMax), 4, "Hz")
        .flags({ R::CallIdPause, R::SpeakerStatus, R::ExternAlarm, R::EnaCallForward })
        .addAll(R::RxDsp, Sql::Flag, of(Kind::Flag))
        .columns();
}

QList<Column> txExtColumns()
{
    namespace T = Col::TxExt;
    const Rule telegram = of(Kind::Telegram, TelegramDigits);
    return toneSetup(T::Table)
        .add(T::Ptt, Sql::Whole, whole(0, TxModes))
        .add(T::RepTlg, Sql::Text, telegram, TelegramDigits)
        .add(T::Transmit, Sql::Text, telegram, TelegramDigits)
        .add(T::NoOfTones, Sql::Text, whole(0, TelegramDigits), 1)
        .add(T::ReturId, Sql::Text, telegram, TelegramDigits)
        .add(T::Pause, Sql::Text, whole(0, NibbleMax), 2)
        .add(T::IdPause, Sql::Text, whole(0, NibbleMax), 2)
        .add(T::Sep, Sql::Text, choice(separatorTones()))
        .addAll(T::Ext, Sql::Flag, of(Kind::Flag))
        .add(T::RingNo, Sql::Text, whole(0, NibbleMax), 2)
        .flags({ T::SpeakerStatus })
        .add(T::Chocie, Sql::Whole, whole(0, ByteMax))
        .columns();
}

QList<Column> scanColumns()
{
    namespace S = Col::Scan;
    Rule list = of(Kind::ScanList, ScanEntries);
    list.max = ByteMax;
    return Builder(S::Table)
        .owner()
        .add(S::ChNo, Sql::Whole, whole(0, LastChannel))
        .add(S::List, Sql::Text, list, 2)
        .add(S::LockTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(S::RssiTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(S::ToneTime, Sql::Number, whole(0, TenMsBytes), 4, "ms")
        .add(S::RssiLevel, Sql::Number, whole(0, ByteMax), 3)
        .add(S::AutoTime, Sql::Number, whole(0, 127), 3, "s")
        .flags({ S::AutoScn })
        .columns();
}

struct Registry {
    QList<Column> all;
    QHash<QString, QList<const Column *>> byTable;
    QHash<QString, const Column *> byName; // "Table.Name"
};

const Registry &registry()
{
    static const Registry r = [] {
        Registry made;
        made.all << listColumns() << txColumns() << dialColumns() << channelColumns() << rxExtColumns()
                 << txExtColumns() << scanColumns();
        for (const Column &c : std::as_const(made.all)) {
            made.byTable[QLatin1String(c.table)].append(&c);
            made.byName.insert(QLatin1String(c.table) + QLatin1Char('.') + QLatin1String(c.name), &c);
        }
        return made;
    }();
    return r;
}

} // namespace

bool Column::isField() const
{
    return rule.kind != Kind::Key && rule.kind != Kind::Owner && rule.kind != Kind::Counter;
}

bool Column::isNumber() const
{
    switch (rule.kind) {
    case Kind::Whole:
    case Kind::Flag:
    case Kind::Frequency:
        return true;
    case Kind::Choice:
        return *unit != 0; // ChannelRaster
    default:
        return false;
    }
}

const QList<Column> &columns() { return registry().all; }

QList<const Column *> columnsOf(const QString &table) { return registry().byTable.value(table); }

const Column *find(const QString &table, const QString &name)
{
    return registry().byName.value(table + QLatin1Char('.') + name);
}

} // namespace SetupColumns
