// SPDX-License-Identifier: GPL-3.0-or-later
#include "DigitCodec.h"
#include "EepFieldNames.h"
#include "EepromImages.h"

#include <QtTest>

#include <algorithm>

// Pins the byte rules of the EEPROM buffers, the digit conversions and the names given to
// addresses. EepromImages has a staging buffer and an image for each of the two EEPROMs: staging
// is reset to a known fill and then committed to the image, while bytes can also be appended to an
// image one at a time. The main and the extended side have separate error flags and lengths. Every
// test or table row works on fresh objects.
class TestEepromImages : public QObject {
    Q_OBJECT

private slots:
    void emptyBuildCommitsAllFill();
    void appendStopsAtImageSize();
    void appendByKind();
    void preparedExtStagingHasHeader();
    void clearExtImage();

    void telegramDigit_data();
    void telegramDigit();
    void dialDigitTakesCharactersAsTheyStand();
    void parseHexByte_data();
    void parseHexByte();
    void hexTextAndCutAtF();

    void mainFieldName_data();
    void mainFieldName();
    void extFieldName();
};

void TestEepromImages::emptyBuildCommitsAllFill()
{
    EepromImages img;
    // A stray byte and a raised flag stand for an earlier build, so that the clearing has
    // something to remove.
    img.EepStaging[7] = 0x12;
    img.fEepError = 1;
    img.ClearStaging();
    QCOMPARE(img.fEepError, 0);
    // Raised again, because committing has to clear the flag by itself.
    img.fEepError = 1;
    img.CommitStaging();
    QCOMPARE(img.fEepError, 0);
    // A commit always yields a full image, however little was staged; bytes that nobody set stay
    // 0xFF.
    QCOMPARE(img.EepImage.Length, 512);
    QVERIFY(std::all_of(img.EepImage.Data.begin(), img.EepImage.Data.end(), [](quint8 b) { return b == 0xFF; }));
}

void TestEepromImages::appendStopsAtImageSize()
{
    EepromImages img;
    // Appending writes at the current length, so the length has to go back to 0 first.
    img.ClearImage();
    QCOMPARE(img.EepImage.Length, 0);
    for (int i = 0; i < 512; ++i)
        img.AppendImageByte('1', i & 0x7F);
    // The 513th byte is dropped. 0xAB is above 0x7F and so cannot come from the loop: finding it
    // at 511 or at 0 would show an overwrite or a wrap to the start.
    img.AppendImageByte('1', 0xAB);
    QCOMPARE(img.EepImage.Length, 512);
    QCOMPARE(img.EepImage.Data[511], quint8(511 & 0x7F));
    QCOMPARE(img.EepImage.Data[0], quint8(0));
}

void TestEepromImages::appendByKind()
{
    EepromImages img;
    img.ClearImage();
    img.ClearExtImage();
    // Kinds '4' and '6' share the extended image and its length, in the order of arrival, while
    // '1' goes to the main image.
    img.AppendImageByte('1', 0x11);
    img.AppendImageByte('4', 0x44);
    img.AppendImageByte('6', 0x66);
    QCOMPARE(img.EepImage.Length, 1);
    QCOMPARE(img.EepImage.Data[0], quint8(0x11));
    QCOMPARE(img.EepExtLength, 2);
    QCOMPARE(img.EepExtImage[0], quint8(0x44));
    QCOMPARE(img.EepExtImage[1], quint8(0x66));
}

void TestEepromImages::preparedExtStagingHasHeader()
{
    EepromImages img;
    img.fEepExtError = 1;
    img.EepExtStaging[100] = 0;
    // Lays down a header of three bytes, 0xA5, 1 and the argument, and fills the rest with 0xFF.
    // The 0 put at address 100 must be gone afterwards.
    img.PrepareExtStaging(7);
    QCOMPARE(img.fEepExtError, 0);
    QCOMPARE(img.EepExtStaging[0], quint8(0xA5));
    QCOMPARE(img.EepExtStaging[1], quint8(1));
    QCOMPARE(img.EepExtStaging[2], quint8(7));
    QVERIFY(std::all_of(img.EepExtStaging.begin() + 3, img.EepExtStaging.end(), [](quint8 b) { return b == 0xFF; }));
}

void TestEepromImages::clearExtImage()
{
    EepromImages img;
    img.AppendImageByte('4', 9);
    img.fEepExtError = 1;
    img.ClearExtImage();
    QCOMPARE(img.EepExtLength, 0);
    QCOMPARE(img.fEepExtError, 0);
    // The extended image is cleared to 0, unlike its staging buffer, which is filled with 0xFF.
    QVERIFY(std::all_of(img.EepExtImage.begin(), img.EepExtImage.end(), [](quint8 b) { return b == 0; }));
}

