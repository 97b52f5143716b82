// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageCompare.h"
#include "RecordAccess.h"
#include "SetupFixture.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

// Odd values in the number fields that the builds read: NaN, the infinities, numbers no field
// can take, text and NULL. A build either refuses such a value with a message naming the field,
// or builds the image of the ordinary value that the odd one means; it never reports success
// with any other image. In the sanitizer build no arithmetic on the way may overflow.
class TestOddValues : public QObject {
    Q_OBJECT

private slots:
    void oddValues_data();
    void oddValues();
};

namespace {

// How a build reads a field, and so which ordinary value an odd one stands for.
enum Reading {
    Number, // a count, time or frequency: only an empty field means something
    Flag, // every finite number but 0 is true
    RingFrequency, // a finite number outside 1-9999 Hz is no ring tone
    RadioChannel, // a channel number above 100 is no channel of the radio: as if the row did not exist
};

struct OddValue {
    const char *name;
    QVariant value;
};

const QList<OddValue> &oddValueTable()
{
    static const QList<OddValue> values {
        { "NaN", std::numeric_limits<double>::quiet_NaN() }, // stored as NULL
        { "+inf", std::numeric_limits<double>::infinity() },
        { "-inf", -std::numeric_limits<double>::infinity() },
        { "1e308", 1e308 },
        { "-1e308", -1e308 },
        { "2^63-1", std::numeric_limits<qint64>::max() },
        { "-2^63", std::numeric_limits<qint64>::min() },
        { "text", QStringLiteral("sixty") },
        { "NULL", QVariant() },
    };
    return values;
}

bool isFiniteNumber(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()));
}

bool isEmpty(const QVariant &v) { return v.isNull() || (v.typeId() == QMetaType::Double && std::isnan(v.toDouble())); }

} // namespace

