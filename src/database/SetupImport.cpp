// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupImport.h"

#include "BandTable.h"
#include "ChannelRow.h"
#include "DatabaseMessages.h"
#include "ImageView.h"
#include "Latin.h"
#include "SetupColumnNames.h"
#include "SetupDefaults.h"
#include "Synthesizer.h"
#include "TelegramRows.h"
#include "TelegramSets.h"

#include <QSet>

#include <cmath>

namespace Msg = DatabaseMessages;
using Icon = UserDialogs::Icon;

namespace {

namespace List = Col::List;
namespace Channels = Col::Channels;
namespace Scan = Col::Scan;

// Writes the EEPROM images of a radio into the database rows of one setup, the main and the
// extended image by separate paths. For the main image, importMain runs its steps in one
// transaction; they collect the List fields in a shared map, write the other tables directly, and
// the List row is updated at the end. Order counts: importBand sets the lower edge and raster that
// channelKHz needs, importGeneral sets the version that importReceiveSets needs, and importScan
// looks up the rows of importChannels. The extended image is checked by checkExtHeader before
// importExt replaces tone setup rows. A failed step returns or throws before the commit.
int flagOf(bool set) { return set ? -1 : 0; }

// A radio-type byte of the VHF1 family also takes the VHF bands.
bool familyTakes(int family, const Band &band)
{
    // This works one way: a type byte of the VHF family does not match a band of the VHF1 family.
    return band.family == family || (family == Eep::FamilyVhf1 && band.family == Eep::FamilyVhf);
}

} // namespace

SetupImport::SetupImport(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId)
    : m_records(database.connection()), m_images(images), m_dialogs(dialogs), m_setupId(setupId)
{
}

bool SetupImport::importImage(bool extended) { return extended ? WriteToDataBaseExt() : WriteToDataBase(); }

bool SetupImport::importImage(const EepromImages::Bytes &bytes, bool extended)
{
    // The bytes must be loaded first, since the import steps read from m_images and not from the
    // argument.
    m_images.loadImage(extended, bytes);
    return importImage(extended);
}

void SetupImport::section(int address)
{
    // The status keeps growing: after address 16 the text "16\" stays in it for the later
    // sections, and the address is shown once more behind it as the current one.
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
        // importMain can fail at the channels, when the short dial and transmit rows are already
        // rewritten. Returning before the commit keeps those writes from being committed.
        if (!importMain())
            return false;
        transaction.commit();
        return true;
    });
}

bool SetupImport::importMain()
{
    // The List row must exist: it supplies the name copied into new Dial and Tx rows and the band
    // edges that importBand falls back on.
    const auto list = m_records.first(SetupQueries::SetupById, { m_setupId });
    if (!list) {
        m_dialogs.message(latin(Msg::NoRecord), latin(Msg::ImportTitle), Icon::Stop);
        return false;
    }
    const QString name = list->trimmed(List::LastName);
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
    // This call moves the progress display; no import step belongs to it.
    section(Eep::RxR);
    section(Eep::ChannelCount);
    if (!importChannels())
        return false;
    importCallForwardTxSet();
    // Has to follow importChannels, because a scan entry is kept if its channel has a row, and
    // that row is then marked.
    importScan();
    // The fields gathered by the steps go into the List row in a single update, which is reached
    // when the channels were accepted.
    m_records.update(List::Table, fields, SetupQueries::WhereSetupKey, { m_setupId });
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
    // The total counts raster steps: 11680 steps of 12.5 kHz make 146000 kHz, thus 146 MHz at the
    // oscillator.
    const double vco = std::nearbyint(double(total) * raster / 1000.0);
    const double offset = double(Synthesizer::RxOffsetHz) / 1e6;
    // The receive offset is taken off when the oscillator frequency is above it, so the result
    // cannot turn negative. Without a family there is no usable frequency, and 0 keeps the
    // fallback at the end from using one.
    const double f = family == 0 ? 0 : (vco > offset ? vco - offset : vco);

    std::optional<Band> band;
    // The type byte gives no family, so the user picks the band. An answer other than Yes counts
    // as UHF, and the raster is set to 12.5 kHz instead of the decoded one.
    if (family == 0) {
        const bool vhf = m_dialogs.question(latin(Msg::SelectBand), latin(Msg::SelectBandTitle),
                             UserDialogs::Yes | UserDialogs::No, UserDialogs::No, Icon::Stop)
            == UserDialogs::Yes;
        band = BandTable::byCode(vhf ? 0 : 1);
        raster = 12.5;
        m_dialogs.message(latin(vhf ? Msg::ChoseVhf : Msg::ChoseUhf) + latin(Msg::ChoseRaster));
    } else {
        const auto found = BandTable::byCode(BandTable::BandOfFrequency(f));
        // A band that does not fit the family of the type byte is not taken. The setup then keeps
        // its radio type, and the edges are settled below.
        if (found && familyTakes(family, *found))
            band = found;
    }

    fields[List::ChannelRaster] = raster;
    m_rasterKHz = raster;
    if (band) {
        fields[List::RadioType] = latin(band->name);
        fields[List::ChannelRangeMin] = band->lowerMHz;
        fields[List::ChannelRangeMax] = band->upperMHz;
        m_lowerMHz = band->lowerMHz;
        return;
    }
    // No band was found, so the edges already in the setup serve the channel frequencies.
    m_lowerMHz = list.number(List::ChannelRangeMin);
    const double upper = list.number(List::ChannelRangeMax, 0);
    // If either edge is missing or 0, both are made from the decoded frequency: 146 gives 146 to
    // 176 MHz. If that frequency is 0 too, nothing is stored, and a lower edge that is missing
    // altogether makes channelKHz throw.
    if ((m_lowerMHz.value_or(0) == 0 || upper == 0) && f > 0) {
        fields[List::ChannelRangeMin] = f;
        fields[List::ChannelRangeMax] = f + 30;
        m_lowerMHz = f;
    }
}

