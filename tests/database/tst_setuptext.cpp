// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelCsv.h"
#include "RecordAccess.h"
#include "SetupColumns.h"
#include "SetupEdit.h"
#include "SetupFields.h"
#include "SetupFixture.h"
#include "SetupJson.h"
#include "SetupRecords.h"

#include <QJsonArray>
#include <QSqlQuery>
#include <QtTest>

// A setup's text forms (its JSON and its channels as CSV) and the registry of its columns that
// they are made from: every column has a rule, every rule a column, and a setup comes back
// whole from its text forms.
class TestSetupText : public QObject {
    Q_OBJECT

private slots:
    void registryNamesEveryColumn();
    void setupsComeBackWhole_data();
    void setupsComeBackWhole();
    void valuesARadioHolds_data();
    void valuesARadioHolds();
    void filesOfTheFirstVersionAreRead();
};

namespace {

// The main and the extended image of a setup, or what its builds said when they failed.
QStringList images(SetupFixture &f, qint64 id)
{
    QStringList built;
    for (const bool ext : { false, true }) {
        f.dialogs.clear();
        if (ext ? f.buildExt(id) : f.build(id))
            built << QString::fromLatin1(
                QByteArray(reinterpret_cast<const char *>((ext ? f.images.EepExtStaging : f.images.EepStaging).data()),
                    EepromImages::EepSize)
                    .toHex());
        else
            built << QStringLiteral("no image: ") + f.dialogs.lines().join(QLatin1Char('|'));
    }
    return built;
}

// The value of a field as set names it (CCIRMax, Tx.TxGoToCh, Channels.0.Rx) in a setup's
// object; given a value, it is put there instead.
QJsonValue valueAt(QJsonObject &setup, const QString &field, const QJsonValue &value = QJsonValue::Undefined)
{
    const QStringList path = field.split(QLatin1Char('.'));
    const QString table = path.size() == 1 ? QStringLiteral("List") : path.first();
    if (path.size() == 3) {
        QJsonArray rows = setup.value(table).toArray();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows[i].toObject();
            if (row.value(QStringLiteral("Channel")).toInt() != path[1].toInt())
                continue;
            if (value.isUndefined())
                return row.value(path.last());
            row.insert(path.last(), value);
            rows[i] = row;
        }
        setup.insert(table, rows);
        return value;
    }
    QJsonObject row = setup.value(table).toObject();
    if (value.isUndefined())
        return row.value(path.last());
    row.insert(path.last(), value);
    setup.insert(table, row);
    return value;
}

QJsonValue valueAt(const QJsonObject &setup, const QString &field)
{
    QJsonObject copy = setup;
    return valueAt(copy, field);
}

// The realistic setup of the fixture with its first short-dial number cut to the 8 digits that
// a part of a number holds (the fixture's 10 digits are for the build's cut, which no editor,
// import or rule of a setup file makes).
qint64 addSetup(SetupFixture &f, bool extended = false)
{
    const qint64 id = extended ? f.addExtendedSetup() : f.addSetup();
    return f.exec(QStringLiteral("UPDATE Dial SET Dial0 = '01234567' WHERE id = ?"), { id }) ? id : 0;
}

QJsonObject exported(SetupFixture &f, qint64 id)
{
    QString error;
    const auto setup = SetupJson::read(f.database, id, error);
    if (!setup)
        qWarning("%s", qPrintable(error));
    return setup.value_or(QJsonObject());
}

} // namespace

void TestSetupText::registryNamesEveryColumn()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(id > 0);
    const SqlDialect::Engine engine = SqlDialect::engineOf(f.database.connection());
    const QJsonObject json = exported(f, id);
    for (const char *table : SetupColumns::Tables) {
        QSet<QString> inDatabase;
        QSqlQuery query(f.database.connection());
        QVERIFY(query.exec(SqlDialect::fieldsQuery(engine, QLatin1String(table))));
        while (query.next())
            inDatabase.insert(query.value(SqlDialect::fieldNameColumn(engine)).toString().toLower());
        inDatabase.remove(SqlDialect::rowKeyColumn(engine).toLower());

        QSet<QString> registered;
        QSet<QString> fields;
        for (const SetupColumns::Column *c : SetupColumns::columnsOf(QLatin1String(table))) {
            registered.insert(QString::fromLatin1(c->name).toLower());
            if (c->isField()) {
                fields.insert(QLatin1String(c->name));
                QVERIFY2(SetupFields::describe(c->rule) != QLatin1String("no field of a setup"), c->name);
            }
        }
        QCOMPARE(inDatabase, registered);
        // Each table's rows in the file hold every field, and no other.
        const QJsonValue part = json.value(QLatin1String(table));
        const QJsonObject row = part.isArray() ? part.toArray().first().toObject() : part.toObject();
        const QStringList keys = row.keys();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()), fields);
    }
}

void TestSetupText::setupsComeBackWhole_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("the realistic setup") << "realistic";
    QTest::newRow("with extended tone setups") << "extended";
    QTest::newRow("the image of the realistic setup, imported") << "golden image";
    QTest::newRow("a new setup") << "new";
}

