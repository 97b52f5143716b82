// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupBuild.h"

#include "DatabaseMessages.h"
#include "FieldCodecs.h"
#include "ImageView.h"
#include "Latin.h"
#include "SetupColumnNames.h"
#include "SetupDefaults.h"
#include "SetupFields.h"
#include "SetupHistory.h"
#include "SetupReadings.h"
#include "Synthesizer.h"
#include "TelegramRows.h"
#include "TelegramSets.h"
#include "TextField.h"

#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Msg = DatabaseMessages;
using Icon = UserDialogs::Icon;

namespace {

namespace List = Col::List;
namespace Channels = Col::Channels;
namespace TxExt = Col::TxExt;

// The flags of the eight positions 1-8.
Codec::Positions positionsOf(const FieldValues &row, const std::array<const char *, Eep::Positions> &columns)
{
    Codec::Positions positions {};
    for (int k = 0; k < Eep::Positions; ++k)
        positions[k] = row.isTrue(columns[k]);
    return positions;
}

// A transmit set of its row. In the main sets and the call-forward set the call counts only
// with its tone count, and each pause only with the other, when both are filled.
TxSet txSetOf(const FieldValues &row, const TxSetColumns &c)
{
    const QString none = latin(SetupDefaults::Telegram);
    TxSet set;
    set.repeat = row.trimmed(c.repeat, none);
    // With pairs set, a call without its tone count is dropped: "12345" beside an empty tones
    // field gives the default telegram and 0 tones. Sets without pairs take each column for
    // itself.
    const bool call = !c.pairs || (row.isFilled(c.call) && row.isFilled(c.tones));
    set.tones = call ? row.integer(c.tones, 0) : 0;
    set.call = call ? row.trimmed(c.call, none) : none;
    set.identity = c.identity ? row.trimmed(c.identity, none) : none;
    const bool pauses = !c.pairs || (row.isFilled(c.repeatPause) && row.isFilled(c.callIdPause));
    set.repeatPause = pauses ? row.integer(c.repeatPause, 0) : 0;
    set.callIdPause = pauses ? row.integer(c.callIdPause, 0) : 0;
    set.separator = row.trimmed(c.separator, latin(SetupDefaults::Separator));
    set.extended = positionsOf(row, c.extended);
    return set;
}

// The transmit record of a TxExt row.
TxSet txRecord(const FieldValues &row)
{
    const TxSetColumns c = TelegramRows::txRecord();
    TxSet set = txSetOf(row, c);
    set.ptt = row.integer(c.ptt, 0, 0, Eep::TxModeMax);
    return set;
}

// Receive set i of a List row.
RxSet mainRxSet(const FieldValues &list, int i, bool displayMask)
{
    const RxSetColumns c = TelegramRows::mainRxSet(i);
    const QString none = latin(SetupDefaults::Telegram);
    RxSet set;
    set.callLength = list.integer(c.callLength, 0, 0, 255);
    set.call = list.trimmed(c.call, none);
    set.ackLength = list.integer(c.ackLength, 0);
    set.ack = list.trimmed(c.ack, none);
    // Ring level and number count only together: a level of 3 with an empty number gives 0 for
    // both. rxRecord has no such rule and reads them one by one.
    const bool both = list.isFilled(c.ringLevel) && list.isFilled(c.ringNumber);
    set.ringLevel = both ? list.integer(c.ringLevel, 0) : 0;
    set.ringNumber = both ? list.integer(c.ringNumber, 0) : 0;
    set.pause = list.integer(c.pause, 0, 0, Eep::NibbleMax);
    set.checkCallId = list.isTrue(c.checkCallId);
    set.ringHz = list.number(c.ringFrequency, 0);
    set.speaker = list.isTrue(c.speaker);
    set.externAlarm = list.isTrue(c.externAlarm);
    set.callForward = list.isTrue(c.callForward);
    if (displayMask)
        set.display = positionsOf(list, c.display);
    return set;
}

// The receive record of an RxExt row.
RxSet rxRecord(const FieldValues &row)
{
    // The ring, pause and call length values are read without limits here. buildRxRecord compares
    // them afterwards with what the record holds and warns of a difference.
    const RxSetColumns c = TelegramRows::rxRecord();
    const QString none = latin(SetupDefaults::Telegram);
    RxSet set;
    set.callLength = row.integer(c.callLength, 0);
    set.call = row.trimmed(c.call, none);
    set.ack = row.trimmed(c.ack, none);
    set.speaker = row.isTrue(c.speaker);
    set.callForward = row.isTrue(c.callForward);
    set.externAlarm = row.isTrue(c.externAlarm);
    set.pause = row.integer(c.pause, 0);
    set.checkCallId = row.isTrue(c.checkCallId);
    set.ringLevel = row.integer(c.ringLevel, 0);
    set.ringNumber = row.integer(c.ringNumber, 0);
    set.ringHz = row.number(c.ringFrequency, 0);
    set.display = positionsOf(row, c.display);
    return set;
}

// A tone-timing value that ends the build with its message when it is empty.
struct TimingStep {
    // For a row of the tables below, buildToneTiming reads field, shows whenEmpty if it is empty
    // and otherwise hands the value to setter. A 0 is a value and passes.
    const char *field;
    bool (EepSetters::*setter)(int);
    const char *whenEmpty;
};

constexpr TimingStep CCIRLimits[] = {
    { List::CCIRMin, &EepSetters::SetCCIRMin, Msg::CCIRMin },
    { List::CCIRMax, &EepSetters::SetCCIRMax, Msg::CCIRMax },
};
constexpr TimingStep ZVEIAndTxTimes[] = {
    { List::ZVEIMin, &EepSetters::SetZVEIMin, Msg::ZVEIMin },
    { List::ZVEIMax, &EepSetters::SetZVEIMax, Msg::ZVEIMax },
    { List::TxOff, &EepSetters::SetTxOff, Msg::TxOff },
    { List::TxOn, &EepSetters::SetTxOn, Msg::TxOn },
};
constexpr TimingStep Registers[] = {
    { List::RegCallSeqMax, &EepSetters::SetCallSeqMax, Msg::CallSeqMax },
    { List::RegTimelagMin, &EepSetters::SetTimelagMin, Msg::TimelagMin },
    { List::RegTimelagMax, &EepSetters::SetTimelagMax, Msg::TimelagMax },
    { List::RegTimelagDec, &EepSetters::SetTimelagDec, Msg::TimelagDec },
};

// A frequency or raster as the arithmetic takes it: not below 0 and not above its limit.
std::optional<double> megahertz(const FieldValues &row, const char *name)
{
    // Gives nothing for an empty field, so isEmpty has to be checked before the result is
    // dereferenced, as buildGeneral does for the raster and the lower edge.
    return row.numberIn(name, 0, Synthesizer::MaxFrequencyMHz);
}

std::optional<double> kilohertz(const FieldValues &row, const char *name)
{
    return row.numberIn(name, 0, Synthesizer::MaxFrequencyKHz);
}

// A text field of the image: every character it stores must have a byte.
QString imageText(const FieldValues &row, const char *name, int length, const char *fallback)
{
    const QString text = row.text(name, latin(fallback));
    // The check covers the part that the image stores, so an unholdable character behind length
    // does not refuse the field. The text itself is returned uncut.
    if (TextField::firstUnholdable(text.left(length)) >= 0)
        row.refuse(name, FieldError::Kind::Unholdable);
    return text;
}

// A scaled byte of a Scan row; a value the byte cannot hold is refused.
int scaledByte(const FieldValues &row, const char *name, const Eep::ScaledByte &scale)
{
    // The upper limit is the last value that still divides down to the maximum. With a maximum of
    // 255 and a divisor of 10 it is 256 * 10 - 1 = 2559, and 2559 / 10 is 255. The dereference
    // below relies on this limit.
    const int value = row.integer(name, 0, 0, (scale.maximum + 1) * scale.divisor - 1);
    return *Codec::encodeScaled(scale, value);
}

// The sub-band byte of a channel: the transmit sub-band in the high nibble.
int subBandByte(int txSubBand, int rxSubBand) { return Codec::encodeNibbles(txSubBand, rxSubBand); }

const QString ScanListField = QStringLiteral("%1.%2").arg(Col::Scan::Table, Col::Scan::List);

// The channel numbers of a Scan row's List text ("4/7/", tokens trimmed, quotes dropped).
QList<int> scanListOf(const QString &text)
{
    QList<int> list;
    for (const QString &token : SetupFields::scanListEntries(text)) {
        // Tokens are checked one by one, and the first that fails is named in the error: "x" is no
        // number, "4.5" is not whole, "300" is out of range. "4/7/" gives 4 and 7.
        const auto n = parseNumber(token);
        if (!n)
            throw FieldError { ScanListField, token, FieldError::Kind::NotANumber };
        if (*n != std::round(*n))
            throw FieldError { ScanListField, token, FieldError::Kind::NotWhole };
        if (*n < 0 || *n > 255)
            throw FieldError { ScanListField, token, FieldError::Kind::OutOfRange };
        list.append(int(*n));
    }
    return list;
}

} // namespace

