// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepSetters.h"
#include "ScriptedDialogs.h"

#include <QtTest>

#include <functional>

using Setter = std::function<bool(EepSetters &, int)>;
// Lets the setters be a table column. A pointer to a member function of EepSetters converts to a
// Setter, which is then called with the object first and the value second.
Q_DECLARE_METATYPE(Setter)

// A fresh staging area of fill bytes with setters writing into it.
struct Staging {
    // The setters are constructed from the image and the dialogs. Members are built in the order
    // of their declaration, so both have to stay above the setters.
    EepromImages img;
    ScriptedDialogs dialogs;
    EepSetters set { img, dialogs };

    // Copies the bytes out, so the result does not change with later writes. The range has to lie
    // inside the image, as nothing here checks it.
    QByteArray at(int address, int count) const
    {
        return QByteArray(reinterpret_cast<const char *>(img.EepStaging.data()) + address, count);
    }
    // Compares with the fill value, so a setter that stored 0xFF can't be told from one that wrote
    // nothing.
    bool untouched() const
    {
        return std::all_of(img.EepStaging.begin(), img.EepStaging.end(), [](quint8 b) { return b == 0xFF; });
    }
    // Several messages come back joined with |, so a comparison with one expected text fails and
    // prints all of them. No message gives an empty text.
    QString onlyMessage() const
    {
        return dialogs.lines().size() == 1 ? dialogs.lines().first() : dialogs.lines().join('|');
    }
};

// Checks the setters by what they leave in the staging image at fixed addresses. A refusal shows
// up in up to four places: the returned false, the dialog text, fEepError and the bytes that must
// keep their old value. Tests use a fresh Staging, because the image, the messages and the error
// value build up from call to call.
class TestSetters : public QObject {
    Q_OBJECT

private slots:
    void scaledBytes_data();
    void scaledBytes();
    void extendedToneFactors();
    void hexBytes_data();
    void hexBytes();
    void textFields();
    void toneSystem();
    void radioType_data();
    void radioType();
    void radioTypeWithUnknownRaster();

    void receiveTelegrams_data();
    void receiveTelegrams();
    void receiveSetIndexErrors();
    void receiveFlags_data();
    void receiveFlags();
    void ring();
    void ringFrequency_data();
    void ringFrequency();
    void lengths();

    void transmitTelegrams_data();
    void transmitTelegrams();
    void callTelegram();
    void numberOfTones();
    void pauses();
    void separatorTone_data();
    void separatorTone();
    void transmitMode();
    void extendedToneMask();

    void shortDial();
    void shortDialRejections();
    void channelEntries();
    void channelTableTooLarge();
};

void TestSetters::scaledBytes_data()
{
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("title");
    // Whether a refusal also raises fEepError. The setters differ here: the three CCIR rows and
    // Call Seq Max do, the others just show the message.
    QTest::addColumn<bool>("setsFlag");
    // The row name doubles as the expected dialog title, so it must match the title letter by
    // letter.
    const auto row = [](const char *name, Setter s, int address, int divisor, int maximum, bool flag) {
        QTest::newRow(name) << s << address << divisor << maximum << QString::fromLatin1(name) << flag;
    };
    row("CCIR Nom", &EepSetters::SetCCIRNom, 222, 1, 255, true);
    row("ZVEI Nom", &EepSetters::SetZVEINom, 223, 1, 255, false);
    row("CCIR Min", &EepSetters::SetCCIRMin, 226, 10, 255, true);
    row("ZVEI Min", &EepSetters::SetZVEIMin, 227, 10, 255, false);
    row("CCIR Max", &EepSetters::SetCCIRMax, 228, 10, 255, true);
    row("ZVEI Max", &EepSetters::SetZVEIMax, 229, 10, 255, false);
    row("Timelag Max", &EepSetters::SetTimelagMax, 232, 10, 255, false);
    row("Call Seq Max", &EepSetters::SetCallSeqMax, 234, 1, 99, true);
    row("Tx On", &EepSetters::SetTxOn, 235, 10, 255, false);
    row("Tx Off", &EepSetters::SetTxOff, 236, 1, 255, false);
    row("Timelag Min", &EepSetters::SetTimelagMin, 237, 10, 255, false);
    row("Timelag Dec", &EepSetters::SetTimelagDec, 238, 50, 255, false);
    row("Timelag Enc", &EepSetters::SetTimelagEnc, 24, 50, 255, false);
}

