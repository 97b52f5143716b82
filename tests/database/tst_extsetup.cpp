// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCompare.h"
#include "SetupFixture.h"

#include <QtTest>

// The extended image: its layout, export -> import -> export, the header checks, the warnings
// of the export, and the all-or-nothing rule once the header checks have passed.
class TestExtSetup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration. A slot ending in _data is not a test
    // itself: it fills the table whose rows the slot of the same name then runs through, one call
    // per row. Every test makes its own SetupFixture, so none relies on what an earlier one left
    // behind.
    void layoutOfTheRealisticSetup();
    void roundTrip();
    void noExtendedChannel();
    void headerErrors_data();
    void headerErrors();
    void standardAndMissingSetups();
    void missingChannelIsReported();
    void staleExtendedFlagIsCleared();
    void databaseErrorLeavesTheSetupAsItWas();
    void exportWarnings_data();
    void exportWarnings();
    void reducedFields_data();
    void reducedFields();
    void tooManyChannels();
    void imageFull();
    void ringPeriodOfBothImages_data();
    void ringPeriodOfBothImages();
    void channelStoredTwiceIsListedOnce();
    void callLengthOfNineComesBackAsNone();
};

void TestExtSetup::layoutOfTheRealisticSetup()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(f.dialogs.statusTexts.value(0), QStringLiteral("Checking extended database now..."));
    const auto &e = f.images.EepExtStaging;
    // Both sides of the comparisons are hex text with spaces, so a failure prints readable bytes.
    // fromHex skips the spaces in the expected strings, which leaves them free to group the
    // fields.
    const auto bytes = [&](int from, int count) {
        return QByteArray(reinterpret_cast<const char *>(e.data()) + from, count).toHex(' ');
    };
    // n = 2: channels 2 and 5, their header offsets 11 and 24, the headers, records from 37 on.
    QCOMPARE(bytes(0, 11), QByteArray::fromHex("A5 01 02 02 05 00 000B 0018 00").toHex(' '));
    // A header is 13 bytes: the channel byte (channel number + 1, so 02 is channel 1 of the
    // database), three receive offsets for types 1 to 3, then three transmit offsets. 0000 means
    // the standard setup and FFFF no setup; any other value is the address of the record. Here
    // 0x0025 = 37 and 0x0034 = 52.
    QCOMPARE(bytes(11, 13), QByteArray::fromHex("02 0025 0000 FFFF 0034 FFFF 0000").toHex(' '));
    QCOMPARE(bytes(24, 13), QByteArray::fromHex("05 FFFF FFFF 0045 FFFF 0054 FFFF").toHex(' '));
    // Receive record of channel 2, type 1 (37-51).
    QCOMPARE(bytes(37, 15), QByteArray::fromHex("1234FFFF 56FFFFFF 11 12 93 03E8 04 81").toHex(' '));
    // Transmit record of channel 2, type 1 (52-68): pauses 3 and 5 as 0x35, PTT mode 1 in 0xC0.
    QCOMPARE(bytes(52, 17), QByteArray::fromHex("7FFFFFFF 12FFFFFF 99FFFFFF 40 35 C3 01 04").toHex(' '));
    // Receive record of channel 5, type 3 (69-83), transmit record type 2 (84-100) with no tones.
    QCOMPARE(bytes(69, 15), QByteArray::fromHex("E1FFFFFF FFFFFFFF 02 00 00 FFFF 02 00").toHex(' '));
    // Records follow each other without gaps, a receive record taking 15 bytes and a transmit
    // record 17: 37 + 15 = 52, + 17 = 69, + 15 = 84, + 17 = 101. From 101 on the image keeps its
    // 0xFF filling.
    QCOMPARE(bytes(84, 17), QByteArray::fromHex("FFFFFFFF FFFFFFFF FFFFFFFF 00 00 8F 00 FF").toHex(' '));
    QCOMPARE(bytes(101, 4), QByteArray::fromHex("FFFFFFFF").toHex(' '));
}

