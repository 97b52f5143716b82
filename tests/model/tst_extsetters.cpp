// SPDX-License-Identifier: GPL-3.0-or-later
#include "EepSetters.h"
#include "ScriptedDialogs.h"

#include <QtTest>

#include <algorithm>

// Checks what the setters write into the extended staging buffer, and that a refused value leaves
// its mark only in the error flag and a dialog. ExtStaging bundles one image set, the scripted
// dialogs and the setters working on both, so each test or row starts from a freshly prepared
// buffer. Bytes are then read back through at, while mainUntouched guards against writes to the
// wrong EEPROM.
struct ExtStaging {
    EepromImages img;
    ScriptedDialogs dialogs;
    // Initialised from img and dialogs, so it has to stay declared after them.
    EepSetters set { img, dialogs };

    // Leaves 0xFF everywhere behind the header, which lets the tests recognise bytes that nobody
    // wrote.
    ExtStaging() { img.PrepareExtStaging(0); }
    QByteArray at(int address, int count) const
    {
        // No range check is made: address + count must stay within the buffer.
        return QByteArray(reinterpret_cast<const char *>(img.EepExtStaging.data()) + address, count);
    }
    bool mainUntouched() const
    {
        // Only the extended side is prepared here, so this relies on the main staging buffer being
        // all 0xFF in a new EepromImages.
        return std::all_of(img.EepStaging.begin(), img.EepStaging.end(), [](quint8 b) { return b == 0xFF; });
    }
};

class TestExtSetters : public QObject {
    Q_OBJECT

private slots:
    void telegrams_data();
    void telegrams();
    void callTelegramStoresToneCountDirectly();
    void separator();
    void nibblePair();
    void mask();
};

void TestExtSetters::telegrams_data()
{
    QTest::addColumn<int>("which"); // 0 RxCall, 1 RxAck, 2 TxRep, 3 TxId
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("telegram");
    QTest::addColumn<QByteArray>("stored"); // empty: rejected
    QTest::addColumn<QString>("message");
    // Digits are packed two to a byte, high half first, and padded with F to eight digits: "12"
    // gives 12 FF FF FF.
    QTest::newRow("rx call") << 0 << 10 << "12" << QByteArray::fromHex("12FFFFFF") << "";
    QTest::newRow("rx call too long") << 0 << 10 << "123456789" << QByteArray() << "SetRxCallExt: ERROR: SetRxCallExt";
    QTest::newRow("rx call bad digit") << 0 << 10 << "1G" << QByteArray() << "SetRxCallExt: ERR: Digit Out of Range";
    // Four bytes are written even for one digit: 509 + 4 passes 512 and is refused, while 508 + 4
    // just fits in the next row.
    QTest::newRow("rx call past the image") << 0 << 509 << "1" << QByteArray() << "SetRxCallExt: ERROR: SetRxCallExt";
    QTest::newRow("rx ack at the last fitting address") << 1 << 508 << "9" << QByteArray::fromHex("9FFFFFFF") << "";
    QTest::newRow("rx ack too long") << 1 << 10 << "123456789" << QByteArray() << "SetRxAckExt: Err: Tlg to long";
    // A bad address gets the same message as a telegram that is too long.
    QTest::newRow("rx ack address 512") << 1 << 512 << "1" << QByteArray() << "SetRxAckExt: Err: Tlg to long";
    QTest::newRow("rx ack bad digit") << 1 << 10 << "?" << QByteArray() << "SetRxAckExt: Err: Digit Out of Range";
    QTest::newRow("tx repeat") << 2 << 20 << "e-" << QByteArray::fromHex("EFFFFFFF") << "";
    QTest::newRow("tx repeat too long") << 2 << 20 << "123456789" << QByteArray() << "SetTxRepTlgExt: ERR: Tlg";
    QTest::newRow("tx repeat bad digit") << 2 << 20 << "Q" << QByteArray()
                                         << "SetTxRepTlgExt: ERROR: Digit Out of Range";
    QTest::newRow("tx id") << 3 << 30 << "7654321" << QByteArray::fromHex("7654321F") << "";
    QTest::newRow("tx id too long") << 3 << 30 << "123456789" << QByteArray() << "SetTxIdTlgExt: Err: Tlg to long";
    QTest::newRow("tx id bad digit") << 3 << 30 << "." << QByteArray() << "SetTxIdTlgExt: Err: Digit Out of Range";
}

