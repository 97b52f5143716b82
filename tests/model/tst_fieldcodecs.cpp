// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteOrder.h"
#include "EepSetters.h"
#include "FieldCodecs.h"
#include "ImageView.h"
#include "ScriptedDialogs.h"
#include "TelegramSets.h"

#include <QtTest>

// Every codec: what a value encodes to, that it decodes back, its boundaries and its refusals.
class TestFieldCodecs : public QObject {
    Q_OBJECT

private slots:
    // QTest runs each private slot as a test, but a slot whose name ends in _data fills the table
    // for its partner first, which then runs once per row. A new test has to be declared here to
    // run at all.
    void scaled_data();
    void scaled();
    void extFactor_data();
    void extFactor();
    void nibblesAndFlags();
    void words_data();
    void words();
    void ringPeriod_data();
    void ringPeriod();
    void telegrams_data();
    void telegrams();
    void callTelegramsAndDial();
    void txModeAndToneCount();
    void separators_data();
    void separators();
    void texts_data();
    void texts();
    void hexBytes_data();
    void hexBytes();
    void radioType();
    void byteOrder();
    void txSetRoundTrip();
    void rxSetRoundTrip();
};

// addColumn and QFETCH pass table cells through Qt's meta-type system, so a type used as a column
// has to be known to it.
Q_DECLARE_METATYPE(Eep::ScaledByte)

void TestFieldCodecs::scaled_data()
{
    QTest::addColumn<Eep::ScaledByte>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("byte"); // -1: refused
    // Refused rows carry 0 here as a filler, since the test reads this column after a successful
    // encoding and not otherwise.
    QTest::addColumn<int>("decoded");
    QTest::newRow("by 10, rounded down") << Eep::CCIRMinScale << 1234 << 123 << 1230;
    QTest::newRow("by 10, largest") << Eep::CCIRMinScale << 2559 << 255 << 2550;
    QTest::newRow("by 10, one step over") << Eep::CCIRMinScale << 2560 << -1 << 0;
    // The division drops the fraction towards zero, so -9 / 10 is 0 and passes, while -10 / 10 is
    // -1 and is refused.
    QTest::newRow("by 10, below one step is 0") << Eep::CCIRMinScale << -9 << 0 << 0;
    QTest::newRow("by 10, negative") << Eep::CCIRMinScale << -10 << -1 << 0;
    QTest::newRow("by 50") << Eep::TimelagDecScale << 12750 << 255 << 12750;
    QTest::newRow("by 50, over") << Eep::TimelagDecScale << 12800 << -1 << 0;
    // The limit belongs to the field and not to the byte: 100 would fit a byte but is over this
    // field's 99.
    QTest::newRow("by 1, own maximum") << Eep::CallSeqMaxScale << 99 << 99 << 99;
    QTest::newRow("by 1, over its maximum") << Eep::CallSeqMaxScale << 100 << -1 << 0;
    QTest::newRow("scan level") << Eep::ScanRssiLevelScale << 0 << 0 << 0;
}

void TestFieldCodecs::scaled()
{
    QFETCH(Eep::ScaledByte, field);
    QFETCH(int, value);
    QFETCH(int, byte);
    // A stored byte lies in 0 to 255, so -1 can stand for a refusal without hiding a real result.
    const auto encoded = Codec::encodeScaled(field, value);
    QCOMPARE(encoded.value_or(-1), byte);
    if (encoded) {
        QTEST(Codec::decodeScaled(field, *encoded), "decoded");
        // Rounding may lose something on the first encoding but not on a second: 1234 gives 123,
        // which decodes to 1230, and that gives 123 again.
        QCOMPARE(Codec::encodeScaled(field, Codec::decodeScaled(field, *encoded)), encoded);
    }
}

void TestFieldCodecs::extFactor_data()
{
    // The factor is the whole number of times nom fits into ext, less one: 299 / 100 is 2, stored
    // as 1. The largest byte 255 thus stands for 256 times, and 257 * 70 over 70 would need 256.
    QTest::addColumn<int>("ext");
    QTest::addColumn<int>("nom");
    QTest::addColumn<int>("factor"); // -1: refused
    QTest::newRow("twice") << 200 << 100 << 1;
    QTest::newRow("rounded down") << 299 << 100 << 1;
    QTest::newRow("largest") << 256 * 70 << 70 << 255;
    QTest::newRow("over") << 257 * 70 << 70 << -1;
    // 99 / 100 is 0, which would give a factor below zero, so a time shorter than the nominal one
    // has no encoding.
    QTest::newRow("shorter than nominal") << 99 << 100 << -1;
    QTest::newRow("nominal 0") << 200 << 0 << -1;
}

