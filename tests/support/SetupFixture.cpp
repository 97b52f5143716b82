// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupFixture.h"

#include "SetupBuild.h"
#include "SetupImport.h"
#include "TestSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// Fills a test database with known rows, builds EEPROM images from them and imports images back.
// addSetup writes one setup across its tables, build turns a setup into the fixture's images,
// import goes the other way, and dump lists the rows as text for comparing. expectedImage holds
// the bytes that belong to the setup of addSetup, so a value changed in one has to be changed in
// the other. The constructor takes an SQLite file unless the tests run on PostgreSQL, and only
// warns when the database does not open.
SetupFixture::SetupFixture()
{
    QString error;
    DatabaseLocation location = DatabaseLocation::sqliteFile(dir.filePath(QStringLiteral("qx40.mdb")));
    if (TestDatabase::isPostgres() && !DatabaseLocation::parse(server.url(), location, error))
        qWarning("not a test database: %s", qPrintable(error));
    if (!database.open(location, error))
        qWarning("cannot open the test database: %s", qPrintable(error));
}

bool SetupFixture::exec(const QString &statement, const QVariantList &values)
{
    return TestSql::exec(database.connection(), statement, values);
}

QVariant SetupFixture::value(const QString &statement, const QVariantList &values)
{
    QSqlQuery query = TestSql::run(database.connection(), statement, values);
    // A failed statement leaves the query inactive. next() also moves to the first row, so it has
    // to run before isNull and value.
    if (!query.isActive() || !query.next() || query.isNull(0))
        return QVariant(); // NULL reads as nothing (PostgreSQL's NULL number would read as 0)
    return query.value(0);
}

bool SetupFixture::insert(const char *table, const QVariantMap &fields)
{
    // A QVariantMap is sorted by key, and keys() and values() follow the same order, so each
    // placeholder meets its own column: Name and id give "INSERT INTO Tx (Name,id) VALUES (?,?)".
    const QStringList names = fields.keys();
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(QLatin1String(table), names.join(QLatin1Char(',')),
                        QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        fields.values());
}

