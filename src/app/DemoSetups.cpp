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

namespace L = Col::List;
namespace T = Col::Tx;
namespace D = Col::Dial;

constexpr int True = -1;

struct DemoChannel {
    int channel;
    double rxKHz;
    double txKHz;
    const char *txInhabit;
    bool scan;
};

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
        { L::SWVersion, "10" },
        { L::SWRev, "02" },
        { L::CheckSum, "00" },
        { L::EnableFact, "00" },
        { L::RegCallSeqMax, "8" },
        { L::RegTimelagMin, "100" },
        { L::RegTimelagMax, "800" },
        { L::RegTimelagDec, "500" },
        { L::RegTimelagEnc, "250" },
        { L::CCIRNom, "100" },
        { L::CCIRExt, "1000" },
        { L::CCIRMin, "70" },
        { L::CCIRMax, "130" },
        { L::ZVEINom, "70" },
        { L::ZVEIExt, "700" },
        { L::ZVEIMin, "50" },
        { L::ZVEIMax, "90" },
        { L::TxOn, "300" },
        { L::TxOff, "60" },
    };
    for (auto it = timing.cbegin(); it != timing.cend(); ++it)
        fields.insert(it.key(), it.value());
    return fields;
}

QList<DemoSetup> demoSetups()
{
    return {
        { "Fire Brigade", "VHF1 CCIR 12.5 kHz",
            withTiming({ { L::ToneSystem, "CCIR" }, { L::RadioType, "VHF1" }, { L::ChannelRaster, "12.5" },
                { L::ChannelRangeMin, "146" }, { L::ChannelRangeMax, "174" }, { L::CustomName, "FIRE-BR1" },
                { L::SerialNumber, "10432871" }, { L::DisplayId, "FB 01" }, { L::EarVolume, "8" },
                { L::LsVolume, "10" }, { L::LastChannel, "1" }, { L::RegCallSeqMin, "5" }, { L::RxCallLen[0], "5" },
                { L::RxCallTlgr[0], "21401" }, { L::RxAckLen[0], "5" }, { L::RxAckTlgr[0], "21401" },
                { L::RxRingLevel[0], "12" }, { L::RxRingNo[0], "3" }, { L::RxRingFreq[0], "1000" },
                { L::RxPause[0], "2" }, { L::RxSpeakerStatus[0], True }, { L::RxDsp[0][3], True },
                { L::RxDsp[0][4], True }, { L::RxCallLen[1], "5" }, { L::RxCallTlgr[1], "214EE" },
                { L::RxRingLevel[1], "12" }, { L::RxRingNo[1], "5" }, { L::RxRingFreq[1], "1500" },
                { L::RxExternAlarm[1], True } }),
            { { T::Transmit[0], "21402" }, { T::NoOfTones[0], "5" }, { T::ReturId[0], "21401" },
                { T::Sep[0], "No Tone" }, { T::Transmit[1], "214EE" }, { T::NoOfTones[1], "5" },
                { T::Sep[1], "No Tone" }, { T::TXNonePTTHM, 0 } },
            { { D::First[0], "21402" }, { D::First[1], "21403" }, { D::First[2], "21499" } },
            { { 0, 165200.0, 165200.0, "NONE", true }, { 1, 165212.5, 165212.5, "NONE", true },
                { 2, 169812.5, 165212.5, "NONE", false }, { 3, 170387.5, 170387.5, "PILOT", false } } },
        { "Harbour Service", "UHF ZVEI repeater",
            withTiming({ { L::ToneSystem, "ZVEI" }, { L::RadioType, "UHF" }, { L::ChannelRaster, "25" },
                { L::ChannelRangeMin, "422" }, { L::ChannelRangeMax, "470" }, { L::CustomName, "HARBOUR " },
                { L::SerialNumber, "20117345" }, { L::DisplayId, "HS 12" }, { L::EarVolume, "6" },
                { L::LsVolume, "12" }, { L::LastChannel, "1" }, { L::RegCallSeqMin, "5" }, { L::RxCallLen[0], "5" },
                { L::RxCallTlgr[0], "50731" }, { L::RxAckLen[0], "5" }, { L::RxAckTlgr[0], "50731" },
                { L::RxRingLevel[0], "10" }, { L::RxRingNo[0], "4" }, { L::RxRingFreq[0], "1200" },
                { L::RxSpeakerStatus[0], True } }),
            { { T::Transmit[0], "50700" }, { T::NoOfTones[0], "5" }, { T::ReturId[0], "50731" },
                { T::Sep[0], "No Tone" }, { T::TXNonePTTHM, 0 } },
            { { D::First[0], "50700" }, { D::First[1], "50701" } },
            { { 0, 439125.0, 431525.0, "NONE", false }, { 1, 439150.0, 431550.0, "NONE", false },
                { 2, 433000.0, 433000.0, "CARRIER", false } } },
        { "Taxi Nord", "4 m band 20 kHz",
            withTiming({ { L::ToneSystem, "CCIR" }, { L::RadioType, "VHF" }, { L::ChannelRaster, "20" },
                { L::ChannelRangeMin, "68" }, { L::ChannelRangeMax, "88" }, { L::CustomName, "TAXINORD" },
                { L::SerialNumber, "30020019" }, { L::DisplayId, "TX 07" }, { L::EarVolume, "8" }, { L::LsVolume, "8" },
                { L::LastChannel, "1" }, { L::RegCallSeqMin, "4" }, { L::RxCallLen[0], "4" },
                { L::RxCallTlgr[0], "3107" }, { L::RxAckLen[0], "4" }, { L::RxAckTlgr[0], "3107" },
                { L::RxRingLevel[0], "8" }, { L::RxRingNo[0], "2" }, { L::RxRingFreq[0], "800" } }),
            { { T::Transmit[0], "3100" }, { T::NoOfTones[0], "4" }, { T::ReturId[0], "3107" }, { T::Sep[0], "No Tone" },
                { T::TXNonePTTHM, 0 } },
            { { D::First[0], "3100" } },
            { { 0, 84020.0, 74240.0, "NONE", false }, { 1, 84040.0, 74260.0, "NONE", false },
                { 2, 85000.0, 85000.0, "NONE", false } } },
    };
}