SetupBuild::SetupBuild(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId)
    : m_database(database), m_records(database.connection()), m_images(images), m_dialogs(dialogs),
      m_setters(images, dialogs), m_setupId(setupId)
{
}

// What the build stores of its own is a change of the setup like any other: one version of it,
// once the build has ended. Should it not be kept, the setup's next version holds the change.
bool SetupBuild::keepCorrections(bool built)
{
    // The exchange clears the flag, so that several corrections make one version and the next
    // build starts without it. The corrections themselves are committed by now; a version that
    // cannot be recorded is passed over in silence and does not change the result of the build.
    if (!std::exchange(m_corrected, false))
        return built;
    try {
        Transaction keeping(m_records.database());
        SetupHistory::record(m_database, m_setupId, SetupHistory::madeBy(QStringLiteral("build")));
        keeping.commit();
    } catch (const DatabaseError &) {
    }
    return built;
}

bool SetupBuild::stop(const char *message)
{
    // Returns false so that a step can end with return stop(...). The call by itself ends nothing:
    // channelEntry uses it to show several messages before it gives up.
    m_dialogs.message(latin(message), QString(), Icon::Stop);
    return false;
}

void SetupBuild::advance(const char *suffix)
{
    m_status += latin(suffix);
    m_dialogs.showStatus(m_status);
}

