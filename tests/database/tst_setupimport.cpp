// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCompare.h"
#include "SetupFixture.h"
#include "SetupRecords.h"

#include <QtTest>

// The main import: build -> import -> build, the band decision, the field decodings that are
// easy to get backwards, the scan data, and the all-or-nothing rule.
class TestSetupImport : public QObject {
    Q_OBJECT

private slots:
    void roundTripIntoANewSetup();
    void defaultTextsSurviveTheRoundTrip();
    // Qt Test takes each private slot as a test, except one ending in _data: that one runs first
    // and fills the table, and the slot of the same name without the ending then runs once for
    // each row.
    void earlyEndLeavesTheSetupAsItWas_data();
    void earlyEndLeavesTheSetupAsItWas();
    void databaseErrorLeavesTheSetupAsItWas();
    void bandDecision_data();
    void bandDecision();
    void telegramAndDialTexts();
    void receiveSetDecoding_data();
    void receiveSetDecoding();
    void scanData_data();
    void scanData();
    void channelListStartingWithZero();
    void channelListedTwice();
    void oddTextsComeBackAlike_data();
    void oddTextsComeBackAlike();

private:
    // The realistic setup built and placed in EepImage, as read from a radio.
    static qint64 prepare(SetupFixture &f);
    // The first value the query gives, as text; the query needs exactly one placeholder, which
    // takes id. In SQL a NULL joined with || makes the whole text NULL, which arrives here as an
    // empty string, so a query that must show NULL wraps the column in quote().
    static QString field(SetupFixture &f, const char *query, qint64 id);
};

qint64 TestSetupImport::prepare(SetupFixture &f)
{
    const qint64 id = f.addSetup();
    // 0 stands for a failed build, which is why callers check for id > 0 before they go on.
    if (!f.build(id))
        return 0;
    f.images.CommitStaging();
    // Messages of the build are dropped here, so that a later look at the dialogs sees what the
    // import said and nothing older.
    f.dialogs.clear();
    return id;
}

QString TestSetupImport::field(SetupFixture &f, const char *query, qint64 id)
{
    return f.value(QString::fromLatin1(query), { id }).toString();
}

// The image built from one setup is imported into a second, empty one, so what the copy holds
// afterwards has come from the image and not from rows that were there before. The apostrophe in
// the name also shows that such a name passes through the database unharmed.
void TestSetupImport::roundTripIntoANewSetup()
{
    SetupFixture f;
    const qint64 source = prepare(f);
    QVERIFY(source > 0);
    // Taken before the import, to show below that importing into the copy leaves the rows of the
    // source alone.
    const QStringList sourceRows = f.dump(source);
    const auto copy
        = SetupRecords(f.database, f.dialogs).createSetup(QStringLiteral("O'Brien"), QStringLiteral("Copy 7"));
    QVERIFY(copy);
    QVERIFY(f.import(*copy));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(f.dialogs.statusTexts.value(0), QStringLiteral("Copy now..\\ 0"));
    QVERIFY(f.dialogs.statusTexts.contains(QStringLiteral("Copy now..\\36\\126\\ 126")));
    QCOMPARE(f.dump(source), sourceRows);

    // The names given at creation stay, while the radio type is filled in from the image.
    QCOMPARE(field(f, "SELECT LastName || '|' || FirstName || '|' || RadioType FROM List WHERE ID = ?", *copy),
        QStringLiteral("O'Brien|Copy 7|VHF1"));
    QCOMPARE(field(f, "SELECT Tx1Transmit || '|' || Tx1RepTlgr || '|' || Tx2Sep FROM Tx WHERE id = ?", *copy),
        QStringLiteral("345X|12|Tone F"));
    QCOMPARE(field(f, "SELECT count(*) FROM Tx WHERE id = ?", *copy), QStringLiteral("1"));
    // Rows from channel 100 up are left out here; channelListStartingWithZero shows that such a
    // row exists even when the channel table is empty.
    QCOMPARE(field(f,
                 "SELECT group_concat(Channel || ':' || Rx || ':' || Tx || ':' || TxInhabit, ' ') FROM Channels"
                 " WHERE id = ? AND Channel < 100",
                 *copy),
        QStringLiteral("0:146012.5:146012.5:NONE 1:150000:155000:PILOT 4:173987.5:170000:CARR"));
    QCOMPARE(field(f, "SELECT List || '|' || ChNo FROM Scan WHERE id = ?", *copy), QStringLiteral("1/5/|2"));

    f.dialogs.clear();
    QVERIFY(f.build(*copy));
    QCOMPARE(f.dialogs.lines(), QStringList());
    // Closes the circle: the copy, filled from the image alone, must build the same bytes that the
    // source is expected to build.
    QCOMPARE(imageDifferences(f.images.EepStaging, SetupFixture::expectedImage()), QString());
}

