// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoSetups.h"

#include "ChannelRow.h"
#include "Latin.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupDefaults.h"
#include "SetupQueries.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QVariantMap>

namespace {

namespace List = Col::List;
namespace Tx = Col::Tx;
namespace Dial = Col::Dial;

// Builds three sample setups from values held in code and stores them. For each, fill has
// SetupRecords create the setup, then store updates its List, Tx and Dial rows, rewrites its
// channels and adds a scan row, in a transaction of its own. The order matters: the updates need
// rows that exist already, found by the ID that createSetup returns. Flags are stored as -1 (True)
// or 0.
constexpr int True = -1;

// One channel to write; where rxKHz and txKHz differ, the channel receives and sends on two
// frequencies, which store turns into the Dub flag.
struct DemoChannel {
    int channel;
    double rxKHz;
    double txKHz;
    const char *txInhabit;
    bool scan;
};

// Each of the three maps goes from column to value for the setup's row in List, Tx or Dial; a
// column left out keeps the value that the row already has.
struct DemoSetup {
    const char *name;
    const char *description;
    QVariantMap list; // fields of the List row besides the name and description
    QVariantMap tx;
    QVariantMap dial;
    QList<DemoChannel> channels;
};

// The register and tone-timing values every demo radio shares.
QVariantMap withTiming(QVariantMap fields)
{
    const QVariantMap timing {
        { List::SWVersion, "10" },
        { List::SWRev, "02" },
        { List::CheckSum, "00" },
        { List::EnableFact, "00" },
        { List::RegCallSeqMax, "8" },
        { List::RegTimelagMin, "100" },
        { List::RegTimelagMax, "800" },
        { List::RegTimelagDec, "500" },
        { List::RegTimelagEnc, "250" },
        { List::CCIRNom, "100" },
        { List::CCIRExt, "1000" },
        { List::CCIRMin, "70" },
        { List::CCIRMax, "130" },
        { List::ZVEINom, "70" },
        { List::ZVEIExt, "700" },
        { List::ZVEIMin, "50" },
        { List::ZVEIMax, "90" },
        { List::TxOn, "300" },
        { List::TxOff, "60" },
    };
    // An equal key is replaced, so a shared value would win over one that the setup gives itself.
    // RegCallSeqMin is not among the shared ones and is set by each setup, to 5 or 4.
    for (auto it = timing.cbegin(); it != timing.cend(); ++it)
        fields.insert(it.key(), it.value());
    return fields;
}

// The values of one setup agree with one another, so change them together. Ranges are in MHz and
// channels in kHz: 165200 is 165.2, inside 146 to 174, and the channels lie on the raster, as
// 165212.5 is 165200 plus 12.5. Lengths count the characters of their telegram, 5 for "21401" and
// 4 for "3107". The first receive call is also the acknowledgement and the ReturId, and
// Transmit[0] is also the first dial entry. CustomName has eight characters, hence the blank that
// ends "HARBOUR ".
QList<DemoSetup> demoSetups()
{
    return {
        { "Fire Brigade", "VHF1 CCIR 12.5 kHz",
            withTiming({ { List::ToneSystem, "CCIR" }, { List::RadioType, "VHF1" }, { List::ChannelRaster, "12.5" },
                { List::ChannelRangeMin, "146" }, { List::ChannelRangeMax, "174" }, { List::CustomName, "FIRE-BR1" },
                { List::SerialNumber, "10432871" }, { List::DisplayId, "FB 01" }, { List::EarVolume, "8" },
                { List::LsVolume, "10" }, { List::LastChannel, "1" }, { List::RegCallSeqMin, "5" },
                { List::RxCallLen[0], "5" }, { List::RxCallTlgr[0], "21401" }, { List::RxAckLen[0], "5" },
                { List::RxAckTlgr[0], "21401" }, { List::RxRingLevel[0], "12" }, { List::RxRingNo[0], "3" },
                { List::RxRingFreq[0], "1000" }, { List::RxPause[0], "2" }, { List::RxSpeakerStatus[0], True },
                { List::RxDsp[0][3], True }, { List::RxDsp[0][4], True }, { List::RxCallLen[1], "5" },
                { List::RxCallTlgr[1], "214EE" }, { List::RxRingLevel[1], "12" }, { List::RxRingNo[1], "5" },
                { List::RxRingFreq[1], "1500" }, { List::RxExternAlarm[1], True } }),
            { { Tx::Transmit[0], "21402" }, { Tx::NoOfTones[0], "5" }, { Tx::ReturId[0], "21401" },
                { Tx::Sep[0], "No Tone" }, { Tx::Transmit[1], "214EE" }, { Tx::NoOfTones[1], "5" },
                { Tx::Sep[1], "No Tone" }, { Tx::TXNonePTTHM, 0 } },
            { { Dial::First[0], "21402" }, { Dial::First[1], "21403" }, { Dial::First[2], "21499" } },
            { { 0, 165200.0, 165200.0, "NONE", true }, { 1, 165212.5, 165212.5, "NONE", true },
                { 2, 169812.5, 165212.5, "NONE", false }, { 3, 170387.5, 170387.5, "PILOT", false } } },
        { "Harbour Service", "UHF ZVEI repeater",
            withTiming({ { List::ToneSystem, "ZVEI" }, { List::RadioType, "UHF" }, { List::ChannelRaster, "25" },
                { List::ChannelRangeMin, "422" }, { List::ChannelRangeMax, "470" }, { List::CustomName, "HARBOUR " },
                { List::SerialNumber, "20117345" }, { List::DisplayId, "HS 12" }, { List::EarVolume, "6" },
                { List::LsVolume, "12" }, { List::LastChannel, "1" }, { List::RegCallSeqMin, "5" },
                { List::RxCallLen[0], "5" }, { List::RxCallTlgr[0], "50731" }, { List::RxAckLen[0], "5" },
                { List::RxAckTlgr[0], "50731" }, { List::RxRingLevel[0], "10" }, { List::RxRingNo[0], "4" },
                { List::RxRingFreq[0], "1200" }, { List::RxSpeakerStatus[0], True } }),
            { { Tx::Transmit[0], "50700" }, { Tx::NoOfTones[0], "5" }, { Tx::ReturId[0], "50731" },
                { Tx::Sep[0], "No Tone" }, { Tx::TXNonePTTHM, 0 } },
            { { Dial::First[0], "50700" }, { Dial::First[1], "50701" } },
            { { 0, 439125.0, 431525.0, "NONE", false }, { 1, 439150.0, 431550.0, "NONE", false },
                { 2, 433000.0, 433000.0, "CARRIER", false } } },
        { "Taxi Nord", "4 m band 20 kHz",
            withTiming({ { List::ToneSystem, "CCIR" }, { List::RadioType, "VHF" }, { List::ChannelRaster, "20" },
                { List::ChannelRangeMin, "68" }, { List::ChannelRangeMax, "88" }, { List::CustomName, "TAXINORD" },
                { List::SerialNumber, "30020019" }, { List::DisplayId, "TX 07" }, { List::EarVolume, "8" },
                { List::LsVolume, "8" }, { List::LastChannel, "1" }, { List::RegCallSeqMin, "4" },
                { List::RxCallLen[0], "4" }, { List::RxCallTlgr[0], "3107" }, { List::RxAckLen[0], "4" },
                { List::RxAckTlgr[0], "3107" }, { List::RxRingLevel[0], "8" }, { List::RxRingNo[0], "2" },
                { List::RxRingFreq[0], "800" } }),
            { { Tx::Transmit[0], "3100" }, { Tx::NoOfTones[0], "4" }, { Tx::ReturId[0], "3107" },
                { Tx::Sep[0], "No Tone" }, { Tx::TXNonePTTHM, 0 } },
            { { Dial::First[0], "3100" } },
            { { 0, 84020.0, 74240.0, "NONE", false }, { 1, 84040.0, 74260.0, "NONE", false },
                { 2, 85000.0, 85000.0, "NONE", false } } },
    };
}

void store(const RecordAccess &records, qint64 id, const DemoSetup &setup)
{
    namespace Channels = Col::Channels;
    namespace Scan = Col::Scan;
    // An update changes only rows that are there, so these three rely on the rows made with the
    // setup.
    records.update(List::Table, setup.list, SetupQueries::WhereSetupKey, { id });
    records.update(Tx::Table, setup.tx, SetupQueries::WhereSetup, { id });
    records.update(Dial::Table, setup.dial, SetupQueries::WhereSetup, { id });
    // Clears the channels that the setup may already have, so that the rows written below are its
    // only ones.
    records.exec(SetupQueries::DeleteChannelsOfSetup, { id });
    const SetupFields::Band band = SetupFields::bandOf(setup.list);
    int scanned = 0;
    for (const DemoChannel &c : setup.channels) {
        // Dub follows from the frequencies: 165200 on both sides gives 0, while 169812.5 against
        // 165212.5 gives -1. Comparing doubles with != works here because equal pairs are written
        // as equal literals.
        ChannelRow::write(records, id, c.channel,
            { { Channels::Rx, c.rxKHz }, { Channels::Tx, c.txKHz }, { Channels::TxInhabit, QLatin1String(c.txInhabit) },
                { Channels::Dub, c.rxKHz != c.txKHz ? True : 0 }, { Channels::Scn, c.scan ? True : 0 } },
            band);
        // Ends as 2 for Fire Brigade, whose channels 0 and 1 are scanned, and as 0 for the other
        // two setups; ChNo takes it, so the scan row must come after the loop.
        scanned += c.scan ? 1 : 0;
    }
    records.insert(Scan::Table,
        { { Col::Owner, id }, { Scan::ChNo, scanned }, { Scan::List, latin(SetupDefaults::ScanList) },
            { Scan::LockTime, SetupDefaults::ScanLockTime }, { Scan::RssiTime, SetupDefaults::ScanRssiTime },
            { Scan::ToneTime, SetupDefaults::ScanToneTime }, { Scan::RssiLevel, SetupDefaults::ScanRssiLevel },
            { Scan::AutoTime, SetupDefaults::ScanAutoTime }, { Scan::AutoScn, 0 } });
}

} // namespace

// Stops at the first failure and returns an empty list, but setups committed in earlier rounds are
// not taken back here. An empty list therefore does not mean that nothing was added.
QList<qint64> DemoSetups::fill(SetupDatabase &database, UserDialogs &dialogs)
{
    SetupRecords setups(database, dialogs);
    QList<qint64> ids;
    for (const DemoSetup &setup : demoSetups()) {
        const auto id = setups.createSetup(QLatin1String(setup.name), QLatin1String(setup.description));
        if (!id)
            return {};
        // The commit is the last step, reached only when store got through without a throw; the ID
        // joins the list after that, so the list names only setups stored in full.
        const bool stored = runGuarded(dialogs, "DemoSetups", [&] {
            const RecordAccess records(database.connection());
            Transaction transaction(records.database());
            store(records, *id, setup);
            transaction.commit();
            return true;
        });
        if (!stored)
            return {};
        ids.append(*id);
    }
    return ids;
}
