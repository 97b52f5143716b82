// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupImport.h"

#include "BandTable.h"
#include "DatabaseMessages.h"
#include "ImageView.h"
#include "Latin.h"
#include "SetupDefaults.h"
#include "SetupFieldNames.h"
#include "Synthesizer.h"
#include "TelegramSets.h"

#include <QSet>

#include <cmath>

namespace Msg = DatabaseMessages;
using Icon = UserDialogs::Icon;
using namespace SetupFieldNames;

namespace {

QString field(const char *name) { return latin(name); }

int flagOf(bool set) { return set ? -1 : 0; }

// Eight flags of a set's positions 1-8.
void positionFlags(QVariantMap &row, const Codec::Positions &positions, const std::function<QString(int)> &name)
{
    for (int k = 0; k < Eep::Positions; ++k)
        row[name(k + 1)] = flagOf(positions[k]);
}

QString extendedTone(int k) { return QStringLiteral("Ext%1").arg(k); }
QString displayPosition(int k) { return QStringLiteral("RxDsp%1").arg(k); }

QVariant ringFrequencyOf(const RxSet &set) { return set.ringHz ? QVariant(int(*set.ringHz)) : QVariant(); }

// A radio-type byte of the VHF1 family also takes the VHF bands.
bool familyTakes(int family, const Band &band)
{
    return band.family == family || (family == Eep::FamilyVhf1 && band.family == Eep::FamilyVhf);
}

// The columns of a transmit set that the call-forward set and the transmit records share.
void txRecordColumns(QVariantMap &row, const TxSet &set)
{
    row[field("RepTlg")] = set.repeat;
    row[field("Ptt")] = set.ptt;
    row[field("NoOfTones")] = set.tones;
    row[field("Transmit")] = set.call;
    row[field("ReturId")] = set.identity;
    positionFlags(row, set.extended, extendedTone);
    row[field("Pause")] = set.repeatPause;
    row[field("IdPause")] = set.callIdPause;
    row[field("Chocie")] = set.wildcards;
    row[field("Sep")] = set.separator;
}

} // namespace

SetupImport::SetupImport(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId)
    : m_records(database.connection()), m_images(images), m_dialogs(dialogs), m_setupId(setupId)
{
}

void SetupImport::section(int address)
{
    m_status += QStringLiteral("%1\\").arg(address);
    m_dialogs.showStatus(QStringLiteral("%1 %2").arg(m_status).arg(address));
}

// ---------------------------------------------------------------- main image

bool SetupImport::WriteToDataBase()
{
    m_status = latin(Msg::CopyStatus);
    m_dialogs.showStatus(m_status + QStringLiteral(" 0"));
    return runGuarded(m_dialogs, Msg::ImportTitle, [this] {
        Transaction transaction(m_records.database());
        if (!importMain())
            return false;
        transaction.commit();
        return true;
    });
}

bool SetupImport::importMain()
{
    const auto list = m_records.first(SetupQueries::SetupById, { m_setupId });
    if (!list) {
        m_dialogs.message(latin(Msg::NoRecord), latin(Msg::ImportTitle), Icon::Stop);
        return false;
    }
    const QString name = list->trimmed(field("LastName"));
    QVariantMap fields;
    importBand(*list, fields);
    importGeneral(fields);
    section(Eep::ShortDial);
    importShortDial(name);
    section(Eep::TxSet);
    importTransmitSets(name);
    section(Eep::RxSet);
    importReceiveSets(fields);
    section(Eep::CCIRNom);
    importToneTiming(fields);
    section(Eep::RxR);
    section(Eep::ChannelCount);
    if (!importChannels())
        return false;
    importCallForwardTxSet();
    importScan();
    m_records.update("List", fields, SetupQueries::WhereSetupKey, { m_setupId });
    return true;
}