// A setup's JSON makes a new setup with the same JSON and the same images (or the same failure
// of a build); its channel table as CSV, read back into that copy, keeps the images.
void TestSetupText::setupsComeBackWhole()
{
    QFETCH(QString, source);
    SetupFixture f;
    qint64 id = addSetup(f, source == QLatin1String("extended"));
    QVERIFY(id > 0);
    if (source == QLatin1String("golden image")) {
        f.images.EepImage.Data = SetupFixture::expectedImage();
        f.images.EepImage.Length = EepromImages::EepSize;
        QVERIFY(f.import(id));
    } else if (source == QLatin1String("new")) {
        id = *SetupRecords(f.database, f.dialogs).createSetup(QStringLiteral("New"), QStringLiteral("setup"));
    }
    const QJsonObject json = exported(f, id);
    QString error;
    const auto copy = SetupJson::write(f.database, json, 0, error);
    QVERIFY2(copy, qPrintable(error));
    QCOMPARE(exported(f, *copy), json);
    const QStringList built = images(f, id);
    if (source != QLatin1String("new"))
        QVERIFY2(!built.first().startsWith(QLatin1String("no image")), qPrintable(built.first()));
    QCOMPARE(images(f, *copy), built);

    const auto csv = ChannelCsv::write(f.database, id, error);
    QVERIFY2(csv, qPrintable(error));
    QVERIFY2(ChannelCsv::read(f.database, *copy, *csv, QString(), error), qPrintable(error));
    QCOMPARE(images(f, *copy), built);
}

void TestSetupText::valuesARadioHolds_data()
{
    QTest::addColumn<QString>("field"); // as set names it
    QTest::addColumn<QJsonValue>("value");
    // What the image import stores, beyond what the editors' boxes take.
    QTest::newRow("short-dial number with its free digits") << "Dial.Dial0" << QJsonValue("50700FFF");
    QTest::newRow("carrier inhibit as the import names it") << "Channels.0.TxInhabit" << QJsonValue("CARR");
    QTest::newRow("CCIR maximum of 255 steps") << "CCIRMax" << QJsonValue(2550);
    QTest::newRow("ZVEI maximum of 255 steps") << "ZVEIMax" << QJsonValue(2550);
    QTest::newRow("transmitter delay of 255 steps") << "TxOn" << QJsonValue(2550);
    QTest::newRow("CCIR extension of 256 nominal lengths") << "CCIRExt" << QJsonValue(25600);
    QTest::newRow("ZVEI extension of 256 nominal lengths") << "ZVEIExt" << QJsonValue(17920);
    QTest::newRow("go-to channel of three digits") << "Tx.TxGoToCh" << QJsonValue(254);
    QTest::newRow("transmit telegram with a free digit") << "Tx.Tx2Transmit" << QJsonValue("12X4");
    QTest::newRow("ring tone of a 1 us period") << "Rx1RingFreq" << QJsonValue(1000000);
    QTest::newRow("channel on the lower band edge") << "Channels.1.Rx" << QJsonValue(146000);
    QTest::newRow("custom name with bytes below the blank and above")
        << "CustomName" << QJsonValue(QStringLiteral("AB\u0001\u00FF"));
}

// Each value is taken by set and by a setup file, and stored as it is.
void TestSetupText::valuesARadioHolds()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    SetupFixture f;
    const qint64 id = addSetup(f);
    QVERIFY(id > 0);
    const QString text = value.isString() ? value.toString() : QString::number(value.toDouble(), 'g', 10);
    QString error;
    QVERIFY2(SetupEdit(f.database, id).apply({ field + QLatin1Char('=') + text }, error), qPrintable(error));
    QCOMPARE(valueAt(exported(f, id), field), value);

    // The same value in the file of a setup that did not have it.
    QJsonObject json = exported(f, addSetup(f));
    QVERIFY(valueAt(json, field) != value);
    valueAt(json, field, value);
    const auto copy = SetupJson::write(f.database, json, 0, error);
    QVERIFY2(copy, qPrintable(error));
    QCOMPARE(valueAt(exported(f, *copy), field), value);
}

// Files and deleted setups written before the keys took the style of the field names spell
// the format and the version in lower case.
void TestSetupText::filesOfTheFirstVersionAreRead()
{
    SetupFixture f;
    const qint64 id = addSetup(f);
    QJsonObject json = exported(f, id);
    QCOMPARE(json.value(QStringLiteral("Format")), QJsonValue("corvane-setup"));
    QCOMPARE(json.value(QStringLiteral("Version")), QJsonValue(1));
    json.remove(QStringLiteral("Format"));
    json.remove(QStringLiteral("Version"));
    json.insert(QStringLiteral("format"), QStringLiteral("corvane-setup"));
    json.insert(QStringLiteral("version"), 1);
    QString error;
    const auto copy = SetupJson::write(f.database, json, 0, error);
    QVERIFY2(copy, qPrintable(error));
    QCOMPARE(images(f, *copy), images(f, id));
}

QTEST_GUILESS_MAIN(TestSetupText)
#include "tst_setuptext.moc"
