// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoSetups.h"

#include "BandTable.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupQueries.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

#include <QVariantMap>

namespace {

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
        { "SWVersion", "10" },
        { "SWRev", "02" },
        { "CheckSum", "00" },
        { "EnableFact", "00" },
        { "RegCallSeqMax", "8" },
        { "RegTimelagMin", "100" },
        { "RegTimelagMax", "800" },
        { "RegTimelagDec", "500" },
        { "RegTimelagEnc", "250" },
        { "CCIRNom", "100" },
        { "CCIRExt", "1000" },
        { "CCIRMin", "70" },
        { "CCIRMax", "130" },
        { "ZVEINom", "70" },
        { "ZVEIExt", "700" },
        { "ZVEIMin", "50" },
        { "ZVEIMax", "90" },
        { "TxOn", "300" },
        { "TxOff", "60" },
    };
    for (auto it = timing.cbegin(); it != timing.cend(); ++it)
        fields.insert(it.key(), it.value());
    return fields;
}

QList<DemoSetup> demoSetups()
{
    return {
        { "Fire Brigade", "VHF1 CCIR 12.5 kHz",
            withTiming({ { "ToneSystem", "CCIR" }, { "RadioType", "VHF1" }, { "ChannelRaster", "12.5" },
                { "ChannelRangeMin", "146" }, { "ChannelRangeMax", "174" }, { "CustomName", "FIRE-BR1" },
                { "SerialNumber", "10432871" }, { "DisplayId", "FB 01" }, { "EarVolume", "8" }, { "LsVolume", "10" },
                { "LastChannel", "1" }, { "RegCallSeqMin", "5" }, { "Rx1CallLen", "5" }, { "Rx1CallTlgr", "21401" },
                { "Rx1AckLen", "5" }, { "Rx1AckTlgr", "21401" }, { "Rx1RingLevel", "12" }, { "Rx1RingNo", "3" },
                { "Rx1RingFreq", "1000" }, { "Rx1Pause", "2" }, { "Rx1SpeakerStatus", True }, { "Rx1Dsp4", True },
                { "Rx1Dsp5", True }, { "Rx2CallLen", "5" }, { "Rx2CallTlgr", "214EE" }, { "Rx2RingLevel", "12" },
                { "Rx2RingNo", "5" }, { "Rx2RingFreq", "1500" }, { "Rx2ExternAlarm", True } }),
            { { "Tx1Transmit", "21402" }, { "Tx1NoOftones", "5" }, { "Tx1ReturId", "21401" }, { "Tx1Sep", "No Tone" },
                { "Tx2Transmit", "214EE" }, { "Tx2NoOfTones", "5" }, { "Tx2Sep", "No Tone" }, { "TXNonePTTHM", 0 } },
            { { "Dial0", "21402" }, { "Dial1", "21403" }, { "Dial2", "21499" } },
            { { 0, 165200.0, 165200.0, "NONE", true }, { 1, 165212.5, 165212.5, "NONE", true },
                { 2, 169812.5, 165212.5, "NONE", false }, { 3, 170387.5, 170387.5, "PILOT", false } } },
        { "Harbour Service", "UHF ZVEI repeater",
            withTiming({ { "ToneSystem", "ZVEI" }, { "RadioType", "UHF" }, { "ChannelRaster", "25" },
                { "ChannelRangeMin", "422" }, { "ChannelRangeMax", "470" }, { "CustomName", "HARBOUR " },
                { "SerialNumber", "20117345" }, { "DisplayId", "HS 12" }, { "EarVolume", "6" }, { "LsVolume", "12" },
                { "LastChannel", "1" }, { "RegCallSeqMin", "5" }, { "Rx1CallLen", "5" }, { "Rx1CallTlgr", "50731" },
                { "Rx1AckLen", "5" }, { "Rx1AckTlgr", "50731" }, { "Rx1RingLevel", "10" }, { "Rx1RingNo", "4" },
                { "Rx1RingFreq", "1200" }, { "Rx1SpeakerStatus", True } }),
            { { "Tx1Transmit", "50700" }, { "Tx1NoOftones", "5" }, { "Tx1ReturId", "50731" }, { "Tx1Sep", "No Tone" },
                { "TXNonePTTHM", 0 } },
            { { "Dial0", "50700" }, { "Dial1", "50701" } },
            { { 0, 439125.0, 431525.0, "NONE", false }, { 1, 439150.0, 431550.0, "NONE", false },
                { 2, 433000.0, 433000.0, "CARRIER", false } } },
        { "Taxi Nord", "4 m band 20 kHz",
            withTiming({ { "ToneSystem", "CCIR" }, { "RadioType", "VHF" }, { "ChannelRaster", "20" },
                { "ChannelRangeMin", "68" }, { "ChannelRangeMax", "88" }, { "CustomName", "TAXINORD" },
                { "SerialNumber", "30020019" }, { "DisplayId", "TX 07" }, { "EarVolume", "8" }, { "LsVolume", "8" },
                { "LastChannel", "1" }, { "RegCallSeqMin", "4" }, { "Rx1CallLen", "4" }, { "Rx1CallTlgr", "3107" },
                { "Rx1AckLen", "4" }, { "Rx1AckTlgr", "3107" }, { "Rx1RingLevel", "8" }, { "Rx1RingNo", "2" },
                { "Rx1RingFreq", "800" } }),
            { { "Tx1Transmit", "3100" }, { "Tx1NoOftones", "4" }, { "Tx1ReturId", "3107" }, { "Tx1Sep", "No Tone" },
                { "TXNonePTTHM", 0 } },
            { { "Dial0", "3100" } },
            { { 0, 84020.0, 74240.0, "NONE", false }, { 1, 84040.0, 74260.0, "NONE", false },
                { 2, 85000.0, 85000.0, "NONE", false } } },
    };
}

void store(const RecordAccess &records, qint64 id, const DemoSetup &setup)
{
    records.update("List", setup.list, SetupQueries::WhereSetupKey, { id });
    records.update("Tx", setup.tx, SetupQueries::WhereSetup, { id });
    records.update("Dial", setup.dial, SetupQueries::WhereSetup, { id });
    records.exec(SetupQueries::DeleteChannelsOfSetup, { id });
    const int band = BandTable::byName(setup.list.value(QStringLiteral("RadioType")).toString())->code;
    int scanned = 0;
    for (const DemoChannel &c : setup.channels) {
        records.insert("Channels",
            { { "id", id }, { "Channel", c.channel }, { "Rx", c.rxKHz }, { "Tx", c.txKHz },
                { "TxInhabit", QLatin1String(c.txInhabit) }, { "Dub", c.rxKHz != c.txKHz ? True : 0 }, { "RxBn", band },
                { "TxBn", band }, { "ChExt", 0 }, { "Scn", c.scan ? True : 0 } });
        scanned += c.scan ? 1 : 0;
    }
    records.insert("Scan",
        { { "id", id }, { "ChNo", scanned }, { "List", "Default/" }, { "LockTime", 20 }, { "RssiTime", 20 },
            { "ToneTime", 250 }, { "RssiLevel", 100 }, { "AutoTime", 30 }, { "AutoScn", 0 } });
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
