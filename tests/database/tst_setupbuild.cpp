// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCompare.h"
#include "SetupFixture.h"

#include <QtTest>

// The main build: the realistic setup byte for byte, every fatal message, the corrections it
// makes to the database, the scan list, the channel table's limits, and tolerant reading.
class TestSetupBuild : public QObject {
    Q_OBJECT

private slots:
    void realisticSetup();
    // Qt Test runs the slot ending in _data first, then runs the slot of the same name once for
    // every row added there. The two names must stay matched, or the test is left without its
    // rows.
    void fatalMessages_data();
    void fatalMessages();
    void setterRejectionFailsAtTheEnd();
    void reducedValues_data();
    void reducedValues();
    void softwareVersion_data();
    void softwareVersion();
    void scanList_data();
    void scanList();
    void missingScanRowIsAdded();
    void channelCapacity_data();
    void channelCapacity();
    void channelAboveUpperEdgeWithinLimit();
    void numbersStoredAsText();
    void textFieldCharacters_data();
    void textFieldCharacters();
};

// Builds the fixture's unchanged setup and compares the whole staging image with the expected one.
// Other tests here start from that same expected image and patch the one byte they change, so a
// failure here explains theirs.
void TestSetupBuild::realisticSetup()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(id > 0);
    QVERIFY(f.build(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(imageDifferences(f.images.EepStaging, SetupFixture::expectedImage()), QString());
    // The first status text ends in three dots and the last has at least six, so the line grew
    // while the build ran.
    QCOMPARE(f.dialogs.statusTexts.value(0), QStringLiteral("Checking database now..."));
    QVERIFY(f.dialogs.statusTexts.last().startsWith(QStringLiteral("Checking database now......")));
    // A build of a correct record changes nothing but leaves the image in the staging area.
    QCOMPARE(f.images.EepImage.Length, 0);
}

// A statement here breaks one thing in a setup that otherwise builds, so the message has a single
// cause. It must hold exactly one placeholder, because fatalMessages() binds the setup's ID and
// nothing else.
void TestSetupBuild::fatalMessages_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("message");

    const auto row = [](const char *name, const char *statement, const char *message) {
        QTest::newRow(name) << QString::fromLatin1(statement) << QString::fromLatin1(message);
    };
    row("no record", "DELETE FROM List WHERE ID = ?", "ERROR: No Record found!");
    row("no radio type", "UPDATE List SET RadioType = NULL WHERE ID = ?", "ERROR: Radio Type/Channel Raster");
    // An empty text counts as missing, as NULL does in the row above, and the two fields share one
    // message.
    row("no raster", "UPDATE List SET ChannelRaster = '' WHERE ID = ?", "ERROR: Radio Type/Channel Raster");
    row("no range min", "UPDATE List SET ChannelRangeMin = NULL WHERE ID = ?", "ERROR: Radio Type/Min. Channel Range");
    row("range max 0", "UPDATE List SET ChannelRangeMax = 0 WHERE ID = ?", "ERROR: Radio Type/Max. Channel Range");
    row("no tone system", "UPDATE List SET ToneSystem = '' WHERE ID = ?", "ERROR: Tone System");
    row("no dial row", "DELETE FROM Dial WHERE id = ?", "ERROR: No Dial table found");
    row("no tx row", "DELETE FROM Tx WHERE id = ?", "ERROR: No Tx table found");
    row("no CCIRNom", "UPDATE List SET CCIRNom = NULL WHERE ID = ?", "ERROR: CCIRNom = 0");
    row("CCIRNom 0", "UPDATE List SET CCIRNom = 0 WHERE ID = ?", "ERROR: CCIRNom = 0");
    row("no CCIRMin", "UPDATE List SET CCIRMin = NULL WHERE ID = ?", "ERROR: CCIR Min");
    row("no CCIRMax", "UPDATE List SET CCIRMax = NULL WHERE ID = ?", "ERROR: CCIR Max");
    row("no ZVEINom", "UPDATE List SET ZVEINom = NULL WHERE ID = ?", "ERROR: ZVEI Nom");
    row("ZVEINom 0", "UPDATE List SET ZVEINom = 0 WHERE ID = ?", "ERROR: ZVEI Nom");
    row("no ZVEIExt", "UPDATE List SET ZVEIExt = NULL WHERE ID = ?", "ERROR: ZVEI Ext");
    row("no ZVEIMin", "UPDATE List SET ZVEIMin = NULL WHERE ID = ?", "ERROR: ZVEI Min");
    row("no ZVEIMax", "UPDATE List SET ZVEIMax = NULL WHERE ID = ?", "ERROR: ZVEI Max");
    row("no TxOff", "UPDATE List SET TxOff = NULL WHERE ID = ?", "ERROR: Tx Off");
    row("no TxOn", "UPDATE List SET TxOn = NULL WHERE ID = ?", "ERROR: Tx On");
    row("no call seq max", "UPDATE List SET RegCallSeqMax = NULL WHERE ID = ?", "ERROR: Call Seq Max");
    row("no timelag min", "UPDATE List SET RegTimelagMin = NULL WHERE ID = ?", "ERROR: Timelag Min");
    row("no timelag max", "UPDATE List SET RegTimelagMax = NULL WHERE ID = ?", "ERROR: Timelag Max");
    row("no timelag dec", "UPDATE List SET RegTimelagDec = NULL WHERE ID = ?", "ERROR: Timelag Dec");
    // A raster of 0 gets past the check for an empty raster above and is refused separately, with
    // a message that leaves out the radio type.
    row("raster 0", "UPDATE List SET ChannelRaster = 0 WHERE ID = ?", "ERROR: Channel Raster");
    // The call-forward row, channel 100, stays in the table, yet the build finds no channel: that
    // row does not count as an ordinary one.
    row("no channel", "DELETE FROM Channels WHERE id = ? AND Channel < 100", "ERROR: No Channel found");
    row("no rx", "UPDATE Channels SET Rx = NULL WHERE id = ? AND Channel = 1", "ERROR: Rx Channel");
    row("no tx", "UPDATE Channels SET Tx = '' WHERE id = ? AND Channel = 1", "ERROR: Tx Channel");
    row("no inhibit", "UPDATE Channels SET TxInhabit = NULL WHERE id = ? AND Channel = 1", "ERROR: TxInhabit");
    row("no duplex", "UPDATE Channels SET Dub = NULL WHERE id = ? AND Channel = 1", "ERROR: Duplex/Simplex");
    row("no channel number", "UPDATE Channels SET Channel = '' WHERE id = ? AND Channel = 1", "ERROR: Channel Number");
    // One raster step below the lower edge: 146000 - 12.5 = 145987.5 kHz, so the step number would
    // be -1.
    row("rx below the band", "UPDATE Channels SET Rx = 145987.5 WHERE id = ? AND Channel = 1",
        "ERROR: Rx Channel 1 out of range");
    // 146000 + 4096 * 12.5 = 197200 kHz. Step 4096 is the first that needs more than 12 bits;
    // channelAboveUpperEdgeWithinLimit() shows that step 4095 still builds.
    row("tx 4096 steps up", "UPDATE Channels SET Tx = 197200 WHERE id = ? AND Channel = 4",
        "ERROR: Tx Channel 4 out of range");
    row("call forward below the band", "UPDATE Channels SET Tx = 100000 WHERE id = ? AND Channel = 100",
        "ERROR: Tx Channel 100 out of range");
    row("negative channel", "UPDATE Channels SET Channel = -1 WHERE id = ? AND Channel = 1",
        "ERROR: Channels.Channel out of range: -1");
    row("17 scan entries", "UPDATE Scan SET List = '1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/' WHERE id = ?",
        "ERROR: Too many scan channels");
    // Text that cannot be read is quoted in the message. A number that was read but does not fit,
    // such as 2.5 or 300 further down, is given without quotes.
    row("unreadable number", "UPDATE List SET CCIRMin = 'sixty' WHERE ID = ?",
        "ERROR: List.CCIRMin is not a number: \"sixty\"");
    row("unreadable frequency", "UPDATE Channels SET Rx = '150 MHz' WHERE id = ? AND Channel = 1",
        "ERROR: Channels.Rx is not a number: \"150 MHz\"");
    row("fractional count", "UPDATE List SET Rx1CallLen = '2.5' WHERE ID = ?",
        "ERROR: List.Rx1CallLen is not a whole number: 2.5");
    // 300 is a readable whole number but more than the 255 a byte holds. It is refused, not cut
    // down to 300 - 256 = 44.
    row("byte out of range", "UPDATE List SET EarVolume = '300' WHERE ID = ?",
        "ERROR: List.EarVolume out of range: 300");
    row("band edge beyond the dividers", "UPDATE List SET ChannelRangeMin = 60000 WHERE ID = ?",
        "ERROR: List.ChannelRangeMin out of range: 60000");
    // 9e999 is beyond the largest double, about 1.8e308, so it is read as infinity. The range
    // check has to catch it, since it does count as a number.
    row("infinite frequency", "UPDATE Channels SET Rx = 9e999 WHERE id = ? AND Channel = 1",
        "ERROR: Channels.Rx out of range: inf");
    // A receive pause above 15 would set the call-id pause check of its byte.
    row("receive pause 20", "UPDATE List SET Rx3Pause = 20 WHERE ID = ?", "ERROR: List.Rx3Pause out of range: 20");
    // The entry 4 is readable; the one bad entry after it is enough to stop the build, and the
    // message quotes that entry alone.
    row("unreadable scan entry", "UPDATE Scan SET List = '4/seven/' WHERE id = ?",
        "ERROR: Scan.List is not a number: \"seven\"");
    row("unreadable flag", "UPDATE Tx SET Tx1Ext1 = 'maybe' WHERE id = ?",
        "ERROR: Tx.Tx1Ext1 is not a number: \"maybe\"");
}

