#include "SetupImport.h"

#include "BandTable.h"
#include "DatabaseMessages.h"
#include "DigitCodec.h"
#include "SetupDefaults.h"
#include "SetupFieldNames.h"
#include "Synthesizer.h"
#include "TextField.h"

#include <QSet>

#include <cmath>

namespace Msg = DatabaseMessages;
using Icon = UserDialogs::Icon;
using namespace SetupFieldNames;

namespace {

QString latin(const char *text) { return QString::fromLatin1(text); }
QString field(const char *name) { return latin(name); }

int flagOf(bool set) { return set ? -1 : 0; }

// The transmit mode (PTT selection) of a tone-count byte.
int txModeOf(int byte)
{
    for (int mode = 1; mode < 4; ++mode) {
        if ((byte & Eep::TxModeMask) == Eep::TxModeBits[mode])
            return mode;
    }
    return 0;
}

QString separatorOf(int byte) { return QStringLiteral("Tone ") + DigitCodec::hexByte(byte & 0x0F).right(1); }

// A ring tone period in microseconds as a frequency in Hz; FF FF is none.
QVariant ringFrequencyOf(int hi, int lo)
{
    if (hi == 0xFF && lo == 0xFF)
        return QVariant();
    const int period = hi << 8 | lo;
    return period > 0 ? int(std::nearbyint(1'000'000.0 / period)) : 0;
}

// Eight flags from a mask byte: bit 7 gives position 1.
void positionFlags(QVariantMap &row, int mask, const std::function<QString(int)> &name)
{
    for (int k = 0; k < 8; ++k)
        row[name(k + 1)] = flagOf(mask & 0x80 >> k);
}

// A radio-type byte of the VHF1 family also takes the VHF bands.
bool familyTakes(int family, const Band &band)
{
    return band.family == family || (family == Eep::FamilyVhf1 && band.family == Eep::FamilyVhf);
}

struct Bytes {
    const EepromImages::Bytes &data;