// A value that the image's rules reduce: the radio gets another value than the field holds.
void SetupBuild::noteReduced(const FieldValues &row, const char *name, int stored, int gets, const char *unit)
{
    // The build goes on; the difference becomes a warning. A field of 18 of which four bits are
    // stored gives stored 18 and gets 2. The unit is put behind the radio's value alone.
    if (stored == gets)
        return;
    const QString radio = unit ? QStringLiteral("%1 %2").arg(gets).arg(latin(unit)) : QString::number(gets);
    m_warnings.append(latin(Msg::FieldReduced).arg(row.qualified(latin(name))).arg(stored).arg(radio));
}

// ---------------------------------------------------------------- main image

bool SetupBuild::EEPromData()
{
    if (unloadEditors)
        unloadEditors();
    m_status = latin(Msg::CheckingDatabase);
    m_warnings.clear();
    m_dialogs.showStatus(m_status);
    // keepCorrections gets the result of a failed build too, because corrections made on the way
    // were committed in transactions of their own.
    return keepCorrections(runGuarded(m_dialogs, "EEPromData", [this] { return buildMain(); }));
}

bool SetupBuild::buildMain()
{
    const auto list = m_records.first(SetupQueries::SetupById, { m_setupId });
    if (!list)
        return stop(Msg::NoRecord);
    // Cleared once the record is known to exist, so a missing setup leaves the staging as it was.
    // From here on a failed build can leave a partly filled image, which the caller must not
    // commit; DBCopy returns before CommitStaging.
    m_images.ClearStaging();
    if (!buildGeneral(*list))
        return false;
    // The steps depend on this order: buildGeneral sets m_version, which the receive sets ask for,
    // and the call sequence minimum found here is handed on to buildToneTiming.
    const int callSeqMin = buildReceiveSets(*list);
    if (!buildShortDial() || !buildTransmitSets())
        return false;
    advance("...");
    if (!buildToneTiming(*list, callSeqMin))
        return false;
    advance("...");
    const bool channels = SetUpChannels(*list);
    advance("...");
    return channels && m_images.fEepError == 0;
}

bool SetupBuild::buildGeneral(const FieldValues &list)
{
    // The version that SetVersion returns, rather than the text of the field, decides later about
    // the display mask and the call sequence correction.
    m_version = m_setters.SetVersion(list.text(List::SWVersion, latin(SetupDefaults::SWVersion)));
    m_setters.SetSWRev(list.text(List::SWRev, latin(SetupDefaults::SWRev)));

    if (list.isEmpty(List::RadioType) || list.isEmpty(List::ChannelRaster))
        return stop(Msg::RadioTypeRaster);
    if (list.isEmpty(List::ChannelRangeMin))
        return stop(Msg::RadioTypeMin);
    if (megahertz(list, List::ChannelRangeMax).value_or(0) == 0)
        return stop(Msg::RadioTypeMax);
    // A raster of 0 skips the divider check that follows; SetUpChannels ends the build for it
    // later.
    const double raster = *kilohertz(list, List::ChannelRaster);
    const double rangeMin = *megahertz(list, List::ChannelRangeMin);
    // The constants of the lower band edge must fit their bytes.
    if (raster > 0 && !Synthesizer::fitsImage(Synthesizer::ComputeRxDivider(rangeMin, raster)))
        list.refuse(List::ChannelRangeMin, FieldError::Kind::OutOfRange);
    m_setters.SetRadioType(list.trimmed(List::RadioType), raster, rangeMin);

    if (list.isEmpty(List::ToneSystem))
        return stop(Msg::ToneSystem);
    m_setters.SetToneSystem(list.trimmed(List::ToneSystem));

    m_setters.SetCustomName(imageText(list, List::CustomName, Eep::CustomNameLength, SetupDefaults::CustomName));
    m_setters.SetSerialNumber(
        imageText(list, List::SerialNumber, Eep::SerialNumberLength, SetupDefaults::SerialNumber));
    m_setters.SetDisplayId(imageText(list, List::DisplayId, Eep::DisplayIdLength, SetupDefaults::DisplayId));
    m_setters.SetNotUsed(imageText(list, List::NotUsed, Eep::NotUsedLength, SetupDefaults::NotUsed));
    m_setters.SetCheckSum(list.text(List::CheckSum, latin(SetupDefaults::CheckSum)));
    m_setters.SetEnableFact(list.text(List::EnableFact, latin(SetupDefaults::EnableFact)));
    m_setters.SetEarVolume(list.integer(List::EarVolume, SetupDefaults::EarVolume, 0, 255));
    m_setters.SetLsVolume(list.integer(List::LsVolume, SetupDefaults::LsVolume, 0, 255));
    const int lastChannel = list.integer(List::LastChannel, 0, 0, 255);
    m_setters.SetLastChannel(lastChannel == 0 ? SetupDefaults::LastChannel : lastChannel);
    advance("...");
    return true;
}