void store(const RecordAccess &records, qint64 id, const DemoSetup &setup)
{
    namespace C = Col::Channels;
    namespace S = Col::Scan;
    records.update(L::Table, setup.list, SetupQueries::WhereSetupKey, { id });
    records.update(T::Table, setup.tx, SetupQueries::WhereSetup, { id });
    records.update(D::Table, setup.dial, SetupQueries::WhereSetup, { id });
    records.exec(SetupQueries::DeleteChannelsOfSetup, { id });
    const SetupFields::Band band = SetupFields::bandOf(setup.list);
    int scanned = 0;
    for (const DemoChannel &c : setup.channels) {
        ChannelRow::write(records, id, c.channel,
            { { C::Rx, c.rxKHz }, { C::Tx, c.txKHz }, { C::TxInhabit, QLatin1String(c.txInhabit) },
                { C::Dub, c.rxKHz != c.txKHz ? True : 0 }, { C::Scn, c.scan ? True : 0 } },
            band);
        scanned += c.scan ? 1 : 0;
    }
    records.insert(S::Table,
        { { Col::Owner, id }, { S::ChNo, scanned }, { S::List, latin(SetupDefaults::ScanList) },
            { S::LockTime, SetupDefaults::ScanLockTime }, { S::RssiTime, SetupDefaults::ScanRssiTime },
            { S::ToneTime, SetupDefaults::ScanToneTime }, { S::RssiLevel, SetupDefaults::ScanRssiLevel },
            { S::AutoTime, SetupDefaults::ScanAutoTime }, { S::AutoScn, 0 } });
}

} // namespace

QList<qint64> DemoSetups::fill(SetupDatabase &database, UserDialogs &dialogs)
{
    SetupRecords setups(database, dialogs);
    QList<qint64> ids;
    for (const DemoSetup &setup : demoSetups()) {
        const auto id = setups.createSetup(QLatin1String(setup.name), QLatin1String(setup.description));
        if (!id)
            return {};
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