void TestSetupBuild::fatalMessages()
{
    QFETCH(QString, statement);
    QFETCH(QString, message);
    SetupFixture f;
    const qint64 id = f.addSetup();
    STORE_ODD_VALUE(f, statement, { id });
    QVERIFY(!f.build(id));
    // The message must come once and be the last one, which shows that the build stopped there.
    // Other messages may come before it, since the list is not compared as a whole.
    QCOMPARE(f.dialogs.lines().count(message), 1);
    QCOMPARE(f.dialogs.lines().last(), message);
    QCOMPARE(f.dialogs.shown.last().icon, UserDialogs::Icon::Stop);
}

// A value that is refused while its byte is being written does not stop the build as the fatal
// messages do: the rest of the image is still filled, and the failure is reported by the result.
void TestSetupBuild::setterRejectionFailsAtTheEnd()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET Rx1RingLevel = 16 WHERE ID = ?"), { id }));
    QVERIFY(!f.build(id));
    // The whole list is compared here, so the refusal is said once and no closing error follows
    // it.
    QCOMPARE(f.dialogs.lines(), QStringList { QStringLiteral("RxRing: ERR: Level") });
    // The build went on to its end; only the refused byte keeps the fill value.
    EepromImages::Bytes expected = SetupFixture::expectedImage();
    expected[Eep::rxSet(0) + Eep::RxField::Ring] = 0xFF;
    QCOMPARE(imageDifferences(f.images.EepStaging, expected), QString());
}