    int operator[](int address) const { return data[address]; }
    int word(int address) const { return data[address] << 8 | data[address + 1]; }
    QString hex(int address) const { return DigitCodec::hexBytes(data.data() + address, Eep::TelegramLength); }
    QString hexCutAtF(int address) const { return DigitCodec::cutAtF(hex(address)); }
    QString chars(int address, int count) const
    {
        QString text;
        for (int j = 0; j < count; ++j)
            text += QChar(data[address + j]);
        return text;
    }
    // A text field that is trimmed (TextField::fromImage).
    QString trimmedText(int address, int count) const { return TextField::fromImage(data.data() + address, count); }
    // The first n digits of a call telegram, "F" written as "X"; empty for no tones.
    QString transmitText(int address, int n) const
    {
        return n >= 1 && n <= Eep::TelegramDigits ? hex(address).left(n).replace(QLatin1Char('F'), QLatin1Char('X'))
                                                  : QString();
    }
};

int toneCountOf(int byte)
{
    const int n = byte & 0x0F;
    return n > Eep::TelegramDigits ? 0 : n;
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
    const Bytes d { m_images.EepImage.Data };
    const int typeByte = d[Eep::RadioType];
    const int family = typeByte & Eep::BandFamilyMask;
    double raster = Eep::RasterKHz[typeByte & Eep::RasterCodeMask];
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
    const Bytes d { m_images.EepImage.Data };
    m_version = d[Eep::Version];
    fields[field("SWVersion")] = DigitCodec::hexByte(d[Eep::Version]);
    fields[field("ToneSystem")] = latin(d[Eep::ToneSystem] == Eep::ToneSystemCCIR ? "CCIR" : "ZVEI");
    fields[field("CustomName")] = d.chars(Eep::CustomName, Eep::CustomNameLength);
    fields[field("SerialNumber")] = d.trimmedText(Eep::SerialNumber, Eep::SerialNumberLength);
    fields[field("DisplayId")] = d.trimmedText(Eep::DisplayId, Eep::DisplayIdLength);
    fields[field("RegTimelagEnc")] = d[Eep::TimelagEnc] * 50;
    fields[field("NotUsed")] = d.trimmedText(Eep::NotUsed, Eep::NotUsedLength);
    fields[field("SWRev")] = DigitCodec::hexByte(d[Eep::SWRev]);
    fields[field("CheckSum")] = DigitCodec::hexByte(d[Eep::CheckSum]);
    fields[field("EnableFact")] = DigitCodec::hexByte(d[Eep::EnableFact]);
    fields[field("EarVolume")] = d[Eep::EarVolume] & 0x0F;
    fields[field("LsVolume")] = d[Eep::LsVolume] & 0x0F;
    fields[field("LastChannel")] = d[Eep::LastChannel] > 99 ? 0 : d[Eep::LastChannel];
}

void SetupImport::importShortDial(const QString &name)
{
    const Bytes d { m_images.EepImage.Data };
    const QString none = latin(SetupDefaults::Telegram);
    QVariantMap dial;
    for (int k = 0; k < Eep::ShortDialCount; ++k) {
        const int a = Eep::shortDial(k);
        const QString first = d.hex(a);
        const QString second = d.hex(a + Eep::TelegramLength);
        // The type byte holds the first type digit in its high nibble, as the build writes it.
        const int type = d[a + Eep::ShortDialTypeOffset];
        dial[QStringLiteral("Dial%1").arg(k)] = first == none ? QString() : first;
        dial[QStringLiteral("Dial%1lt").arg(k)] = second == none ? QString() : second;
        dial[QStringLiteral("Dial%1H").arg(k)] = type >> 4;
        dial[QStringLiteral("Dial%1L").arg(k)] = type & 0x0F;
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
    const Bytes d { m_images.EepImage.Data };
    QVariantMap tx { { field("id"), m_setupId }, { field("Name"), name } };
    for (int i = 0; i < Eep::TxSetCount; ++i) {
        const int b = Eep::txSet(i);
        const int tones = toneCountOf(d[b + Eep::TxField::NoOfTones]);
        tx[txField(i, "RepTlgr")] = d.hexCutAtF(b + Eep::TxField::Repeat);
        tx[field(TxNoOfTones[i])] = tones;
        tx[txField(i, "Transmit")] = d.transmitText(b + Eep::TxField::Call, tones);
        tx[txField(i, "ReturId")] = d.hexCutAtF(b + Eep::TxField::Identity);
        positionFlags(tx, d[b + Eep::TxField::ExtMask], [i](int k) { return txExtended(i, k); });
        tx[txField(i, "Pause")] = d[b + Eep::TxField::Pauses] >> 4;
        tx[field(TxIdPause[i])] = d[b + Eep::TxField::Pauses] & 0x0F;
        tx[field(TxChoice[i])] = d[b + Eep::TxField::WildcardCount];
        tx[txField(i, "Sep")] = separatorOf(d[b + Eep::TxField::Separator]);
    }
    tx[field("TXNonePTTHM")] = txModeOf(d[Eep::TxMode]);
    tx[field("TxGoToCh")] = d[Eep::TxGoToChannel] == 0xFF ? QVariant() : d[Eep::TxGoToChannel];
    m_records.exec(SetupQueries::DeleteTxOfSetup, { m_setupId });
    m_records.insert("Tx", tx);
}

void SetupImport::importReceiveSets(QVariantMap &fields)
{
    const Bytes d { m_images.EepImage.Data };
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        const int r = Eep::rxSet(i);
        const int callLength = d[r + Eep::RxField::CallLength];
        const int ackLength = d[r + Eep::RxField::AckLength];
        fields[rxField(i, "CallLen")] = callLength < 9 ? QVariant(callLength) : QVariant();
        fields[rxField(i, "CallTlgr")] = d.hex(r + Eep::RxField::Call).left(callLength < 9 ? callLength : 0);
        fields[rxField(i, "AckLen")] = ackLength < 9 ? ackLength : 0;
        fields[rxField(i, "AckTlgr")] = d.hexCutAtF(r + Eep::RxField::Ack);
        // From version 10 on the acknowledge-length byte is the display-position mask.
        positionFlags(fields, m_version > 9 ? ackLength : 0, [i](int k) { return rxDisplay(i, k); });
        const int flags = d[r + Eep::RxField::Flags];
        fields[rxField(i, "SpeakerStatus")] = flagOf(flags & Eep::RxFlagSpeaker);
        fields[rxField(i, "EnaCallForward")] = flagOf(flags & Eep::RxFlagCallForward);
        fields[rxField(i, "ExternAlarm")] = flagOf(flags & Eep::RxFlagExternAlarm);
        const int pause = d[r + Eep::RxField::Pause];
        fields[rxField(i, "Pause")] = pause & 0x0F;
        fields[field(ChkCallIdPause[i])] = flagOf(pause & Eep::RxPauseCheckCallId);
        fields[rxField(i, "RingLevel")] = d[r + Eep::RxField::Ring] >> 4;
        fields[rxField(i, "RingNo")] = d[r + Eep::RxField::Ring] & 0x0F;
        fields[rxField(i, "RingFreq")]
            = ringFrequencyOf(d[r + Eep::RxField::RingPeriod], d[r + Eep::RxField::RingPeriod + 1]);
    }
}

void SetupImport::importToneTiming(QVariantMap &fields)
{
    const Bytes d { m_images.EepImage.Data };
    fields[field("CCIRNom")] = d[Eep::CCIRNom];
    fields[field("CCIRExt")] = d[Eep::CCIRNom] * (d[Eep::CCIRExt] + 1);
    fields[field("ZVEINom")] = d[Eep::ZVEINom];
    fields[field("ZVEIExt")] = d[Eep::ZVEINom] * (d[Eep::ZVEIExt] + 1);
    fields[field("CCIRMin")] = d[Eep::CCIRMin] * 10;
    fields[field("ZVEIMin")] = d[Eep::ZVEIMin] * 10;
    fields[field("CCIRMax")] = d[Eep::CCIRMax] * 10;
    fields[field("ZVEIMax")] = d[Eep::ZVEIMax] * 10;
    fields[field("RegTimelagMax")] = d[Eep::TimelagMax] * 10;
    fields[field("RegCallSeqMin")] = d[Eep::CallSeqMin] == 0xFF ? QVariant() : d[Eep::CallSeqMin];
    fields[field("RegCallSeqMax")] = std::min(d[Eep::CallSeqMax], 25);
    fields[field("TxOn")] = d[Eep::TxOn] * 10;
    fields[field("TxOff")] = d[Eep::TxOff];
    fields[field("RegTimelagMin")] = d[Eep::TimelagMin] * 10;
    fields[field("RegTimelagDec")] = d[Eep::TimelagDec] * 50;
}

// A channel frequency in kHz from a two-byte index (12 bits; the flags above are not part of it).
double SetupImport::channelKHz(int indexAddress) const
{
    if (!m_lowerMHz)
        throw FieldError { QStringLiteral("List.ChannelRangeMin"), QString(), FieldError::Kind::NotANumber };
    const Bytes d { m_images.EepImage.Data };
    const int index = (d[indexAddress] & 0x0F) << 8 | d[indexAddress + 1];
    return index * m_rasterKHz + *m_lowerMHz * 1000;
}

bool SetupImport::importChannels()
{
    const Bytes d { m_images.EepImage.Data };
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
    if (d[Eep::CallForward] != 0xFF) {
        QVariantMap row = common;
        row[field("Channel")] = 100;
        row[field("TxBn")] = d[Eep::CallForwardSubBand] >> 4;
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
        const int subBand = d[Eep::ChannelTable + entries + k];
        const int rx = Eep::ChannelTable + 2 * entries + 2 * k;
        const int tx = Eep::ChannelTable + 4 * entries + 2 * k;
        const int txFlags = d[tx] << 8;
        QVariantMap row = common;
        row[field("Channel")] = c - 1;
        row[field("TxBn")] = subBand >> 4;
        row[field("RxBn")] = subBand & 0x0F;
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
    const Bytes d { m_images.EepImage.Data };
    if (d[Eep::CallForward] == 0xFF) {
        m_records.exec(SetupQueries::DeleteCallForwardTxExt, { m_setupId });
        return;
    }
    const int b = Eep::CallForwardTxSet;
    const int tones = toneCountOf(d[b + Eep::TxField::NoOfTones]);
    QVariantMap row {
        { field("RepTlg"), d.hexCutAtF(b + Eep::TxField::Repeat) },
        { field("Ptt"), txModeOf(d[b + Eep::TxField::NoOfTones]) },
        { field("NoOfTones"), tones },
        { field("Transmit"), d.transmitText(b + Eep::TxField::Call, tones) },
        { field("ReturId"), QString() },
        { field("Pause"), d[b + Eep::TxField::Pauses] >> 4 },
        { field("IdPause"), d[b + Eep::TxField::Pauses] & 0x0F },
        { field("Chocie"), d[b + Eep::TxField::WildcardCount] },
        { field("Sep"), separatorOf(d[b + Eep::TxField::Separator]) },
        { field("RingNo"), d[Eep::CallForwardRing] & 0x0F },
        { field("SpeakerStatus"), flagOf(d[Eep::CallForwardRing] & 0x10) },
    };
    positionFlags(row, d[b + Eep::TxField::ExtMask], [](int k) { return QStringLiteral("Ext%1").arg(k); });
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
    const Bytes d { m_images.EepImage.Data };
    const int m = d[Eep::ScanCount];
    const int p = d.word(Eep::ScanListOffset) + Eep::ChannelTable;
    const bool valid = m > 0 && m <= Eep::ScanListMax && d[Eep::ScanListOffset] != 0xFF
        && d[Eep::ScanListOffset + 1] != 0xFF && p + m <= Eep::Size;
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
        { field("LockTime"), d[Eep::ScanLockTime] * 10 },
        { field("RssiTime"), d[Eep::ScanRssiTime] * 10 },
        { field("ToneTime"), d[Eep::ScanToneTime] * 10 },
        { field("RssiLevel"), d[Eep::ScanRssiLevel] },
        { field("AutoTime"), d[Eep::ScanAuto] & Eep::ScanAutoTimeMask },
        { field("AutoScn"), flagOf(d[Eep::ScanAuto] & Eep::ScanAutoStart) },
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
    const Bytes e { m_images.EepExtImage };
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
    const Bytes e { m_images.EepExtImage };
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
    const Bytes e { m_images.EepExtImage };
    QVariantMap row { { field("id"), m_setupId }, { field("Type"), type }, { field("Ch"), channel } };
    if (a == EepExt::StandardSetup) {
        row[field("UseStandard")] = -1;
        row[field("CallTlg")] = QString();
        row[field("AckTlg")] = QString();
        positionFlags(row, 0, [](int k) { return QStringLiteral("RxDsp%1").arg(k); });
        for (const char *name : { "SpeakerStatus", "ExternAlarm", "CallIdPause", "RingLev", "RingNo", "RingFreq" })
            row[field(name)] = 0;
        return row;
    }
    // A telegram has at most 8 digits; a longer length is none, as the build writes it.
    int callLength = e[a + Eep::RxField::CallLength] & 0x0F;
    if (callLength > Eep::TelegramDigits)
        callLength = 0;
    const int flags = e[a + Eep::RxField::Flags];
    const int pause = e[a + Eep::RxField::Pause];
    row[field("UseStandard")] = 0;
    row[field("CallLen")] = callLength;
    row[field("CallTlg")] = e.hex(a + Eep::RxField::Call).left(callLength);
    row[field("AckTlg")] = e.hexCutAtF(a + Eep::RxField::Ack);
    positionFlags(row, e[a + Eep::RxField::AckLength], [](int k) { return QStringLiteral("RxDsp%1").arg(k); });
    row[field("SpeakerStatus")] = flagOf(flags & Eep::RxFlagSpeaker);
    row[field("EnaCallForward")] = flagOf(flags & Eep::RxFlagCallForward);
    row[field("ExternAlarm")] = flagOf(flags & Eep::RxFlagExternAlarm);
    row[field("Pause")] = pause & 0x0F;
    row[field("CallIdPause")] = flagOf(pause & Eep::RxPauseCheckCallId);
    row[field("RingLev")] = e[a + Eep::RxField::Ring] >> 4;
    row[field("RingNo")] = e[a + Eep::RxField::Ring] & 0x0F;
    row[field("RingFreq")] = ringFrequencyOf(e[a + Eep::RxField::RingPeriod], e[a + Eep::RxField::RingPeriod + 1]);
    return row;
}

QVariantMap SetupImport::txExtRow(int channel, int type, int a) const
{
    const Bytes e { m_images.EepExtImage };
    QVariantMap row { { field("id"), m_setupId }, { field("Type"), type }, { field("Ch"), channel } };
    if (a == EepExt::StandardSetup) {
        row[field("UseStandard")] = -1;
        for (const char *name : { "RepTlg", "Transmit", "ReturId", "Sep" })
            row[field(name)] = QString();
        for (const char *name : { "Ptt", "NoOfTones", "Pause", "IdPause", "Chocie" })
            row[field(name)] = 0;
        positionFlags(row, 0, [](int k) { return QStringLiteral("Ext%1").arg(k); });
        return row;
    }
    const int tones = toneCountOf(e[a + Eep::TxField::NoOfTones]);
    row[field("UseStandard")] = 0;
    row[field("RepTlg")] = e.hexCutAtF(a + Eep::TxField::Repeat);
    row[field("Ptt")] = txModeOf(e[a + Eep::TxField::NoOfTones]);
    row[field("NoOfTones")] = tones;
    row[field("Transmit")] = e.transmitText(a + Eep::TxField::Call, tones);
    row[field("ReturId")] = e.hexCutAtF(a + Eep::TxField::Identity);
    positionFlags(row, e[a + Eep::TxField::ExtMask], [](int k) { return QStringLiteral("Ext%1").arg(k); });
    row[field("Pause")] = e[a + Eep::TxField::Pauses] >> 4;
    row[field("IdPause")] = e[a + Eep::TxField::Pauses] & 0x0F;
    row[field("Chocie")] = e[a + Eep::TxField::WildcardCount];
    row[field("Sep")] = separatorOf(e[a + Eep::TxField::Separator]);
    return row;
}