// Returns the minimum call sequence to store: the one the receive call lengths give when the
// record was corrected to it, else the record's own.
int SetupBuild::buildReceiveSets(const FieldValues &list)
{
    const bool displayMask = m_version > 9;
    std::array<RxSet, Eep::RxSetCount> sets;
    int minimum = SetupDefaults::CallSeqMinStart;
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        sets[i] = mainRxSet(list, i, displayMask);
        const int n = sets[i].callLength;
        // The first set replaces the start value when its length is 1 to 8, whichever of the two
        // is larger. Later sets can only lower the minimum, and a length of 0 is passed over.
        // Lengths 5, 0, 3 give 5, then 5, then 3. A first length of 9 or more leaves the start
        // value.
        if (i == 0 ? n > 0 && n < 9 : n != 0 && n < minimum)
            minimum = n;
    }
    int callSeqMin = list.integer(List::RegCallSeqMin, SetupDefaults::CallSeqMin, 0, 255);
    // An empty field differs from the minimum too and is filled in. Records up to version 9 keep
    // their own value, or the default when the field is empty.
    if (m_version > 9 && list.integerIn(List::RegCallSeqMin, 0, 255) != minimum) {
        try {
            // In a transaction of its own, so that a refusal leaves a transaction around the build usable.
            Transaction correction(m_records.database());
            m_records.exec(SetupQueries::UpdateCallSeqMin, { minimum, m_setupId });
            correction.commit();
            m_corrected = true;
        } catch (const DatabaseError &) {
            // The correction is not needed for the image.
        }
        // Taken even when the update was refused, so that the image does not depend on write
        // access.
        callSeqMin = minimum;
    }

    m_setters.SetRxSets(sets, displayMask);
    advance("...");
    return callSeqMin;
}

bool SetupBuild::buildShortDial()
{
    const auto dial = m_records.first(SetupQueries::DialOfSetup, { m_setupId });
    if (!dial)
        return stop(Msg::NoDial);
    advance("...");
    for (int k = 0; k < Eep::ShortDialCount; ++k) {
        namespace Dial = Col::Dial;
        const QString first = dial->text(Dial::First[k], latin(SetupDefaults::Telegram)).left(Eep::TelegramDigits);
        const QString second = dial->text(Dial::Second[k], latin(SetupDefaults::Telegram));
        const int storedHigh = dial->integer(Dial::High[k], 0);
        const int storedLow = dial->integer(Dial::Low[k], 0);
        // The setter gets copies that it may change, and the stored values stay for the
        // comparison: 18 is 10010 in binary and comes back as 2. When it returns false, both notes
        // are left out and the loop goes on.
        int hi = storedHigh;
        int lo = storedLow;
        // The setter reduces both to their low four bits.
        if (m_setters.SetShortDial(k, hi, lo, first, second)) {
            noteReduced(*dial, Dial::High[k], storedHigh, hi);
            noteReduced(*dial, Dial::Low[k], storedLow, lo);
        }
    }
    advance("...");
    return true;
}

bool SetupBuild::buildTransmitSets()
{
    const auto tx = m_records.first(SetupQueries::TxOfSetup, { m_setupId });
    if (!tx)
        return stop(Msg::NoTx);
    advance("...");
    std::array<TxSet, Eep::TxSetCount> sets;
    for (int i = 0; i < Eep::TxSetCount; ++i)
        sets[i] = txSetOf(*tx, TelegramRows::mainTxSet(i));
    const int mode = SetupReadings::txMode(*tx);
    sets[Eep::TxModeSet].ptt = mode;
    m_images.EepStaging[Eep::TxGoToChannel] = quint8(tx->integer(Col::Tx::TxGoToCh, SetupDefaults::TxGoToCh, 0, 255));
    m_setters.SetTxSets(sets);
    // Reads the mode back from the staging, so it has to follow SetTxSets.
    noteReduced(*tx, Col::Tx::TXNonePTTHM, mode, Codec::decodeTxMode(m_images.EepStaging[Eep::TxMode]));
    return true;
}