// A row names the one address where the image departs from the expected one, and the byte found
// there. The address is that of the whole byte, even where the changed value fills only half of
// it.
void TestSetupBuild::reducedValues_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("byte"); // what the radio gets there

    // The type keeps its low four bits: 17 is 0x11, which leaves 1. It goes into the high half of
    // byte 53, hence 0x10.
    QTest::newRow("short-dial type 17") << "UPDATE Dial SET Dial1H = 17 WHERE id = ?"
                                        << "Dial.Dial1H 17 does not fit; the radio gets 1" << 53 << 0x10;
    QTest::newRow("short-dial type 16") << "UPDATE Dial SET Dial0L = 16 WHERE id = ?"
                                        << "Dial.Dial0L 16 does not fit; the radio gets 0" << 44 << 0x10;
    // The low four bits of -1 are all set, giving 15. Byte 44 holds Dial0H in its high half and
    // Dial0L in its low half, so it reads 0xF2 here, and 0x10 in the row above, where Dial0L
    // became 0.
    QTest::newRow("short-dial type -1") << "UPDATE Dial SET Dial0H = -1 WHERE id = ?"
                                        << "Dial.Dial0H -1 does not fit; the radio gets 15" << 44 << 0xF2;
    // The byte is stored whole, 200 = 0xC8, but the time is its low seven bits: 200 - 128 = 72
    // seconds. In the next row 128 leaves no time at all.
    QTest::newRow("auto scan time 200") << "UPDATE Scan SET AutoTime = 200 WHERE id = ?"
                                        << "Scan.AutoTime 200 does not fit; the radio gets 72 s" << 508 << 0xC8;
    QTest::newRow("auto scan time 128") << "UPDATE Scan SET AutoTime = 128 WHERE id = ?"
                                        << "Scan.AutoTime 128 does not fit; the radio gets 0 s" << 508 << 0x80;
    QTest::newRow("transmit mode 4") << "UPDATE Tx SET TXNonePTTHM = 4 WHERE id = ?"
                                     << "Tx.TXNonePTTHM 4 does not fit; the radio gets 0" << 174 << 0x0F;
    // This field is not cut to four bits as the short-dial types are: that would turn 20 into 4,
    // while the radio gets 0.
    QTest::newRow("call-forward ring number 20") << "UPDATE TxExt SET RingNo = 20 WHERE id = ? AND Ch = 100"
                                                 << "TxExt.RingNo 20 does not fit; the radio gets 0" << 224 << 0x10;
}