void SetupImport::importBand(const FieldValues &list, QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    const int typeByte = d[Eep::RadioType];
    const int family = Codec::decodeFamily(typeByte);
    double raster = Codec::decodeRasterKHz(typeByte);
    // The lower band edge from its receive divider, in whole MHz.
    const qint64 total = qint64(d.word(Eep::RxN)) * Synthesizer::Prescaler + d[Eep::RxA];
    const double vco = std::nearbyint(double(total) * raster / 1000.0);
    const double offset = double(Synthesizer::RxOffsetHz) / 1e6;
    const double f = family == 0 ? 0 : (vco > offset ? vco - offset : vco);

    std::optional<Band> band;
    if (family == 0) {
        const bool vhf = m_dialogs.question(latin(Msg::SelectBand), latin(Msg::SelectBandTitle),
                             UserDialogs::Yes | UserDialogs::No, UserDialogs::No, Icon::Stop)
            == UserDialogs::Yes;
        band = BandTable::byCode(vhf ? 0 : 1);
        raster = 12.5;
        m_dialogs.message(latin(vhf ? Msg::ChoseVhf : Msg::ChoseUhf) + latin(Msg::ChoseRaster));
    } else {
        const auto found = BandTable::byCode(BandTable::BandOfFrequency(f));
        if (found && familyTakes(family, *found))
            band = found;
    }

    fields[field("ChannelRaster")] = raster;
    m_rasterKHz = raster;
    if (band) {
        fields[field("RadioType")] = latin(band->name);
        fields[field("ChannelRangeMin")] = band->lowerMHz;
        fields[field("ChannelRangeMax")] = band->upperMHz;
        m_lowerMHz = band->lowerMHz;
        return;
    }
    m_lowerMHz = list.number(field("ChannelRangeMin"));
    const double upper = list.number(field("ChannelRangeMax"), 0);
    if ((m_lowerMHz.value_or(0) == 0 || upper == 0) && f > 0) {
        fields[field("ChannelRangeMin")] = f;
        fields[field("ChannelRangeMax")] = f + 30;
        m_lowerMHz = f;
    }
}

void SetupImport::importGeneral(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    m_version = d[Eep::Version];
    fields[field("SWVersion")] = d.hexByte(Eep::Version);
    fields[field("ToneSystem")] = latin(d[Eep::ToneSystem] == Eep::ToneSystemCCIR ? "CCIR" : "ZVEI");
    fields[field("CustomName")] = d.text(Eep::CustomName, Eep::CustomNameLength);
    fields[field("SerialNumber")] = d.trimmedText(Eep::SerialNumber, Eep::SerialNumberLength);
    fields[field("DisplayId")] = d.trimmedText(Eep::DisplayId, Eep::DisplayIdLength);
    fields[field("RegTimelagEnc")] = d.scaled(Eep::TimelagEncScale);
    fields[field("NotUsed")] = d.trimmedText(Eep::NotUsed, Eep::NotUsedLength);
    fields[field("SWRev")] = d.hexByte(Eep::SWRev);
    fields[field("CheckSum")] = d.hexByte(Eep::CheckSum);
    fields[field("EnableFact")] = d.hexByte(Eep::EnableFact);
    fields[field("EarVolume")] = d.nibbles(Eep::EarVolume).low;
    fields[field("LsVolume")] = d.nibbles(Eep::LsVolume).low;
    fields[field("LastChannel")] = d[Eep::LastChannel] > 99 ? 0 : d[Eep::LastChannel];
}

void SetupImport::importShortDial(const QString &name)
{
    const ImageView d { m_images.EepImage.Data };
    const QString none = latin(SetupDefaults::Telegram);
    QVariantMap dial;
    for (int k = 0; k < Eep::ShortDialCount; ++k) {
        const int a = Eep::shortDial(k);
        const QString first = d.telegram(a);
        const QString second = d.telegram(a + Eep::TelegramLength);
        // The type byte holds the first type digit in its high nibble, as the build writes it.
        const Codec::Nibbles type = d.nibbles(a + Eep::ShortDialTypeOffset);
        dial[QStringLiteral("Dial%1").arg(k)] = first == none ? QString() : first;
        dial[QStringLiteral("Dial%1lt").arg(k)] = second == none ? QString() : second;
        dial[QStringLiteral("Dial%1H").arg(k)] = type.high;
        dial[QStringLiteral("Dial%1L").arg(k)] = type.low;
    }
    if (m_records.first(SetupQueries::DialOfSetup, { m_setupId })) {
        m_records.update("Dial", dial, SetupQueries::WhereSetup, { m_setupId });
    } else {
        dial[field("id")] = m_setupId;
        dial[field("Name")] = name;
        m_records.insert("Dial", dial);
    }
}