void SetupImport::importGeneral(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    m_version = d[Eep::Version];
    fields[List::SWVersion] = d.hexByte(Eep::Version);
    // A byte other than the CCIR value counts as ZVEI, so the field gets one of two words whatever
    // the image holds.
    fields[List::ToneSystem] = latin(d[Eep::ToneSystem] == Eep::ToneSystemCCIR ? "CCIR" : "ZVEI");
    fields[List::CustomName] = d.text(Eep::CustomName, Eep::CustomNameLength);
    fields[List::SerialNumber] = d.trimmedText(Eep::SerialNumber, Eep::SerialNumberLength);
    fields[List::DisplayId] = d.trimmedText(Eep::DisplayId, Eep::DisplayIdLength);
    fields[List::RegTimelagEnc] = d.scaled(Eep::TimelagEncScale);
    fields[List::NotUsed] = d.trimmedText(Eep::NotUsed, Eep::NotUsedLength);
    fields[List::SWRev] = d.hexByte(Eep::SWRev);
    fields[List::CheckSum] = d.hexByte(Eep::CheckSum);
    fields[List::EnableFact] = d.hexByte(Eep::EnableFact);
    // The volume is the low half of its byte; the high half is not taken over.
    fields[List::EarVolume] = d.nibbles(Eep::EarVolume).low;
    fields[List::LsVolume] = d.nibbles(Eep::LsVolume).low;
    // A number above 99 is stored as 0 rather than refused.
    fields[List::LastChannel] = d[Eep::LastChannel] > 99 ? 0 : d[Eep::LastChannel];
}

void SetupImport::importShortDial(const QString &name)
{
    const ImageView d { m_images.EepImage.Data };
    const QString none = latin(SetupDefaults::Telegram);
    namespace Dial = Col::Dial;
    QVariantMap dial;
    for (int k = 0; k < Eep::ShortDialCount; ++k) {
        const int a = Eep::shortDial(k);
        const QString first = d.telegram(a);
        const QString second = d.telegram(a + Eep::TelegramLength);
        // The type byte holds the first type digit in its high nibble, as the build writes it.
        const Codec::Nibbles type = d.nibbles(a + Eep::ShortDialTypeOffset);
        // A telegram equal to the default one is stored as an empty text, so an entry left at the
        // default does not show up as a number.
        dial[Dial::First[k]] = first == none ? QString() : first;
        dial[Dial::Second[k]] = second == none ? QString() : second;
        dial[Dial::High[k]] = type.high;
        dial[Dial::Low[k]] = type.low;
    }
    // An existing row is updated and so keeps its own name; the owner and the name are set just
    // for a new row.
    if (m_records.first(SetupQueries::DialOfSetup, { m_setupId })) {
        m_records.update(Dial::Table, dial, SetupQueries::WhereSetup, { m_setupId });
    } else {
        dial[Col::Owner] = m_setupId;
        dial[Dial::Name] = name;
        m_records.insert(Dial::Table, dial);
    }
}