void TestSetters::scaledBytes()
{
    QFETCH(Setter, setter);
    QFETCH(int, address);
    QFETCH(int, divisor);
    QFETCH(int, maximum);
    QFETCH(QString, title);
    QFETCH(bool, setsFlag);

    Staging s;
    // The largest value that still rounds down to the maximum. With divisor 1 it is the maximum
    // itself, and for Timelag Dec it is 255 * 50 + 49 = 12799.
    QVERIFY(setter(s.set, maximum * divisor + divisor - 1)); // e.g. 2559 for CCIR Max
    QCOMPARE(s.img.EepStaging[address], quint8(maximum));
    // A maximum of 255 equals the fill value, so the write above proves little by itself. Storing
    // 3 shows that the right address is written and gives the refusal below a value to preserve.
    QVERIFY(setter(s.set, 3 * divisor));
    QCOMPARE(s.img.EepStaging[address], quint8(3));
    QVERIFY(s.dialogs.shown.isEmpty());

    // One step over the maximum; for Call Seq Max this is 100, which a byte could hold.
    QVERIFY(!setter(s.set, (maximum + 1) * divisor)); // e.g. 2560
    QCOMPARE(s.onlyMessage(), title + ": ERR: Out of Range");
    QCOMPARE(s.img.EepStaging[address], quint8(3));
    QCOMPARE(s.img.fEepError, setsFlag ? 1 : 0);
}

void TestSetters::extendedToneFactors()
{
    Staging s;
    // 300 / 100 is 3, stored less one as 2; equal times give 0.
    QVERIFY(s.set.SetCCIRExt(300, 100));
    QCOMPARE(s.img.EepStaging[230], quint8(2));
    QVERIFY(s.set.SetZVEIExt(70, 70));
    QCOMPARE(s.img.EepStaging[231], quint8(0));

    // The ZVEI refusal has to come first: it leaves fEepError at 0, while the CCIR one below
    // raises it to 1, where it stays.
    QVERIFY(!s.set.SetZVEIExt(50, 70));
    QCOMPARE(s.onlyMessage(), QStringLiteral("ZVEI Ext: ERR: Out of Range"));
    QCOMPARE(s.img.fEepError, 0);
    // A nominal time of 0 has to be caught before the division.
    QVERIFY(!s.set.SetCCIRExt(100, 0));
    QCOMPARE(s.dialogs.lines().last(), QStringLiteral("CCIR Ext: ERR: Out of Range"));
    QCOMPARE(s.img.fEepError, 1);
    QCOMPARE(s.img.EepStaging[230], quint8(2));
}

void TestSetters::hexBytes_data()
{
    using HexSetter = std::function<bool(EepSetters &, const QString &)>;
    // Picks the setter in the switch and its address in the test: 0 version, 1 revision, 2 check
    // byte, 3 factory enable.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stored"); // -1: left at the fill value
    QTest::addColumn<QString>("message");
    QTest::newRow("version two digits") << 0 << "10" << 0x10 << "";
    QTest::newRow("version one digit, trimmed") << 0 << " a " << 0x0A << "";
    QTest::newRow("version empty") << 0 << "" << -1 << "SetVersion: ERR: Version Number";
    QTest::newRow("version three digits") << 0 << "100" << -1 << "SetVersion: ERR: Version Number";
    QTest::newRow("version not hex") << 0 << "1G" << -1 << "SetVersion: ERR: Version Number";
    QTest::newRow("revision") << 1 << "3C" << 0x3C << "";
    // The revision does not follow the others: a text that is too long stores 0 without a message
    // or an error, where the version keeps its old byte and complains.
    QTest::newRow("revision too long stores 0") << 1 << "ABC" << 0 << "";
    QTest::newRow("check byte") << 2 << "00" << 0 << "";
    QTest::newRow("check byte too long") << 2 << "000" << -1 << "SetCheckSum: ERROR: CheckSum";
    QTest::newRow("factory enable") << 3 << "5A" << 0x5A << "";
    QTest::newRow("factory enable empty") << 3 << "" << -1 << "SetEnableFact: ERROR: Enable Fact";
}

void TestSetters::hexBytes()
{
    QFETCH(int, which);
    QFETCH(QString, text);
    QFETCH(int, stored);
    QFETCH(QString, message);
    // Indexed by the which column, so the order must follow the cases of the switch.
    static const int addresses[] = { 0, 30, 31, 32 };

    Staging s;
    int returned = -1;
    switch (which) {
    case 0:
        returned = s.set.SetVersion(text);
        break;
    case 1:
        returned = s.set.SetSWRev(text);
        break;
    case 2:
        s.set.SetCheckSum(text);
        break;
    case 3:
        s.set.SetEnableFact(text);
        break;
    }
    QCOMPARE(int(s.img.EepStaging[addresses[which]]), stored < 0 ? 0xFF : stored);
    QCOMPARE(s.dialogs.lines().join('|'), message);
    QCOMPARE(s.img.fEepError, message.isEmpty() ? 0 : 1);
    // Version and revision return the byte they stored, or 0 after a refusal, hence the max with
    // the -1 of the table. For the other two no result is taken.
    if (which < 2)
        QCOMPARE(returned, std::max(stored, 0));
}

