// SPDX-License-Identifier: GPL-3.0-or-later
#include "BandTable.h"
#include "Synthesizer.h"

#include <QtTest>

using namespace Synthesizer;

// Checks the synthesizer arithmetic against fixed values and against the edges in the band table.
// Qt Test runs each private slot, once per row where a slot of the same name plus "_data" fills a
// table, so the two names must stay in step. The divider values rest on one relation: the total
// division T is 64 * N + A, and T times the raster is the transmit frequency, or the receive
// frequency plus 45 MHz. The other slots cover channel indexes, sub-bands and band lookup.
class TestSynthesizer : public QObject {
    Q_OBJECT

private slots:
    void knownDividers_data();
    void knownDividers();
    void everyBandEdgeAtEveryRaster_data();
    void everyBandEdgeAtEveryRaster();
    void swallowCountNeverReachesModulus();
    void channelIndex_data();
    void channelIndex();
    void subBand_data();
    void subBand();
    void bandOfFrequency();
};

void TestSynthesizer::knownDividers_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<double>("mhz");
    QTest::addColumn<double>("raster");
    QTest::addColumn<int>("R");
    QTest::addColumn<int>("N");
    QTest::addColumn<int>("A");
    // Receive: (146 + 45) MHz / 12.5 kHz = 15280 = 238 * 64 + 48. The transmit row has no offset:
    // 146 MHz / 12.5 kHz = 11680 = 182 * 64 + 32.
    QTest::newRow("rx 146 at 12.5") << true << 146.0 << 12.5 << 1188 << 238 << 48;
    QTest::newRow("tx 146 at 12.5") << false << 146.0 << 12.5 << 1188 << 182 << 32;
    QTest::newRow("R at 10") << false << 146.0 << 10.0 << 1485 << 228 << 8;
    // 14850 / 20 = 742.5 lies halfway between two integers; rounding half up would give 743.
    QTest::newRow("R at 20, half to even") << false << 146.0 << 20.0 << 742 << 114 << 4;
    QTest::newRow("R at 25") << false << 146.0 << 25.0 << 594 << 91 << 16;
    // 146.0125 MHz is not exact in binary; the total division is still 11681.
    QTest::newRow("tx one raster up") << false << 146.0125 << 12.5 << 1188 << 182 << 33;
}

void TestSynthesizer::knownDividers()
{
    QFETCH(bool, receive);
    QFETCH(double, mhz);
    QFETCH(double, raster);
    const Divider d = receive ? ComputeRxDivider(mhz, raster) : ComputeTxDivider(mhz, raster);
    QTEST(d.R, "R");
    QTEST(d.N, "N");
    QTEST(d.A, "A");
}

void TestSynthesizer::everyBandEdgeAtEveryRaster_data()
{
    QTest::addColumn<int>("mhz");
    QTest::addColumn<double>("raster");
    for (const Band *b = BandTable::begin(); b != BandTable::end(); ++b) {
        for (double raster : { 10.0, 12.5, 20.0, 25.0 }) {
            for (int edge : { b->lowerMHz, b->upperMHz }) {
                QTest::addRow("%s %d MHz at %.1f kHz", b->name, edge, raster) << edge << raster;
            }
        }
    }
}

// Band edges are whole multiples of every raster, so the constants must reproduce the
// frequency exactly, with the swallow count inside the prescaler's modulus.
void TestSynthesizer::everyBandEdgeAtEveryRaster()
{
    QFETCH(int, mhz);
    QFETCH(double, raster);
    const Divider rx = ComputeRxDivider(mhz, raster);
    QVERIFY(rx.A >= 0 && rx.A < 64);
    QCOMPARE(rxFrequencyOfDivider(rx.N, rx.A, raster), double(mhz));

    const Divider tx = ComputeTxDivider(mhz, raster);
    QVERIFY(tx.A >= 0 && tx.A < 64);
    // Works in whole hertz, so no rounding can hide an error: 146 MHz at 12.5 kHz gives (182 * 64
    // + 32) * 12500 = 146,000,000.
    QCOMPARE((qint64(tx.N) * 64 + tx.A) * kilohertzToHz(raster), qint64(mhz) * 1'000'000);
    QCOMPARE(tx.R, rx.R);
}

void TestSynthesizer::swallowCountNeverReachesModulus()
{
    // T = 12863.6: rounding the remainder alone would give N = 200, A = 64.
    const Divider d = ComputeRxDivider(115.795, 12.5);
    // Rounding T first gives 12864 = 201 * 64 + 0, so the carry reaches N.
    QCOMPARE(d.N, 201);
    QCOMPARE(d.A, 0);
}

void TestSynthesizer::channelIndex_data()
{
    QTest::addColumn<qint64>("f");
    QTest::addColumn<qint64>("index");
    QTest::newRow("on the lower edge") << qint64(146'000'000) << qint64(0);
    QTest::newRow("one raster up") << qint64(146'012'500) << qint64(1);
    // 24,999 / 12,500 is just under 2 and is rounded down, not to the nearest raster.
    QTest::newRow("between rasters") << qint64(146'024'999) << qint64(1);
    QTest::newRow("upper edge") << qint64(174'000'000) << qint64(2240);
    QTest::newRow("below the edge") << qint64(145'987'500) << qint64(-1);
}

void TestSynthesizer::channelIndex()
{
    QFETCH(qint64, f);
    // The qualifier is needed: inside this slot the plain name would find the test's own
    // channelIndex().
    QTEST(Synthesizer::channelIndex(f, 146'000'000, 12'500), "index");
}

void TestSynthesizer::subBand_data()
{
    // 146-174 MHz: sixteen parts of 1.75 MHz.
    QTest::addColumn<qint64>("f");
    QTest::addColumn<int>("subBand");
    QTest::newRow("lower edge") << qint64(146'000'000) << 0;
    QTest::newRow("just below the first part's end") << qint64(147'749'999) << 0;
    QTest::newRow("first part's end") << qint64(147'750'000) << 1;
    QTest::newRow("middle") << qint64(160'000'000) << 8;
    QTest::newRow("just below the upper edge") << qint64(173'999'999) << 15;
    // 28 MHz / 1.75 MHz = 16 is past the last part, 15; the result falls back to 0 and is not held
    // at 15.
    QTest::newRow("upper edge") << qint64(174'000'000) << 0;
    QTest::newRow("above the band") << qint64(180'000'000) << 0;
}

void TestSynthesizer::subBand()
{
    QFETCH(qint64, f);
    QTEST(vcoSubBand(f, 146'000'000, 174'000'000), "subBand");
}

void TestSynthesizer::bandOfFrequency()
{
    QCOMPARE(BandTable::BandOfFrequency(146), 0);
    QCOMPARE(BandTable::BandOfFrequency(78), 8);
    QCOMPARE(BandTable::BandOfFrequency(460), 4);
    // One raster above 146 finds no band although 146 itself does, so the lookup must not be used
    // as a range test.
    QCOMPARE(BandTable::BandOfFrequency(146.0125), BandTable::NoBand);
    QCOMPARE(BandTable::familyOfTypeName(QStringLiteral("UHFL")), 0x20);
    QCOMPARE(BandTable::familyOfTypeName(QStringLiteral("VHF1H")), 0x10);
    QCOMPARE(BandTable::familyOfTypeName(QStringLiteral("VHFL")), 0x30);
    // An unknown name gives the same family as "VHFL", so the result alone cannot tell the two
    // apart.
    QCOMPARE(BandTable::familyOfTypeName(QStringLiteral("whatever")), 0x30);
}

QTEST_APPLESS_MAIN(TestSynthesizer)
#include "tst_synthesizer.moc"