void SetupImport::importTransmitSets(const QString &name)
{
    const ImageView d { m_images.EepImage.Data };
    QVariantMap tx { { Col::Owner, m_setupId }, { Col::Tx::Name, name } };
    for (int i = 0; i < Eep::TxSetCount; ++i)
        TelegramRows::write(tx, TxSet::read(d, Eep::txSet(i)), TelegramRows::mainTxSet(i));
    // The marker for no value becomes NULL, so it cannot be mistaken for a channel number.
    tx[Col::Tx::TxGoToCh] = d[Eep::TxGoToChannel] == Eep::NoValue ? QVariant() : d[Eep::TxGoToChannel];
    // The row is replaced, not updated as the short dial row is: a column that the map does not
    // fill loses its earlier value.
    m_records.exec(SetupQueries::DeleteTxOfSetup, { m_setupId });
    m_records.insert(Col::Tx::Table, tx);
}

void SetupImport::importReceiveSets(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    for (int i = 0; i < Eep::RxSetCount; ++i) {
        RxSet set = RxSet::read(d, Eep::rxSet(i));
        const bool callLength = set.callLength <= Eep::TelegramDigits;
        // The call is cut to its stated length: with a length of 5, the first five digits stay. A
        // length beyond the digits of a telegram is not believed and leaves no call at all.
        set.call = set.call.left(callLength ? set.callLength : 0);
        if (set.ackLength > Eep::TelegramDigits)
            set.ackLength = 0;
        // From version 10 on the acknowledge-length byte is the display-position mask.
        if (m_version <= 9)
            set.display = {};
        const RxSetColumns columns = TelegramRows::mainRxSet(i);
        TelegramRows::write(fields, set, columns);
        // Comes after the write so that NULL is what remains for a length that was not believed,
        // and not the raw byte.
        if (!callLength)
            fields[columns.callLength] = QVariant();
    }
}

void SetupImport::importToneTiming(QVariantMap &fields)
{
    const ImageView d { m_images.EepImage.Data };
    struct Scaled {
        const char *field;
        const Eep::ScaledByte &scale;
    };
    // These fields convert by their scale alone, so another one of this sort needs just a line
    // here. The bytes handled after the loop need a second byte, a marker or a limit.
    static constexpr Scaled scaled[] = {
        { List::CCIRNom, Eep::CCIRNomScale },
        { List::ZVEINom, Eep::ZVEINomScale },
        { List::CCIRMin, Eep::CCIRMinScale },
        { List::ZVEIMin, Eep::ZVEIMinScale },
        { List::CCIRMax, Eep::CCIRMaxScale },
        { List::ZVEIMax, Eep::ZVEIMaxScale },
        { List::RegTimelagMax, Eep::TimelagMaxScale },
        { List::TxOn, Eep::TxOnScale },
        { List::TxOff, Eep::TxOffScale },
        { List::RegTimelagMin, Eep::TimelagMinScale },
        { List::RegTimelagDec, Eep::TimelagDecScale },
    };
    for (const Scaled &f : scaled)
        fields[f.field] = d.scaled(f.scale);
    // The extension is stored as a factor of the nominal tone length, so decoding takes the
    // nominal byte as well as its own.
    fields[List::CCIRExt] = Codec::decodeExtFactor(d[Eep::CCIRExt], d[Eep::CCIRNom]);
    fields[List::ZVEIExt] = Codec::decodeExtFactor(d[Eep::ZVEIExt], d[Eep::ZVEINom]);
    fields[List::RegCallSeqMin] = d[Eep::CallSeqMin] == Eep::NoValue ? QVariant() : d[Eep::CallSeqMin];
    // The registers take at most 25 calls in a sequence.
    fields[List::RegCallSeqMax] = std::min(d.scaled(Eep::CallSeqMaxScale), 25);
}