void TestSetters::textFields()
{
    Staging s;
    // The name has eight bytes from address 3. The ninth byte compared is address 11, where the
    // serial number starts, so a name that runs over would show.
    QVERIFY(s.set.SetCustomName(QStringLiteral("ABCDEFGHIJ")));
    QCOMPARE(s.at(3, 9), QByteArray("ABCDEFGH\xFF"));
    // Blanks are a valid text; what is refused is a text without characters.
    QVERIFY(s.set.SetDisplayId(QStringLiteral("    ")));
    QCOMPARE(s.at(19, 5), QByteArray("    \xFF"));
    // These are letters F, byte 0x46, and not fill bytes. Five fit, and address 30 behind them
    // belongs to the revision.
    QVERIFY(s.set.SetNotUsed(QStringLiteral("FFFFFFFF")));
    QCOMPARE(s.at(25, 6), QByteArray("FFFFF\xFF"));
    QVERIFY(s.dialogs.shown.isEmpty());

    QVERIFY(!s.set.SetSerialNumber(QString()));
    QVERIFY(!s.set.SetCustomName(QString()));
    QVERIFY(!s.set.SetDisplayId(QString()));
    QVERIFY(!s.set.SetNotUsed(QString()));
    QCOMPARE(s.dialogs.lines(),
        QStringList({ "ERROR: Serial Number", "ERROR: Custom Name", "ERROR: Display Id", "ERROR: Not Used" }));
    QCOMPARE(s.img.fEepError, 1);
    // The refused serial number has left its eight bytes from address 11 at the fill value.
    QCOMPARE(s.at(11, 8), QByteArray(8, '\xFF'));

    // A character without a byte is refused like an empty text, not written as "?".
    s.dialogs.clear();
    QVERIFY(!s.set.SetSerialNumber(QString::fromUtf8("SN\u20AC1")));
    QCOMPARE(s.dialogs.lines(), QStringList { "ERROR: Serial Number" });
    QCOMPARE(s.at(11, 8), QByteArray(8, '\xFF'));
    // Å has the Latin-1 byte 0xC5, so it takes one byte, where UTF-8 would need two.
    QVERIFY(s.set.SetSerialNumber(QString::fromUtf8("\u00C5")));
    QCOMPARE(s.at(11, 2), QByteArray("\xC5\xFF"));
}

void TestSetters::toneSystem()
{
    Staging s;
    QVERIFY(s.set.SetToneSystem(QStringLiteral("CCIR")));
    QCOMPARE(s.img.EepStaging[2], quint8(0x40));
    QVERIFY(s.set.SetToneSystem(QStringLiteral("ZVEI")));
    QCOMPARE(s.img.EepStaging[2], quint8(0x41));
    // An unknown system leaves the byte of the last accepted one in place instead of clearing it.
    QVERIFY(!s.set.SetToneSystem(QStringLiteral("EEA")));
    QCOMPARE(s.onlyMessage(), QStringLiteral("SetToneSystem: EEP: Unknown Tone System"));
    QCOMPARE(s.img.EepStaging[2], quint8(0x41));
    QCOMPARE(s.img.fEepError, 1);
}

void TestSetters::radioType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("raster");
    QTest::addColumn<double>("rangeMin");
    // The high nibble is the family and the low one the raster code: 12.5, 10, 25 and 20 give 0,
    // 1, 2 and 3. UHF at 25 is thus 0x22.
    QTest::addColumn<QByteArray>("typeByte");
    // Ten bytes in two halves of five that open with the same word. That word shrinks as the
    // raster grows: 0x04A4 is 1188 at 12.5, 0x02E6 is 742 at 20 and 0x0252 is 594 at 25.
    QTest::addColumn<QByteArray>("dividers"); // 239-248
    QTest::newRow("VHF1 146 at 12.5") << "VHF1" << 12.5 << 146.0 << QByteArray("\x10")
                                      << QByteArray::fromHex("04A400EE3004A400B620");
    // The two literals are joined before fromHex reads them, so the split in the middle of a byte
    // does no harm: 19 + 1 digits make ten bytes.
    QTest::newRow("UHF 422 at 25") << "UHF" << 25.0 << 422.0 << QByteArray("\x22")
                                   << QByteArray::fromHex("0252012338025201073"
                                                          "0");
    QTest::newRow("VHF 68 at 20") << "VHF" << 20.0 << 68.0 << QByteArray("\x33")
                                  << QByteArray::fromHex("02E600581202E6003508");
    // VHF1H shares family 1 with VHF1. The empty last column means that the dividers are not
    // compared for this row.
    QTest::newRow("VHF1H at 10") << "VHF1H" << 10.0 << 160.0 << QByteArray("\x11") << QByteArray();
}