qint64 SetupFixture::addSetup()
{
    // Flags that are set hold -1. Most numbers of the receive sets are text, and a field left out
    // stays at the column's default.
    const QVariantMap list { { "LastName", "O'Brien" }, { "FirstName", "Fleet 'A'" }, { "ToneSystem", "ZVEI" },
        { "RadioType", "VHF1" }, { "ChannelRaster", 12.5 }, { "ChannelRangeMin", 146 }, { "ChannelRangeMax", 174 },
        { "SWVersion", "10" }, { "SWRev", "03" }, { "CustomName", "CORVANE1" }, { "SerialNumber", "SN004711" },
        { "DisplayId", "12345" }, { "NotUsed", "ABCDE" }, { "CheckSum", "5A" }, { "EnableFact", "01" },
        { "EarVolume", "3" }, { "LsVolume", "5" }, { "LastChannel", "2" },
        // receive set 1
        { "Rx1CallLen", "5" }, { "Rx1CallTlgr", "12345" }, { "Rx1AckLen", "3" }, { "Rx1AckTlgr", "678" },
        { "Rx1RingLevel", "7" }, { "Rx1RingNo", "3" }, { "Rx1RingFreq", "1000" }, { "Rx1Pause", "4" },
        { "ChkCallIdPause", -1 }, { "Rx1SpeakerStatus", -1 }, { "Rx1EnaCallForward", -1 }, { "Rx1Dsp1", -1 },
        { "Rx1Dsp3", -1 }, { "Rx1Dsp8", -1 },
        // receive set 2
        { "Rx2CallLen", "3" }, { "Rx2CallTlgr", "4E6" }, { "Rx2AckLen", "0" }, { "Rx2RingLevel", "15" },
        { "Rx2RingNo", "1" }, { "Rx2RingFreq", "2000" }, { "Rx2Pause", "0" }, { "Rx2ExternAlarm", -1 },
        // receive set 3: one ring field only, so both are 0; every display position
        { "Rx3RingNo", "2" }, { "Rx3Pause", "15" }, { "ChkCallIdPause2", -1 }, { "Rx3Dsp1", -1 }, { "Rx3Dsp2", -1 },
        { "Rx3Dsp3", -1 }, { "Rx3Dsp4", -1 }, { "Rx3Dsp5", -1 }, { "Rx3Dsp6", -1 }, { "Rx3Dsp7", -1 },
        { "Rx3Dsp8", -1 },
        // registers and tone timing
        { "RegCallSeqMin", 3 }, { "RegCallSeqMax", 12 }, { "RegTimelagMin", 200 }, { "RegTimelagMax", 1500 },
        { "RegTimelagDec", 500 }, { "RegTimelagEnc", 1000 }, { "CCIRNom", 100 }, { "CCIRExt", 300 }, { "CCIRMin", 60 },
        { "CCIRMax", 1400 }, { "ZVEINom", 70 }, { "ZVEIExt", 140 }, { "ZVEIMin", 50 }, { "ZVEIMax", 990 },
        { "TxOn", 250 }, { "TxOff", 60 } };
    if (!insert("List", list))
        return 0;
    // The insert names no ID, so the database assigns it and the highest one is taken as the new
    // row's. This needs rising ids and no other insert in between.
    const qint64 id = value(QStringLiteral("SELECT max(ID) FROM List")).toLongLong();

    // This row and those below carry the id of the List row, which is why List is inserted first.
    const QVariantMap tx { { "id", id }, { "Name", "O'Brien" }, { "TXNonePTTHM", 2 }, { "Tx1RepTlgr", "12" },
        { "Tx1Transmit", "345X" }, { "Tx1NoOftones", "4" }, { "Tx1ReturId", "9876" }, { "Tx1Pause", "2" },
        { "Tx11Pause", "5" }, { "Tx1Sep", "Tone A" }, { "Tx1Ext2", -1 }, { "Tx1Ext4", -1 },
        // set 2: only one pause filled, so both are 0; no separator
        { "Tx2Transmit", "7" }, { "Tx2NoOfTones", "1" }, { "Tx2Pause", "6" },
        // set 3: a tone count without a call telegram; every extended position
        { "Tx3RepTlgr", "E" }, { "Tx3NoOfTones", "3" }, { "Tx3ReturId", "1" }, { "Tx3Pause", "15" },
        { "Tx33Pause", "15" }, { "Tx3Sep", "Tone 0" }, { "Tx3Ext1", -1 }, { "Tx3Ext2", -1 }, { "Tx3Ext3", -1 },
        { "Tx3Ext4", -1 }, { "Tx3Ext5", -1 }, { "Tx3Ext6", -1 }, { "Tx3Ext7", -1 }, { "Tx3Ext8", -1 },
        { "TxGoToCh", "7" } };
    const QVariantMap dial { { "id", id }, { "Name", "O'Brien" }, { "Dial0", "0123456789" }, { "Dial0lt", "89" },
        { "Dial0H", "1" }, { "Dial0L", "2" }, { "Dial1", "AB-C" }, { "Dial1H", "15" }, { "Dial1L", "0" },
        { "Dial2", "12 34" } };
    // AutoTime and AutoScn share a byte of the image: 45 is 2D, and the flag's top bit makes it
    // AD. The times are divided by 10, so LockTime 150 becomes 0F.
    const QVariantMap scan { { "id", id }, { "LockTime", 150 }, { "RssiTime", 80 }, { "ToneTime", 300 },
        { "RssiLevel", 120 }, { "AutoTime", 45 }, { "AutoScn", -1 }, { "ChNo", 2 }, { "List", "Default/" } };
    const QVariantMap callForward { { "id", id }, { "Ch", 100 }, { "Type", 1 }, { "RepTlg", "55" },
        { "NoOfTones", "2" }, { "Transmit", "4X" }, { "Pause", "3" }, { "IdPause", "1" }, { "Sep", "Tone 2" },
        { "Ext1", -1 }, { "RingNo", "4" }, { "SpeakerStatus", -1 } };
    // Frequencies are in kHz. They are passed as QVariant so that one can be NULL, like the
    // receive frequency of channel 100.
    const auto channel = [&](int number, QVariant rx, QVariant txKHz, const char *inhabit, int dub, int scn) {
        return insert("Channels",
            { { "id", id }, { "Channel", number }, { "Rx", rx }, { "Tx", txKHz }, { "TxInhabit", inhabit },
                { "Dub", dub }, { "RxBn", 0 }, { "TxBn", 0 }, { "ChExt", 0 }, { "Scn", scn } });
    };
    // The image counts channels from 1, so 0, 1 and 4 appear as 01 02 05, and the two with scn
    // set, 0 and 4, make the scan list 01 05. Channel 100 is left out of that table; its transmit
    // frequency stands with the call-forward record. The first insert that fails ends the chain.
    const bool ok = insert("Tx", tx) && insert("Dial", dial) && insert("Scan", scan) && insert("TxExt", callForward)
        && channel(0, 146012.5, 146012.5, "NONE", 0, -1) && channel(1, 150000, 155000, "PILOT", -1, 0)
        && channel(4, 173987.5, 170000, "CARRIER", 0, -1) && channel(100, QVariant(), 160000, "NONE", 0, 0);
    return ok ? id : 0;
}