bool SetupBuild::buildToneTiming(const FieldValues &list, int callSeqMin)
{
    const auto required = [&](const TimingStep &step) {
        const auto value = list.integer(step.field);
        if (!value)
            return stop(step.whenEmpty);
        (m_setters.*step.setter)(*value);
        return true;
    };
    // all_of stops at the first false, so one message is shown and the setters behind it do not
    // run.
    const auto all = [&](const auto &steps) { return std::all_of(std::begin(steps), std::end(steps), required); };

    const auto ccirNom = list.integer(List::CCIRNom);
    if (!ccirNom || *ccirNom == 0)
        return stop(Msg::CCIRNomZero);
    m_setters.SetCCIRNom(*ccirNom);
    // The setter takes the nominal length as well, which is why that is checked for 0 first. An
    // empty CCIRExt counts as 0, whereas an empty ZVEIExt ends the build.
    m_setters.SetCCIRExt(list.integer(List::CCIRExt, 0), *ccirNom);
    if (!all(CCIRLimits))
        return false;

    // The extended-tone factor divides by the nominal length: 0 is refused like an empty one.
    const auto zveiNom = list.integer(List::ZVEINom);
    if (!zveiNom || *zveiNom == 0)
        return stop(Msg::ZVEINom);
    m_setters.SetZVEINom(*zveiNom);
    const auto zveiExt = list.integer(List::ZVEIExt);
    if (!zveiExt)
        return stop(Msg::ZVEIExt);
    m_setters.SetZVEIExt(*zveiExt, *zveiNom);
    if (!all(ZVEIAndTxTimes))
        return false;

    // The parameter is used and not the field of list: that row was read before buildReceiveSets
    // corrected the record and may still hold the old value.
    m_images.EepStaging[Eep::CallSeqMin] = quint8(callSeqMin);
    if (!all(Registers))
        return false;
    m_setters.SetTimelagEnc(list.integer(List::RegTimelagEnc, 0));
    return true;
}

// ---------------------------------------------------------------- channel table

bool SetupBuild::SetUpChannels(const FieldValues &list)
{
    if (list.isEmpty(List::ChannelRangeMin) || list.isEmpty(List::ChannelRangeMax))
        return stop(Msg::ChannelRange);
    m_lowerHz = Synthesizer::megahertzToHz(*megahertz(list, List::ChannelRangeMin));
    m_upperHz = Synthesizer::megahertzToHz(*megahertz(list, List::ChannelRangeMax));
    // A raster of 0 has no channel index.
    m_rasterHz = Synthesizer::kilohertzToHz(kilohertz(list, List::ChannelRaster).value_or(0));
    if (m_rasterHz <= 0)
        return stop(Msg::ChannelRaster);
    advance("...");

    const QList<FieldValues> rows = m_records.select(SetupQueries::RadioChannels, { m_setupId });
    m_scanList.clear();
    for (const FieldValues &row : rows) {
        // Entries are channel + 1, so channel 0 becomes 1 and cannot be taken for the 0 that ends
        // the list. Rows without a number are passed over here; channelEntry refuses them later
        // with a message.
        if (row.isTrue(Channels::Scn) && row.isFilled(Channels::Channel))
            m_scanList.append(*row.integerIn(Channels::Channel, 0, 99) + 1);
    }
    if (rows.isEmpty())
        return stop(Msg::NoChannel);

    const int n = int(rows.size());
    for (int k = 0; k < n; ++k) {
        advance(".");
        if (!channelEntry(rows[k], n, k))
            return false;
    }
    auto &s = m_images.EepStaging;
    // The table is split into parts of n + 1 entries: channel numbers and sub-bands with one byte
    // each, then the receive and transmit indexes with two bytes each. For 10 channels the parts
    // start at 0, 11, 22 and 44. The offsets are single bytes, and the last one fits up to n = 62,
    // where it is 252.
    s[Eep::ChannelNumberOffset] = 0;
    s[Eep::SubBandOffset] = quint8(n + 1);
    s[Eep::RxIndexOffset] = quint8(2 * (n + 1));
    s[Eep::TxIndexOffset] = quint8(4 * (n + 1));
    s[Eep::ChannelCount] = quint8(n);
    // Needed before ScnPar, where buildScanList works out the end of the channel table from it.
    m_channelCount = n;
    return ScnPar();
}

