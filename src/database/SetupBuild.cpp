// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupBuild.h"

#include "DatabaseMessages.h"
#include "RingTone.h"
#include "SetupDefaults.h"
#include "SetupFieldNames.h"
#include "SetupReadings.h"
#include "Synthesizer.h"
#include "TextField.h"

#include <algorithm>
#include <cmath>

namespace Msg = DatabaseMessages;
using Icon = UserDialogs::Icon;

namespace {

QString latin(const char *text) { return QString::fromLatin1(text); }

QString field(const char *name) { return latin(name); }

using SetupFieldNames::ChkCallIdPause;
using SetupFieldNames::rxField;
using SetupFieldNames::txField;
using SetupFieldNames::TxIdPause;
using SetupFieldNames::TxNoOfTones;

constexpr bool (EepSetters::*TxExtSetter[])(int, int)
    = { &EepSetters::SetTx1Ext, &EepSetters::SetTx2Ext, &EepSetters::SetTx3Ext };

// Eight position flags as a mask byte: flag 1 in bit 7 down to flag 8 in bit 0.
int positionMask(const FieldValues &row, const std::function<QString(int)> &name)
{
    int mask = 0;
    for (int k = 0; k < 8; ++k) {
        if (row.isTrue(name(k + 1)))
            mask |= 0x80 >> k;
    }
    return mask;
}

// A tone-timing value that ends the build with its message when it is empty.
struct TimingStep {
    const char *field;
    bool (EepSetters::*setter)(int);
    const char *whenEmpty;
};

constexpr TimingStep CCIRLimits[] = {
    { "CCIRMin", &EepSetters::SetCCIRMin, Msg::CCIRMin },
    { "CCIRMax", &EepSetters::SetCCIRMax, Msg::CCIRMax },
};
constexpr TimingStep ZVEIAndTxTimes[] = {
    { "ZVEIMin", &EepSetters::SetZVEIMin, Msg::ZVEIMin },
    { "ZVEIMax", &EepSetters::SetZVEIMax, Msg::ZVEIMax },
    { "TxOff", &EepSetters::SetTxOff, Msg::TxOff },
    { "TxOn", &EepSetters::SetTxOn, Msg::TxOn },
};
constexpr TimingStep Registers[] = {
    { "RegCallSeqMax", &EepSetters::SetCallSeqMax, Msg::CallSeqMax },
    { "RegTimelagMin", &EepSetters::SetTimelagMin, Msg::TimelagMin },
    { "RegTimelagMax", &EepSetters::SetTimelagMax, Msg::TimelagMax },
    { "RegTimelagDec", &EepSetters::SetTimelagDec, Msg::TimelagDec },
};

// A frequency or raster as the arithmetic takes it: not below 0 and not above its limit.
std::optional<double> megahertz(const FieldValues &row, const char *name)
{
    return row.numberIn(field(name), 0, Synthesizer::MaxFrequencyMHz);
}

std::optional<double> kilohertz(const FieldValues &row, const char *name)
{
    return row.numberIn(field(name), 0, Synthesizer::MaxFrequencyKHz);
}

// A text field of the image: every character it stores must have a byte.
QString imageText(const FieldValues &row, const char *name, int length, const char *fallback)
{
    const QString text = row.text(field(name), latin(fallback));
    if (TextField::firstUnholdable(text.left(length)) >= 0)
        row.refuse(field(name), FieldError::Kind::Unholdable);
    return text;
}

// A byte that holds a value divided by the divisor.
int scaledByte(const FieldValues &row, const char *name, int divisor)
{
    return row.integer(field(name), 0, 0, 256 * divisor - 1) / divisor;
}

// The channel numbers of a Scan row's List text ("4/7/", tokens trimmed, quotes dropped).
QList<int> scanListOf(const QString &text)
{
    QList<int> list;
    for (QString token : text.split(QLatin1Char('/'))) {
        token = token.trimmed();
        if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"')))
            token = token.mid(1, token.size() - 2).trimmed();
        if (token.isEmpty())
            continue;
        const auto n = parseNumber(token);
        if (!n)
            throw FieldError { QStringLiteral("Scan.List"), token, FieldError::Kind::NotANumber };
        if (*n != std::round(*n))
            throw FieldError { QStringLiteral("Scan.List"), token, FieldError::Kind::NotWhole };
        if (*n < 0 || *n > 255)
            throw FieldError { QStringLiteral("Scan.List"), token, FieldError::Kind::OutOfRange };
        list.append(int(*n));
    }
    return list;
}

} // namespace