// A text field shorter than its place keeps the fill bytes after it; they are not read back as
// characters, so an empty display identity (four blanks and a fill byte) builds the same again.
void TestSetupImport::defaultTextsSurviveTheRoundTrip()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    QVERIFY(
        f.exec(QStringLiteral("UPDATE List SET DisplayId = NULL, NotUsed = NULL, SerialNumber = 'SN12' WHERE ID = ?"),
            { id }));
    QVERIFY(f.build(id));
    // A copy is needed, because the second build writes into the same EepStaging.
    const EepromImages::Bytes before = f.images.EepStaging;
    f.images.CommitStaging();
    QVERIFY(f.import(id));
    QVERIFY(f.build(id));
    QCOMPARE(imageDifferences(f.images.EepStaging, before), QString());
    // Four characters in a longer place: the fill after them must not become part of the stored
    // text.
    QCOMPARE(field(f, "SELECT SerialNumber FROM List WHERE ID = ?", id), QStringLiteral("SN12"));
}

void TestSetupImport::earlyEndLeavesTheSetupAsItWas_data()
{
    QTest::addColumn<bool>("erased");
    QTest::addColumn<int>("channelCount");
    QTest::addColumn<QString>("message");

    // With every byte at 0xFF the channel count reads as 255, so an erased image is refused by the
    // same message as a count of 100.
    QTest::newRow("erased image") << true << 0xFF << QStringLiteral("WriteToDataBase: ERR: Channel number error !!!");
    QTest::newRow("no channel") << false << 0 << QStringLiteral("WriteToDataBase: ERR: No channel found !!!");
    QTest::newRow("100 channels") << false << 100 << QStringLiteral("WriteToDataBase: ERR: Channel number error !!!");
    // 43 is well below the refused 100, so the count alone does not rule it out; the table it
    // announces would run beyond the image.
    QTest::newRow("table past the image end")
        << false << 43 << QStringLiteral("WriteToDataBase: ERR: Channel number error !!!");
}

void TestSetupImport::earlyEndLeavesTheSetupAsItWas()
{
    QFETCH(bool, erased);
    QFETCH(int, channelCount);
    QFETCH(QString, message);
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    if (erased)
        f.images.EepImage.Data.fill(0xFF);
    // Written after the fill, so the row's count holds in both cases; for the erased image it is
    // 0xFF again and the image stays erased throughout.
    f.images.EepImage.Data[Eep::ChannelCount] = quint8(channelCount);
    // The dump follows all preparation, so a difference at the end can only come from the refused
    // import.
    const QStringList before = f.dump(id);
    QVERIFY(!f.import(id));
    QCOMPARE(f.dialogs.lines(), QStringList { message });
    QCOMPARE(f.dialogs.shown.last().icon, UserDialogs::Icon::Stop);
    QCOMPARE(f.dump(id), before);
}

void TestSetupImport::databaseErrorLeavesTheSetupAsItWas()
{
    // The trigger below uses RAISE(ABORT, ...), which is SQLite's own syntax.
    SQLITE_ONLY();
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    QVERIFY(f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Scan BEGIN SELECT RAISE(ABORT, 'refused');"
                                  " END")));
    // Without a row for this setup the scan list can only be stored by an INSERT, which is the
    // statement the trigger refuses. An UPDATE of an existing row would not set it off.
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Scan WHERE id = ?"), { id }));
    // A name that differs from the one in the image makes a half-done import visible: had List
    // been updated and kept although Scan was refused, the dump would no longer show OLDNAME.
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET CustomName = 'OLDNAME' WHERE ID = ?"), { id }));
    const QStringList before = f.dump(id);
    QVERIFY(!f.import(id));
    // One failure gives one message, and it carries the text the database raised.
    QCOMPARE(f.dialogs.lines().size(), 1);
    QVERIFY(f.dialogs.lines().first().startsWith(QStringLiteral("WriteToDataBase: refused")));
    QCOMPARE(f.dump(id), before);
}