bool SetupBuild::channelEntry(const FieldValues &row, int n, int k)
{
    struct Required {
        const char *field;
        const char *message;
    };
    static constexpr Required required[] = { { Channels::Rx, Msg::RxChannel }, { Channels::Tx, Msg::TxChannel },
        { Channels::TxInhabit, Msg::TxInhabit }, { Channels::Dub, Msg::Duplex } };
    // The four fields are checked to the end, so that the user gets a message for each empty one
    // before the build stops.
    bool missing = false;
    for (const Required &r : required) {
        if (row.isEmpty(r.field)) {
            stop(r.message);
            missing = true;
        }
    }
    if (missing)
        return false;
    if (row.isEmpty(Channels::Channel))
        return stop(Msg::ChannelNumber);
    // Up to 99, since 100 is the number the call-forward channel goes by. The image gets channel +
    // 1.
    const int channel = *row.integerIn(Channels::Channel, 0, 99);

    const qint64 rx = Synthesizer::kilohertzToHz(*kilohertz(row, Channels::Rx));
    const qint64 tx = Synthesizer::kilohertzToHz(*kilohertz(row, Channels::Tx));
    const auto rxIndex = channelIndex(rx, channel, Msg::RxChannelRange);
    if (!rxIndex)
        return false;
    const auto txIndex = channelIndex(tx, channel, Msg::TxChannelRange);
    if (!txIndex)
        return false;
    int txFlags = 0;
    const QString inhabit = row.trimmed(Channels::TxInhabit).toUpper();
    // Compared trimmed and in capitals, so " carr " counts as CARR. Other text sets neither flag
    // and is no error; the duplex flag is added independently of it.
    if (inhabit == QLatin1String("PILOT"))
        txFlags |= Eep::TxIndexPilot;
    else if (inhabit == QLatin1String("CARR") || inhabit == QLatin1String("CARRIER"))
        txFlags |= Eep::TxIndexCarrier;
    if (row.isTrue(Channels::Dub))
        txFlags |= Eep::TxIndexDuplex;

    const int subBand = subBandByte(
        Synthesizer::vcoSubBand(tx, m_lowerHz, m_upperHz), Synthesizer::vcoSubBand(rx, m_lowerHz, m_upperHz));
    // channelIndex has kept the index within the 12 bits below the flags, so the OR cannot mix
    // them.
    if (!m_setters.SetChannel(n, k, subBand, channel + 1, *rxIndex, *txIndex | txFlags))
        return stop(Msg::TooManyChannels);
    return true;
}

// Raster steps from the lower band edge. A frequency below the edge, or one whose index would
// not fit in the 12 bits below the flag bits, is refused with a message naming the channel.
std::optional<int> SetupBuild::channelIndex(qint64 fHz, int channel, const char *message)
{
    const qint64 index = Synthesizer::channelIndex(fHz, m_lowerHz, m_rasterHz);
    // From an edge of 146000000 Hz with a raster of 20000 Hz, 146100000 Hz is index 5. The
    // frequency itself is compared, as the index alone need not show that it lies just below the
    // edge. The highest index that fits is 4095.
    if (fHz >= m_lowerHz && index < Eep::ChannelIndexLimit)
        return int(index);
    m_dialogs.message(latin(message).arg(channel), QString(), Icon::Stop);
    return std::nullopt;
}

// ---------------------------------------------------------------- scan and call forward

bool SetupBuild::ScnPar()
{
    advance("...");
    auto scan = m_records.first(SetupQueries::ScanOfSetup, { m_setupId });
    if (!scan)
        scan = addScanRow();
    // The row is added even when no channel is marked for scanning. With an empty m_scanList its
    // values are not written, and its List text is not looked at either.
    if (!m_scanList.isEmpty() && !buildScanList(*scan))
        return false;
    return buildCallForward();
}

// The Scan row a setup without one gets; where the database cannot be written (a read-only file
// or seat, a write lock given up) the build uses it without storing it, and says so.
FieldValues SetupBuild::addScanRow()
{
    namespace Scan = Col::Scan;
    const QVariantMap row { { latin(Col::Owner), m_setupId }, { latin(Scan::LockTime), SetupDefaults::ScanLockTime },
        { latin(Scan::RssiTime), SetupDefaults::ScanRssiTime }, { latin(Scan::ToneTime), SetupDefaults::ScanToneTime },
        { latin(Scan::RssiLevel), SetupDefaults::ScanRssiLevel },
        { latin(Scan::AutoTime), SetupDefaults::ScanAutoTime }, { latin(Scan::AutoScn), 0 },
        { latin(Scan::ChNo), int(m_scanList.size()) }, { latin(Scan::List), latin(SetupDefaults::ScanList) } };
    try {
        Transaction adding(m_records.database());
        m_records.insert(Scan::Table, row);
        adding.commit();
        m_corrected = true;
        return *m_records.first(SetupQueries::ScanOfSetup, { m_setupId });
    } catch (const DatabaseError &failure) {
        if (!cannotWrite(failure))
            throw;
        m_dialogs.message(latin(Msg::ScanNotStored).arg(failure.text), QStringLiteral("ScnPar"), Icon::Warning);
    }
    // The same names and values as a record in memory, so that buildScanList can read them like a
    // stored row.
    QSqlRecord record;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        QSqlField value(it.key(), it.value().metaType());
        value.setValue(it.value());
        record.append(value);
    }
    return FieldValues("Scan", record);
}