void SetupImport::importTransmitSets(const QString &name)
{
    const ImageView d { m_images.EepImage.Data };
    QVariantMap tx { { field("id"), m_setupId }, { field("Name"), name } };
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        const TxSet set = TxSet::read(d, Eep::txSet(i));
        tx[txField(i, "RepTlgr")] = set.repeat;
        tx[field(TxNoOfTones[i])] = set.tones;
        tx[txField(i, "Transmit")] = set.call;
        tx[txField(i, "ReturId")] = set.identity;
        positionFlags(tx, set.extended, [i](int k) { return txExtended(i, k); });
        tx[txField(i, "Pause")] = set.repeatPause;
        tx[field(TxIdPause[i])] = set.callIdPause;
        tx[field(TxChoice[i])] = set.wildcards;
        tx[txField(i, "Sep")] = set.separator;
        if (i == Eep::TxModeSet)
            tx[field("TXNonePTTHM")] = set.ptt;
    }
    tx[field("TxGoToCh")] = d[Eep::TxGoToChannel] == Eep::NoValue ? QVariant() : d[Eep::TxGoToChannel];
    m_records.exec(SetupQueries::DeleteTxOfSetup, { m_setupId });
    m_records.insert("Tx", tx);
}

void SetupImport::importReceiveSets(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        const RxSet set = RxSet::read(d, Eep::rxSet(i));
        const bool callLength = set.callLength <= Eep::TelegramDigits;
        fields[rxField(i, "CallLen")] = callLength ? QVariant(set.callLength) : QVariant();
        fields[rxField(i, "CallTlgr")] = set.call.left(callLength ? set.callLength : 0);
        fields[rxField(i, "AckLen")] = set.ackLength <= Eep::TelegramDigits ? set.ackLength : 0;
        fields[rxField(i, "AckTlgr")] = set.ack;
        // From version 10 on the acknowledge-length byte is the display-position mask.
        positionFlags(
            fields, m_version > 9 ? set.display : Codec::Positions {}, [i](int k) { return rxDisplay(i, k); });
        fields[rxField(i, "SpeakerStatus")] = flagOf(set.speaker);
        fields[rxField(i, "EnaCallForward")] = flagOf(set.callForward);
        fields[rxField(i, "ExternAlarm")] = flagOf(set.externAlarm);
        fields[rxField(i, "Pause")] = set.pause;
        fields[field(ChkCallIdPause[i])] = flagOf(set.checkCallId);
        fields[rxField(i, "RingLevel")] = set.ringLevel;
        fields[rxField(i, "RingNo")] = set.ringNumber;
        fields[rxField(i, "RingFreq")] = ringFrequencyOf(set);
    }
}

void SetupImport::importToneTiming(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    struct Scaled {
        const char *field;
        const Eep::ScaledByte &scale;
    };
    static constexpr Scaled scaled[] = {
        { "CCIRNom", Eep::CCIRNomScale },
        { "ZVEINom", Eep::ZVEINomScale },
        { "CCIRMin", Eep::CCIRMinScale },
        { "ZVEIMin", Eep::ZVEIMinScale },
        { "CCIRMax", Eep::CCIRMaxScale },
        { "ZVEIMax", Eep::ZVEIMaxScale },
        { "RegTimelagMax", Eep::TimelagMaxScale },
        { "TxOn", Eep::TxOnScale },
        { "TxOff", Eep::TxOffScale },
        { "RegTimelagMin", Eep::TimelagMinScale },
        { "RegTimelagDec", Eep::TimelagDecScale },
    };
    for (const Scaled &f : scaled)
        fields[field(f.field)] = d.scaled(f.scale);
    fields[field("CCIRExt")] = Codec::decodeExtFactor(d[Eep::CCIRExt], d[Eep::CCIRNom]);
    fields[field("ZVEIExt")] = Codec::decodeExtFactor(d[Eep::ZVEIExt], d[Eep::ZVEINom]);
    fields[field("RegCallSeqMin")] = d[Eep::CallSeqMin] == Eep::NoValue ? QVariant() : d[Eep::CallSeqMin];
    // The registers take at most 25 calls in a sequence.
    fields[field("RegCallSeqMax")] = std::min(d.scaled(Eep::CallSeqMaxScale), 25);
}