void TestSetters::radioType()
{
    QFETCH(QString, type);
    QFETCH(double, raster);
    QFETCH(double, rangeMin);
    QFETCH(QByteArray, typeByte);
    QFETCH(QByteArray, dividers);

    Staging s;
    QVERIFY(s.set.SetRadioType(type, raster, rangeMin));
    QCOMPARE(s.at(1, 1), typeByte);
    if (!dividers.isEmpty())
        QCOMPARE(s.at(239, 10).toHex(), dividers.toHex());
    QVERIFY(s.dialogs.shown.isEmpty());
}

void TestSetters::radioTypeWithUnknownRaster()
{
    Staging s;
    // This refusal still writes: the family goes into the byte with F as raster code, giving 0x1F.
    // It also sets fEepError to 2, where the other refusals tested here set 1.
    QVERIFY(!s.set.SetRadioType(QStringLiteral("VHF1"), 15, 146));
    QCOMPARE(s.img.EepStaging[1], quint8(0x1F));
    QCOMPARE(s.img.fEepError, 2);
    QCOMPARE(s.onlyMessage(), QStringLiteral("ERROR!: Channel Raster"));
}

void TestSetters::receiveTelegrams_data()
{
    QTest::addColumn<bool>("call");
    QTest::addColumn<int>("set");
    QTest::addColumn<QString>("telegram");
    QTest::addColumn<QByteArray>("stored"); // empty: rejected, bytes left alone
    QTest::addColumn<QString>("message");
    QTest::newRow("ack 12X") << false << 0 << "12X" << QByteArray::fromHex("12FFFFFF") << "";
    // An empty acknowledgement is valid and stores four bytes of F. They equal the fill value, so
    // what counts in this row is the true result and the missing message.
    QTest::newRow("ack empty") << false << 1 << "" << QByteArray::fromHex("FFFFFFFF") << "";
    QTest::newRow("ack 8 digits") << false << 2 << "12345678" << QByteArray::fromHex("12345678") << "";
    QTest::newRow("ack 12G") << false << 0 << "12G" << QByteArray() << "SetRxAck: Err: Digit Out of Range";
    QTest::newRow("ack 9 digits") << false << 0 << "123456789" << QByteArray() << "SetRxAck: Err: Tlgr to long";
    QTest::newRow("call lower case") << true << 1 << "a1-e" << QByteArray::fromHex("A1FEFFFF") << "";
    QTest::newRow("call 9 digits") << true << 0 << "12345678F" << QByteArray() << "SetRxCall: ERROR: Length";
    // A blank is no telegram digit, although a dial number accepts it.
    QTest::newRow("call bad digit") << true << 2 << "1 2" << QByteArray() << "SetRxCall: Err: Digit Out of Range";
}

void TestSetters::receiveTelegrams()
{
    QFETCH(bool, call);
    QFETCH(int, set);
    QFETCH(QString, telegram);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);

    Staging s;
    const bool ok = call ? s.set.SetRxCall(set, telegram) : s.set.SetRxAck(set, telegram);
    QCOMPARE(ok, !stored.isEmpty());
    QCOMPARE(s.dialogs.lines().join('|'), message);
    if (ok) {
        // Receive sets are 15 bytes apart from address 177, with the call in the first four bytes
        // and the acknowledgement in the next four. The acknowledgement of set 2 is at 177 + 30 +
        // 4 = 211.
        QCOMPARE(s.at(177 + 15 * set + (call ? 0 : 4), 4).toHex(), stored.toHex());
    } else {
        QVERIFY(s.untouched());
        QCOMPARE(s.img.fEepError, 1);
    }
}

void TestSetters::receiveSetIndexErrors()
{
    Staging s;
    // Sets run from 0 to 2. Set 3 would start at 177 + 45 = 222, which is the CCIR Nom byte, so an
    // unchecked index would overwrite other settings.
    QVERIFY(!s.set.SetRxCall(3, QStringLiteral("1")));
    // Looks at the last message shown, so it has to follow the call it belongs to directly.
    QCOMPARE(s.dialogs.shown.last().icon, UserDialogs::Icon::Stop);
    QVERIFY(!s.set.SetRxAck(-1, QStringLiteral("1")));
    // The other arguments are valid from here on, so the index alone causes the refusal.
    QVERIFY(!s.set.RxPause(3, 1));
    QVERIFY(!s.set.RxRing(3, 1, 1));
    QVERIFY(!s.set.SetRxFreq(3, 1000));
    QVERIFY(!s.set.RxCallLen(3, 1));
    QVERIFY(!s.set.RxAckLen(3, 1));
    QCOMPARE(s.dialogs.lines(),
        QStringList({ "SetRxCall: ERR: index out of range", "SetRxAck: Err: Index not found",
            "RxPause: ERR: index out of range", "RxRing: ERR: index out of range", "SetRxFreq: ERR: index out of range",
            "RxCallLen: ERR: index out of range", "RxAckLen: ERR: index out of range" }));
    QVERIFY(s.untouched());
    QCOMPARE(s.img.fEepError, 1);
}