void TestFieldCodecs::extFactor()
{
    QFETCH(int, ext);
    QFETCH(int, nom);
    QFETCH(int, factor);
    const auto encoded = Codec::encodeExtFactor(ext, nom);
    QCOMPARE(encoded.value_or(-1), factor);
    // The exact time that comes back is left open. What must hold is that it leads to the same
    // factor again with the same nominal time.
    if (encoded)
        QCOMPARE(Codec::encodeExtFactor(Codec::decodeExtFactor(*encoded, nom), nom), encoded);
}

void TestFieldCodecs::nibblesAndFlags()
{
    // The first argument goes into the high four bits: 3 * 16 + 12 is 0x3C.
    QCOMPARE(Codec::encodeNibbles(3, 12), 0x3C);
    QCOMPARE(Codec::decodeNibbles(0x3C).high, 3);
    QCOMPARE(Codec::decodeNibbles(0x3C).low, 12);
    QCOMPARE(Codec::encodeNibbles(16, 0x1F), 0x0F); // each cut to four bits
    // encodeNibbles cuts oversized values silently, so code that must refuse them has to ask
    // isNibble first.
    QVERIFY(Codec::isNibble(0) && Codec::isNibble(15));
    QVERIFY(!Codec::isNibble(-1) && !Codec::isNibble(16));

    // The masks of the true entries are joined and the false one adds nothing: 0x01 with 0x10 is
    // 0x11.
    QCOMPARE(Codec::encodeFlags({ { true, 0x01 }, { false, 0x02 }, { true, 0x10 } }), 0x11);
    QVERIFY(Codec::decodeFlag(0x11, 0x10));
    QVERIFY(!Codec::decodeFlag(0x11, 0x02));
    // The number stays in the low nibble and the flag lands above it, so 7 becomes 0x17.
    QCOMPARE(Codec::encodeNibbleWithFlag(7, true, Eep::CallForwardSpeaker), 0x17);

    // Position 0 is the highest bit, not the lowest: the flags read from left to right as 1011
    // 0011, which is 0xB3. Clearing position 0 of 0xFF therefore leaves 0x7F, and clearing
    // position 7 leaves 0xFE.
    const Codec::Positions positions { true, false, true, true, false, false, true, true };
    QCOMPARE(Codec::encodePositions(positions), 0xB3);
    QCOMPARE(Codec::decodePositions(0xB3), positions);
    QCOMPARE(Codec::clearPosition(0xFF, 0), 0x7F);
    QCOMPARE(Codec::clearPosition(0xFF, 7), 0xFE);

    // The flag takes the top bit and the time the seven below it. A time of 200 is 0xC8, and
    // without its top bit 0x48, or 72; otherwise it would switch the flag on.
    QCOMPARE(Codec::encodeAutoScan(0x7F, true), 0xFF);
    QCOMPARE(Codec::encodeAutoScan(200, false), 72); // cut to seven bits
    QCOMPARE(Codec::decodeAutoScanTime(0xFF), 0x7F);
}

void TestFieldCodecs::words_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes"); // empty: refused
    QTest::newRow("0") << 0 << QByteArray::fromHex("0000");
    QTest::newRow("high byte first") << 0x1234 << QByteArray::fromHex("1234");
    QTest::newRow("largest") << 0xFFFF << QByteArray::fromHex("FFFF");
    QTest::newRow("one over") << 0x10000 << QByteArray();
    QTest::newRow("negative") << -1 << QByteArray();
}

void TestFieldCodecs::words()
{
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    EepromImages::Bytes data;
    // 0xAA occurs in none of the expected byte pairs, so a byte that was not written can be told
    // from one that was.
    data.fill(0xAA);
    ImageWriter image(data);
    QCOMPARE(image.setWord(10, value), !bytes.isEmpty());
    if (bytes.isEmpty()) {
        QCOMPARE(image[10], 0xAA); // a refused value stores nothing
        QCOMPARE(image[11], 0xAA);
        return;
    }
    // The raw bytes are compared before word() is used, because a swapped order in both setWord
    // and word would cancel out in a plain round trip.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image.at(10)), 2), bytes);
    QCOMPARE(image.word(10), value);
}