void TestOddValues::oddValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("where"); // the row, with ? for the setup's ID
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("whenEmpty"); // a statement that builds as an empty field does; none: refused
    QTest::addColumn<bool>("ext");

    // emptyAs: the assignments that build as an empty field does, or nothing when it is refused.
    const auto add = [](const char *table, const QString &field, const char *where, Reading reading,
                         const QString &emptyAs, bool ext = false) {
        const QString whenEmpty = emptyAs.isEmpty() ? QString()
            : emptyAs.startsWith(QLatin1String("DELETE"))
            ? emptyAs
            : QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(QLatin1String(table), emptyAs, QLatin1String(where));
        QTest::addRow("%s %s.%s (%s)", ext ? "ext" : "main", table, qPrintable(field), where)
            << QString::fromLatin1(table) << field << QString::fromLatin1(where) << int(reading) << whenEmpty << ext;
    };
    const auto zero = [](const QString &field) { return field + QStringLiteral(" = 0"); };
    const char *list = "ID = ?";
    const char *setup = "id = ?";

    // The main build: List
    for (const char *name : { "ChannelRaster", "ChannelRangeMin", "ChannelRangeMax", "CCIRNom", "CCIRExt", "CCIRMin",
             "CCIRMax", "ZVEINom", "ZVEIExt", "ZVEIMin", "ZVEIMax", "TxOff", "TxOn", "RegCallSeqMax", "RegTimelagMin",
             "RegTimelagMax", "RegTimelagDec" })
        add("List", QLatin1String(name), list, Number, QString());
    add("List", QStringLiteral("EarVolume"), list, Number, QStringLiteral("EarVolume = 1"));
    add("List", QStringLiteral("LsVolume"), list, Number, QStringLiteral("LsVolume = 1"));
    add("List", QStringLiteral("LastChannel"), list, Number, zero(QStringLiteral("LastChannel")));
    // An empty minimum call sequence is corrected to the one the call lengths give.
    add("List", QStringLiteral("RegCallSeqMin"), list, Number, QStringLiteral("RegCallSeqMin = 3"));
    add("List", QStringLiteral("RegTimelagEnc"), list, Number, zero(QStringLiteral("RegTimelagEnc")));
    for (int i = 1; i <= 3; ++i) {
        for (const char *name : { "CallLen", "AckLen", "Pause" }) {
            const QString field = QStringLiteral("Rx%1%2").arg(i).arg(QLatin1String(name));
            add("List", field, list, Number, zero(field));
        }
        const QString ring = QStringLiteral("Rx%1RingFreq").arg(i);
        add("List", ring, list, RingFrequency, zero(ring));
    }
    // Sets 1 and 2 have both ring fields, so both are read; an empty one makes both 0.
    for (int i = 1; i <= 2; ++i) {
        const QString both = QStringLiteral("Rx%1RingLevel = 0, Rx%1RingNo = 0").arg(i);
        add("List", QStringLiteral("Rx%1RingLevel").arg(i), list, Number, both);
        add("List", QStringLiteral("Rx%1RingNo").arg(i), list, Number, both);
    }
    for (const char *name : { "Rx1SpeakerStatus", "Rx2ExternAlarm", "Rx1EnaCallForward", "ChkCallIdPause", "Rx1Dsp1" })
        add("List", QLatin1String(name), list, Flag, zero(QLatin1String(name)));

    // Dial, Tx
    for (int k = 0; k < 10; ++k) {
        for (const QString &field : { QStringLiteral("Dial%1H").arg(k), QStringLiteral("Dial%1L").arg(k) })
            add("Dial", field, setup, Number, zero(field));
    }
    // Sets 1 and 2 have a call telegram, so their tone counts are read.
    for (const char *name : { "Tx1NoOftones", "Tx2NoOfTones", "TXNonePTTHM" })
        add("Tx", QLatin1String(name), setup, Number, zero(QLatin1String(name)));
    add("Tx", QStringLiteral("TxGoToCh"), setup, Number, QStringLiteral("TxGoToCh = 255"));
    // Sets 1 and 3 have both pauses; an empty one makes both 0.
    for (const char *pauses : { "Tx1Pause Tx11Pause", "Tx3Pause Tx33Pause" }) {
        const QStringList both = QString::fromLatin1(pauses).split(QLatin1Char(' '));
        for (const QString &field : both)
            add("Tx", field, setup, Number, zero(both[0]) + QStringLiteral(", ") + zero(both[1]));
    }
    for (const char *name : { "Tx1Ext1", "Tx3Ext8" })
        add("Tx", QLatin1String(name), setup, Flag, zero(QLatin1String(name)));

    // Channels, the call-forward channel and its transmit setup, Scan
    const char *channel = "id = ? AND Channel = 1";
    add("Channels", QStringLiteral("Channel"), channel, RadioChannel,
        QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel = 1"));
    for (const char *name : { "Rx", "Tx" })
        add("Channels", QLatin1String(name), channel, Number, QString());
    add("Channels", QStringLiteral("Dub"), channel, Flag, QString());
    add("Channels", QStringLiteral("Scn"), channel, Flag, zero(QStringLiteral("Scn")));
    add("Channels", QStringLiteral("Tx"), "id = ? AND Channel = 100", Number,
        QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel = 100"));
    const char *callForward = "id = ? AND Ch = 100";
    for (const char *name : { "NoOfTones", "RingNo" })
        add("TxExt", QLatin1String(name), callForward, Number, zero(QLatin1String(name)));
    for (const char *name : { "Pause", "IdPause" })
        add("TxExt", QLatin1String(name), callForward, Number, QStringLiteral("Pause = 0, IdPause = 0"));
    for (const char *name : { "SpeakerStatus", "Ext1" })
        add("TxExt", QLatin1String(name), callForward, Flag, zero(QLatin1String(name)));
    for (const char *name : { "LockTime", "RssiTime", "ToneTime", "RssiLevel", "AutoTime" })
        add("Scan", QLatin1String(name), setup, Number, zero(QLatin1String(name)));
    add("Scan", QStringLiteral("AutoScn"), setup, Flag, zero(QStringLiteral("AutoScn")));

    // The extended build: channel 1's receive setup of type 1 and transmit setup of type 1.
    add("Channels", QStringLiteral("Channel"), channel, Number,
        QStringLiteral("DELETE FROM Channels WHERE id = ? AND Channel = 1"), true);
    add("Channels", QStringLiteral("ChExt"), channel, Flag, zero(QStringLiteral("ChExt")), true);
    const char *rx = "id = ? AND Ch = 1 AND Type = 1";
    for (const char *name : { "CallLen", "Pause", "RingLev", "RingNo" })
        add("RxExt", QLatin1String(name), rx, Number, zero(QLatin1String(name)), true);
    add("RxExt", QStringLiteral("RingFreq"), rx, RingFrequency, zero(QStringLiteral("RingFreq")), true);
    add("RxExt", QStringLiteral("Type"), rx, Number, QStringLiteral("Type = 1"), true); // "Err: Rx Type", type 1
    for (const char *name : { "UseStandard", "SpeakerStatus", "CallIdPause", "RxDsp1" })
        add("RxExt", QLatin1String(name), rx, Flag, zero(QLatin1String(name)), true);
    const char *tx = "id = ? AND Ch = 1 AND Type = 1";
    for (const char *name : { "NoOfTones", "Pause", "IdPause", "Ptt" })
        add("TxExt", QLatin1String(name), tx, Number, zero(QLatin1String(name)), true);
    add("TxExt", QStringLiteral("Type"), tx, Number, QStringLiteral("Type = 1"), true);
    for (const char *name : { "UseStandard", "Ext1" })
        add("TxExt", QLatin1String(name), tx, Flag, zero(QLatin1String(name)), true);
}

void TestOddValues::oddValues()
{
    QFETCH(QString, table);
    QFETCH(QString, field);
    QFETCH(QString, where);
    QFETCH(int, reading);
    QFETCH(QString, whenEmpty);
    QFETCH(bool, ext);

    SetupFixture f;
    const qint64 id = ext ? f.addExtendedSetup() : f.addSetup();
    QVERIFY(id > 0);
    const qint64 rowid
        = f.value(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(table, where), { id }).toLongLong();
    QVERIFY(rowid > 0);

    // Builds with one change to the setup, which is undone afterwards; nothing when refused.
    bool changed = true;
    const auto buildWith = [&](const QString &statement, const QVariantList &values) {
        Transaction undone(f.database.connection());
        changed = f.exec(statement, values) && changed;
        f.dialogs.clear();
        const bool built = ext ? f.buildExt(id) : f.build(id);
        undone.rollback();
        return built ? std::optional(ext ? f.images.EepExtStaging : f.images.EepStaging) : std::nullopt;
    };
    const QString set = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table, field);
    const auto withValue = [&](const QVariant &v) { return buildWith(set, { v, rowid }); };
    const auto asEmpty = whenEmpty.isEmpty() ? std::nullopt : buildWith(whenEmpty, { id });
    QVERIFY2(whenEmpty.isEmpty() || asEmpty, qPrintable(f.dialogs.lines().join(QLatin1Char('|'))));

    for (const OddValue &odd : oddValueTable()) {
        std::optional<EepromImages::Bytes> expected; // nothing: the value is refused
        if (isEmpty(odd.value))
            expected = asEmpty;
        else if (reading == Flag && isFiniteNumber(odd.value))
            expected = withValue(-1);
        else if (reading == RingFrequency && isFiniteNumber(odd.value))
            expected = asEmpty;
        else if (reading == RadioChannel && odd.value.toDouble() > 100)
            expected = asEmpty;
        const auto image = withValue(odd.value);
        const QString messages = f.dialogs.lines().join(QLatin1Char('|'));
        if (!expected) {
            QVERIFY2(!image, qPrintable(QStringLiteral("%1 was taken").arg(QLatin1String(odd.name))));
            if (!isEmpty(odd.value))
                QVERIFY2(messages.contains(table + QLatin1Char('.') + field),
                    qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(odd.name), messages)));
        } else {
            QVERIFY2(image, qPrintable(QStringLiteral("%1 was refused: %2").arg(QLatin1String(odd.name), messages)));
            QVERIFY2(imageDifferences(*image, *expected).isEmpty(),
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(odd.name), imageDifferences(*image, *expected))));
        }
    }
    QVERIFY(changed);
}

QTEST_GUILESS_MAIN(TestOddValues)
#include "tst_oddvalues.moc"