void TestSetters::receiveFlags_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    // The expected byte joins a bit for each argument, and not in argument order: a is 0x01, b is
    // 0x10 and c is 0x02, together 0x13.
    QTest::addColumn<int>("stored");
    QTest::newRow("none") << 0 << 0 << 0 << 0x00;
    QTest::newRow("a") << -1 << 0 << 0 << 0x01;
    QTest::newRow("b") << 0 << -1 << 0 << 0x10;
    QTest::newRow("c") << 0 << 0 << -1 << 0x02;
    QTest::newRow("all") << -1 << -1 << -1 << 0x13;
    // Just -1 counts as true, so a caller passing 1 for a flag would store it as clear.
    QTest::newRow("1 is not true") << 1 << 1 << 1 << 0x00;
}

void TestSetters::receiveFlags()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    Staging s;
    // Takes an address and not a set number, unlike the setters that work with an index.
    s.set.SetRxFlags(200, a, b, c);
    QTEST(int(s.img.EepStaging[200]), "stored");
}

void TestSetters::ring()
{
    Staging s;
    // Level and alert number share one byte at offset 10 of the set: 15 in the high nibble and 3
    // in the low one give 0xF3 at 177 + 30 + 10.
    QVERIFY(s.set.RxRing(2, 15, 3));
    QCOMPARE(s.img.EepStaging[217], quint8(0xF3));
    // One argument at a time is too large for its nibble, so each message names the right one.
    // Both calls must leave the byte of set 0 at address 187 alone.
    QVERIFY(!s.set.RxRing(0, 16, 3));
    QVERIFY(!s.set.RxRing(0, 2, 16));
    QCOMPARE(s.dialogs.lines(), QStringList({ "RxRing: ERR: Level", "RxRing: ERR: Alert No" }));
    QCOMPARE(s.img.EepStaging[187], quint8(0xFF));
}

void TestSetters::ringFrequency_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("1000 Hz") << 1000.0 << QByteArray::fromHex("03E8");
    // 1000000 / 1500 is 666.67, rounded to 667 or 0x029B. Cutting off the fraction would store
    // 0x029A.
    QTest::newRow("1500 Hz rounds") << 1500.0 << QByteArray::fromHex("029B");
    QTest::newRow("9999 Hz") << 9999.0 << QByteArray::fromHex("0064");
    QTest::newRow("16 Hz still fits") << 16.0 << QByteArray::fromHex("F424");
    // The period of 66667 is too long for the word. It is stored as FFFF, the mark for no tone,
    // and the setter still returns true without a message.
    QTest::newRow("15 Hz period too long") << 15.0 << QByteArray::fromHex("FFFF");
    QTest::newRow("1 Hz") << 1.0 << QByteArray::fromHex("FFFF");
    QTest::newRow("0 Hz") << 0.0 << QByteArray::fromHex("FFFF");
    QTest::newRow("negative") << -5.0 << QByteArray::fromHex("FFFF");
    QTest::newRow("10000 Hz") << 10000.0 << QByteArray::fromHex("FFFF");
}

void TestSetters::ringFrequency()
{
    QFETCH(double, hz);
    QFETCH(QByteArray, stored);
    Staging s;
    // FFFF is also the fill value, so the two bytes are cleared first; otherwise a setter that
    // wrote nothing would pass the rows without a tone.
    s.img.EepStaging[188] = 0;
    s.img.EepStaging[189] = 0;
    QVERIFY(s.set.SetRxFreq(0, hz));
    QCOMPARE(s.at(188, 2).toHex(), stored.toHex());
    QVERIFY(s.dialogs.shown.isEmpty());
}

void TestSetters::lengths()
{
    Staging s;
    QVERIFY(s.set.RxCallLen(1, 5));
    QCOMPARE(s.img.EepStaging[205], quint8(5));
    QVERIFY(s.set.RxPause(1, 0x13));
    QCOMPARE(s.img.EepStaging[201], quint8(0x13));
    // Length 0 is stored as 0xFF. Lengths up to 8 are stored as they are, and 9 is refused because
    // a telegram has eight digits at most.
    QVERIFY(s.set.RxAckLen(0, 0));
    QCOMPARE(s.img.EepStaging[191], quint8(0xFF));
    QVERIFY(s.set.RxAckLen(2, 8));
    QCOMPARE(s.img.EepStaging[221], quint8(8));
    QVERIFY(!s.set.RxAckLen(2, 9));
    QCOMPARE(s.onlyMessage(), QStringLiteral("RxAckLen: ERR: Ack Tlgr length"));
    QCOMPARE(s.img.EepStaging[221], quint8(8));
}