SetupBuild::SetupBuild(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId)
    : m_records(database.connection()), m_images(images), m_dialogs(dialogs), m_setters(images, dialogs),
      m_setupId(setupId)
{
}

bool SetupBuild::stop(const char *message)
{
    m_dialogs.message(latin(message), QString(), Icon::Stop);
    return false;
}

void SetupBuild::advance(const char *suffix)
{
    m_status += latin(suffix);
    m_dialogs.showStatus(m_status);
}

int SetupBuild::pauseNibble(const FieldValues &row, const QString &name, const char *warning, const char *title)
{
    const int pause = row.integer(name, 0);
    if (pause >= 0 && pause <= Eep::NibbleMax)
        return pause;
    m_dialogs.message(latin(warning), latin(title));
    return 0;
}

// ---------------------------------------------------------------- main image

bool SetupBuild::EEPromData()
{
    if (unloadEditors)
        unloadEditors();
    m_status = latin(Msg::CheckingDatabase);
    m_dialogs.showStatus(m_status);
    return runGuarded(m_dialogs, "EEPromData", [this] { return buildMain(); });
}

bool SetupBuild::buildMain()
{
    const auto list = m_records.first(SetupQueries::SetupById, { m_setupId });
    if (!list)
        return stop(Msg::NoRecord);
    m_images.ClearStaging();
    if (!buildGeneral(*list))
        return false;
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
    m_version = m_setters.SetVersion(list.text(field("SWVersion"), latin(SetupDefaults::SWVersion)));
    m_setters.SetSWRev(list.text(field("SWRev"), latin(SetupDefaults::SWRev)));

    if (list.isEmpty(field("RadioType")) || list.isEmpty(field("ChannelRaster")))
        return stop(Msg::RadioTypeRaster);
    if (list.isEmpty(field("ChannelRangeMin")))
        return stop(Msg::RadioTypeMin);
    if (megahertz(list, "ChannelRangeMax").value_or(0) == 0)
        return stop(Msg::RadioTypeMax);
    const double raster = *kilohertz(list, "ChannelRaster");
    const double rangeMin = *megahertz(list, "ChannelRangeMin");
    // The constants of the lower band edge must fit their bytes.
    if (raster > 0 && !Synthesizer::fitsImage(Synthesizer::ComputeRxDivider(rangeMin, raster)))
        list.refuse(field("ChannelRangeMin"), FieldError::Kind::OutOfRange);
    m_setters.SetRadioType(list.trimmed(field("RadioType")), raster, rangeMin);

    if (list.isEmpty(field("ToneSystem")))
        return stop(Msg::ToneSystem);
    m_setters.SetToneSystem(list.trimmed(field("ToneSystem")));

    m_setters.SetCustomName(imageText(list, "CustomName", Eep::CustomNameLength, SetupDefaults::CustomName));
    m_setters.SetSerialNumber(imageText(list, "SerialNumber", Eep::SerialNumberLength, SetupDefaults::SerialNumber));
    m_setters.SetDisplayId(imageText(list, "DisplayId", Eep::DisplayIdLength, SetupDefaults::DisplayId));
    m_setters.SetNotUsed(imageText(list, "NotUsed", Eep::NotUsedLength, SetupDefaults::NotUsed));
    m_setters.SetCheckSum(list.text(field("CheckSum"), latin(SetupDefaults::CheckSum)));
    m_setters.SetEnableFact(list.text(field("EnableFact"), latin(SetupDefaults::EnableFact)));
    m_setters.SetEarVolume(list.integer(field("EarVolume"), SetupDefaults::EarVolume, 0, 255));
    m_setters.SetLsVolume(list.integer(field("LsVolume"), SetupDefaults::LsVolume, 0, 255));
    const int lastChannel = list.integer(field("LastChannel"), 0, 0, 255);
    m_setters.SetLastChannel(lastChannel == 0 ? SetupDefaults::LastChannel : lastChannel);
    advance("...");
    return true;
}