// A channel frequency in kHz from a two-byte index (12 bits; the flags above are not part of it).
double SetupImport::channelKHz(int indexAddress) const
{
    if (!m_lowerMHz)
        throw FieldError { QStringLiteral("List.ChannelRangeMin"), QString(), FieldError::Kind::NotANumber };
    const ImageView d { m_images.EepImage.Data };
    return Codec::decodeChannelIndex(d.word(indexAddress)) * m_rasterKHz + *m_lowerMHz * 1000;
}

bool SetupImport::importChannels()
{
    const ImageView d { m_images.EepImage.Data };
    const int n = d[Eep::ChannelCount];
    const auto stop = [this](const char *message) {
        m_dialogs.message(latin(message), latin(Msg::ImportTitle), Icon::Stop);
        return false;
    };
    if (n < 1)
        return stop(Msg::ImportNoChannel);
    // The four arrays of n + 1 entries must lie inside the image.
    if (n > 99 || Eep::ChannelTable + Eep::ChannelEntryBytes * (n + 1) > Eep::Size)
        return stop(Msg::ImportChannelNumber);

    m_records.exec(SetupQueries::DeleteChannelsOfSetup, { m_setupId });
    int count = 0;
    const auto add = [&](const QVariantMap &row) {
        m_records.insert("Channels", row);
        m_dialogs.showStatus(QStringLiteral("%1 %2").arg(m_status).arg(++count));
    };
    const QVariantMap common { { field("id"), m_setupId }, { field("ChExt"), 0 }, { field("Scn"), 0 } };
    if (d[Eep::CallForward] != Eep::Fill) {
        QVariantMap row = common;
        row[field("Channel")] = 100;
        row[field("TxBn")] = d.nibbles(Eep::CallForwardSubBand).high;
        row[field("RxBn")] = 0;
        row[field("Tx")] = channelKHz(Eep::CallForwardIndex);
        row[field("Dub")] = 0;
        row[field("TxInhabit")] = latin(SetupDefaults::TxInhabit);
        add(row);
    }
    const int entries = n + 1;
    for (int k = 0; k < n; ++k) {
        const int c = d[Eep::ChannelTable + k];
        if (c < 1 || c > 99)
            break;
        const Codec::Nibbles subBand = d.nibbles(Eep::ChannelTable + entries + k);
        const int rx = Eep::ChannelTable + 2 * entries + 2 * k;
        const int tx = Eep::ChannelTable + 4 * entries + 2 * k;
        const int txFlags = Codec::channelIndexFlags(d.word(tx));
        QVariantMap row = common;
        row[field("Channel")] = c - 1;
        row[field("TxBn")] = subBand.high;
        row[field("RxBn")] = subBand.low;
        row[field("Rx")] = channelKHz(rx);
        row[field("Tx")] = channelKHz(tx);
        row[field("Dub")] = flagOf(txFlags & Eep::TxIndexDuplex);
        row[field("TxInhabit")] = latin(txFlags & Eep::TxIndexCarrier ? "CARR"
                : txFlags & Eep::TxIndexPilot                         ? "PILOT"
                                                                      : SetupDefaults::TxInhabit);
        add(row);
    }
    return true;
}

void SetupImport::importCallForwardTxSet()
{
    const ImageView d { m_images.EepImage.Data };
    if (d[Eep::CallForward] == Eep::Fill) {
        m_records.exec(SetupQueries::DeleteCallForwardTxExt, { m_setupId });
        return;
    }
    QVariantMap row;
    txRecordColumns(row, TxSet::read(d, Eep::CallForwardTxSet));
    row[field("ReturId")] = QString(); // the call-forward set carries no identity telegram
    row[field("RingNo")] = d.nibbles(Eep::CallForwardRing).low;
    row[field("SpeakerStatus")] = flagOf(d.flag(Eep::CallForwardRing, Eep::CallForwardSpeaker));
    if (m_records.first(SetupQueries::CallForwardTxExt, { m_setupId })) {
        m_records.update("TxExt", row, SetupQueries::WhereCallForward, { m_setupId });
    } else {
        row[field("id")] = m_setupId;
        row[field("Type")] = 1;
        row[field("Ch")] = 100;
        m_records.insert("TxExt", row);
    }
}