void TestFieldCodecs::ringPeriod_data()
{
    // The period is 1000000 / hz rounded to the nearest whole number, which makes it microseconds.
    // It has to fit 16 bits: 16 Hz gives 62500, but 15 Hz gives 66667 and becomes NoTone.
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("decoded"); // -1: no tone
    QTest::newRow("1000 Hz") << 1000.0 << 1000 << 1000;
    QTest::newRow("rounded") << 3000.0 << 333 << 3003;
    // 9999 Hz rounds to period 100, which decodes to 10000 Hz, a frequency the encoder itself
    // turns down. For this reason a decoded frequency can't be expected to encode again.
    QTest::newRow("highest") << 9999.0 << 100 << 10000;
    QTest::newRow("too high") << 10000.0 << Codec::NoTone << -1;
    QTest::newRow("lowest that fits") << 16.0 << 62500 << 16;
    QTest::newRow("too low for the word") << 15.0 << Codec::NoTone << -1;
    QTest::newRow("none") << 0.0 << Codec::NoTone << -1;
    QTest::newRow("negative") << -5.0 << Codec::NoTone << -1;
}

void TestFieldCodecs::ringPeriod()
{
    QFETCH(double, hz);
    QFETCH(int, period);
    QCOMPARE(Codec::encodeRingPeriod(hz), period);
    QTEST(Codec::decodeRingPeriod(period).value_or(-1), "decoded");
}

void TestFieldCodecs::telegrams_data()
{
    QTest::addColumn<QString>("telegram");
    // The number of leading characters to check and store; -1 takes the whole telegram.
    QTest::addColumn<int>("examined");
    // The fault is kept as an int, which spares the enum a meta-type declaration; the test casts
    // its result the same way.
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<QString>("toF");
    QTest::newRow("short") << "123" << -1 << int(Codec::TelegramFault::None) << "123FFFFF"
                           << "123";
    QTest::newRow("eight digits") << "6E0E1ABC" << -1 << int(Codec::TelegramFault::None) << "6E0E1ABC"
                                  << "6E0E1ABC";
    // X and - are both stored as the digit F, which also pads the unused places. The bytes can't
    // tell a wildcard from padding, so the toF text ends at the first F and gives just "A".
    QTest::newRow("lower case, X and - free") << "ax-1" << -1 << int(Codec::TelegramFault::None) << "AFF1FFFF"
                                              << "A";
    QTest::newRow("empty") << "" << -1 << int(Codec::TelegramFault::None) << "FFFFFFFF"
                           << "";
    QTest::newRow("nine digits") << "123456789" << -1 << int(Codec::TelegramFault::TooLong) << ""
                                 << "";
    QTest::newRow("bad digit") << "12G" << -1 << int(Codec::TelegramFault::BadDigit) << ""
                               << "";
    // With two characters examined the G is neither checked nor stored, and its place is filled
    // with F.
    QTest::newRow("bad digit not examined") << "12G" << 2 << int(Codec::TelegramFault::None) << "12FFFFFF"
                                            << "12";
}

void TestFieldCodecs::telegrams()
{
    QFETCH(QString, telegram);
    QFETCH(int, examined);
    QFETCH(int, fault);
    const Codec::EncodedTelegram encoded = Codec::encodeTelegram(telegram, examined);
    QCOMPARE(int(encoded.fault), fault);
    // A faulty telegram has no bytes worth comparing, and its last two columns are empty fillers.
    if (encoded.fault != Codec::TelegramFault::None)
        return;
    QTEST(Codec::decodeTelegram(encoded.bytes.data()), "decoded");
    QTEST(Codec::decodeTelegramToF(encoded.bytes.data()), "toF");
    // What is decoded encodes to the same bytes.
    QCOMPARE(Codec::encodeTelegram(Codec::decodeTelegram(encoded.bytes.data())).bytes, encoded.bytes);
}