// Returns the minimum call sequence to store: the one the receive call lengths give when the
// record was corrected to it, else the record's own.
int SetupBuild::buildReceiveSets(const FieldValues &list)
{
    int minimum = SetupDefaults::CallSeqMinStart;
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        const int n = list.integer(rxField(i, "CallLen"), 0, 0, 255);
        m_setters.RxCallLen(i, n);
        if (i == 0 ? n > 0 && n < 9 : n != 0 && n < minimum)
            minimum = n;
    }
    int callSeqMin = list.integer(field("RegCallSeqMin"), SetupDefaults::CallSeqMin, 0, 255);
    if (m_version > 9 && list.integerIn(field("RegCallSeqMin"), 0, 255) != minimum) {
        try {
            m_records.exec(SetupQueries::UpdateCallSeqMin, { minimum, m_setupId });
        } catch (const DatabaseError &) {
            // The correction is not needed for the image.
        }
        callSeqMin = minimum;
    }

    for (int i = 0; i < Eep::RxSetCount; ++i)
        m_setters.SetRxCall(i, list.trimmed(rxField(i, "CallTlgr"), latin(SetupDefaults::Telegram)));
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        m_setters.RxAckLen(i, list.integer(rxField(i, "AckLen"), 0));
        m_setters.SetRxAck(i, list.trimmed(rxField(i, "AckTlgr"), latin(SetupDefaults::Telegram)));
    }
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        const QString level = rxField(i, "RingLevel");
        const QString alert = rxField(i, "RingNo");
        const bool both = list.isFilled(level) && list.isFilled(alert);
        m_setters.RxRing(i, both ? list.integer(level, 0) : 0, both ? list.integer(alert, 0) : 0);
    }
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        int pause = list.integer(rxField(i, "Pause"), 0, 0, Eep::NibbleMax);
        if (list.isTrue(field(ChkCallIdPause[i])))
            pause |= Eep::RxPauseCheckCallId;
        m_setters.RxPause(i, pause);
    }
    for (int i = 0; i < Eep::RxSetCount; ++i)
        m_setters.SetRxFreq(i, list.number(rxField(i, "RingFreq"), 0));
    for (int i = 0; i < Eep::RxSetCount; ++i)
        m_setters.SetRxFlags(Eep::rxSet(i) + Eep::RxField::Flags, list.flag(rxField(i, "SpeakerStatus")),
            list.flag(rxField(i, "ExternAlarm")), list.flag(rxField(i, "EnaCallForward")));
    if (m_version > 9) {
        for (int i = 0; i < Eep::RxSetCount; ++i)
            m_images.EepStaging[Eep::rxSet(i) + Eep::RxField::AckLength]
                = quint8(positionMask(list, [i](int k) { return SetupFieldNames::rxDisplay(i, k); }));
    }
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
        const QString first
            = dial->text(QStringLiteral("Dial%1").arg(k), latin(SetupDefaults::Telegram)).left(Eep::TelegramDigits);
        const QString second = dial->text(QStringLiteral("Dial%1lt").arg(k), latin(SetupDefaults::Telegram));
        int hi = dial->integer(QStringLiteral("Dial%1H").arg(k), 0, 0, Eep::NibbleMax);
        int lo = dial->integer(QStringLiteral("Dial%1L").arg(k), 0, 0, Eep::NibbleMax);
        m_setters.SetShortDial(k, hi, lo, first, second);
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
    const QString none = latin(SetupDefaults::Telegram);
    for (int i = 0; i < Eep::TxSetCount; ++i)
        m_setters.SetTxRepTlgr(Eep::txSet(i) + Eep::TxField::Repeat, tx->trimmed(txField(i, "RepTlgr"), none));
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        const QString call = txField(i, "Transmit");
        const QString count = field(TxNoOfTones[i]);
        const int address = Eep::txSet(i) + Eep::TxField::Call;
        if (tx->isFilled(call) && tx->isFilled(count))
            m_setters.SetTxCallTlgr(address, tx->integer(count, 0), tx->trimmed(call));
        else
            m_setters.SetTxCallTlgr(address, 0, none);
    }
    m_images.EepStaging[Eep::TxGoToChannel] = quint8(tx->integer(field("TxGoToCh"), SetupDefaults::TxGoToCh, 0, 255));
    for (int i = 0; i < Eep::TxSetCount; ++i)
        m_setters.SetTxIdTlgr(Eep::txSet(i) + Eep::TxField::Identity, tx->trimmed(txField(i, "ReturId"), none));
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        const QString repeat = txField(i, "Pause");
        const QString callId = field(TxIdPause[i]);
        const bool both = tx->isFilled(repeat) && tx->isFilled(callId);
        m_setters.TxPause(i, both ? tx->integer(repeat, 0) : 0, both ? tx->integer(callId, 0) : 0);
    }
    for (int i = 0; i < Eep::TxSetCount; ++i)
        m_setters.SetTxSeparatorTone(
            Eep::txSet(i) + Eep::TxField::Separator, tx->trimmed(txField(i, "Sep"), latin(SetupDefaults::Separator)));
    const int mode = SetupReadings::txMode(*tx);
    if (mode < 0 || mode > Eep::TxModeMax)
        tx->refuse(field("TXNonePTTHM"), FieldError::Kind::OutOfRange);
    m_setters.SetTxMode(Eep::TxModeSet, mode);
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        m_setters.gTxExtMask = 0xFF;
        for (int k = 0; k < 8; ++k)
            (m_setters.*TxExtSetter[i])(k, tx->flag(SetupFieldNames::txExtended(i, k + 1)));
    }
    return true;
}