void SetupImport::importScan()
{
    const ImageView d { m_images.EepImage.Data };
    const int m = d[Eep::ScanCount];
    const int p = d.word(Eep::ScanListOffset) + Eep::ChannelTable;
    const bool valid = m > 0 && m <= Eep::ScanListMax && d[Eep::ScanListOffset] != Eep::Fill
        && d[Eep::ScanListOffset + 1] != Eep::Fill && p + m <= Eep::Size;
    if (!valid) {
        m_records.exec(SetupQueries::DeleteScanOfSetup, { m_setupId });
        return;
    }
    QString list;
    for (int j = 0; j < m; ++j) {
        const int b = d[p + j];
        if (m_records.first(SetupQueries::ChannelByNumber, { m_setupId, b - 1 })) {
            list += QStringLiteral("%1/").arg(b);
            m_records.exec(SetupQueries::MarkScanChannel, { m_setupId, b - 1 });
        }
    }
    const QVariantMap scan {
        { field("LockTime"), d.scaled(Eep::ScanLockTimeScale) },
        { field("RssiTime"), d.scaled(Eep::ScanRssiTimeScale) },
        { field("ToneTime"), d.scaled(Eep::ScanToneTimeScale) },
        { field("RssiLevel"), d.scaled(Eep::ScanRssiLevelScale) },
        { field("AutoTime"), Codec::decodeAutoScanTime(d[Eep::ScanAuto]) },
        { field("AutoScn"), flagOf(d.flag(Eep::ScanAuto, Eep::ScanAutoStart)) },
        { field("ChNo"), m },
        { field("List"), list },
    };
    if (m_records.first(SetupQueries::ScanOfSetup, { m_setupId })) {
        m_records.update("Scan", scan, SetupQueries::WhereSetup, { m_setupId });
    } else {
        QVariantMap row = scan;
        row[field("id")] = m_setupId;
        m_records.insert("Scan", row);
    }
}

// ---------------------------------------------------------------- extended image

bool SetupImport::WriteToDataBaseExt()
{
    m_status = latin(Msg::SavingStatus);
    m_dialogs.showStatus(m_status);
    if (!checkExtHeader())
        return false;
    return runGuarded(m_dialogs, "WriteToDataBaseExt", [this] {
        Transaction transaction(m_records.database());
        importExt();
        transaction.commit();
        return true;
    });
}

// Every offset is checked before the database is touched: a header or record that would reach
// past the image's end is refused like one below the list.
bool SetupImport::checkExtHeader()
{
    const ImageView e { m_images.EepExtImage };
    const auto stop = [this](const char *message) {
        m_dialogs.message(latin(message), QString(), Icon::Stop);
        return false;
    };
    if (e[EepExt::Signature] != EepExt::SignatureValue)
        return stop(Msg::ExtFirstByte);
    if (e[EepExt::SetupType] != EepExt::SetupTypeValue)
        return stop(Msg::ExtFormat);
    const int n = e[EepExt::ChannelCount];
    if (n < 1 || n > EepExt::MaxChannels)
        return stop(Msg::ExtChannelCount);
    QSet<int> channels;
    for (int k = 0; k < n; ++k) {
        const int channel = e[EepExt::ChannelList + k] - 1;
        if (channel < 0 || channel >= EepExt::CallForwardChannel || channels.contains(channel))
            return stop(Msg::ExtChannelNumber);
        channels.insert(channel);
    }
    const auto recordFits = [](int offset, int limit, int length) {
        return offset == EepExt::StandardSetup || offset > limit || offset + length <= EepExt::Size;
    };
    for (int k = 0; k < n; ++k) {
        const int header = e.word(EepExt::headerOffsets(n) + 2 * k);
        if (header < EepExt::MinHeaderOffset || header + EepExt::HeaderLength > EepExt::Size)
            return stop(Msg::ExtIndex);
        for (int t = 1; t <= EepExt::SetupTypes; ++t) {
            if (!recordFits(e.word(header + EepExt::headerRx(t)), EepExt::MaxRxRecordOffset, EepExt::RxRecordLength)
                || !recordFits(e.word(header + EepExt::headerTx(t)), EepExt::MaxTxRecordOffset, EepExt::TxRecordLength))
                return stop(Msg::ExtIndex);
        }
    }
    return true;
}