void TestSetupImport::bandDecision_data()
{
    QTest::addColumn<int>("typeByte");
    QTest::addColumn<int>("edgeMHz"); // lower band edge encoded in the receive divider
    QTest::addColumn<QVariant>("storedMin");
    // A UserDialogs button as int; 0 means that no answer is queued because no question is
    // expected.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("band"); // RadioType|ChannelRangeMin|ChannelRangeMax|ChannelRaster
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // In these two rows the type byte names the same family, and the edge decoded from the divider
    // picks the band: 146 gives VHF1, 68 gives VHF. The stored minimum of 146 does not hold the
    // second one back.
    QTest::newRow("VHF1 family at 146") << 0x10 << 146 << QVariant(146) << 0 << "VHF1|146|174|12.5" << none;
    QTest::newRow("VHF1 family takes VHF") << 0x11 << 68 << QVariant(146) << 0 << "VHF|68|88|10" << none;
    QTest::newRow("VHF family at 78") << 0x33 << 78 << QVariant(146) << 0 << "VHFH|78|98|20" << none;
    // When family and edge fit no band the type stays Custom. With a stored minimum the range
    // reads 146 to 174; with NULL in the next row the minimum is the divider's 100 and the maximum
    // lies 30 above it.
    QTest::newRow("UHF family at 146: no band") << 0x20 << 146 << QVariant(146) << 0 << "Custom|146|174|12.5" << none;
    QTest::newRow("no band, no range") << 0x30 << 100 << QVariant() << 0 << "Custom|100|130|12.5" << none;
    // Without a family the user decides, and the answer outweighs the divider. The edges are
    // chosen to contradict it: 422 with Yes still gives 146 to 174, and 146 with No still gives
    // 422 to 470.
    QTest::newRow("no family, VHF") << 0x02 << 422 << QVariant(146) << int(UserDialogs::Yes) << "VHF1|146|174|12.5"
                                    << QStringList { QStringLiteral("ERROR!:  Select Band: VHF (yes) or UHF (no) ?"),
                                           QStringLiteral("You chose VHF and Raster 12,5 KHz") };
    QTest::newRow("no family, UHF") << 0x02 << 146 << QVariant(146) << int(UserDialogs::No) << "UHF|422|470|12.5"
                                    << QStringList { QStringLiteral("ERROR!:  Select Band: VHF (yes) or UHF (no) ?"),
                                           QStringLiteral("You chose UHF and Raster 12,5 KHz") };
}

void TestSetupImport::bandDecision()
{
    QFETCH(int, typeByte);
    QFETCH(int, edgeMHz);
    QFETCH(QVariant, storedMin);
    QFETCH(int, answer);
    QFETCH(QString, band);
    QFETCH(QStringList, messages);
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    // Custom is put in first, so a band name found afterwards was set by the import.
    QVERIFY(f.exec(
        QStringLiteral("UPDATE List SET RadioType = 'Custom', ChannelRangeMin = ? WHERE ID = ?"), { storedMin, id }));
    auto &d = f.images.EepImage.Data;
    // The receive divider of the band edge at the raster of the type byte: (f + 45 MHz) / raster.
    const double raster = Eep::RasterKHz[typeByte & Eep::RasterCodeMask];
    // For 146 MHz at 12.5 kHz this is 191000 / 12.5 = 15280. The radio's divider holds it in two
    // parts, N = 15280 / 64 = 238 and A = the remainder 48.
    const int total = int((edgeMHz + 45) * 1000 / raster);
    d[Eep::RadioType] = quint8(typeByte);
    // Division binds tighter than the shift, so this is the high byte of N, and the cast in the
    // next line keeps the low one. A total of 37360 gives N = 583, stored as 2 and 71, with A =
    // 48.
    d[Eep::RxN] = quint8(total / 64 >> 8);
    d[Eep::RxN + 1] = quint8(total / 64);
    d[Eep::RxA] = quint8(total % 64);
    // The answer must be queued before the import, which asks its question while it runs.
    if (answer)
        f.dialogs.answerNext(UserDialogs::Button(answer));
    QVERIFY(f.import(id));
    QCOMPARE(f.dialogs.lines(), messages);
    // The question comes first and the note on the choice second, so the first dialog is the one
    // to look at.
    if (!messages.isEmpty()) {
        QCOMPARE(f.dialogs.shown.first().icon, UserDialogs::Icon::Stop);
        QVERIFY(f.dialogs.shown.first().isQuestion);
    }
    QCOMPARE(field(f,
                 "SELECT RadioType || '|' || ChannelRangeMin || '|' || ChannelRangeMax || '|' || ChannelRaster"
                 " FROM List WHERE ID = ?",
                 id),
        band);
}