// A value that the image's rules reduce builds as the radio takes it, with a warning and no
// message box: such a value comes from a database changed by hand or by an older program.
void TestSetupBuild::reducedValues()
{
    QFETCH(QString, statement);
    QFETCH(QString, warning);
    QFETCH(int, address);
    QFETCH(int, byte);
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(f.exec(statement, { id }));
    QVERIFY(f.build(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    // The warning goes to a list of its own and not to the dialogs. The list must hold this
    // warning and no other, so a second reduced value would show up.
    QCOMPARE(f.buildWarnings, QStringList { warning });
    EepromImages::Bytes expected = SetupFixture::expectedImage();
    // Patching one byte of the expected image means that a value spilling into a neighbouring byte
    // or field fails the comparison.
    expected[address] = quint8(byte);
    QCOMPARE(imageDifferences(f.images.EepStaging, expected), QString());
}

// The version decides two things at once: whether the stored minimum is corrected to 3, and which
// lengths the three receive sets get. The digits are stored as they read, so "10" becomes 0x10,
// not 0x0A.
void TestSetupBuild::softwareVersion_data()
{
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QVariant>("storedMinimum");
    QTest::addColumn<int>("versionByte");
    QTest::addColumn<QVariant>("minimumAfter");
    QTest::addColumn<int>("byte233");
    QTest::addColumn<QByteArray>("receiveLengthBytes"); // 191, 206, 221

    // An empty version is treated as version 10. The stored 4 is therefore replaced by 3 in the
    // database as well as in the image.
    QTest::newRow("empty is 10, minimum corrected")
        << QVariant() << QVariant(4) << 0x10 << QVariant(3) << 3 << QByteArray::fromHex("A100FF");
    QTest::newRow("empty minimum is set")
        << QVariant("10") << QVariant() << 0x10 << QVariant(3) << 3 << QByteArray::fromHex("A100FF");
    QTest::newRow("version 9 keeps lengths and minimum")
        << QVariant("09") << QVariant(4) << 0x09 << QVariant(4) << 4 << QByteArray::fromHex("03FFFF");
    // With version 9 a missing minimum stays missing: the field remains NULL and its byte keeps
    // the fill value 0xFF.
    QTest::newRow("version 9 without minimum")
        << QVariant("09") << QVariant() << 0x09 << QVariant() << 0xFF << QByteArray::fromHex("03FFFF");
}

void TestSetupBuild::softwareVersion()
{
    QFETCH(QVariant, version);
    QFETCH(QVariant, storedMinimum);
    QFETCH(int, versionByte);
    QFETCH(QVariant, minimumAfter);
    QFETCH(int, byte233);
    QFETCH(QByteArray, receiveLengthBytes);
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET SWVersion = ?, RegCallSeqMin = ? WHERE ID = ?"),
        { version, storedMinimum, id }));
    QVERIFY(f.build(id));
    QCOMPARE(f.images.EepStaging[Eep::Version], versionByte);
    // Both sides are compared as text, so that a NULL in the database equals the empty variant of
    // the row.
    QCOMPARE(f.value(QStringLiteral("SELECT RegCallSeqMin FROM List WHERE ID = ?"), { id }).toString(),
        minimumAfter.toString());
    QCOMPARE(f.images.EepStaging[Eep::CallSeqMin], byte233);
    // The three sets lie 15 bytes apart, at 191, 206 and 221. The cast is needed because a char
    // may be signed, and 0xA1 would then compare as -95.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.images.EepStaging[Eep::rxSet(i) + Eep::RxField::AckLength], quint8(receiveLengthBytes[i]));
}