// A channel frequency in kHz from a two-byte index (12 bits; the flags above are not part of it).
double SetupImport::channelKHz(int indexAddress) const
{
    // importBand leaves the edge empty when neither the image nor the setup gives one. Throwing
    // ends the import before the commit; without an edge the frequencies could not be worked out.
    if (!m_lowerMHz)
        throw FieldError { QStringLiteral("List.ChannelRangeMin"), QString(), FieldError::Kind::NotANumber };
    const ImageView d { m_images.EepImage.Data };
    // Index 2 with a 12.5 kHz raster and a lower edge of 146 MHz gives 2 * 12.5 + 146000 = 146025
    // kHz.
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

    // The channels are replaced as a whole, so a channel that the image lacks is gone afterwards.
    // Both refusals of the count come before this delete.
    m_records.exec(SetupQueries::DeleteChannelsOfSetup, { m_setupId });
    int count = 0;
    const auto add = [&](const QVariantMap &row) {
        m_records.insert(Channels::Table, row);
        m_dialogs.showStatus(QStringLiteral("%1 %2").arg(m_status).arg(++count));
    };
    // New rows start unmarked for scanning; importScan marks the listed ones later.
    const QVariantMap common { { Col::Owner, m_setupId }, { Channels::ChExt, 0 }, { Channels::Scn, 0 } };
    // A fill byte here means that the radio has no call-forward channel. Its row is made from the
    // transmit side alone: it gets no receive frequency, and the receive sub-band is 0.
    if (d[Eep::CallForward] != Eep::Fill) {
        QVariantMap row = common;
        row[Channels::Channel] = ChannelRow::CallForwardChannel;
        row[Channels::TxBn] = d.nibbles(Eep::CallForwardSubBand).high;
        row[Channels::RxBn] = 0;
        row[Channels::Tx] = channelKHz(Eep::CallForwardIndex);
        row[Channels::Dub] = 0;
        row[Channels::TxInhabit] = latin(SetupDefaults::TxInhabit);
        add(row);
    }
    // The arrays follow one another from ChannelTable. With 10 channels and thus 11 entries, the
    // numbers start at 0, the sub-bands at 11, the receive indexes at 22 and the transmit indexes
    // at 44, the indexes taking two bytes.
    const int entries = n + 1;
    QSet<int> numbers;
    for (int k = 0; k < n; ++k) {
        const int c = d[Eep::ChannelTable + k];
        // A number outside 1 to 99 ends the list instead of being skipped, so fewer rows than the
        // count can result.
        if (c < 1 || c > 99)
            break;
        // A setup has one row for a channel: an entry of a number listed before is left out,
        // as the channel list shows only the first.
        if (numbers.contains(c))
            continue;
        numbers.insert(c);
        const Codec::Nibbles subBand = d.nibbles(Eep::ChannelTable + entries + k);
        const int rx = Eep::ChannelTable + 2 * entries + 2 * k;
        const int tx = Eep::ChannelTable + 4 * entries + 2 * k;
        // The transmit word holds flags beside the index. They are read here, while channelKHz
        // uses the index part of the same word.
        const int txFlags = Codec::channelIndexFlags(d.word(tx));
        QVariantMap row = common;
        // The image counts channels from 1, the rows from 0: entry 1 becomes row 0.
        row[Channels::Channel] = c - 1;
        // One byte holds both sub-bands: 0x21 gives 2 for transmitting and 1 for receiving.
        row[Channels::TxBn] = subBand.high;
        row[Channels::RxBn] = subBand.low;
        row[Channels::Rx] = channelKHz(rx);
        row[Channels::Tx] = channelKHz(tx);
        row[Channels::Dub] = flagOf(txFlags & Eep::TxIndexDuplex);
        // The carrier flag is tested first, so with both flags set the row gets CARR.
        row[Channels::TxInhabit] = latin(txFlags & Eep::TxIndexCarrier ? "CARR"
                : txFlags & Eep::TxIndexPilot                          ? "PILOT"
                                                                       : SetupDefaults::TxInhabit);
        add(row);
    }
    return true;
}