void TestSetters::transmitTelegrams_data()
{
    QTest::addColumn<int>("which"); // 0 repeat, 1 identity
    QTest::addColumn<QString>("telegram");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("repeat") << 0 << "12x" << QByteArray::fromHex("12FFFFFF") << "";
    // The titles and wording of the two setters differ, ERROR here and Err below, and are compared
    // letter by letter.
    QTest::newRow("repeat too long") << 0 << "123456789" << QByteArray() << "SetTxRepTlgr: ERROR: Tlgr to long";
    QTest::newRow("repeat bad digit") << 0 << "1Z" << QByteArray() << "SetTxRepTlgr: ERROR: Digit Out of Range";
    QTest::newRow("identity") << 1 << "0A0B" << QByteArray::fromHex("0A0BFFFF") << "";
    QTest::newRow("identity too long") << 1 << "123456789" << QByteArray() << "SetTxIdTlgr: Err: Tlgr to long";
    QTest::newRow("identity bad digit") << 1 << "1*" << QByteArray() << "SetTxIdTlgr: Err: Digit Out of Range";
}

void TestSetters::transmitTelegrams()
{
    QFETCH(int, which);
    QFETCH(QString, telegram);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);
    Staging s;
    // Both setters take a plain address. Transmit sets are 17 bytes apart, and these are the
    // repeat and identity telegrams of set 1.
    const int address = which == 0 ? 143 : 151;
    const bool ok = which == 0 ? s.set.SetTxRepTlgr(address, telegram) : s.set.SetTxIdTlgr(address, telegram);
    QCOMPARE(ok, !stored.isEmpty());
    QCOMPARE(s.dialogs.lines().join('|'), message);
    if (ok)
        QCOMPARE(s.at(address, 4).toHex(), stored.toHex());
    else
        QVERIFY(s.untouched());
}

void TestSetters::callTelegram()
{
    Staging s;
    // One call fills three places: the four telegram bytes, the tone count ten bytes after the
    // start and the number of wildcards behind it. The F in "1F2" counts as a wildcard, so 141
    // holds 1.
    QVERIFY(s.set.SetTxCallTlgr(130, 3, QStringLiteral("1F2")));
    QCOMPARE(s.at(130, 4).toHex(), QByteArray("1f2fffff"));
    QCOMPARE(s.img.EepStaging[140], quint8(3));
    QCOMPARE(s.img.EepStaging[141], quint8(1));

    // Only the first n digits are read.
    QVERIFY(s.set.SetTxCallTlgr(147, 2, QStringLiteral("X-G")));
    // X and - are stored as F and both counted. The G is third and is not looked at, so it causes
    // no refusal.
    QCOMPARE(s.at(147, 4).toHex(), QByteArray("ffffffff"));
    QCOMPARE(s.img.EepStaging[157], quint8(2));
    QCOMPARE(s.img.EepStaging[158], quint8(2));

    // Without tones the count byte becomes 0xFF and not 0, while the wildcard count is a plain 0
    // although the text is full of F.
    QVERIFY(s.set.SetTxCallTlgr(164, 0, QStringLiteral("FFFFFFFF")));
    QCOMPARE(s.img.EepStaging[174], quint8(0xFF));
    QCOMPARE(s.img.EepStaging[175], quint8(0));
    QVERIFY(s.dialogs.shown.isEmpty());

    // Needs a fresh image, since the calls above have written to theirs and untouched() looks at
    // all of it.
    Staging bad;
    QVERIFY(!bad.set.SetTxCallTlgr(130, 3, QStringLiteral("12G")));
    // The length of the whole text is checked, even though three digits would be stored.
    QVERIFY(!bad.set.SetTxCallTlgr(130, 3, QStringLiteral("123456789")));
    QCOMPARE(bad.dialogs.lines(),
        QStringList({ "SetTxCallTlgr: Err: Digit Out of Range", "SetTxCallTlg: Err: Tlgr to long" }));
    QVERIFY(bad.untouched());
    QCOMPARE(bad.img.fEepError, 1);
}