void TestExtSetup::roundTrip()
{
    SetupFixture f;
    const qint64 source = f.addExtendedSetup();
    QVERIFY(source > 0);
    // The extended import only marks channels that already have a row in Channels. The main image
    // is therefore built and committed first, so that the copy can get its channels from it.
    QVERIFY(f.build(source));
    f.images.CommitStaging();
    QVERIFY(f.buildExt(source));
    const EepromImages::Bytes exported = f.images.EepExtStaging;

    // A second setup with the same channels, made by importing the main image.
    const qint64 copy = f.addSetup();
    QVERIFY(f.import(copy));
    f.images.EepExtImage = exported;
    f.images.EepExtLength = Eep::Size;
    f.dialogs.clear();
    QVERIFY(f.importExt(copy));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(f.dialogs.statusTexts.value(0), QStringLiteral("Saving now..\\"));
    // The two pauses share one byte, 0x35. Different values show that the import does not swap the
    // halves.
    QCOMPARE(f.value(QStringLiteral("SELECT Pause || ',' || IdPause FROM TxExt WHERE id = ? AND Ch = 1 AND Type = 1"),
                  { copy })
                 .toString(),
        QStringLiteral("3,5"));
    QCOMPARE(f.value(QStringLiteral("SELECT group_concat(Channel) FROM Channels WHERE id = ? AND ChExt <> 0"), { copy })
                 .toString(),
        QStringLiteral("1,4"));
    // The call-forward channel's setup of the copy is the one the main image gave it.
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM TxExt WHERE id = ? AND Ch = 100"), { copy }).toInt(), 1);

    // The staging image still holds the export of the source. It is wiped so that the comparison
    // cannot pass on bytes left over from there.
    f.images.EepExtStaging.fill(0);
    QVERIFY(f.buildExt(copy));
    QCOMPARE(imageDifferences(f.images.EepExtStaging, exported), QString());
}

void TestExtSetup::noExtendedChannel()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // With no extended channel the export returns false but shows no message, and the staging
    // image is still written: first byte, format and a channel count of 0, the rest 0xFF.
    QVERIFY(!f.buildExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    EepromImages::Bytes expected;
    expected.fill(0xFF);
    expected[0] = 0xA5;
    expected[1] = 0x01;
    expected[2] = 0x00;
    QCOMPARE(imageDifferences(f.images.EepExtStaging, expected), QString());

    // A setup without any row in Channels also gives false, but is told apart from the case above
    // by the error code 99.
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Channels WHERE id = ?"), { id }));
    QVERIFY(!f.buildExt(id));
    QCOMPARE(f.images.fEepExtError, 99);
}

void TestExtSetup::headerErrors_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");

    // The addresses below belong to the image with two channels: channel bytes at 3 and 4, header
    // offsets at 6 and 8, the first header at 11. Its receive slot of type 1 is thus at 12, and
    // its transmit slot of type 1 at 12 + 3 * 2 = 18.
    const QString index = QStringLiteral("Error: Ext. index");
    QTest::newRow("first byte") << 0 << 0x5A << QStringLiteral("ERROR: Ext first byte");
    QTest::newRow("format") << 1 << 2 << QStringLiteral("ERROR: This Extended setup is not suported!");
    QTest::newRow("no channel") << 2 << 0 << QStringLiteral("ERROR: Ext, Numer of channels");
    QTest::newRow("17 channels") << 2 << 17 << QStringLiteral("ERROR: Ext, Numer of channels");
    QTest::newRow("header offset 2") << 6 << 0x0002 << index;
    QTest::newRow("header offset 513") << 6 << 0x0201 << index;
    // The last three offsets lie inside the 512 bytes, but what they point to does not: 0x01F5 =
    // 501 plus a header of 13 ends at 514, 0x01F2 = 498 plus a receive record of 15 at 513, and
    // 0x01F0 = 496 plus a transmit record of 17 at 513.
    QTest::newRow("header past the end") << 6 << 0x01F5 << index;
    QTest::newRow("receive record past the end") << 12 << 0x01F2 << index;
    QTest::newRow("transmit record past the end") << 18 << 0x01F0 << index;
    // Channels 0-99 only: a channel byte of 0, of the call-forward channel 100 + 1 or above, or
    // one listed twice has no place in the setup's extended rows.
    const QString channel = QStringLiteral("ERROR: Ext, Channel number error");
    QTest::newRow("channel byte 0") << 3 << 0 << channel;
    QTest::newRow("call-forward channel") << 4 << 101 << channel;
    QTest::newRow("channel byte 255") << 3 << 255 << channel;
    // Address 4 is the second channel byte; the value 2 repeats the one at address 3.
    QTest::newRow("channel listed twice") << 4 << 2 << channel;
}