bool SetupFixture::addRx(qint64 id, int channel, int type, QVariantMap fields)
{
    // The arguments go in last and replace entries of the same name, so fields cannot redirect the
    // row. The map is a copy; the caller's stays as it was.
    fields.insert({ { "id", id }, { "Ch", channel }, { "Type", type } });
    return insert("RxExt", fields);
}

bool SetupFixture::addTx(qint64 id, int channel, int type, QVariantMap fields)
{
    fields.insert({ { "id", id }, { "Ch", channel }, { "Type", type } });
    return insert("TxExt", fields);
}

qint64 SetupFixture::addExtendedSetup()
{
    const qint64 id = addSetup();
    // Channels 1 and 4 get extended rows, channel 0 stays without. Not every type has a row:
    // channel 1 has no receive type 3 and no transmit type 2. If addSetup failed, id is 0 and the
    // result is 0 whatever happens here.
    const bool ok = exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel IN (1, 4)"), { id })
        && addRx(id, 1, 1,
            { { "CallLen", "4" }, { "CallTlg", "1234" }, { "AckTlg", "56" }, { "SpeakerStatus", -1 },
                { "ExternAlarm", -1 }, { "Pause", "2" }, { "CallIdPause", -1 }, { "RingLev", "9" }, { "RingNo", "3" },
                { "RingFreq", "1000" }, { "RxDsp1", -1 }, { "RxDsp8", -1 } })
        && addRx(id, 1, 2, { { "UseStandard", -1 } })
        && addTx(id, 1, 1,
            { { "RepTlg", "7" }, { "NoOfTones", "3" }, { "Transmit", "12X" }, { "ReturId", "99" }, { "Pause", "3" },
                { "IdPause", "5" }, { "Sep", "Tone 4" }, { "Ptt", 1 }, { "Ext2", -1 } })
        && addTx(id, 1, 3, { { "UseStandard", -1 } })
        && addRx(id, 4, 3, { { "CallLen", "2" }, { "CallTlg", "E1" }, { "EnaCallForward", -1 } })
        && addTx(id, 4, 2, { { "NoOfTones", "0" }, { "Ptt", 3 } })
        // The call-forward channel's transmit setup is not part of the extended image.
        && addTx(id, 100, 2, { { "RepTlg", "1" } });
    return ok ? id : 0;
}