void TestSetupImport::telegramAndDialTexts()
{
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    auto &d = f.images.EepImage.Data;
    // The same digits go into both places and come back differently. The transmit telegram shows
    // the F as X and is cut to its three tones, 12X without the 4; the repeat telegram stops
    // before the F and gives 12.
    const QByteArray digits = QByteArray::fromHex("12F4FFFF");
    for (int j = 0; j < 4; ++j) {
        d[Eep::txSet(0) + Eep::TxField::Repeat + j] = quint8(digits[j]);
        d[Eep::txSet(0) + Eep::TxField::Call + j] = quint8(digits[j]);
    }
    d[Eep::txSet(0) + Eep::TxField::NoOfTones] = 3;
    d[Eep::txSet(1) + Eep::TxField::NoOfTones] = 9; // more than 8 tones: none
    // An entry of nothing but 0xFF is an empty one: its texts become NULL, while the two type
    // digits are still stored as they stand, 15 and 15.
    for (int j = 0; j < Eep::ShortDialEntryLength; ++j)
        d[Eep::shortDial(3) + j] = 0xFF;
    d[Eep::shortDial(4) + Eep::ShortDialTypeOffset] = 0x5A;
    QVERIFY(f.import(id));
    QCOMPARE(field(f,
                 "SELECT Tx1Transmit || '|' || Tx1RepTlgr || '|' || Tx2NoOfTones || '|' || quote(Tx2Transmit) FROM Tx"
                 " WHERE id = ?",
                 id),
        QStringLiteral("12X|12|0|NULL"));
    // quote() turns NULL into the word NULL; without it the whole joined text would be lost.
    QCOMPARE(field(f,
                 "SELECT quote(Dial3) || '|' || quote(Dial3lt) || '|' || Dial3H || '|' || Dial3L FROM Dial"
                 " WHERE id = ?",
                 id),
        QStringLiteral("NULL|NULL|15|15"));
    // The first type digit is the high nibble, as the build writes it.
    QCOMPARE(field(f, "SELECT Dial4H || '|' || Dial4L || '|' || Dial0H || '|' || Dial0L FROM Dial WHERE id = ?", id),
        QStringLiteral("5|10|1|2"));
}

void TestSetupImport::receiveSetDecoding_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QByteArray>("period");
    QTest::addColumn<QString>("expected"); // Rx1RingFreq|Rx1Dsp1..8|Rx1AckLen

    // The period is in microseconds and the column in hertz: 0x03E8 is 1000, and 1000000 / 1000 =
    // 1000. Set display bits are stored as -1 and clear ones as 0.
    QTest::newRow("version 10, 1000 us") << 0x10 << QByteArray::fromHex("03E8") << "1000|-1,0,-1,0,0,0,0,-1|0";
    QTest::newRow("version 9 ignores display bits") << 0x09 << QByteArray::fromHex("03E8") << "1000|0,0,0,0,0,0,0,0|0";
    QTest::newRow("no ring tone") << 0x10 << QByteArray::fromHex("FFFF") << "NULL|-1,0,-1,0,0,0,0,-1|0";
    // A period of 0 has no frequency; it is stored as 0 instead of being divided by, and so stays
    // distinct from 0xFFFF, which gives NULL.
    QTest::newRow("period 0") << 0x10 << QByteArray::fromHex("0000") << "0|-1,0,-1,0,0,0,0,-1|0";
    // 1000000 / 6 is 166666.67, which is rounded up to 166667 and not cut off.
    QTest::newRow("nearest whole hertz") << 0x10 << QByteArray::fromHex("0006") << "166667|-1,0,-1,0,0,0,0,-1|0";
}

void TestSetupImport::receiveSetDecoding()
{
    QFETCH(int, version);
    QFETCH(QByteArray, period);
    QFETCH(QString, expected);
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    auto &d = f.images.EepImage.Data;
    d[Eep::Version] = quint8(version);
    d[Eep::rxSet(0) + Eep::RxField::RingPeriod] = quint8(period[0]);
    d[Eep::rxSet(0) + Eep::RxField::RingPeriod + 1] = quint8(period[1]);
    QVERIFY(f.import(id));
    // quote() makes a NULL frequency visible but also puts quotes round a value held as text,
    // hence their removal before the comparison.
    QCOMPARE(field(f,
                 "SELECT quote(Rx1RingFreq) || '|' || Rx1Dsp1 || ',' || Rx1Dsp2 || ',' || Rx1Dsp3 || ',' || Rx1Dsp4"
                 " || ',' || Rx1Dsp5 || ',' || Rx1Dsp6 || ',' || Rx1Dsp7 || ',' || Rx1Dsp8 || '|' || Rx1AckLen"
                 " FROM List WHERE ID = ?",
                 id)
                 .remove(QLatin1Char('\'')),
        expected);
}