bool SetupBuild::buildScanList(const FieldValues &scan)
{
    ImageWriter s(m_images.EepStaging);
    struct Scaled {
        const char *field;
        const Eep::ScaledByte &scale;
    };
    for (const Scaled &f : { Scaled { Col::Scan::LockTime, Eep::ScanLockTimeScale },
             Scaled { Col::Scan::RssiTime, Eep::ScanRssiTimeScale },
             Scaled { Col::Scan::ToneTime, Eep::ScanToneTimeScale },
             Scaled { Col::Scan::RssiLevel, Eep::ScanRssiLevelScale } })
        s.set(f.scale.address, scaledByte(scan, f.field, f.scale));
    const int autoTime = scan.integer(Col::Scan::AutoTime, 0);
    s.set(Eep::ScanAuto, Codec::encodeAutoScan(autoTime, scan.isTrue(Col::Scan::AutoScn)));
    noteReduced(
        scan, Col::Scan::AutoTime, autoTime, Codec::decodeAutoScanTime(m_images.EepStaging[Eep::ScanAuto]), "s");

    const QString list = scan.trimmed(Col::Scan::List);
    // A List text of its own replaces the channels marked in the channel rows. Its numbers go into
    // the image as written, without the + 1 of SetUpChannels. The count is taken afterwards for
    // this reason.
    if (!list.isEmpty() && list != QLatin1String(SetupDefaults::ScanList))
        m_scanList = scanListOf(list);
    const int count = int(m_scanList.size());
    if (count > Eep::ScanListMax)
        return stop(Msg::TooManyScanChannels);
    // The list lies directly below the call-forward record and ends with a 0 at 483.
    const int p = Eep::CallForward - (count + 1);
    // With 5 channels the list starts at 484 - 6 = 478, its entries end at 482 and the 0 is at
    // 483. The start must not lie below the end of the channel table, which has m_channelCount + 1
    // entries.
    if (p < Eep::ChannelTable + Eep::ChannelEntryBytes * (m_channelCount + 1))
        return stop(Msg::ScanListOverlap);
    s.set(Eep::ScanCount, count);
    // Stored relative to the channel table, not as an address in the image.
    s.setWord(Eep::ScanListOffset, p - Eep::ChannelTable);
    for (int j = 0; j < count; ++j)
        s.set(p + j, m_scanList[j]);
    s.set(Eep::CallForward - 1, 0);
    return true;
}

bool SetupBuild::buildCallForward()
{
    const auto channel = SetupReadings::callForwardChannel(m_records, m_setupId);
    // A setup without a call-forward channel is no error; nothing is written to the call-forward
    // record then.
    if (!channel)
        return true;
    constexpr int CallForwardChannel = 100;
    const qint64 tx = Synthesizer::kilohertzToHz(*kilohertz(*channel, Channels::Tx));
    const auto index = channelIndex(tx, CallForwardChannel, Msg::TxChannelRange);
    if (!index)
        return false;
    ImageWriter s(m_images.EepStaging);
    // The low nibble takes a marker where a table channel has its receive sub-band, so the receive
    // frequency of this channel is not read.
    s.set(Eep::CallForwardSubBand,
        subBandByte(Synthesizer::vcoSubBand(tx, m_lowerHz, m_upperHz), Eep::CallForwardMarker));
    s.setWord(Eep::CallForwardIndex, *index);

    // Stays 0 when the setup has no TxExt row for call forward. Otherwise the low nibble holds the
    // alerts, and a flag is added for the speaker.
    int ring = 0;
    if (const auto txExt = m_records.first(SetupQueries::CallForwardTxExt, { m_setupId })) {
        advance(".");
        m_setters.SetCallForwardTxSet(txSetOf(*txExt, TelegramRows::callForwardTxSet()));
        const int alerts = txExt->integer(TxExt::RingNo, 0);
        ring = Codec::encodeNibbleWithFlag(
            Codec::nibbleOrZero(alerts), txExt->isTrue(TxExt::SpeakerStatus), Eep::CallForwardSpeaker);
        noteReduced(*txExt, TxExt::RingNo, alerts, Codec::lowNibble(ring));
    }
    s.set(Eep::CallForwardRing, ring);
    return true;
}

// ---------------------------------------------------------------- extended image

bool SetupBuild::EEPDataExt()
{
    if (unloadEditors)
        unloadEditors();
    m_status = latin(Msg::CheckingExtDatabase);
    m_warnings.clear();
    m_dialogs.showStatus(m_status);
    return keepCorrections(runGuarded(m_dialogs, "SetUpChExt", [this] {
        if (!m_records.first(SetupQueries::SetupById, { m_setupId })) {
            m_dialogs.showError(latin(Msg::ExtNoRecord));
            return false;
        }
        return SetUpChExt() && m_images.fEepExtError == 0;
    }));
}