void TestSetters::numberOfTones()
{
    Staging s;
    // 0 and 255 both mean no tones and are stored as 0xFF. On the fresh image that can't be seen,
    // but the call with 255 further down has to replace an 8.
    QVERIFY(s.set.TxNoOfTones(140, 0));
    QCOMPARE(s.img.EepStaging[140], quint8(0xFF));
    QVERIFY(s.set.TxNoOfTones(140, 8));
    QCOMPARE(s.img.EepStaging[140], quint8(8));
    QVERIFY(s.set.TxNoOfTones(140, 255));
    QCOMPARE(s.img.EepStaging[140], quint8(0xFF));
    // 9 would fit the byte, but a telegram has at most eight tones.
    QVERIFY(!s.set.TxNoOfTones(140, 9));
    QCOMPARE(s.onlyMessage(), QStringLiteral("TxNoOfTones: ERR: No out of range"));
    QCOMPARE(s.img.EepStaging[140], quint8(0xFF));
}

void TestSetters::pauses()
{
    Staging s;
    // The first pause goes into the high nibble and the second into the low one, so 3 and 4 give
    // 0x34.
    QVERIFY(s.set.TxPause(0, 3, 4));
    QCOMPARE(s.img.EepStaging[139], quint8(0x34));
    QVERIFY(s.set.TxPause(2, 15, 0));
    QCOMPARE(s.img.EepStaging[173], quint8(0xF0));
    QCOMPARE(s.img.fEepError, 0);

    // A pause that does not fit its nibble is not written: it would spill into the other one.
    QVERIFY(!s.set.TxPause(1, 2, 16));
    QCOMPARE(s.img.EepStaging[156], quint8(0xFF));
    QVERIFY(!s.set.TxPause(1, 16, 1));
    QCOMPARE(s.img.EepStaging[156], quint8(0xFF));
    // Both pauses are valid here, so the message is about the set number, which ends at 2.
    QVERIFY(!s.set.TxPause(3, 1, 1));
    QCOMPARE(s.dialogs.lines(),
        QStringList(
            { "TxPause: ERR: Call-Id Pause", "TxPause: ERR: Rep-Call Pause", "TxPause: ERR: index out of range" }));
    QCOMPARE(s.img.fEepError, 1);
}

void TestSetters::separatorTone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("stored");
    QTest::newRow("Tone 0") << "Tone 0" << 0;
    QTest::newRow("Tone 9") << "Tone 9" << 9;
    QTest::newRow("Tone E") << "Tone E" << 14;
    // F is stored as 255 and not as 15, the same byte as "No Tone".
    QTest::newRow("Tone F") << "Tone F" << 255;
    QTest::newRow("No Tone") << "No Tone" << 255;
    // The codec refuses such a name, but this setter stores 0 without a message, so the result
    // can't be told from "Tone 0".
    QTest::newRow("unknown") << "Tone G" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestSetters::separatorTone()
{
    QFETCH(QString, name);
    Staging s;
    s.set.SetTxSeparatorTone(142, name);
    QTEST(int(s.img.EepStaging[142]), "stored");
    QVERIFY(s.dialogs.shown.isEmpty());
}

void TestSetters::transmitMode()
{
    // The byte starts as 0x83. The mode replaces the high nibble, with 1, 2 and 3 giving C, 4 and
    // 8 and other values clearing it, while the tone count 3 in the low nibble has to survive.
    const struct {
        int mode;
        int byte;
    } cases[] = { { 1, 0xC3 }, { 2, 0x43 }, { 3, 0x83 }, { 0, 0x03 }, { 7, 0x03 } };
    for (const auto &c : cases) {
        Staging s;
        s.img.EepStaging[174] = 0x83;
        QVERIFY(s.set.SetTxMode(2, c.mode));
        QCOMPARE(int(s.img.EepStaging[174]), c.byte);
    }
    Staging s;
    // For sets 0 and 1 the call succeeds but leaves their fill bytes as they are.
    QVERIFY(s.set.SetTxMode(0, 1));
    QVERIFY(s.set.SetTxMode(1, 1));
    QVERIFY(s.untouched());
    QVERIFY(!s.set.SetTxMode(3, 1));
    QCOMPARE(s.img.fEepError, 1);
}