void TestSetupImport::scanData_data()
{
    QTest::addColumn<QByteArray>("header"); // 509-511
    QTest::addColumn<QString>("scan"); // the Scan row's List, or "none"

    // The first byte is the number of entries and the last one points to the list: 0xE3 to address
    // 481, where the entries 1 and 5 stand.
    QTest::newRow("valid") << QByteArray::fromHex("0200E3") << QStringLiteral("1/5/");
    QTest::newRow("17 entries") << QByteArray::fromHex("1100E3") << QStringLiteral("none");
    QTest::newRow("no entry") << QByteArray::fromHex("0000E3") << QStringLiteral("none");
    QTest::newRow("pointer byte 255") << QByteArray::fromHex("0200FF") << QStringLiteral("none");
    QTest::newRow("list past the image end") << QByteArray::fromHex("0201FE") << QStringLiteral("none");
    // The pointer is one lower, so the list starts at 480 with the 9 that the test puts there.
    // That entry is skipped and the other two are kept, whereas the faulty headers above lose the
    // whole list.
    QTest::newRow("entry without channel") << QByteArray::fromHex("0300E2") << QStringLiteral("1/5/");
}

void TestSetupImport::scanData()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, scan);
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    auto &d = f.images.EepImage.Data;
    d[480] = 9; // a channel the table does not hold, for the three-entry list at 480
    for (int j = 0; j < 3; ++j)
        d[Eep::ScanCount + j] = quint8(header[j]);
    QVERIFY(f.import(id));
    // No valid value means no row at all, so for a refused list a Scan row from before the import
    // may not remain either.
    const QVariant list = f.value(QStringLiteral("SELECT List FROM Scan WHERE id = ?"), { id });
    QCOMPARE(list.isValid() ? list.toString() : QStringLiteral("none"), scan);
    // The list counts from 1 as the image does, the Channels rows from 0: entries 1 and 5 mark
    // channels 0 and 4. Without a list no channel may keep its mark.
    QCOMPARE(field(f, "SELECT group_concat(Channel) FROM Channels WHERE id = ? AND Scn <> 0", id),
        scan == QLatin1String("none") ? QString() : QStringLiteral("0,4"));
}

void TestSetupImport::channelListStartingWithZero()
{
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    // A zero ends the channel table at its first entry although the count byte still promises
    // more. Unlike a count of 0 this is no error: the import succeeds, and the one row left is
    // channel 100, which does not come from the table.
    f.images.EepImage.Data[Eep::ChannelTable] = 0;
    QVERIFY(f.import(id));
    QCOMPARE(field(f, "SELECT group_concat(Channel || ':' || Tx || ':' || TxBn) FROM Channels WHERE id = ?", id),
        QStringLiteral("100:160000:8"));
}

// A channel number listed twice gives one row, of its first entry, as the channel list shows it.
void TestSetupImport::channelListedTwice()
{
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    f.images.EepImage.Data[Eep::ChannelTable + 2] = 2; // channels 1, 2, 2 where the setup has 1, 2, 5
    QVERIFY(f.import(id));
    // Channel 1 keeps its own 150000; the 173987.5 that belonged to the third entry is dropped.
    QCOMPARE(field(f, "SELECT group_concat(Channel || ':' || Rx) FROM Channels WHERE id = ? AND Channel < 100", id),
        QStringLiteral("0:146012.5,1:150000"));
}

void TestSetupImport::oddTextsComeBackAlike_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("display id of three 0xFF and two blanks")
        << int(Eep::DisplayId) << QByteArray::fromHex("FFFFFF2020");
    QTest::newRow("serial number of 0xFF and a blank")
        << int(Eep::SerialNumber) << QByteArray::fromHex("FF20FFFFFFFFFFFF");
}

// A text that ends in 0xFF cannot be told from the fill: once imported and built, the image
// imports and builds to itself.
void TestSetupImport::oddTextsComeBackAlike()
{
    QFETCH(int, address);
    QFETCH(QByteArray, bytes);
    SetupFixture f;
    const qint64 id = prepare(f);
    QVERIFY(id > 0);
    for (int j = 0; j < bytes.size(); ++j)
        f.images.EepImage.Data[address + j] = quint8(bytes[j]);
    QVERIFY(f.import(id));
    QVERIFY(f.build(id));
    // The comparison starts from the first rebuilt image and not from the odd bytes themselves,
    // since the first import may read some of them as fill. From then on nothing may change any
    // more.
    const EepromImages::Bytes first = f.images.EepStaging;
    f.images.CommitStaging();
    QVERIFY(f.import(id));
    QVERIFY(f.build(id));
    QCOMPARE(imageDifferences(f.images.EepStaging, first), QString());
}

// Makes a main() with a QCoreApplication, so the test runs without a display. The moc file has to
// be included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSetupImport)
#include "tst_setupimport.moc"