void TestExtSetup::headerErrors()
{
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QString, message);
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    // The export writes to the staging image and the import reads the other one, so the bytes are
    // copied across before one of them is spoiled.
    f.images.EepExtImage = f.images.EepExtStaging;
    // From the header offsets on, the addresses used in the table are those of two-byte values,
    // stored high byte first. Below that the fields are single bytes.
    if (address >= EepExt::headerOffsets(2)) { // a two-byte offset
        f.images.EepExtImage[address] = quint8(value >> 8);
        f.images.EepExtImage[address + 1] = quint8(value);
    } else {
        f.images.EepExtImage[address] = quint8(value);
    }
    f.dialogs.clear();
    // Taken after the export and just before the import, so that any row the refused import
    // touched would show up as a difference.
    const QStringList before = f.dump(id);
    QVERIFY(!f.importExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList { message });
    QCOMPARE(f.dialogs.shown.last().icon, UserDialogs::Icon::Stop);
    QCOMPARE(f.dump(id), before);
}

void TestExtSetup::standardAndMissingSetups()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    f.images.EepExtImage = f.images.EepExtStaging;
    QVERIFY(f.importExt(id));
    // Channel 1: receive types 1 (record) and 2 (standard); 0xFFFF gives no row of type 3.
    QCOMPARE(
        f.value(QStringLiteral("SELECT group_concat(Type || ':' || UseStandard || ':' || ifnull(CallTlg, '') || ':'"
                               " || RingFreq || ':' || quote(EnaCallForward), ' ') FROM RxExt"
                               " WHERE id = ? AND Ch = 1"),
             { id })
            .toString(),
        QStringLiteral("1:0:1234:1000:0 2:-1::0:0"));
    // Type 2 has no row because its slot is 0xFFFF. Type 3 has the slot 0000, which comes back as
    // UseStandard = -1 with the other fields empty or 0. The end of the first entry, 0-1, is Ext1
    // = 0 followed by Ext2 = -1.
    QCOMPARE(
        f.value(
             QStringLiteral(
                 "SELECT group_concat(Type || ':' || UseStandard || ':' || ifnull(Transmit, '') || ':'"
                 " || Ptt || ':' || ifnull(Sep, '') || ':' || Ext1 || Ext2, ' ') FROM TxExt WHERE id = ? AND Ch = 1"),
             { id })
            .toString(),
        QStringLiteral("1:0:12X:1:Tone 4:0-1 3:-1::0::00"));
    // The call-forward channel's transmit setup is left alone.
    QCOMPARE(
        f.value(QStringLiteral("SELECT RepTlg FROM TxExt WHERE id = ? AND Ch = 100 AND Type = 2"), { id }).toString(),
        QStringLiteral("1"));
}

void TestExtSetup::missingChannelIsReported()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    f.images.EepExtImage = f.images.EepExtStaging;
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel = 1"), { id }));
    // The flags are cleared first, so that the 4 found at the end can only come from the import.
    QVERIFY(f.exec(QStringLiteral("UPDATE Channels SET ChExt = 0 WHERE id = ?"), { id }));
    f.dialogs.clear();
    // A channel of the image without a row in Channels is reported, but it does not stop the
    // import: the result is true and the other channel is still marked.
    QVERIFY(f.importExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList { QStringLiteral("ERROR: Ext, No Extended Channel found") });
    QCOMPARE(f.value(QStringLiteral("SELECT group_concat(Channel) FROM Channels WHERE id = ? AND ChExt <> 0"), { id })
                 .toString(),
        QStringLiteral("4"));
}