void TestExtSetters::telegrams()
{
    QFETCH(int, which);
    QFETCH(int, address);
    QFETCH(QString, telegram);
    QFETCH(QByteArray, stored);
    QFETCH(QString, message);

    ExtStaging s;
    // A copy of the whole buffer, so that a refused telegram can be shown to have written nothing,
    // not even its first digits.
    const auto before = s.img.EepExtStaging;
    bool ok = false;
    switch (which) {
    case 0:
        ok = s.set.SetRxCallExt(address, telegram);
        break;
    case 1:
        ok = s.set.SetRxAckExt(address, telegram);
        break;
    case 2:
        ok = s.set.SetTxRepTlgExt(address, telegram);
        break;
    case 3:
        ok = s.set.SetTxIdTlgExt(address, telegram);
        break;
    }
    QCOMPARE(ok, !stored.isEmpty());
    // Successful rows expect an empty text, so a needless dialog fails them too. With two dialogs
    // the joined text would contain a "|".
    QCOMPARE(s.dialogs.lines().join('|'), message);
    QVERIFY(s.mainUntouched());
    // A failure on the extended side must not raise the main side's flag.
    QCOMPARE(s.img.fEepError, 0);
    if (ok) {
        QCOMPARE(s.at(address, 4).toHex(), stored.toHex());
        QCOMPARE(s.img.fEepExtError, 0);
    } else {
        QVERIFY(s.img.EepExtStaging == before);
        QCOMPARE(s.img.fEepExtError, 1);
    }
}

void TestExtSetters::callTelegramStoresToneCountDirectly()
{
    ExtStaging s;
    QVERIFY(s.set.SetTxCallTlgExt(40, 0, QStringLiteral("FFFFFFFF")));
    // The count goes to address + 10 just as it was passed: 0 at 40 + 10, although the telegram
    // has eight characters.
    QCOMPARE(s.img.EepExtStaging[50], quint8(0));
    QVERIFY(s.set.SetTxCallTlgExt(60, 4, QStringLiteral("1X3-")));
    // X and "-" become F and the rest is padding: 1, F, 3, F and four more F.
    QCOMPARE(s.at(60, 4).toHex(), QByteArray("1f3fffff"));
    QCOMPARE(s.img.EepExtStaging[70], quint8(4));
    QCOMPARE(s.img.EepExtStaging[71], quint8(2));
    QVERIFY(s.dialogs.shown.isEmpty());

    s.set.SetTxCallTlgExt(80, 9, QStringLiteral("1"));
    QVERIFY(!s.set.SetTxCallTlgExt(80, 1, QStringLiteral("123456789")));
    QCOMPARE(s.dialogs.lines(),
        QStringList({ "TxNoOfTonesExt: ERR: No out of range", "SetTxCallTlgExt: Err: Tlg to long" }));
    // The refused count of 9 was not stored: 80 + 10 still holds the fill.
    QCOMPARE(s.img.EepExtStaging[90], quint8(0xFF));
    QCOMPARE(s.img.fEepExtError, 1);
    QVERIFY(s.mainUntouched());
}

void TestExtSetters::separator()
{
    ExtStaging s;
    QVERIFY(s.set.SetTxSeparator(100, QStringLiteral("Tone 3")));
    QCOMPARE(s.img.EepExtStaging[100], quint8(3));
    QVERIFY(s.set.SetTxSeparator(101, QStringLiteral("No Tone")));
    QCOMPARE(s.img.EepExtStaging[101], quint8(0xFF));
    // A value unlike the 0xFF fill, so that a failed call writing "No Tone" would be noticed.
    s.img.EepExtStaging[102] = 0x55;
    QVERIFY(!s.set.SetTxSeparator(102, QStringLiteral("Tone X")));
    QCOMPARE(s.dialogs.lines(), QStringList({ "SetTxSeparator: Err" }));
    QCOMPARE(s.img.EepExtStaging[102], quint8(0x55));
    QCOMPARE(s.img.fEepExtError, 1);
}

void TestExtSetters::nibblePair()
{
    ExtStaging s;
    s.set.SetNibblePairExt(5, 3, 12);
    // The first value takes the high half and the second the low half: 3 * 16 + 12 = 0x3C.
    QCOMPARE(s.img.EepExtStaging[5], quint8(0x3C));
    s.set.SetNibblePairExt(6, 3, 16);
    // A value outside 0 to 15 is stored as 0 and not masked: -1 below would otherwise give F in
    // the high half.
    QCOMPARE(s.img.EepExtStaging[6], quint8(0x30));
    s.set.SetNibblePairExt(7, -1, 7);
    QCOMPARE(s.img.EepExtStaging[7], quint8(0x07));
}

void TestExtSetters::mask()
{
    ExtStaging s;
    // Starts with all bits set, so the loop shows which calls clear one.
    s.set.gTxExtMask = 0xFF;
    // Even indexes pass -1 and clear their bit, odd ones pass 0 and keep it. Bits 1, 3, 5 and 7
    // remain, which is 0xAA, so index 0 is the lowest bit and each call keeps what earlier ones
    // did.
    for (int k = 0; k < 8; ++k)
        QVERIFY(s.set.SetTxExtMaskExt(200, k, k % 2 ? 0 : -1));
    QCOMPARE(s.img.EepExtStaging[200], quint8(0xAA));
    // A byte has bits 0 to 7, so 8 is the first index to be refused.
    QVERIFY(!s.set.SetTxExtMaskExt(200, 8, 0));
    QCOMPARE(s.dialogs.lines(), QStringList({ "TxExt: ERR: index out of range" }));
    QCOMPARE(s.img.fEepExtError, 1);
    QVERIFY(s.mainUntouched());
}

QTEST_APPLESS_MAIN(TestExtSetters)
#include "tst_extsetters.moc"