// The list is packed against its end at 483, where a zero closes it, so a shorter list starts
// later. The last header byte moves with it: E2 for three entries, E3 for two. fromHex skips the
// blank in the texts.
void TestSetupBuild::scanList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("listBytes"); // 478-483
    QTest::addColumn<QByteArray>("headerBytes"); // 509-511

    // "Default/" stands for the channels flagged for scanning. Channels 2, 5 and 9 appear as 03,
    // 06 and 0A, one more than their numbers.
    QTest::newRow("flagged channels") << QStringLiteral("Default/") << QByteArray::fromHex("FFFF0306 0A00")
                                      << QByteArray::fromHex("0300E2");
    QTest::newRow("empty list, flagged channels")
        << QString() << QByteArray::fromHex("FFFF0306 0A00") << QByteArray::fromHex("0300E2");
    // A list of its own replaces the flagged channels, although 2, 5 and 9 are still flagged. Its
    // entries 4 and 7 appear unchanged as 04 and 07.
    QTest::newRow("own list") << QStringLiteral("4/7/") << QByteArray::fromHex("FFFFFF04 0700")
                              << QByteArray::fromHex("0200E3");
    // Quotes and blanks around an entry are dropped, so the bytes are those of the row above.
    QTest::newRow("own list, quoted and spaced")
        << QStringLiteral(" \"4\" / 7 /") << QByteArray::fromHex("FFFFFF04 0700") << QByteArray::fromHex("0200E3");
}

void TestSetupBuild::scanList()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, listBytes);
    QFETCH(QByteArray, headerBytes);
    SetupFixture f;
    const qint64 id = f.addSetup();
    // Channels 2, 5 and 9 flagged for scanning.
    QVERIFY(f.exec(QStringLiteral("UPDATE Channels SET Scn = 0 WHERE id = ?"), { id }));
    for (int channel : { 2, 5, 9 })
        QVERIFY(f.insert("Channels",
            { { "id", id }, { "Channel", channel }, { "Rx", 150000 }, { "Tx", 150000 }, { "TxInhabit", "NONE" },
                { "Dub", 0 }, { "Scn", -1 } }));
    // A null QString in the row is bound as NULL, so "empty list" tests a missing value and not an
    // empty text.
    QVERIFY(f.exec(QStringLiteral("UPDATE Scan SET List = ? WHERE id = ?"), { list.isNull() ? QVariant() : list, id }));
    QVERIFY(f.build(id));
    const QByteArray actual(reinterpret_cast<const char *>(f.images.EepStaging.data()) + 478, 6);
    QCOMPARE(actual.toHex(), listBytes.toHex());
    const QByteArray header(reinterpret_cast<const char *>(f.images.EepStaging.data()) + Eep::ScanCount, 3);
    QCOMPARE(header.toHex(), headerBytes.toHex());
}

