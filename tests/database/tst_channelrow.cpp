// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelRow.h"
#include "FieldValues.h"
#include "RecordAccess.h"
#include "SetupFixture.h"

#include <QtTest>

// The channel rows of a setup as the channel editor (strictly) and the report (as stored) read
// them, and the line of the channel list that both show.
class TestChannelRow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of declaration and calls a slot named with the suffix
    // _data first, to fill the table that its partner then runs through row by row. The pairing
    // goes by name, so both must be renamed together.
    void listLine_data();
    void listLine();
    void unreadableValues_data();
    void unreadableValues();
    void channelStoredTwiceIsListedOnce();
    void callForwardChannel();
};

// In a row where exists is false, the three flag columns have no effect, because listLine() then
// passes a null row and only the number and the dashes remain.
void TestChannelRow::listLine_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<bool>("duplex");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<QString>("line");
    QTest::newRow("no channel") << 7 << false << false << false << false << QStringLiteral("07 -----");
    QTest::newRow("plain") << 1 << true << false << false << false
                           << QStringLiteral("01 Sim  68,012.50 03 146,000.00 12 ----");
    // The star takes the place of the blank after the number and marks an extended channel, Dup
    // replaces Sim, and On replaces the four dashes when the channel is scanned.
    QTest::newRow("extended duplex scanned")
        << 12 << true << true << true << true << QStringLiteral("12* Dup  68,012.50 03 146,000.00 12 On");
    // Two digits are a minimum width: 7 is padded to 07, while 100 keeps its three digits.
    QTest::newRow("three digits") << 100 << false << false << false << false << QStringLiteral("100 -----");
}

void TestChannelRow::listLine()
{
    QFETCH(int, number);
    QFETCH(bool, exists);
    ChannelRow row;
    // The list counts channels from 1 and the row from 0, so number 12 belongs to channel 11.
    row.channel = number - 1;
    row.rxKHz = 68012.5;
    row.txKHz = 146000;
    row.rxBand = 3;
    row.txBand = 12;
    QFETCH(bool, extended);
    QFETCH(bool, duplex);
    QFETCH(bool, scan);
    row.extended = extended;
    row.duplex = duplex;
    row.scan = scan;
    QTEST(ChannelRow::listLine(number, exists ? &row : nullptr), "line");
}

// One channel row (channel 3 unless changed) with one field that cannot be read: the editor's
// strict reading refuses it and names the field, the report's reading lists what it can.
void TestChannelRow::unreadableValues_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("refusedField");
    QTest::addColumn<QStringList>("asStored"); // the list lines

    // An empty refusedField means that the strict reading must succeed. The lines begin with 04
    // because the stored channel 3 is shown counted from 1.
    QTest::newRow("readable") << ""
                              << "" << QStringList { "04 Sim  146,025.00 02 146,050.00 03 On" };
    QTest::newRow("frequency as text") << "Rx = 'n/a'"
                                       << "Channels.Rx" << QStringList { "04 Sim  n/a 02 146,050.00 03 On" };
    // NULL differs from text here: the strict reading accepts it as a frequency that is not set,
    // and the list shows it as 0.00.
    QTest::newRow("empty frequency") << "Tx = NULL"
                                     << "" << QStringList { "04 Sim  146,025.00 02 0.00 03 On" };
    // As stored, the fraction is cut off and not rounded: 2.7 is listed as band 02, not 03.
    QTest::newRow("band not whole") << "RxBn = 2.7"
                                    << "Channels.RxBn" << QStringList { "04 Sim  146,025.00 02 146,050.00 03 On" };
    QTest::newRow("band as text") << "TxBn = 'x'"
                                  << "Channels.TxBn" << QStringList { "04 Sim  146,025.00 02 146,050.00 00 On" };
    QTest::newRow("flag as text") << "Scn = 'maybe'"
                                  << "Channels.Scn" << QStringList { "04 Sim  146,025.00 02 146,050.00 03 ----" };
    // Without a number the row has no place in the list, so the reading as stored leaves it out
    // instead of showing a partial line.
    QTest::newRow("channel as text") << "Channel = 'x'"
                                     << "Channels.Channel" << QStringList {};
    // Channel 2.5 is read as 2 and therefore listed as 03.
    QTest::newRow("channel not whole") << "Channel = 2.5"
                                       << "Channels.Channel"
                                       << QStringList { "03 Sim  146,025.00 02 146,050.00 03 On" };
}