void TestExtSetup::staleExtendedFlagIsCleared()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    f.images.EepExtImage = f.images.EepExtStaging;
    // Channel 0 is not in the image. The import has to reset its flag as well as set those of
    // channels 1 and 4, or the next export would list a channel too many.
    QVERIFY(f.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = 0"), { id }));
    QVERIFY(f.importExt(id));
    QCOMPARE(f.value(QStringLiteral("SELECT group_concat(Channel) FROM Channels WHERE id = ? AND ChExt <> 0"), { id })
                 .toString(),
        QStringLiteral("1,4"));
}

void TestExtSetup::databaseErrorLeavesTheSetupAsItWas()
{
    // The trigger below uses RAISE, which is SQLite's own syntax.
    SQLITE_ONLY();
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    f.images.EepExtImage = f.images.EepExtStaging;
    // The image holds 1234 for this telegram. With 4321 in the database, a receive row written
    // before the failure and not rolled back would change the dump.
    QVERIFY(f.exec(QStringLiteral("UPDATE RxExt SET CallTlg = '4321' WHERE id = ? AND Ch = 1 AND Type = 1"), { id }));
    QVERIFY(f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TxExt BEGIN SELECT RAISE(ABORT, 'refused');"
                                  " END")));
    f.dialogs.clear();
    const QStringList before = f.dump(id);
    QVERIFY(!f.importExt(id));
    QCOMPARE(f.dialogs.lines().size(), 1);
    // Only the start is compared, as the text after the trigger's own message comes from the
    // database layer.
    QVERIFY(f.dialogs.lines().first().startsWith(QStringLiteral("WriteToDataBaseExt: refused")));
    QCOMPARE(f.dump(id), before);
}

void TestExtSetup::exportWarnings_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("messages");
    // True where the export reports the value and carries on, false where it gives up.
    QTest::addColumn<bool>("result");

    QTest::newRow("receive type 5") << QStringLiteral("UPDATE RxExt SET Type = 5 WHERE id = ? AND Ch = 4")
                                    << QStringList { QStringLiteral("Err: Rx Type") } << true;
    QTest::newRow("transmit type 0") << QStringLiteral("UPDATE TxExt SET Type = 0 WHERE id = ? AND Ch = 4")
                                     << QStringList { QStringLiteral("Err: Tx Type") } << true;
    // Each pause has half a byte, so 15 is the largest that fits.
    QTest::newRow("repeat pause 16") << QStringLiteral("UPDATE TxExt SET Pause = 16 WHERE id = ? AND Ch = 1")
                                     << QStringList { QStringLiteral("TxRepPauseExt: Warning: Rep-Call Pause") }
                                     << true;
    QTest::newRow("call-id pause -1") << QStringLiteral("UPDATE TxExt SET IdPause = -1 WHERE id = ? AND Ch = 1")
                                      << QStringList { QStringLiteral("TxIdPauseExt: Warning: Call-Id Pause") } << true;
    QTest::newRow("nine tones") << QStringLiteral("UPDATE TxExt SET NoOfTones = 9 WHERE id = ? AND Ch = 1")
                                << QStringList { QStringLiteral("TxNoOfTonesExt: ERR: No out of range") } << false;
    // A PTT mode above 3 has no bits of its own: it is refused rather than taken as another.
    QTest::newRow("PTT mode 4") << QStringLiteral("UPDATE TxExt SET Ptt = 4 WHERE id = ? AND Ch = 1")
                                << QStringList { QStringLiteral("ERROR: TxExt.Ptt out of range: 4") } << false;
    QTest::newRow("unreadable ring") << QStringLiteral("UPDATE RxExt SET RingFreq = 'loud' WHERE id = ? AND Ch = 1")
                                     << QStringList { QStringLiteral(
                                            "ERROR: RxExt.RingFreq is not a number: \"loud\"") }
                                     << false;
}

void TestExtSetup::exportWarnings()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, messages);
    QFETCH(bool, result);
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.exec(statement, { id }));
    QCOMPARE(f.buildExt(id), result);
    // These messages go to the user as dialogs, unlike those of reducedFields, which are collected
    // in buildWarnings while no dialog appears.
    QCOMPARE(f.dialogs.lines(), messages);
}