// A build is allowed to write: where the scan row is missing it stores one with default values,
// then builds from them. The test checks both the row and the bytes.
void TestSetupBuild::missingScanRowIsAdded()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Scan WHERE id = ?"), { id }));
    QVERIFY(f.build(id));
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM Scan WHERE id = ?"), { id }).toInt(), 1);
    // Joining with || gives NULL as soon as one part is NULL, so a default that was not stored
    // makes the whole comparison fail.
    QCOMPARE(
        f.value(QStringLiteral("SELECT LockTime || ',' || RssiTime || ',' || ToneTime || ',' || RssiLevel || ','"
                               " || AutoTime || ',' || AutoScn || ',' || ChNo || ',' || List FROM Scan WHERE id = ?"),
             { id })
            .toString(),
        QStringLiteral("20,20,250,100,30,0,2,Default/"));
    // The three times are stored in tens, the other two values as they are: 20, 20 and 250 become
    // 02, 02 and 0x19, while 100 is 0x64 and 30 is 0x1E.
    const QByteArray scan(reinterpret_cast<const char *>(f.images.EepStaging.data()) + Eep::ScanLockTime, 5);
    QCOMPARE(scan.toHex(), QByteArray("020219641e"));
}

// The channel table grows upward and the scan list ends at a fixed place, so the two meet. The
// rows stand on either side of both limits.
void TestSetupBuild::channelCapacity_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("scanned");
    QTest::addColumn<QString>("message");

    QTest::newRow("37 channels, 1 scanned") << 37 << 1 << QString();
    // No channel is scanned here, so the refusal comes from the number of channels alone.
    QTest::newRow("38 channels") << 38 << 0 << QStringLiteral("ERROR: Too many channels");
    // Two entries and the closing zero need 481 to 483, but the table of 37 channels still uses
    // 481.
    QTest::newRow("37 channels, 2 scanned") << 37 << 2 << QStringLiteral("ERROR: Channel table and scan list overlap");
}

void TestSetupBuild::channelCapacity()
{
    QFETCH(int, channels);
    QFETCH(int, scanned);
    QFETCH(QString, message);
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel < 100"), { id }));
    // Channels are 25 kHz apart, two raster steps, so the highest used, 146000 + 25 * 37 = 146925,
    // stays inside the band. The first ones are flagged with -1, as many as the row asks for.
    for (int c = 0; c < channels; ++c)
        QVERIFY(f.insert("Channels",
            { { "id", id }, { "Channel", c }, { "Rx", 146000 + 25 * c }, { "Tx", 146000 + 25 * c },
                { "TxInhabit", "NONE" }, { "Dub", 0 }, { "Scn", c < scanned ? -1 : 0 } }));
    QCOMPARE(f.build(id), message.isEmpty());
    QCOMPARE(f.dialogs.lines(), message.isEmpty() ? QStringList() : QStringList { message });
    if (message.isEmpty()) {
        // The table ends at 482, the one-entry scan list fills 482 and 483.
        QCOMPARE(f.images.EepStaging[Eep::ChannelCount], 37);
        QCOMPARE(f.images.EepStaging[481], 0); // the last transmit index's trailing zeros
        // Channel 0 stands in the list as 1, which keeps it apart from the zero that closes the
        // list.
        QCOMPARE(f.images.EepStaging[482], 1);
        QCOMPARE(f.images.EepStaging[483], 0);
    }
}

// The upper edge of the range is not a limit for a channel; the 12 bits of the step number are.
// This is the highest step that fits, one below the transmit frequency refused in fatalMessages().
void TestSetupBuild::channelAboveUpperEdgeWithinLimit()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // 4095 raster steps above 146 MHz, far above the upper edge of 174 MHz.
    QVERIFY(f.exec(QStringLiteral("UPDATE Channels SET Rx = 197187.5 WHERE id = ? AND Channel = 1"), { id }));
    QVERIFY(f.build(id));
    // The step number is stored with its high byte first: 4095 = 0x0FFF gives 0F, then FF.
    QCOMPARE(f.images.EepStaging[264], 0x0F);
    QCOMPARE(f.images.EepStaging[265], 0xFF);
    QCOMPARE(f.images.EepStaging[259], 0x50); // receive sub-band 0, transmit sub-band 5 as before
}