void SetupImport::importExt()
{
    const ImageView e { m_images.EepExtImage };
    const int n = e[EepExt::ChannelCount];
    const auto header = [&](int k) { return e.word(EepExt::headerOffsets(n) + 2 * k); };
    const auto channel = [&](int k) { return e[EepExt::ChannelList + k] - 1; };

    m_records.exec(SetupQueries::DeleteRadioRxExt, { m_setupId });
    for (int k = 0; k < n; ++k) {
        for (int t = 1; t <= EepExt::SetupTypes; ++t) {
            const int offset = e.word(header(k) + EepExt::headerRx(t));
            if (offset <= EepExt::MaxRxRecordOffset)
                m_records.insert("RxExt", rxExtRow(channel(k), t, offset));
        }
    }
    m_records.exec(SetupQueries::DeleteRadioTxExt, { m_setupId });
    for (int k = 0; k < n; ++k) {
        for (int t = 1; t <= EepExt::SetupTypes; ++t) {
            const int offset = e.word(header(k) + EepExt::headerTx(t));
            if (offset <= EepExt::MaxTxRecordOffset)
                m_records.insert("TxExt", txExtRow(channel(k), t, offset));
        }
    }
    // Only the channels of this image keep extended setups.
    m_records.exec(SetupQueries::ClearExtendedChannels, { m_setupId });
    for (int k = 0; k < n; ++k) {
        if (m_records.exec(SetupQueries::MarkExtendedChannel, { m_setupId, channel(k) }) == 0)
            m_dialogs.message(latin(Msg::ExtNoChannel), QString(), Icon::Stop);
    }
}

QVariantMap SetupImport::rxExtRow(int channel, int type, int a) const
{
    const ImageView e { m_images.EepExtImage };
    QVariantMap row { { field("id"), m_setupId }, { field("Type"), type }, { field("Ch"), channel } };
    if (a == EepExt::StandardSetup) {
        row[field("UseStandard")] = -1;
        row[field("CallTlg")] = QString();
        row[field("AckTlg")] = QString();
        positionFlags(row, {}, displayPosition);
        for (const char *name : { "SpeakerStatus", "ExternAlarm", "CallIdPause", "RingLev", "RingNo", "RingFreq" })
            row[field(name)] = 0;
        return row;
    }
    // A telegram has at most 8 digits; a longer length is none, as the build writes it.
    const RxSet set = RxSet::read(e, a);
    int callLength = Codec::lowNibble(set.callLength);
    if (callLength > Eep::TelegramDigits)
        callLength = 0;
    row[field("UseStandard")] = 0;
    row[field("CallLen")] = callLength;
    row[field("CallTlg")] = set.call.left(callLength);
    row[field("AckTlg")] = set.ack;
    positionFlags(row, set.display, displayPosition);
    row[field("SpeakerStatus")] = flagOf(set.speaker);
    row[field("EnaCallForward")] = flagOf(set.callForward);
    row[field("ExternAlarm")] = flagOf(set.externAlarm);
    row[field("Pause")] = set.pause;
    row[field("CallIdPause")] = flagOf(set.checkCallId);
    row[field("RingLev")] = set.ringLevel;
    row[field("RingNo")] = set.ringNumber;
    row[field("RingFreq")] = ringFrequencyOf(set);
    return row;
}

QVariantMap SetupImport::txExtRow(int channel, int type, int a) const
{
    const ImageView e { m_images.EepExtImage };
    QVariantMap row { { field("id"), m_setupId }, { field("Type"), type }, { field("Ch"), channel } };
    if (a == EepExt::StandardSetup) {
        row[field("UseStandard")] = -1;
        for (const char *name : { "RepTlg", "Transmit", "ReturId", "Sep" })
            row[field(name)] = QString();
        for (const char *name : { "Ptt", "NoOfTones", "Pause", "IdPause", "Chocie" })
            row[field(name)] = 0;
        positionFlags(row, {}, extendedTone);
        return row;
    }
    row[field("UseStandard")] = 0;
    txRecordColumns(row, TxSet::read(e, a));
    return row;
}