void TestChannelRow::unreadableValues()
{
    QFETCH(QString, change);
    QFETCH(QString, refusedField);
    QFETCH(QStringList, asStored);
    SetupFixture fixture;
    const qint64 id = fixture.addSetup();
    // The fixture's setup comes with channels of its own. They have to go first, or the list would
    // hold more than the one line expected.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM Channels WHERE id = ?"), { id }));
    QVERIFY(fixture.insert("Channels",
        { { "id", id }, { "Channel", 3 }, { "Rx", 146025 }, { "Tx", 146050 }, { "TxInhabit", "NONE" }, { "Dub", 0 },
            { "RxBn", 2 }, { "TxBn", 3 }, { "ChExt", 0 }, { "Scn", -1 } }));
    // The tag's wording selects the rows to skip, "band not whole" and "channel not whole", so
    // renaming them changes what runs on PostgreSQL.
    if (QByteArray(QTest::currentDataTag()).contains("not whole") && TestDatabase::isPostgres())
        QSKIP("a PostgreSQL whole-number field rounds the value");
    // The change is a piece of SQL with a column name in it, which a bound parameter cannot stand
    // for, so it is put into the statement's text. Only the id is bound.
    if (!change.isEmpty())
        STORE_ODD_VALUE(fixture, QStringLiteral("UPDATE Channels SET %1 WHERE id = ?").arg(change), { id });
    const RecordAccess access(fixture.database.connection());

    // Stays empty when nothing is thrown, so the one comparison below covers both the accepted and
    // the refused rows.
    QString refused;
    try {
        ChannelRow::radioChannels(access, id, ChannelRow::Reading::Strict);
    } catch (const FieldError &error) {
        refused = error.field;
    }
    QCOMPARE(refused, refusedField);

    // This call stands outside the try block on purpose of the rule it checks: reading as stored
    // must not throw a FieldError for these values.
    const QList<ChannelRow> rows = ChannelRow::radioChannels(access, id, ChannelRow::Reading::AsStored);
    QStringList lines;
    for (const ChannelRow &row : rows)
        lines.append(ChannelRow::listLine(row.channel + 1, &row));
    QCOMPARE(lines, asStored);
}

void TestChannelRow::channelStoredTwiceIsListedOnce()
{
    SetupFixture fixture;
    const qint64 id = fixture.addSetup();
    // Channel 1 already exists in the fixture's setup, with 150000 kHz, so the first new row is a
    // duplicate. The second has the channel number -1, which is below the first channel, 0.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO Channels (id, Channel, Rx, Tx, Dub) VALUES (?, 1, 140000, 140000, "
                                        "-1), (?, -1, 141000, 141000, 0)"),
        { id, id }));
    const RecordAccess access(fixture.database.connection());
    for (const auto reading : { ChannelRow::Reading::Strict, ChannelRow::Reading::AsStored }) {
        const QList<ChannelRow> rows = ChannelRow::radioChannels(access, id, reading);
        QList<int> channels;
        for (const ChannelRow &row : rows)
            channels.append(row.channel);
        // Neither new row adds an entry, and even the strict reading passes over them without an
        // error. The setup's row 100, which callForwardChannel() uses, is not among the radio
        // channels either.
        QCOMPARE(channels, (QList<int> { 0, 1, 4 }));
        // The comparison above returns from the test when it fails, so find() has a row for
        // channel 1 by the time its result is dereferenced.
        QCOMPARE(ChannelRow::find(rows, 1)->rxKHz.value_or(0), 150000.0); // the first row of channel 1
        QVERIFY(!ChannelRow::find(rows, 2));
    }
}

void TestChannelRow::callForwardChannel()
{
    SetupFixture fixture;
    const qint64 id = fixture.addSetup();
    const RecordAccess access(fixture.database.connection());
    const auto forward = ChannelRow::callForward(access, id, ChannelRow::Reading::Strict);
    QVERIFY(forward);
    QCOMPARE(forward->channel, ChannelRow::CallForwardChannel);
    QCOMPARE(forward->txKHz.value_or(0), 160000.0);
    // A call forward channel has only a transmit frequency here, and the missing receive frequency
    // must stay unset rather than become 0.
    QVERIFY(!forward->rxKHz);

    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel = 100"), { id }));
    // The same RecordAccess is used after the deletion, so the row must be looked up again. A
    // missing row gives an empty result, not an error.
    QVERIFY(!ChannelRow::callForward(access, id, ChannelRow::Reading::AsStored));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestChannelRow)
#include "tst_channelrow.moc"