void TestExtSetup::reducedFields_data()
{
    QTest::addColumn<QString>("field"); // of channel 1's receive setup of type 1, at 37
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("offset"); // in the record
    QTest::addColumn<int>("byte"); // what the radio gets there

    // The byte at offset 9 is 0x12 before the change: the call-id pause check in the upper half
    // and the pause of 2 in the lower.
    QTest::newRow("pause 16") << "Pause" << 16 << 9 << 0x10; // the call-id pause check stays
    // The byte at offset 10 is 0x93, level 9 and number 3, and the other half must survive. The
    // image alone would not prove the range check here: 16 shifted up by four bits is 0x100, which
    // cut to a byte also leaves 0x03. The warning is what proves it.
    QTest::newRow("ring level 16") << "RingLev" << 16 << 10 << 0x03;
    QTest::newRow("ring number -1") << "RingNo" << -1 << 10 << 0x90;
    // The telegram has four bytes with a digit in each half byte (1234 is stored as 1234FFFF), so
    // it has room for eight digits and a length of 9 is the first that cannot be right.
    QTest::newRow("call length 9") << "CallLen" << 9 << 13 << 0x00;
    QTest::newRow("call length 16") << "CallLen" << 16 << 13 << 0x00;
}

// A receive record takes a value outside its range as 0, with a warning naming the field.
void TestExtSetup::reducedFields()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    QFETCH(int, offset);
    QFETCH(int, byte);
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    // The expected image is the unchanged export with one byte replaced, so the comparison also
    // shows that no other byte moved.
    EepromImages::Bytes expected = f.images.EepExtStaging;
    expected[37 + offset] = quint8(byte);
    // A column name cannot be bound as a parameter, so it is put into the text; the value and the
    // ID are bound.
    QVERIFY(f.exec(
        QStringLiteral("UPDATE RxExt SET %1 = ? WHERE id = ? AND Ch = 1 AND Type = 1").arg(field), { value, id }));
    QVERIFY(f.buildExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList());
    QCOMPARE(f.buildWarnings,
        QStringList { QStringLiteral("RxExt.%1 %2 does not fit; the radio gets 0").arg(field).arg(value) });
    QCOMPARE(imageDifferences(f.images.EepExtStaging, expected), QString());
}

void TestExtSetup::tooManyChannels()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // Channels 10 to 26 are 17, one more than the image can list.
    for (int c = 10; c < 27; ++c)
        QVERIFY(f.insert("Channels",
            { { "id", id }, { "Channel", c }, { "Rx", 150000 }, { "Tx", 150000 }, { "TxInhabit", "NONE" },
                { "ChExt", -1 } }));
    QVERIFY(!f.buildExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList { QStringLiteral("ERROR: Ext, Numer of channels") });
}

void TestExtSetup::imageFull()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // 16 channels leave 512 - 261 = 251 bytes: 14 transmit records fit, the 15th does not.
    for (int c = 10; c < 26; ++c) {
        // With n channels the records start at 11 + 15 * (n - 2): each channel costs its byte, a
        // two-byte header offset and a header of 13. For 16 that is 261. Fourteen transmit records
        // take 238 of the 251 bytes left, and the 13 that remain are too few for another 17.
        QVERIFY(f.insert("Channels",
            { { "id", id }, { "Channel", c }, { "Rx", 150000 }, { "Tx", 150000 }, { "TxInhabit", "NONE" },
                { "ChExt", -1 } }));
        QVERIFY(f.addTx(id, c, 1, { { "NoOfTones", "1" }, { "Transmit", "1" } }));
    }
    QVERIFY(!f.buildExt(id));
    QCOMPARE(f.dialogs.lines(), QStringList { QStringLiteral("ERROR: Extended image full") });
}