void TestSetters::extendedToneMask()
{
    Staging s;
    // As with the receive flags, -1 means set.
    const int flags[] = { -1, 0, -1, -1, 0, 0, -1, -1 };
    // The mask is kept in the setters object between calls, and each clear flag takes one more bit
    // out of it. It has to start at 0xFF, or bits lost earlier would be missing from the result.
    s.set.gTxExtMask = 0xFF;
    for (int k = 0; k < 8; ++k)
        QVERIFY(s.set.SetTx2Ext(k, flags[k]));
    // Positions 1, 4 and 5 are clear, which removes 0x40, 0x08 and 0x04 from 0xFF and leaves 0xB3.
    QCOMPARE(s.img.EepStaging[155], quint8(0xB3));

    // A clear flag at position 0 starts afresh from an old mask.
    s.set.gTxExtMask = 0x00;
    QVERIFY(s.set.SetTx1Ext(0, 0));
    QCOMPARE(s.img.EepStaging[138], quint8(0x7F));

    // All flags set: the byte is never written.
    s.set.gTxExtMask = 0xFF;
    for (int k = 0; k < 8; ++k)
        QVERIFY(s.set.SetTx3Ext(k, -1));
    QCOMPARE(s.img.EepStaging[172], quint8(0xFF));

    // This variant takes an address instead of belonging to one set. The mask is still 0xFF after
    // the loop above, so clearing position 7 gives 0xFE.
    QVERIFY(s.set.SetTxExtMask(490, 7, 0));
    QCOMPARE(s.img.EepStaging[490], quint8(0xFE));

    QVERIFY(!s.set.SetTx3Ext(8, 0));
    QVERIFY(!s.set.SetTxExtMask(490, -1, 0));
    QCOMPARE(s.dialogs.lines(), QStringList({ "Tx3Ext: ERR: index out of range", "TxExt: ERR: index out of range" }));
}

void TestSetters::shortDial()
{
    Staging s;
    // The two digits are passed by reference and come back cut to four bits: 0x13 becomes 3, and
    // the 16 further down becomes 0. They must be variables, and the caller sees the change.
    int hi = 0x13;
    int lo = 5;
    QVERIFY(s.set.SetShortDial(2, hi, lo, QStringLiteral("123"), QStringLiteral("4 -F")));
    // An entry has nine bytes: four for each number, padded with F, and one with the two digits as
    // nibbles. Entry 2 starts at 36 + 2 * 9 = 54.
    QCOMPARE(s.at(54, 9).toHex(), QByteArray("123fffff4fffffff35"));
    QCOMPARE(hi, 3);
    QCOMPARE(lo, 5);

    hi = 15;
    lo = 16;
    // The first number has ten digits. The last two are dropped without a message.
    QVERIFY(s.set.SetShortDial(9, hi, lo, QStringLiteral("0123456789"), QStringLiteral("ABCDE")));
    QCOMPARE(s.at(117, 9).toHex(),
        QByteArray("01234567abcdefff"
                   "f0"));
    QCOMPARE(lo, 0);
    QVERIFY(s.dialogs.shown.isEmpty());
}

void TestSetters::shortDialRejections()
{
    Staging s;
    int hi = 1;
    int lo = 1;
    // A lower-case letter and an X are refused here, although telegrams accept both.
    QVERIFY(!s.set.SetShortDial(0, hi, lo, QStringLiteral("12a"), QString()));
    QVERIFY(!s.set.SetShortDial(0, hi, lo, QStringLiteral("12"), QStringLiteral("X")));
    // Entries run from 0 to 9. Entry 10 would start at 36 + 90 = 126, behind the last byte of the
    // table.
    QVERIFY(!s.set.SetShortDial(10, hi, lo, QStringLiteral("12"), QString()));
    QCOMPARE(s.dialogs.lines(),
        QStringList({ "SetShortDial: Err: Digit Out of Range", "SetShortDial: Err: Digit Out of Range",
            "SetShortDial: Err: Dial to long" }));
    QVERIFY(s.untouched());
    QCOMPARE(s.img.fEepError, 1);
}

void TestSetters::channelEntries()
{
    Staging s;
    // The first argument is the number of channels and sizes the table, so both calls must pass
    // the same 2. The second is the place to fill, followed by sub-band, number, rx index and tx
    // index.
    QVERIFY(s.set.SetChannel(2, 0, 0x21, 1, 0x0123, 0x8005));
    QVERIFY(s.set.SetChannel(2, 1, 0x43, 5, 0x0FFF, 0x2001));
    // numbers, sub-bands, rx indices, tx indices; each array ends in zeros
    QCOMPARE(s.at(254, 18).toHex(),
        QByteArray("010500"
                   "2143ff"
                   "01230fff0000"
                   "800520010000"));
    // The last rx or tx style word ends at 271, and the byte after the table has to stay
    // untouched.
    QCOMPARE(s.at(270, 3).toHex(), QByteArray("0000ff"));
}

void TestSetters::channelTableTooLarge()
{
    Staging s;
    // The last of 37 places is filled, and the table still fits.
    QVERIFY(s.set.SetChannel(37, 36, 0, 37, 0, 0)); // 254 + 6 * 38 = 482
    Staging t;
    // One channel more would end the table at 254 + 6 * 39 = 488, which is refused before anything
    // is written. The second image is needed because the first already holds a channel.
    QVERIFY(!t.set.SetChannel(38, 0, 0, 1, 0, 0));
    QVERIFY(t.untouched());
}

// Has its own main() through this macro, so it can't be linked into one program with another test
// that does the same.
QTEST_APPLESS_MAIN(TestSetters)
#include "tst_setters.moc"