void TestFieldCodecs::callTelegramsAndDial()
{
    // Stored as 6EFF1FFF. Given a length, the decoder can show an F inside it as the wildcard X; a
    // length of 0 or beyond the eight stored digits gives an empty text.
    const auto call = Codec::encodeTelegram(QStringLiteral("6EXX1"), 5);
    QCOMPARE(Codec::decodeCallTelegram(call.bytes.data(), 4), QStringLiteral("6EXX"));
    QCOMPARE(Codec::decodeCallTelegram(call.bytes.data(), 0), QString());
    QCOMPARE(Codec::decodeCallTelegram(call.bytes.data(), 9), QString());
    // Within the first four characters x, F and - count as wildcards; the X at the end lies
    // outside them.
    QCOMPARE(Codec::wildcardCount(QStringLiteral("6xF-1X"), 4), 3);
    QCOMPARE(Codec::wildcardCount(QStringLiteral("6xF-1X"), -1), 0);

    // Dial numbers follow other rules than telegrams: blank and - are stored as F, and digits
    // after the eighth are dropped instead of being refused.
    const auto dial = Codec::encodeDialNumbers(QStringLiteral("12 -"), QStringLiteral("0123456789"));
    // QVERIFY leaves the test when it fails, so the result is not dereferenced below while empty.
    QVERIFY(dial);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(dial->data()), int(dial->size())),
        QByteArray::fromHex("12FFFFFF01234567"));
    QVERIFY(!Codec::encodeDialNumbers(QStringLiteral("1X"), QString())); // X is no dial digit
    QVERIFY(!Codec::encodeDialNumbers(QString(), QStringLiteral("a"))); // nor a lower-case letter
}

void TestFieldCodecs::txModeAndToneCount()
{
    // The mode sits in the high nibble and the tone count in the low one of the same byte, so
    // changing the mode must leave the 5 alone.
    for (int mode = 0; mode <= Eep::TxModeMax; ++mode) {
        const int byte = Codec::encodeTxMode(0x35, mode); // the high nibble is replaced
        QCOMPARE(Codec::decodeTxMode(byte), mode);
        QCOMPARE(Codec::decodeToneCount(byte), 5);
    }
    QCOMPARE(Codec::encodeTxMode(0x05, 1), 0xC5);
    // A mode beyond the known ones is not refused but clears the high nibble, just as mode 0 does.
    QCOMPARE(Codec::encodeTxMode(0x05, 4), 0x05); // no mode
    QCOMPARE(Codec::decodeToneCount(0xC8), 8);
    QCOMPARE(Codec::decodeToneCount(0x09), 0); // more than eight tones is none
}

void TestFieldCodecs::separators_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte"); // -1: refused
    QTest::addColumn<QString>("decoded");
    // "No Tone" and "Tone F" share the byte 0xFF, not 15, so "No Tone" comes back as "Tone F".
    QTest::newRow("no tone") << "No Tone" << 0xFF << "Tone F";
    QTest::newRow("tone F") << "Tone F" << 0xFF << "Tone F";
    QTest::newRow("tone 0") << "Tone 0" << 0 << "Tone 0";
    QTest::newRow("tone E") << "Tone E" << 14 << "Tone E";
    QTest::newRow("not hex") << "Tone G" << -1 << "";
    // Tone names need a capital digit, unlike encodeHexByte, which accepts lower case.
    QTest::newRow("lower case") << "Tone b" << -1 << "";
    QTest::newRow("no digit") << "Tone " << -1 << "";
    QTest::newRow("two digits") << "Tone 12" << -1 << "";
}

void TestFieldCodecs::separators()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    const auto encoded = Codec::encodeSeparator(name);
    QCOMPARE(encoded.value_or(-1), byte);
    if (encoded)
        QTEST(Codec::decodeSeparator(*encoded), "decoded");
}

void TestFieldCodecs::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    // Empty can stand for a refusal because an empty text is itself refused and so has no encoding
    // to confuse it with.
    QTest::addColumn<QByteArray>("bytes"); // empty: refused
    QTest::newRow("short") << "Engine" << 8 << QByteArray("Engine");
    QTest::newRow("cut to its length") << "Fire Brigade" << 8 << QByteArray("Fire Bri");
    // The r ends the hex escape. A letter from a to f in its place would be read as part of the
    // escape.
    QTest::newRow("Latin-1") << QString::fromUtf8("Zürich") << 8 << QByteArray("Z\xfcrich");
    QTest::newRow("no byte for it") << QString::fromUtf8("Ēngine") << 8 << QByteArray();
    // The text is cut before its characters are checked, so a ninth character without a Latin-1
    // byte does no harm.
    QTest::newRow("beyond the length is not stored") << QString::fromUtf8("12345678Ē") << 8 << QByteArray("12345678");
    QTest::newRow("empty") << "" << 8 << QByteArray();
}