void SetupImport::importCallForwardTxSet()
{
    const ImageView d { m_images.EepImage.Data };
    // Without call forwarding in the image, the tone setup of an earlier import or edit must not
    // stay behind.
    if (d[Eep::CallForward] == Eep::Fill) {
        m_records.exec(SetupQueries::DeleteCallForwardTxExt, { m_setupId });
        return;
    }
    QVariantMap row;
    TelegramRows::write(row, TxSet::read(d, Eep::CallForwardTxSet), TelegramRows::callForwardTxSet());
    // Set after the write so that it replaces whatever the write put there.
    row[Col::TxExt::ReturId] = QString(); // the call-forward set carries no identity telegram
    row[Col::ToneSetup::RingNo] = d.nibbles(Eep::CallForwardRing).low;
    row[Col::ToneSetup::SpeakerStatus] = flagOf(d.flag(Eep::CallForwardRing, Eep::CallForwardSpeaker));
    if (m_records.first(SetupQueries::CallForwardTxExt, { m_setupId })) {
        m_records.update(Col::TxExt::Table, row, SetupQueries::WhereCallForward, { m_setupId });
    } else {
        row[Col::Owner] = m_setupId;
        // Type and channel identify the row and are set when it is new; the update leaves them
        // alone.
        row[Col::ToneSetup::Type] = 1;
        row[Col::ToneSetup::Ch] = ChannelRow::CallForwardChannel;
        m_records.insert(Col::TxExt::Table, row);
    }
}

void SetupImport::importScan()
{
    const ImageView d { m_images.EepImage.Data };
    const int m = d[Eep::ScanCount];
    // The offset in the image counts from the start of the channel table, not from the start of
    // the image.
    const int p = d.word(Eep::ScanListOffset) + Eep::ChannelTable;
    // A list is taken if its length is in range, neither byte of its offset is a fill byte, and
    // its end lies inside the image, which keeps the loop from reading past it. Otherwise the
    // setup loses its scan row.
    const bool valid = m > 0 && m <= Eep::ScanListMax && d[Eep::ScanListOffset] != Eep::Fill
        && d[Eep::ScanListOffset + 1] != Eep::Fill && p + m <= Eep::Size;
    if (!valid) {
        m_records.exec(SetupQueries::DeleteScanOfSetup, { m_setupId });
        return;
    }
    QString list;
    for (int j = 0; j < m; ++j) {
        const int b = d[p + j];
        // Channels without a row are left out: entries 3, 7 and 9 with no channel 7 give "3/9/".
        // The list keeps the numbers of the image, while the lookup takes one off to match the
        // rows.
        if (m_records.first(SetupQueries::ChannelByNumber, { m_setupId, b - 1 })) {
            list += QStringLiteral("%1/").arg(b);
            m_records.exec(SetupQueries::MarkScanChannel, { m_setupId, b - 1 });
        }
    }
    const QVariantMap scan {
        { Scan::LockTime, d.scaled(Eep::ScanLockTimeScale) },
        { Scan::RssiTime, d.scaled(Eep::ScanRssiTimeScale) },
        { Scan::ToneTime, d.scaled(Eep::ScanToneTimeScale) },
        { Scan::RssiLevel, d.scaled(Eep::ScanRssiLevelScale) },
        { Scan::AutoTime, Codec::decodeAutoScanTime(d[Eep::ScanAuto]) },
        { Scan::AutoScn, flagOf(d.flag(Eep::ScanAuto, Eep::ScanAutoStart)) },
        { Scan::ChNo, m },
        { Scan::List, list },
    };
    if (m_records.first(SetupQueries::ScanOfSetup, { m_setupId })) {
        m_records.update(Scan::Table, scan, SetupQueries::WhereSetup, { m_setupId });
    } else {
        QVariantMap row = scan;
        row[Col::Owner] = m_setupId;
        m_records.insert(Scan::Table, row);
    }
}

// ---------------------------------------------------------------- extended image