bool SetupBuild::buildToneTiming(const FieldValues &list, int callSeqMin)
{
    const auto required = [&](const TimingStep &step) {
        const auto value = list.integer(field(step.field));
        if (!value)
            return stop(step.whenEmpty);
        (m_setters.*step.setter)(*value);
        return true;
    };
    const auto all = [&](const auto &steps) { return std::all_of(std::begin(steps), std::end(steps), required); };

    const auto ccirNom = list.integer(field("CCIRNom"));
    if (!ccirNom || *ccirNom == 0)
        return stop(Msg::CCIRNomZero);
    m_setters.SetCCIRNom(*ccirNom);
    m_setters.SetCCIRExt(list.integer(field("CCIRExt"), 0), *ccirNom);
    if (!all(CCIRLimits))
        return false;

    // The extended-tone factor divides by the nominal length: 0 is refused like an empty one.
    const auto zveiNom = list.integer(field("ZVEINom"));
    if (!zveiNom || *zveiNom == 0)
        return stop(Msg::ZVEINom);
    m_setters.SetZVEINom(*zveiNom);
    const auto zveiExt = list.integer(field("ZVEIExt"));
    if (!zveiExt)
        return stop(Msg::ZVEIExt);
    m_setters.SetZVEIExt(*zveiExt, *zveiNom);
    if (!all(ZVEIAndTxTimes))
        return false;

    m_images.EepStaging[Eep::CallSeqMin] = quint8(callSeqMin);
    if (!all(Registers))
        return false;
    m_setters.SetTimelagEnc(list.integer(field("RegTimelagEnc"), 0));
    return true;
}

// ---------------------------------------------------------------- channel table