void TestFieldCodecs::texts()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    const auto encoded = Codec::encodeText(text, length);
    QCOMPARE(encoded.value_or(QByteArray()), bytes);
    if (!encoded)
        return;
    EepromImages::Bytes data;
    // "Engine" leaves two of its eight bytes at the fill value, and trimmedText has to drop them
    // when it reads the full length. text() is given the exact size instead.
    data.fill(Eep::Fill);
    ImageWriter image(data);
    image.setBytes(0, reinterpret_cast<const quint8 *>(encoded->constData()), int(encoded->size()));
    QCOMPARE(image.trimmedText(0, length), text.left(length));
    QCOMPARE(image.text(0, int(encoded->size())), text.left(length));
}

void TestFieldCodecs::hexBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byte"); // -1: refused
    QTest::newRow("two digits") << "A1" << 0xA1;
    // Blanks around the digits are removed before the length is judged, so this counts as two
    // digits.
    QTest::newRow("blanks and lower case") << " a1 " << 0xA1;
    QTest::newRow("one digit") << "7" << 0x07;
    QTest::newRow("largest") << "FF" << 0xFF;
    QTest::newRow("three digits") << "1FF" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("not hex") << "G1" << -1;
}

void TestFieldCodecs::hexBytes()
{
    QFETCH(QString, text);
    QFETCH(int, byte);
    const auto encoded = Codec::encodeHexByte(text);
    QCOMPARE(encoded.value_or(-1), byte);
    if (encoded)
        QCOMPARE(Codec::encodeHexByte(Codec::decodeHexByte(*encoded)), encoded);
    // Decoding pads to two capital digits, even where one would do.
    QCOMPARE(Codec::decodeHexByte(0x0A), QStringLiteral("0A"));
}

void TestFieldCodecs::radioType()
{
    // The place in this list is the raster code, so the order matters and the loop below must
    // cover the same four entries.
    const double rasters[] = { 12.5, 10, 25, 20 };
    for (int code = 0; code < 4; ++code) {
        QCOMPARE(Codec::rasterCode(rasters[code]), std::optional<int>(code));
        const int byte = Codec::encodeRadioType(Eep::FamilyUhf, code);
        QCOMPARE(Codec::decodeFamily(byte), Eep::FamilyUhf);
        QCOMPARE(Codec::decodeRasterKHz(byte), rasters[code]);
    }
    QVERIFY(!Codec::rasterCode(15));
    // Without a raster code the low nibble becomes F, which is none of the codes 0 to 3, while the
    // family stays readable in the high nibble.
    QCOMPARE(Codec::encodeRadioType(Eep::FamilyVhf1, std::nullopt), 0x1F);
}

void TestFieldCodecs::byteOrder()
{
    QCOMPARE(ByteOrder::lowByte(0x1FF), quint8(0xFF));
    // Values outside a byte wrap modulo 256 instead of being refused: -1 gives 0xFF and 256 gives
    // 0.
    QCOMPARE(ByteOrder::lowByte(-1), quint8(0xFF));
    QCOMPARE(ByteOrder::lowByte(256), quint8(0));
    // The outer parentheses are needed because the commas in the type and the braces would
    // otherwise split the macro's arguments.
    QCOMPARE(ByteOrder::bigEndian<4>(0x12345678), (std::array<quint8, 4> { 0x12, 0x34, 0x56, 0x78 }));
    // A value too wide for the array loses its high part: 0x12345 keeps 0x2345.
    QCOMPARE(ByteOrder::bigEndian<2>(0x12345), (std::array<quint8, 2> { 0x23, 0x45 }));
    QCOMPARE(ByteOrder::word(0x12, 0x34), 0x1234);
}