bool SetupImport::WriteToDataBaseExt()
{
    m_status = latin(Msg::SavingStatus);
    m_dialogs.showStatus(m_status);
    // The header is checked before the transaction is opened, so a refused image costs no write.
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
        // Unlike the main import, which skips a repeated number, this one refuses the image.
        // Numbers from the call-forward channel upwards are refused too, so no row made here can
        // be taken for the call-forward one.
        if (channel < 0 || channel >= EepExt::CallForwardChannel || channels.contains(channel))
            return stop(Msg::ExtChannelNumber);
        channels.insert(channel);
    }
    const auto recordFits = [](int offset, int limit, int length) {
        // Two sorts of offset point to no record and pass without a length test: the mark of the
        // standard setup, and one above the limit. Other offsets need their whole record inside
        // the image.
        return offset == EepExt::StandardSetup || offset > limit || offset + length <= EepExt::Size;
    };
    for (int k = 0; k < n; ++k) {
        // The header offsets are two bytes apart, so that of the fourth channel lies 6 bytes after
        // the first. The header itself has to fit before the record offsets in it are read.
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
            // An offset above the limit gives no row, so the channel simply has no tone setup of
            // this type.
            if (offset <= EepExt::MaxRxRecordOffset)
                m_records.insert(Col::RxExt::Table, rxExtRow(channel(k), t, offset));
        }
    }
    // The transmit rows are replaced like the receive rows, so types that the image leaves out do
    // not keep their earlier setups.
    m_records.exec(SetupQueries::DeleteRadioTxExt, { m_setupId });
    for (int k = 0; k < n; ++k) {
        for (int t = 1; t <= EepExt::SetupTypes; ++t) {
            const int offset = e.word(header(k) + EepExt::headerTx(t));
            if (offset <= EepExt::MaxTxRecordOffset)
                m_records.insert(Col::TxExt::Table, txExtRow(channel(k), t, offset));
        }
    }
    // Only the channels of this image keep extended setups.
    m_records.exec(SetupQueries::ClearExtendedChannels, { m_setupId });
    for (int k = 0; k < n; ++k) {
        // A result of 0 rows means that the setup has no such channel. The user is told, but the
        // import goes on and the tone setup rows inserted above stay.
        if (m_records.exec(SetupQueries::MarkExtendedChannel, { m_setupId, channel(k) }) == 0)
            m_dialogs.message(latin(Msg::ExtNoChannel), QString(), Icon::Stop);
    }
}

QVariantMap SetupImport::rxExtRow(int channel, int type, int a) const
{
    const ImageView e { m_images.EepExtImage };
    QVariantMap row { { Col::Owner, m_setupId }, { Col::ToneSetup::Type, type }, { Col::ToneSetup::Ch, channel } };
    const RxSetColumns c = TelegramRows::rxRecord();
    if (a == EepExt::StandardSetup) {
        // The standard setup's row: no telegrams, every flag off, no ring; the call forwarding
        // is left as it is not part of it.
        row[Col::ToneSetup::UseStandard] = -1;
        row[c.call] = QString();
        row[c.ack] = QString();
        for (const char *name : c.display)
            row[name] = 0;
        for (const char *name : { c.speaker, c.externAlarm, c.checkCallId, c.ringLevel, c.ringNumber, c.ringFrequency })
            row[name] = 0;
        return row;
    }
    // A telegram has at most 8 digits; a longer length is none, as the build writes it.
    RxSet set = RxSet::read(e, a);
    // The length is the low half of its byte: 0x35 gives 5 digits, while 0x3A gives 10, which is
    // too long and becomes 0 with an empty call.
    set.callLength = Codec::lowNibble(set.callLength);
    if (set.callLength > Eep::TelegramDigits)
        set.callLength = 0;
    // The cut must follow the correction of the length, so that the stored digits and the stored
    // length agree.
    set.call = set.call.left(set.callLength);
    row[Col::ToneSetup::UseStandard] = 0;
    TelegramRows::write(row, set, c);
    return row;
}

QVariantMap SetupImport::txExtRow(int channel, int type, int a) const
{
    const ImageView e { m_images.EepExtImage };
    QVariantMap row { { Col::Owner, m_setupId }, { Col::ToneSetup::Type, type }, { Col::ToneSetup::Ch, channel } };
    // The standard setup's row holds an empty set: no telegrams, no tones, no pauses.
    const bool standard = a == EepExt::StandardSetup;
    row[Col::ToneSetup::UseStandard] = standard ? -1 : 0;
    // Both cases go through the same write, so the row of a standard setup gets its columns from
    // the same place as a real one. rxExtRow fills that row by hand instead.
    TelegramRows::write(row, standard ? TxSet {} : TxSet::read(e, a), TelegramRows::txRecord());
    return row;
}