void TestExtSetup::ringPeriodOfBothImages_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("period");
    // Below 16 Hz the period does not fit in two bytes: no tone, as a frequency of 0.
    QTest::newRow("1 Hz") << 1 << 0xFFFF;
    QTest::newRow("5 Hz") << 5 << 0xFFFF;
    QTest::newRow("10 Hz") << 10 << 0xFFFF;
    // The period is 1000000 / Hz. 15 Hz gives 66666, above 65535; cut to two bytes it would be
    // 1130, a tone of about 885 Hz. 16 Hz gives 62500, the first that fits.
    QTest::newRow("15 Hz") << 15 << 0xFFFF;
    QTest::newRow("16 Hz") << 16 << 62500;
    QTest::newRow("9999 Hz") << 9999 << 100;
}

// The main image's receive set 1 and the extended receive record of channel 1, type 1 store a
// ring frequency alike.
void TestExtSetup::ringPeriodOfBothImages()
{
    QFETCH(int, hz);
    QFETCH(int, period);
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET Rx1RingFreq = ? WHERE ID = ?"), { hz, id }));
    QVERIFY(f.exec(QStringLiteral("UPDATE RxExt SET RingFreq = ? WHERE id = ? AND Ch = 1 AND Type = 1"), { hz, id }));
    QVERIFY(f.build(id));
    QVERIFY(f.buildExt(id));
    // Two-byte values are stored high byte first in both images.
    const auto word = [](const EepromImages::Bytes &b, int address) { return b[address] << 8 | b[address + 1]; };
    const int main = Eep::rxSet(0) + Eep::RxField::RingPeriod;
    const auto &e = f.images.EepExtStaging;
    // The record's address is read from the header slot rather than assumed: the slot at 12 holds
    // 37. Both images use the same field offsets within a receive record, so RingPeriod serves for
    // either.
    const int ext = word(e, EepExt::firstHeader(2) + EepExt::headerRx(1)) + Eep::RxField::RingPeriod;
    QCOMPARE(word(f.images.EepStaging, main), period);
    QCOMPARE(word(e, ext), period);
}

// A channel with two rows in Channels has one header, with the setups of the channel once.
void TestExtSetup::channelStoredTwiceIsListedOnce()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    const EepromImages::Bytes once = f.images.EepExtStaging;
    // A second row for channel 1, also marked as extended. Listed twice, it would raise the count
    // to 3 and shift every offset, and the import would refuse the image for its repeated channel
    // byte.
    QVERIFY(f.insert("Channels",
        { { "id", id }, { "Channel", 1 }, { "Rx", 150000 }, { "Tx", 150000 }, { "TxInhabit", "NONE" },
            { "ChExt", -1 } }));
    QVERIFY(f.buildExt(id));
    QCOMPARE(imageDifferences(f.images.EepExtStaging, once), QString());
}

// A call length of 9 is none in the export; the import reads it so too, and the round trip
// gives the same image again.
void TestExtSetup::callLengthOfNineComesBackAsNone()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    QVERIFY(f.buildExt(id));
    f.images.EepExtImage = f.images.EepExtStaging;
    auto &e = f.images.EepExtImage;
    const int slot = EepExt::firstHeader(2) + EepExt::headerRx(1); // channel 1, type 1
    // Only the length byte is changed. The digits 1234 stay in the record, so the empty CallTlg
    // checked below shows that the import goes by the length and not by the digits.
    e[(e[slot] << 8 | e[slot + 1]) + Eep::RxField::CallLength] = 9;
    QVERIFY(f.importExt(id));
    QCOMPARE(f.value(QStringLiteral("SELECT CallLen || ':' || ifnull(CallTlg, '') FROM RxExt"
                                    " WHERE id = ? AND Ch = 1 AND Type = 1"),
                  { id })
                 .toString(),
        QStringLiteral("0:"));
    // This export, not the one the test began with, is the reference: the telegram is gone from
    // the database by now. A further import and export must reproduce it byte for byte.
    QVERIFY(f.buildExt(id));
    const EepromImages::Bytes first = f.images.EepExtStaging;
    f.images.EepExtImage = first;
    QVERIFY(f.importExt(id));
    QVERIFY(f.buildExt(id));
    QCOMPARE(imageDifferences(f.images.EepExtStaging, first), QString());
}

// This main function sets up a QCoreApplication, so the tests need no display. The .moc file is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestExtSetup)
#include "tst_extsetup.moc"