// Values typed as text must build the same image as the fixture's numbers. The cases cover a
// decimal comma, blanks on either side, a whole number written as 1000.0, and a flag written as a
// word.
void TestSetupBuild::numbersStoredAsText()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    STORE_ODD_VALUE(f,
        QStringLiteral("UPDATE List SET ChannelRaster = '12,5', ChannelRangeMin = ' 146 ', EarVolume = ' 3',"
                       " Rx1RingFreq = '1000.0', Rx1SpeakerStatus = 'True', CCIRNom = '100 '"
                       " WHERE ID = ?"),
        { id });
    QVERIFY(
        f.exec(QStringLiteral("UPDATE Channels SET Rx = '146012,5', Dub = '0' WHERE id = ? AND Channel = 0"), { id }));
    QVERIFY(f.exec(QStringLiteral("UPDATE Tx SET Tx1NoOftones = ' 4', TxGoToCh = '7 ' WHERE id = ?"), { id }));
    QVERIFY(f.build(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(imageDifferences(f.images.EepStaging, SetupFixture::expectedImage()), QString());
}

void TestSetupBuild::textFieldCharacters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored"); // the bytes from the field's address on; empty: refused

    // An empty byte array marks a row whose build must fail; textFieldCharacters() chooses its
    // branch by it.
    const QByteArray refused;
    // The accented e has a Latin-1 byte, but the omega and the euro sign have none, and one such
    // character is enough to refuse the whole text.
    QTest::newRow("custom name") << "CustomName" << 3 << QString::fromUtf8("\u03A9\u00E9\u20ACx") << refused;
    QTest::newRow("serial number") << "SerialNumber" << 11 << QString::fromUtf8("SN\u20AC1") << refused;
    QTest::newRow("display id") << "DisplayId" << 19 << QString::fromUtf8("\u03A9") << refused;
    QTest::newRow("spare text") << "NotUsed" << 25 << QString::fromUtf8("AB\u010C") << refused;
    // The field is eight bytes long, from 3 up to the serial number at 11. The accented letter
    // takes one byte, not the two of UTF-8, and the four unused bytes stay 0xFF.
    QTest::newRow("one byte a character")
        << "CustomName" << 3 << QString::fromUtf8("Caf\u00E9") << QByteArray("Caf\xE9\xFF\xFF\xFF\xFF");
    // The euro sign is the sixth character and is never stored, so it does not stop the build. The
    // check covers just the characters that are kept.
    QTest::newRow("past the field's end")
        << "DisplayId" << 19 << QString::fromUtf8("12345\u20AC") << QByteArray("12345");
}

// A text field holds one byte a character: a character without a byte is refused, never
// written as "?".
void TestSetupBuild::textFieldCharacters()
{
    QFETCH(QString, field);
    QFETCH(int, address);
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);
    SetupFixture f;
    const qint64 id = f.addSetup();
    // A column name cannot be bound to a placeholder, so it is put into the statement; the text
    // itself is bound.
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET %1 = ? WHERE ID = ?").arg(field), { text, id }));
    if (stored.isEmpty()) {
        QVERIFY(!f.build(id));
        QCOMPARE(f.dialogs.lines(),
            QStringList {
                QStringLiteral("ERROR: List.%1 has a character that the radio cannot hold: \"%2\"").arg(field, text) });
        return;
    }
    QVERIFY(f.build(id));
    const auto *bytes = reinterpret_cast<const char *>(f.images.EepStaging.data()) + address;
    QCOMPARE(QByteArray(bytes, stored.size()), stored);
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSetupBuild)
#include "tst_setupbuild.moc"