bool SetupBuild::SetUpChExt()
{
    advance("...");
    // Channel rows without a number are removed, or passed over where the database cannot be written.
    QList<FieldValues> rows = m_records.select(SetupQueries::ChannelsOfSetup, { m_setupId });
    const auto unnumbered = [](const FieldValues &row) { return row.isEmpty(Col::Channels::Channel); };
    if (std::any_of(rows.cbegin(), rows.cend(), unnumbered)) {
        try {
            Transaction removal(m_records.database());
            m_records.exec(SetupQueries::DeleteChannelsWithoutNumber, { m_setupId });
            removal.commit();
            m_corrected = true;
        } catch (const DatabaseError &failure) {
            if (!cannotWrite(failure))
                throw;
        }
        // The rows were read before the delete, so the list is cleaned as well. The dereference of
        // the channel number below relies on it.
        rows.removeIf(unnumbered);
    }
    if (rows.isEmpty()) {
        m_images.fEepExtError = 99;
        return false;
    }
    // The call-forward channel travels in the main image. A channel stored twice is listed once.
    QList<int> extended;
    for (const FieldValues &row : rows) {
        const int channel = *row.integerIn(Channels::Channel, 0, EepExt::CallForwardChannel);
        if (channel < EepExt::CallForwardChannel && row.isTrue(Channels::ChExt) && !extended.contains(channel))
            extended.append(channel);
    }
    const int n = int(extended.size());
    if (n > EepExt::MaxChannels)
        return stop(Msg::ExtChannelCount);
    m_images.PrepareExtStaging(n);
    if (n == 0)
        return false;

    ImageWriter e(m_images.EepExtStaging);
    for (int j = 0; j < n; ++j) {
        // Channels are stored + 1 because a 0 ends the list. With 2 channels they lie at places 0
        // and 1 with the 0 at 2, and their header offsets, two bytes each, lie at 0 and 2 with the
        // end mark at 4.
        e.set(EepExt::ChannelList + j, extended[j] + 1);
        e.setWord(EepExt::headerOffsets(n) + 2 * j, EepExt::firstHeader(n) + EepExt::HeaderLength * j);
    }
    e.set(EepExt::ChannelList + n, 0);
    e.set(EepExt::headerOffsets(n) + 2 * n, 0);
    // Handed by reference from channel to channel, so that the records of one follow those of the
    // one before without a gap.
    int record = EepExt::firstRecord(n);
    for (int j = 0; j < n; ++j) {
        if (!buildExtChannel(extended[j], EepExt::firstHeader(n) + EepExt::HeaderLength * j, record))
            return false;
    }
    return true;
}

// The header of one extended channel and its records from the next free offset on.
bool SetupBuild::buildExtChannel(int channel, int header, int &record)
{
    struct Kind {
        // Holds what differs between receive and transmit rows, so that one loop serves both: the
        // query, the message for a wrong type, the place in the header, the record length and the
        // writer.
        SetupQuery query;
        const char *typeMessage;
        int (*slot)(int type);
        int length;
        void (SetupBuild::*write)(int address, const FieldValues &row);
    };
    static constexpr Kind kinds[] = {
        { SetupQueries::RxExtOfChannel, Msg::RxType, EepExt::headerRx, EepExt::RxRecordLength,
            &SetupBuild::buildRxRecord },
        { SetupQueries::TxExtOfChannel, Msg::TxType, EepExt::headerTx, EepExt::TxRecordLength,
            &SetupBuild::buildTxRecord },
    };
    ImageWriter e(m_images.EepExtStaging);
    e.set(header + EepExt::HeaderChannel, channel + 1);
    for (const Kind &kind : kinds) {
        for (const FieldValues &row : m_records.select(kind.query, { m_setupId, channel })) {
            advance(".");
            // The TxExt names are used for receive rows as well, so both tables must call Type and
            // UseStandard alike.
            int type = row.integer(TxExt::Type, 0);
            if (type < 1 || type > EepExt::SetupTypes) {
                m_dialogs.message(latin(kind.typeMessage));
                // A type out of range is reported and then treated as 1; the build goes on.
                type = 1;
            }
            int offset = EepExt::StandardSetup;
            // A row that uses the standard takes no space: its header word gets StandardSetup, and
            // record stays where it is.
            if (!row.isTrue(TxExt::UseStandard)) {
                // Checked before writing, for the whole length: a record may end exactly at Size
                // but not beyond.
                if (record + kind.length > EepExt::Size)
                    return stop(Msg::ExtFull);
                offset = record;
                (this->*kind.write)(record, row);
                record += kind.length;
            }
            // Rows of the same type write the same word, and the later one stands.
            e.setWord(header + kind.slot(type), offset);
        }
    }
    return true;
}

void SetupBuild::buildRxRecord(int address, const FieldValues &row)
{
    const RxSet stored = rxRecord(row);
    m_setters.SetRxRecordExt(address, stored);
    // Reads the record back from the staging, so that the comparison follows what the setter
    // really stored instead of repeating its rules here. Call length, pause, ring level and ring
    // number are compared.
    const RxSet gets = RxSet::read(ImageView(m_images.EepExtStaging), address);
    const RxSetColumns c = TelegramRows::rxRecord();
    noteReduced(row, c.callLength, stored.callLength, gets.callLength);
    noteReduced(row, c.pause, stored.pause, gets.pause);
    noteReduced(row, c.ringLevel, stored.ringLevel, gets.ringLevel);
    noteReduced(row, c.ringNumber, stored.ringNumber, gets.ringNumber);
}

void SetupBuild::buildTxRecord(int address, const FieldValues &row)
{
    m_setters.SetTxRecordExt(address, txRecord(row));
}