void TestEepromImages::telegramDigit_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<int>("digit");
    QTest::newRow("0") << QChar('0') << 0;
    QTest::newRow("9") << QChar('9') << 9;
    QTest::newRow("A") << QChar('A') << 10;
    QTest::newRow("e lower") << QChar('e') << 14;
    QTest::newRow("F") << QChar('F') << 15;
    // X and "-" both stand for the filler digit 15, the same value as F.
    QTest::newRow("x lower") << QChar('x') << 15;
    QTest::newRow("-") << QChar('-') << 15;
    QTest::newRow("G") << QChar('G') << -1;
    // A blank is refused here, though dialDigit takes it as 15.
    QTest::newRow("blank") << QChar(' ') << -1;
}

void TestEepromImages::telegramDigit()
{
    QFETCH(QChar, c);
    QFETCH(int, digit);
    QCOMPARE(DigitCodec::telegramDigit(c), digit);
}

void TestEepromImages::dialDigitTakesCharactersAsTheyStand()
{
    QCOMPARE(DigitCodec::dialDigit(' '), 15);
    QCOMPARE(DigitCodec::dialDigit('-'), 15);
    QCOMPARE(DigitCodec::dialDigit('F'), 15);
    QCOMPARE(DigitCodec::dialDigit('E'), 14);
    // Only capitals count here: telegramDigit accepts "e" and "x", but dialDigit refuses lower
    // case and also X.
    QCOMPARE(DigitCodec::dialDigit('a'), -1);
    QCOMPARE(DigitCodec::dialDigit('X'), -1);
}

void TestEepromImages::parseHexByte_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: refused
    QTest::newRow("two digits") << "1F" << 0x1F;
    QTest::newRow("one digit") << "A" << 10;
    QTest::newRow("FF") << "FF" << 255;
    QTest::newRow("empty") << "" << -1;
    // 0x100 is 256 and does not fit in a byte.
    QTest::newRow("three digits") << "100" << -1;
    QTest::newRow("not hex") << "1G" << -1;
}

void TestEepromImages::parseHexByte()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    // Valid values run from 0 to 255, so -1 can stand for "no value" without a clash.
    QCOMPARE(DigitCodec::parseHexByte(text).value_or(-1), value);
}

void TestEepromImages::hexTextAndCutAtF()
{
    const quint8 bytes[] = { 0x12, 0x3F, 0xFF, 0x0A };
    QCOMPARE(DigitCodec::hexBytes(bytes, 4), QStringLiteral("123FFF0A"));
    // Everything from the first F on is dropped, including the 0A behind it, so F works as an end
    // mark and not as a digit to skip.
    QCOMPARE(DigitCodec::cutAtF(QStringLiteral("123FFF0A")), QStringLiteral("123"));
    QCOMPARE(DigitCodec::cutAtF(QStringLiteral("1234")), QStringLiteral("1234"));
    QCOMPARE(DigitCodec::cutAtF(QStringLiteral("FFFF")), QString());
}

void TestEepromImages::mainFieldName_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("name");
    // An empty name means that the address is left out of the report, while "----" is a reported
    // address without a field name.
    QTest::newRow("version not reported") << 0 << "";
    QTest::newRow("revision to last channel not reported") << 35 << "";
    QTest::newRow("30 not reported") << 30 << "";
    QTest::newRow("radio type") << 1 << "RadioType";
    QTest::newRow("serial") << 18 << "SerialName";
    // 117 and 118 lie on either side of the end of a range, where an error by one would show.
    QTest::newRow("short dial end") << 117 << "ShortDial";
    QTest::newRow("after short dial") << 118 << "----";
    QTest::newRow("gap") << 120 << "----";
    QTest::newRow("Tx3Call") << 165 << "Tx3Call";
    QTest::newRow("Tx1Choice") << 141 << "Tx1Choice";
    QTest::newRow("Rx3Ack") << 214 << "Rx3Ack=";
    QTest::newRow("Rx2 ring low") << 204 << "Low Rx2RingFreq";
    QTest::newRow("Rx3 ack len") << 221 << "Rx3AckLen";
    QTest::newRow("REG11") << 233 << "REG11";
    QTest::newRow("Tx A") << 248 << "Tx_A_Const";
    QTest::newRow("channel index") << 249 << "ChanneIndex";
    QTest::newRow("channel alloc") << 254 << "CHANNEL ALLOC";
    QTest::newRow("channel table") << 255 << "----";
    QTest::newRow("scan") << 511 << "----";
}

void TestEepromImages::mainFieldName()
{
    QFETCH(int, address);
    QFETCH(QString, name);
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QCOMPARE(::mainFieldName(address), name);
}

void TestEepromImages::extFieldName()
{
    QCOMPARE(::extFieldName(0), QString());
    QCOMPARE(::extFieldName(1), QStringLiteral("Setup Type"));
    QCOMPARE(::extFieldName(2), QStringLiteral("No. of Channels"));
    QCOMPARE(::extFieldName(3), QStringLiteral("----"));
}

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestEepromImages)
#include "tst_eepromimages.moc"