bool SetupBuild::SetUpChannels(const FieldValues &list)
{
    if (list.isEmpty(field("ChannelRangeMin")) || list.isEmpty(field("ChannelRangeMax")))
        return stop(Msg::ChannelRange);
    m_lowerHz = Synthesizer::megahertzToHz(*megahertz(list, "ChannelRangeMin"));
    m_upperHz = Synthesizer::megahertzToHz(*megahertz(list, "ChannelRangeMax"));
    // A raster of 0 has no channel index.
    m_rasterHz = Synthesizer::kilohertzToHz(kilohertz(list, "ChannelRaster").value_or(0));
    if (m_rasterHz <= 0)
        return stop(Msg::ChannelRaster);
    advance("...");

    const QList<FieldValues> rows = m_records.select(SetupQueries::RadioChannels, { m_setupId });
    m_scanList.clear();
    for (const FieldValues &row : rows) {
        if (row.isTrue(field("Scn")) && row.isFilled(field("Channel")))
            m_scanList.append(*row.integerIn(field("Channel"), 0, 99) + 1);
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
    s[Eep::ChannelNumberOffset] = 0;
    s[Eep::SubBandOffset] = quint8(n + 1);
    s[Eep::RxIndexOffset] = quint8(2 * (n + 1));
    s[Eep::TxIndexOffset] = quint8(4 * (n + 1));
    s[Eep::ChannelCount] = quint8(n);
    m_channelCount = n;
    return ScnPar();
}

bool SetupBuild::channelEntry(const FieldValues &row, int n, int k)
{
    struct Required {
        const char *field;
        const char *message;
    };
    static constexpr Required required[] = { { "Rx", Msg::RxChannel }, { "Tx", Msg::TxChannel },
        { "TxInhabit", Msg::TxInhabit }, { "Dub", Msg::Duplex } };
    bool missing = false;
    for (const Required &r : required) {
        if (row.isEmpty(field(r.field))) {
            stop(r.message);
            missing = true;
        }
    }
    if (missing)
        return false;
    if (row.isEmpty(field("Channel")))
        return stop(Msg::ChannelNumber);
    const int channel = *row.integerIn(field("Channel"), 0, 99);

    const qint64 rx = Synthesizer::kilohertzToHz(*kilohertz(row, "Rx"));
    const qint64 tx = Synthesizer::kilohertzToHz(*kilohertz(row, "Tx"));
    const auto rxIndex = channelIndex(rx, channel, Msg::RxChannelRange);
    if (!rxIndex)
        return false;
    const auto txIndex = channelIndex(tx, channel, Msg::TxChannelRange);
    if (!txIndex)
        return false;
    int txFlags = 0;
    const QString inhabit = row.trimmed(field("TxInhabit")).toUpper();
    if (inhabit == QLatin1String("PILOT"))
        txFlags |= Eep::TxIndexPilot;
    else if (inhabit == QLatin1String("CARR") || inhabit == QLatin1String("CARRIER"))
        txFlags |= Eep::TxIndexCarrier;
    if (row.isTrue(field("Dub")))
        txFlags |= Eep::TxIndexDuplex;

    const int subBand = (Synthesizer::vcoSubBand(tx, m_lowerHz, m_upperHz) * 16 & 0xF0)
        | Synthesizer::vcoSubBand(rx, m_lowerHz, m_upperHz);
    if (!m_setters.SetChannel(n, k, subBand, channel + 1, *rxIndex, *txIndex | txFlags))
        return stop(Msg::TooManyChannels);
    return true;
}

// Raster steps from the lower band edge. A frequency below the edge, or one whose index would
// not fit in the 12 bits below the flag bits, is refused with a message naming the channel.
std::optional<int> SetupBuild::channelIndex(qint64 fHz, int channel, const char *message)
{
    const qint64 index = Synthesizer::channelIndex(fHz, m_lowerHz, m_rasterHz);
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
    if (!scan) {
        m_records.insert("Scan",
            { { QStringLiteral("id"), m_setupId }, { QStringLiteral("LockTime"), SetupDefaults::ScanLockTime },
                { QStringLiteral("RssiTime"), SetupDefaults::ScanRssiTime },
                { QStringLiteral("ToneTime"), SetupDefaults::ScanToneTime },
                { QStringLiteral("RssiLevel"), SetupDefaults::ScanRssiLevel },
                { QStringLiteral("AutoTime"), SetupDefaults::ScanAutoTime }, { QStringLiteral("AutoScn"), 0 },
                { QStringLiteral("ChNo"), int(m_scanList.size()) },
                { QStringLiteral("List"), latin(SetupDefaults::ScanList) } });
        scan = m_records.first(SetupQueries::ScanOfSetup, { m_setupId });
    }
    if (!m_scanList.isEmpty() && !buildScanList(*scan))
        return false;
    return buildCallForward();
}

bool SetupBuild::buildScanList(const FieldValues &scan)
{
    auto &s = m_images.EepStaging;
    s[Eep::ScanLockTime] = quint8(scaledByte(scan, "LockTime", 10));
    s[Eep::ScanRssiTime] = quint8(scaledByte(scan, "RssiTime", 10));
    s[Eep::ScanToneTime] = quint8(scaledByte(scan, "ToneTime", 10));
    s[Eep::ScanRssiLevel] = quint8(scaledByte(scan, "RssiLevel", 1));
    s[Eep::ScanAuto] = quint8(scan.integer(field("AutoTime"), 0, 0, Eep::ScanAutoTimeMask)
        | (scan.isTrue(field("AutoScn")) ? Eep::ScanAutoStart : 0));

    const QString list = scan.trimmed(field("List"));
    if (!list.isEmpty() && list != QLatin1String(SetupDefaults::ScanList))
        m_scanList = scanListOf(list);
    const int count = int(m_scanList.size());
    if (count > Eep::ScanListMax)
        return stop(Msg::TooManyScanChannels);
    // The list lies directly below the call-forward record and ends with a 0 at 483.
    const int p = Eep::CallForward - (count + 1);
    if (p < Eep::ChannelTable + Eep::ChannelEntryBytes * (m_channelCount + 1))
        return stop(Msg::ScanListOverlap);
    s[Eep::ScanCount] = quint8(count);
    s[Eep::ScanListOffset] = quint8((p - Eep::ChannelTable) >> 8);
    s[Eep::ScanListOffset + 1] = quint8(p - Eep::ChannelTable);
    for (int j = 0; j < count; ++j)
        s[p + j] = quint8(m_scanList[j]);
    s[Eep::CallForward - 1] = 0;
    return true;
}

bool SetupBuild::buildCallForward()
{
    const auto channel = SetupReadings::callForwardChannel(m_records, m_setupId);
    if (!channel)
        return true;
    constexpr int CallForwardChannel = 100;
    const qint64 tx = Synthesizer::kilohertzToHz(*kilohertz(*channel, "Tx"));
    const auto index = channelIndex(tx, CallForwardChannel, Msg::TxChannelRange);
    if (!index)
        return false;
    auto &s = m_images.EepStaging;
    s[Eep::CallForwardSubBand]
        = quint8((Synthesizer::vcoSubBand(tx, m_lowerHz, m_upperHz) * 16 & 0xF0) | Eep::CallForwardMarker);
    s[Eep::CallForwardIndex] = quint8(*index >> 8);
    s[Eep::CallForwardIndex + 1] = quint8(*index);

    int ring = 0;
    if (const auto txExt = m_records.first(SetupQueries::CallForwardTxExt, { m_setupId })) {
        advance(".");
        buildCallForwardTxSet(*txExt);
        ring = txExt->integer(field("RingNo"), 0, 0, Eep::NibbleMax)
            | (txExt->isTrue(field("SpeakerStatus")) ? 0x10 : 0);
    }
    s[Eep::CallForwardRing] = quint8(ring);
    return true;
}

void SetupBuild::buildCallForwardTxSet(const FieldValues &txExt)
{
    const int b = Eep::CallForwardTxSet;
    const QString none = latin(SetupDefaults::Telegram);
    m_setters.SetTxRepTlgr(b + Eep::TxField::Repeat, txExt.trimmed(field("RepTlg"), none));
    if (txExt.isFilled(field("NoOfTones")) && txExt.isFilled(field("Transmit")))
        m_setters.SetTxCallTlgr(
            b + Eep::TxField::Call, txExt.integer(field("NoOfTones"), 0), txExt.trimmed(field("Transmit")));
    else
        m_setters.SetTxCallTlgr(b + Eep::TxField::Call, 0, none);
    // The call-forward record carries no identity telegram.
    m_setters.SetTxIdTlgr(b + Eep::TxField::Identity, none);
    int repeat = 0;
    int callId = 0;
    if (txExt.isFilled(field("Pause")) && txExt.isFilled(field("IdPause"))) {
        repeat = pauseNibble(txExt, field("Pause"), Msg::RepCallPauseWarning, Msg::RepPauseTitle);
        callId = pauseNibble(txExt, field("IdPause"), Msg::CallIdPauseWarning, Msg::IdPauseTitle);
    }
    m_images.EepStaging[b + Eep::TxField::Pauses] = quint8(repeat << 4 | callId);
    m_setters.SetTxSeparatorTone(
        b + Eep::TxField::Separator, txExt.trimmed(field("Sep"), latin(SetupDefaults::Separator)));
    m_setters.gTxExtMask = 0xFF;
    for (int k = 0; k < 8; ++k)
        m_setters.SetTxExtMask(b + Eep::TxField::ExtMask, k, txExt.flag(QStringLiteral("Ext%1").arg(k + 1)));
}

// ---------------------------------------------------------------- extended image

bool SetupBuild::EEPDataExt()
{
    if (unloadEditors)
        unloadEditors();
    m_status = latin(Msg::CheckingExtDatabase);
    m_dialogs.showStatus(m_status);
    return runGuarded(m_dialogs, "SetUpChExt", [this] {
        if (!m_records.first(SetupQueries::SetupById, { m_setupId })) {
            m_dialogs.showError(latin(Msg::ExtNoRecord));
            return false;
        }
        return SetUpChExt() && m_images.fEepExtError == 0;
    });
}

bool SetupBuild::SetUpChExt()
{
    advance("...");
    m_records.exec(SetupQueries::DeleteChannelsWithoutNumber, { m_setupId });
    const QList<FieldValues> rows = m_records.select(SetupQueries::ChannelsOfSetup, { m_setupId });
    if (rows.isEmpty()) {
        m_images.fEepExtError = 99;
        return false;
    }
    // The call-forward channel travels in the main image. A channel stored twice is listed once.
    QList<int> extended;
    for (const FieldValues &row : rows) {
        const int channel = *row.integerIn(field("Channel"), 0, EepExt::CallForwardChannel);
        if (channel < EepExt::CallForwardChannel && row.isTrue(field("ChExt")) && !extended.contains(channel))
            extended.append(channel);
    }
    const int n = int(extended.size());
    if (n > EepExt::MaxChannels)
        return stop(Msg::ExtChannelCount);
    m_images.PrepareExtStaging(n);
    if (n == 0)
        return false;

    auto &e = m_images.EepExtStaging;
    for (int j = 0; j < n; ++j) {
        e[EepExt::ChannelList + j] = quint8(extended[j] + 1);
        const int header = EepExt::firstHeader(n) + EepExt::HeaderLength * j;
        e[EepExt::headerOffsets(n) + 2 * j] = quint8(header >> 8);
        e[EepExt::headerOffsets(n) + 2 * j + 1] = quint8(header);
    }
    e[EepExt::ChannelList + n] = 0;
    e[EepExt::headerOffsets(n) + 2 * n] = 0;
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
    auto &e = m_images.EepExtStaging;
    e[header + EepExt::HeaderChannel] = quint8(channel + 1);
    for (const Kind &kind : kinds) {
        for (const FieldValues &row : m_records.select(kind.query, { m_setupId, channel })) {
            advance(".");
            int type = row.integer(field("Type"), 0);
            if (type < 1 || type > EepExt::SetupTypes) {
                m_dialogs.message(latin(kind.typeMessage));
                type = 1;
            }
            int offset = EepExt::StandardSetup;
            if (!row.isTrue(field("UseStandard"))) {
                if (record + kind.length > EepExt::Size)
                    return stop(Msg::ExtFull);
                offset = record;
                (this->*kind.write)(record, row);
                record += kind.length;
            }
            const int slot = header + kind.slot(type);
            e[slot] = quint8(offset >> 8);
            e[slot + 1] = quint8(offset);
        }
    }
    return true;
}

void SetupBuild::buildRxRecord(int a, const FieldValues &row)
{
    auto &e = m_images.EepExtStaging;
    const QString none = latin(SetupDefaults::Telegram);
    const int callLength = row.integer(field("CallLen"), 0, 0, Eep::NibbleMax);
    e[a + Eep::RxField::CallLength] = quint8(callLength >= 1 && callLength <= 8 ? callLength : 0);
    m_setters.SetRxCallExt(a + Eep::RxField::Call, row.trimmed(field("CallTlg"), none));
    m_setters.SetRxAckExt(a + Eep::RxField::Ack, row.trimmed(field("AckTlg"), none));
    e[a + Eep::RxField::Flags] = quint8((row.isTrue(field("SpeakerStatus")) ? Eep::RxFlagSpeaker : 0)
        | (row.isTrue(field("EnaCallForward")) ? Eep::RxFlagCallForward : 0)
        | (row.isTrue(field("ExternAlarm")) ? Eep::RxFlagExternAlarm : 0));
    e[a + Eep::RxField::Pause] = quint8(row.integer(field("Pause"), 0, 0, Eep::NibbleMax)
        | (row.isTrue(field("CallIdPause")) ? Eep::RxPauseCheckCallId : 0));
    m_setters.SetNibblePairExt(a + Eep::RxField::Ring, row.integer(field("RingLev"), 0, 0, Eep::NibbleMax),
        row.integer(field("RingNo"), 0, 0, Eep::NibbleMax));
    const int period = RingTone::period(row.number(field("RingFreq"), 0));
    e[a + Eep::RxField::RingPeriod] = quint8(period >> 8);
    e[a + Eep::RxField::RingPeriod + 1] = quint8(period);
    e[a + Eep::RxField::AckLength] = quint8(positionMask(row, [](int k) { return QStringLiteral("RxDsp%1").arg(k); }));
}

void SetupBuild::buildTxRecord(int a, const FieldValues &row)
{
    auto &e = m_images.EepExtStaging;
    const QString none = latin(SetupDefaults::Telegram);
    m_setters.SetTxRepTlgExt(a + Eep::TxField::Repeat, row.trimmed(field("RepTlg"), none));
    const int tones = row.integer(field("NoOfTones"), 0);
    m_setters.SetTxCallTlgExt(a + Eep::TxField::Call, tones, row.trimmed(field("Transmit"), none));
    if (tones == 0)
        e[a + Eep::TxField::NoOfTones] = 0xFF;
    m_setters.SetTxIdTlgExt(a + Eep::TxField::Identity, row.trimmed(field("ReturId"), none));
    const int repeat = pauseNibble(row, field("Pause"), Msg::RepCallPauseWarning, Msg::RepPauseExtTitle);
    const int callId = pauseNibble(row, field("IdPause"), Msg::CallIdPauseWarning, Msg::IdPauseExtTitle);
    m_setters.SetNibblePairExt(a + Eep::TxField::Pauses, repeat, callId);
    m_setters.SetTxSeparator(a + Eep::TxField::Separator, row.trimmed(field("Sep"), latin(SetupDefaults::Separator)));
    const int mode = Eep::TxModeBits[row.integer(field("Ptt"), 0, 0, Eep::TxModeMax)];
    e[a + Eep::TxField::NoOfTones] = quint8((e[a + Eep::TxField::NoOfTones] & Eep::NibbleMax) | mode);
    m_setters.gTxExtMask = 0xFF;
    for (int k = 0; k < 8; ++k)
        m_setters.SetTxExtMaskExt(a + Eep::TxField::ExtMask, k, row.flag(QStringLiteral("Ext%1").arg(k + 1)));
}