// A transmit record written by the setters reads back as the same set.
void TestFieldCodecs::txSetRoundTrip()
{
    EepromImages images;
    images.PrepareExtStaging(1);
    ScriptedDialogs dialogs;
    EepSetters setters(images, dialogs);
    TxSet set;
    set.repeat = QStringLiteral("6E0E0");
    set.call = QStringLiteral("6EXEX");
    set.tones = 5;
    set.identity = QStringLiteral("6E0E1");
    set.repeatPause = 1;
    set.callIdPause = 15;
    // "No Tone" would not do here, because it reads back as "Tone F".
    set.separator = QStringLiteral("Tone B");
    set.ptt = 3;
    set.extended = { false, true, false, false, false, false, false, true };
    setters.SetTxRecordExt(100, set);
    QVERIFY(dialogs.lines().isEmpty());

    // The record is read by TxSet::read, a path apart from the setters, so writer and reader must
    // agree on every offset.
    const TxSet read = TxSet::read(ImageView(images.EepExtStaging), 100);
    QCOMPARE(read.repeat, set.repeat);
    QCOMPARE(read.call, set.call);
    QCOMPARE(read.tones, set.tones);
    QCOMPARE(read.identity, set.identity);
    QCOMPARE(read.repeatPause, set.repeatPause);
    QCOMPARE(read.callIdPause, set.callIdPause);
    QCOMPARE(read.separator, set.separator);
    QCOMPARE(read.ptt, set.ptt);
    QCOMPARE(read.extended, set.extended);
    // This was not set above. It follows from the call "6EXEX", which has two X.
    QCOMPARE(read.wildcards, 2);

    // A pause out of range is stored as 0 with a warning.
    set.callIdPause = 16;
    // 16 is the first value that no longer fits a nibble. No message has been shown before this
    // call, so the whole list can be compared with the one warning.
    setters.SetTxRecordExt(200, set);
    QCOMPARE(dialogs.lines(), QStringList { QStringLiteral("TxIdPauseExt: Warning: Call-Id Pause") });
    QCOMPARE(TxSet::read(ImageView(images.EepExtStaging), 200).callIdPause, 0);
}

// A receive record written by the setters reads back as the same set.
void TestFieldCodecs::rxSetRoundTrip()
{
    EepromImages images;
    images.PrepareExtStaging(1);
    ScriptedDialogs dialogs;
    EepSetters setters(images, dialogs);
    RxSet set;
    set.callLength = 5;
    set.call = QStringLiteral("12345");
    set.ack = QStringLiteral("9A");
    set.speaker = true;
    set.externAlarm = true;
    set.pause = 7;
    set.checkCallId = true;
    set.ringLevel = 12;
    set.ringNumber = 3;
    // 1000 Hz survives the way through a whole-number period exactly; 3000 Hz would come back as
    // 3003.
    set.ringHz = 1000;
    set.display = { true, true, false, false, false, false, false, false };
    setters.SetRxRecordExt(100, set);
    QVERIFY(dialogs.lines().isEmpty());

    const RxSet read = RxSet::read(ImageView(images.EepExtStaging), 100);
    QCOMPARE(read.callLength, set.callLength);
    // The telegram may be read with more places than the call has, so it is compared up to the
    // call length.
    QCOMPARE(read.call.left(read.callLength), set.call);
    QCOMPARE(read.ack, set.ack);
    QCOMPARE(read.speaker, true);
    // This flag was not set above, so its default has to come back as false between two flags that
    // are true.
    QCOMPARE(read.callForward, false);
    QCOMPARE(read.externAlarm, true);
    QCOMPARE(read.pause, 7);
    QCOMPARE(read.checkCallId, true);
    QCOMPARE(read.ringLevel, 12);
    QCOMPARE(read.ringNumber, 3);
    QCOMPARE(read.ringHz, std::optional<double>(1000));
    QCOMPARE(read.display, set.display);

    // No tone and a call length beyond eight digits are none.
    set.ringHz = 0;
    set.callLength = 9;
    setters.SetRxRecordExt(200, set);
    // An absent tone reads back as an empty optional and not as 0 Hz.
    QVERIFY(!RxSet::read(ImageView(images.EepExtStaging), 200).ringHz);
    QCOMPARE(RxSet::read(ImageView(images.EepExtStaging), 200).callLength, 0);
}

// The macro supplies main() without creating an application object, so this test is a program of
// its own. The moc output is included after it because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_APPLESS_MAIN(TestFieldCodecs)
#include "tst_fieldcodecs.moc"