// Frequencies are stored as steps of 12.5 kHz above 146 MHz: 150000 is 4000 / 12.5 = 320, or 0140,
// and 173987.5 is 2239, or 08BF. A transmit index also has flags in its top bits: 155000 is 720,
// or 02D0, and appears as 62D0.
EepromImages::Bytes SetupFixture::expectedImage()
{
    // Consecutive bytes from an absolute address on; blanks in hex only group the digits.
    struct Run {
        int address;
        const char *hex;
    };
    // Telegrams take one hex digit per tone and are filled up with F: 678 gives 678FFFFF. Display
    // and extended positions are bits counted from the top, so positions 1, 3 and 8 give A1. The
    // ring frequency is stored inverted, as 1000000 divided by it: 1000 gives 03E8 (1000) and 2000
    // gives 01F4 (500). A run that grows by a byte would be overwritten by the next: dial 0 takes
    // nine bytes from 36, and dial 1 starts at 45.
    static constexpr Run runs[] = {
        { 0, "10 10 41" }, // version, VHF1 at 12.5 kHz, ZVEI
        { 3, "434F5256414E4531 534E303034373131 3132333435" }, // CORVANE1, SN004711, 12345
        { 24, "14 4142434445 03 5A 01 03 05 02" }, // enc lag 1000/50, ABCDE, rev, check, factory, volumes, last
        { 36, "01234567 89FFFFFF 12" }, // dial 0
        { 45, "ABFCFFFF FFFFFFFF F0" }, // dial 1
        { 54, "12F34FFF FFFFFFFF 00" }, // dial 2 (a blank is F)
        { 63, "FFFFFFFFFFFFFFFF00 FFFFFFFFFFFFFFFF00 FFFFFFFFFFFFFFFF00 FFFFFFFFFFFFFFFF00" },
        { 99, "FFFFFFFFFFFFFFFF00 FFFFFFFFFFFFFFFF00 FFFFFFFFFFFFFFFF00" },
        { 126, "12FFFFFF 345FFFFF 9876FFFF 50 25 04 01 0A" }, // tx set 1
        { 143, "FFFFFFFF 7FFFFFFF FFFFFFFF 00 00 01 00 FF" }, // tx set 2
        { 160, "EFFFFFFF FFFFFFFF 1FFFFFFF FF FF 4F 00 00" }, // tx set 3, PTT mode 2 in 174
        { 177, "12345FFF 678FFFFF 03 14 73 03E8 05 A1" }, // rx set 1
        { 192, "4E6FFFFF FFFFFFFF 10 00 F1 01F4 03 00" }, // rx set 2
        { 207, "FFFFFFFF FFFFFFFF 00 1F 00 FFFF 00 FF" }, // rx set 3
        { 222, "64 46 14 07 06 05 8C 63 02 01 96 03 0C 19 3C 14 0A" }, // timing, call-forward ring, go-to channel
        { 239, "04A4 00EE 30 04A4 00B6 20" }, // dividers of 146 MHz at 12.5 kHz
        { 249, "00 04 08 10 03" }, // channel table header, 3 channels
        { 254, "01 02 05 00 00 52 DF FF" }, // channel numbers, sub-bands
        { 262, "0001 0140 08BF 0000" }, // rx indices, then 0 0
        { 270, "0001 62D0 8780 0000" }, // tx indices with pilot, duplex, carrier
        { 481, "01 05 00" }, // scan list
        { 484, "8C 0460 55FFFFFF 4FFFFFFF FFFFFFFF 80 31 02 01 02" }, // call-forward channel and record
        { 504, "0F 08 1E 78 AD 02 00E3" }, // scan parameters
    };
    EepromImages::Bytes image;
    // Bytes that no run covers, such as 278 to 480, stay FF, so a stray byte written there shows
    // up in a comparison.
    image.fill(0xFF);
    for (const Run &run : runs) {
        const QByteArray bytes = QByteArray::fromHex(QByteArray(run.hex).replace(' ', ""));
        for (int j = 0; j < bytes.size(); ++j)
            image[run.address + j] = quint8(bytes[j]);
    }
    return image;
}

bool SetupFixture::build(qint64 id, bool extended)
{
    SetupBuild build(database, images, dialogs, id);
    const bool built = build.buildImage(extended);
    // Copied before the local build goes away, and after a failed build too.
    buildWarnings = build.warnings();
    return built;
}

bool SetupFixture::buildExt(qint64 id) { return build(id, true); }

// Works on the same images member as build, so an import after a build takes that build's result
// unless the test changes the images in between.
bool SetupFixture::import(qint64 id) { return SetupImport(database, images, dialogs, id).WriteToDataBase(); }

bool SetupFixture::importExt(qint64 id) { return SetupImport(database, images, dialogs, id).WriteToDataBaseExt(); }

// Each row becomes one text, the table's name and then its columns, such as "Scan:" followed by
// pairs like LockTime=150. NULL and empty text look the same here, with nothing after the equals
// sign.
QStringList SetupFixture::dump(qint64 id)
{
    QStringList rows;
    for (const char *table : { "List", "Tx", "Dial", "Channels", "RxExt", "TxExt", "Scan" }) {
        QSqlQuery query(database.connection());
        // Ordering by rowid gives the rows a fixed order, so two dumps can be compared as lists.
        query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid")
                          .arg(QLatin1String(table), QLatin1String(qstrcmp(table, "List") == 0 ? "ID" : "id")));
        query.addBindValue(id);
        query.exec();
        while (query.next()) {
            QStringList values;
            for (int c = 0; c < query.record().count(); ++c)
                values.append(query.record().fieldName(c) + QLatin1Char('=') + query.value(c).toString());
            rows.append(QLatin1String(table) + QLatin1Char(':') + values.join(QLatin1Char(',')));
        }
    }
    return rows;
}
