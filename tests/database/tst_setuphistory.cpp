// SPDX-License-Identifier: GPL-3.0-or-later
// The versions of a setup and what the radio log knows of the radios, on both engines; the
// differences of two setups as their JSON holds them.
#include "DeletedSetups.h"
#include "KnownRadios.h"
#include "RadioLog.h"
#include "RecordManager.h"
#include "SetupDiff.h"
#include "SetupEdit.h"
#include "SetupFixture.h"
#include "SetupHistory.h"
#include "SetupJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// fromJson yields a null document for malformed text and object() then yields an empty object, so
// a typo in a row's JSON shows up as an unexpected list of differences, not as a parse error.
QJsonObject json(const char *text) { return QJsonDocument::fromJson(text).object(); }

// Flattens each difference to "field from to" so that a whole result compares as one string list.
// An undefined side prints "-", a null one prints as empty text: a row that came and a field that
// was emptied stay distinct, and an emptied field leaves a trailing space.
QStringList lines(const QList<SetupDiff::Difference> &differences)
{
    QStringList out;
    for (const SetupDiff::Difference &d : differences)
        out << QStringLiteral("%1 %2 %3")
                   .arg(d.field, d.from.isUndefined() ? "-" : SetupDiff::valueText(d.from),
                       d.to.isUndefined() ? "-" : SetupDiff::valueText(d.to));
    return out;
}

qint64 changeCount(SetupFixture &f, qint64 id)
{
    return f.value("SELECT ChangeCount FROM List WHERE ID = ?", { id }).toLongLong();
}

// Counts the table's rows directly, so the checks on what was stored do not lean on
// SetupHistory::versions, which is itself under test.
qint64 versionRows(SetupFixture &f, qint64 id)
{
    return f.value("SELECT COUNT(*) FROM SetupVersions WHERE SetupId = ?", { id }).toLongLong();
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one from the slot of the same name plus
// _data. Each test builds its own SetupFixture, so no setup or version carries over. Q_OBJECT in a
// .cpp file is why the .moc is included at the end.
class TestSetupHistory : public QObject {
    Q_OBJECT

private slots:
    void differencesAreNamedAsSetNamesThem_data();
    void differencesAreNamedAsSetNamesThem();
    void versionsAreWholeSetupsNumberedByTheCounter();
    void numbersOnlyGrow();
    void changeAndVersionAreKeptTogether();
    void versionNowKeepsAChangeMadeBehindItsBack();
    void knownRadios_data();
    void knownRadios();
};

// The names expected here: a List field stands bare (LsVolume), a table of one row gives
// Table.Field (Scan.AutoTime), a table of many rows gives Table.Key.Field (Channels.3.Rx).
void TestSetupHistory::differencesAreNamedAsSetNamesThem_data()
{
    QTest::addColumn<QJsonObject>("from");
    QTest::addColumn<QJsonObject>("to");
    QTest::addColumn<QStringList>("differences"); // field, from, to ("-": no such row)
    QTest::addColumn<QString>("summary");
    QTest::newRow("nothing") << json(R"({"List":{"LsVolume":1},"Tx":null,"Channels":[]})")
                             << json(R"({"List":{"LsVolume":1},"Tx":null,"Channels":[]})") << QStringList()
                             << "no change";
    QTest::newRow("a List field") << json(R"({"List":{"LsVolume":1,"LastName":"Fire"}})")
                                  << json(R"({"List":{"LsVolume":5,"LastName":"Fire"}})")
                                  << QStringList { "LsVolume 1 5" } << "LsVolume 1 → 5";
    // The field is present but null, so its line ends in a space with nothing after it, while the
    // summary spells it out as (empty).
    QTest::newRow("a field emptied") << json(R"({"List":{"CustomName":"CORVANE1"}})")
                                     << json(R"({"List":{"CustomName":null}})")
                                     << QStringList { "CustomName CORVANE1 " } << "CustomName CORVANE1 → (empty)";
    // The fields of a row that came are listed one by one, except List, which is null and so says
    // nothing new. The summary folds them into one "Scan added".
    QTest::newRow("a row of one that came")
        << json(R"({"Scan":null})") << json(R"({"Scan":{"AutoTime":30,"List":null,"LockTime":20}})")
        << QStringList { "Scan.AutoTime - 30", "Scan.LockTime - 20" } << "Scan added";
    // The two arrays hold the same channels in opposite order. Pairing by position would report
    // channel 1 against 3; pairing by number leaves only the Rx of channel 3.
    QTest::newRow("channels by their numbers, not their order")
        << json(R"({"Channels":[{"Channel":1,"Rx":146025},{"Channel":3,"Rx":146050}]})")
        << json(R"({"Channels":[{"Channel":3,"Rx":146075},{"Channel":1,"Rx":146025}]})")
        << QStringList { "Channels.3.Rx 146050 146075" } << "Channels.3.Rx 146050 → 146075";
    // Channel 2 has a null Tx and gives two lines, channel 5 has all three values and gives three.
    // Different numbers are never paired as one changed channel, and the summary has one part per
    // channel.
    QTest::newRow("a channel that came, one that went")
        << json(R"({"Channels":[{"Channel":2,"Rx":146025,"Tx":null}]})")
        << json(R"({"Channels":[{"Channel":5,"Rx":146100,"Tx":146100}]})")
        << QStringList { "Channels.2.Channel 2 -", "Channels.2.Rx 146025 -", "Channels.5.Channel - 5",
               "Channels.5.Rx - 146100", "Channels.5.Tx - 146100" }
        << "Channels.2 removed; Channels.5 added";
    // Ch alone is not unique here, since both rows have Ch 3; the key joins Ch and Type, so the
    // second row is 3.2.
    QTest::newRow("a tone setup by its channel and type")
        << json(R"({"RxExt":[{"Ch":3,"Type":1,"CallLen":3},{"Ch":3,"Type":2,"CallLen":3}]})")
        << json(R"({"RxExt":[{"Ch":3,"Type":1,"CallLen":3},{"Ch":3,"Type":2,"CallLen":4}]})")
        << QStringList { "RxExt.3.2.CallLen 3 4" } << "RxExt.3.2.CallLen 3 → 4";
    // A repeated key is told apart by its occurrence: the second row with Channel 1 is named 1#2
    // and is compared with the second one on the other side.
    QTest::newRow("a channel number twice")
        << json(R"({"Channels":[{"Channel":1,"Rx":146025},{"Channel":1,"Rx":146050}]})")
        << json(R"({"Channels":[{"Channel":1,"Rx":146025},{"Channel":1,"Rx":146075}]})")
        << QStringList { "Channels.1#2.Rx 146050 146075" } << "Channels.1#2.Rx 146050 → 146075";
    // The summary names four differences and counts the rest, 6 - 4 = 2; the list itself stays
    // complete.
    QTest::newRow("more than a line holds") << json(R"({"List":{"A":1,"B":1,"C":1,"D":1,"E":1,"F":1}})")
                                            << json(R"({"List":{"A":2,"B":2,"C":2,"D":2,"E":2,"F":2}})")
                                            << QStringList { "A 1 2", "B 1 2", "C 1 2", "D 1 2", "E 1 2", "F 1 2" }
                                            << "A 1 → 2; B 1 → 2; C 1 → 2; D 1 → 2; and 2 more";
}

void TestSetupHistory::differencesAreNamedAsSetNamesThem()
{
    QFETCH(QJsonObject, from);
    QFETCH(QJsonObject, to);
    QFETCH(QStringList, differences);
    QFETCH(QString, summary);
    // The summary is made from the list of differences alone, so one call to between serves both
    // checks.
    const QList<SetupDiff::Difference> found = SetupDiff::between(from, to);
    QCOMPARE(lines(found), differences);
    QCOMPARE(SetupDiff::summary(found), summary);
}

// A version holds the setup as its JSON does, numbered by the change counter; a setup stored as
// its last version makes none.
void TestSetupHistory::versionsAreWholeSetupsNumberedByTheCounter()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // record returns the number of the version that stands for the present setup, whether it had
    // to store one or not.
    const qint64 first = SetupHistory::record(f.database, id, "test first");
    QCOMPARE(first, changeCount(f, id));
    QCOMPARE(SetupHistory::record(f.database, id, "test again"), first);
    QCOMPARE(versionRows(f, id), 1);

    QString error;
    // Read before the edit, as this is what version "first" must still give back afterwards.
    const auto before = SetupJson::read(f.database, id, error);
    QVERIFY(SetupEdit(f.database, id).apply({ "LsVolume=7", "Tx.Tx1Transmit=21403" }, error));
    const qint64 second = SetupHistory::record(f.database, id, "test set");
    QVERIFY(second > first);
    QCOMPARE(second, changeCount(f, id));
    QCOMPARE(SetupHistory::setupAt(f.database, id, first, error), before);
    QCOMPARE(SetupHistory::setupAt(f.database, id, second, error), SetupJson::read(f.database, id, error));
    // One past the last number was never given out: the result is empty and the reason is in
    // error.
    QVERIFY(!SetupHistory::setupAt(f.database, id, second + 1, error));
    QCOMPARE(error, QStringLiteral("setup %1 has no version %2").arg(id).arg(second + 1));

    const auto versions = SetupHistory::versions(f.database, id, error);
    QVERIFY2(versions, qPrintable(error));
    QCOMPARE(versions->size(), 2);
    // The list runs from newest to oldest, so at(0) is the edit and at(1) the version before it.
    QCOMPARE(versions->at(0).number, second);
    QCOMPARE(versions->at(0).source, QStringLiteral("test set"));
    // A summary compares a version with the one before it; 5 and 345X are the fixture's values.
    // The oldest has nothing to compare with and reads "first version".
    QCOMPARE(versions->at(0).summary, QStringLiteral("LsVolume 5 → 7; Tx.Tx1Transmit 345X → 21403"));
    QCOMPARE(versions->at(1).summary, QStringLiteral("first version"));
    QCOMPARE(versions->at(0).user, RadioLog::userName());
    QVERIFY(versions->at(0).time.secsTo(QDateTime::currentDateTimeUtc()) < 60);

    // Always: a version also of a setup that is as it was.
    const qint64 third = SetupHistory::record(f.database, id, "test again", SetupHistory::Keep::Always);
    // The setup did not change, yet the version needs a number of its own, so the counter has to
    // move on.
    QVERIFY(third > second);
    QCOMPARE(SetupHistory::versions(f.database, id, error)->first().summary, QStringLiteral("no change"));
}

// A counter below the last version (a setup brought back, a counter set by hand) is set above it.
void TestSetupHistory::numbersOnlyGrow()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // As a setup file holds it (the fixture's short-dial number is longer, for the build's cut).
    QVERIFY(f.exec("UPDATE Dial SET Dial0 = '01234567' WHERE id = ?", { id }));
    const qint64 first = SetupHistory::record(f.database, id, "test");
    // LsVolume changes along with the counter because record would return the old number for an
    // unchanged setup and the low counter would never be put to use.
    QVERIFY(f.exec("UPDATE List SET ChangeCount = 1, LsVolume = '9' WHERE ID = ?", { id }));
    QCOMPARE(changeCount(f, id), 1);
    const qint64 next = SetupHistory::record(f.database, id, "test");
    // The next number follows the last version, not the counter: with a last version of 5 and a
    // counter of 1 it is 6, not 2. The counter in List is then raised to match.
    QCOMPARE(next, first + 1);
    QCOMPARE(changeCount(f, id), next);

    // Deleted and brought back: under its ID, its history going on.
    RecordManager records(f.database, f.images, f.dialogs);
    QString progress;
    QVERIFY(records.deleteSetup(id, progress));
    QString error;
    // Deleting the setup leaves its two versions in place, which is what lets the numbering go on
    // after the restore.
    QCOMPARE(SetupHistory::versions(f.database, id, error)->size(), 2);
    const auto back = DeletedSetups::restore(f.database, 0, "test undelete", error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(*back, id);
    const auto versions = SetupHistory::versions(f.database, id, error);
    QCOMPARE(versions->size(), 3);
    // Bringing a setup back makes a version even though its content equals the last one; "no
    // change" below shows that nothing was lost on the way.
    QVERIFY(versions->first().number > next);
    QCOMPARE(versions->first().source, QStringLiteral("test undelete"));
    QCOMPARE(versions->first().summary, QStringLiteral("no change"));
}

// A change whose version cannot be kept is undone; a change that fails keeps none.
void TestSetupHistory::changeAndVersionAreKeptTogether()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    const QStringList rows = f.dump(id);
    QString error;
    // recorded runs the change, then keeps a version of the setup whose ID the change returns. The
    // edit goes to the real setup but the ID returned is another, so the change succeeds and only
    // the version fails.
    const auto kept = SetupHistory::recorded(
        f.database, "test",
        [&]() -> std::optional<qint64> {
            SetupEdit(f.database, id).apply({ "LsVolume=7" }, error);
            return id + 100; // a setup that is not there, whose version cannot be kept
        },
        error);
    QVERIFY(!kept);
    QCOMPARE(error, QStringLiteral("there is no setup %1").arg(id + 100));
    // The same rows as before the call: the LsVolume edit was rolled back with the failed version.
    QCOMPARE(f.dump(id), rows);

    const auto failed = SetupHistory::recorded(
        f.database, "test", [&]() -> std::optional<qint64> { return std::nullopt; }, error);
    // error still held the message of the call before, so an empty one shows that recorded clears
    // it and adds none of its own when the change gives no ID.
    QVERIFY(!failed && error.isEmpty());
    QCOMPARE(versionRows(f, id), 0);

    QCOMPARE(SetupHistory::recorded(
                 f.database, "test",
                 [&]() -> std::optional<qint64> {
                     // A failed edit becomes an empty optional, which is how a change tells
                     // recorded to keep nothing.
                     return SetupEdit(f.database, id).apply({ "LsVolume=7" }, error) ? std::optional(id) : std::nullopt;
                 },
                 error),
        id);
    QCOMPARE(versionRows(f, id), 1);
}

void TestSetupHistory::versionNowKeepsAChangeMadeBehindItsBack()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    // With no version stored yet, the first call makes one; the second call finds the setup
    // unchanged and returns the same number.
    const qint64 first = *SetupHistory::versionNow(f.database, id, "test found");
    QCOMPARE(*SetupHistory::versionNow(f.database, id, "test found"), first);
    // Plain SQL goes around SetupEdit and does not set ChangeCount, so the change has to be found
    // by comparing content, not by the counter.
    QVERIFY(f.exec("UPDATE List SET LsVolume = '2' WHERE ID = ?", { id }));
    const qint64 second = *SetupHistory::versionNow(f.database, id, "test found");
    QVERIFY(second > first);
    QString error;
    QCOMPARE(SetupHistory::versions(f.database, id, error)->first().summary, QStringLiteral("LsVolume 5 → 2"));
    // A setup that does not exist gives an empty optional, so callers must check before they
    // dereference.
    QVERIFY(!SetupHistory::versionNow(f.database, id + 100, "test found"));
}

void TestSetupHistory::knownRadios_data()
{
    // Each entry of the log: operation, ok or failed, label, identity, image, the version written
    // (v1, v2: the setup's two versions; - none).
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QString>("radio"); // the entry looked at, by its name
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("version"); // the version it holds: v1, v2 or -
    QTest::addColumn<bool>("outdated");
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("note");
    QTest::newRow("written, the newest") << QStringList { "write ok A SN1 image2 v2" } << "A" << 1 << "v2" << false
                                         << ""
                                         << "";
    QTest::newRow("written, an older one")
        << QStringList { "write ok A SN1 image1 v1" } << "A" << 1 << "v1" << true << "LsVolume"
        << "";
    // After a failed write the content of the radio is unknown: it holds no version, counts as
    // outdated, and has no list of changed fields because there is nothing to compare.
    QTest::newRow("its last write failed")
        << QStringList { "write ok A SN1 image2 v2", "write failed A SN1 image2 v2" } << "A" << 1 << "-" << true << ""
        << "its last write failed";
    // The unlabelled write and the labelled read share SN1 and become one entry named A. The read
    // carries no version; v1 is found through image1, which the write had logged with it.
    QTest::newRow("read back: the version of its image")
        << QStringList { "write ok - SN1 image1 v1", "read-image ok A SN1 image1 -" } << "A" << 1 << "v1" << true
        << "LsVolume"
        << "";
    // No write logged image9, so v2 no longer holds for this radio. SETUP is replaced by the real
    // ID when the test runs, as the ID is not known here.
    QTest::newRow("read: an image of no version")
        << QStringList { "write ok A SN1 image2 v2", "verify failed A SN1 image9 -" } << "A" << 1 << "-" << true << ""
        << "it holds no version of setup SETUP";
    // The row came from SN9 while A is known as SN1, so its image9 must not replace what is known
    // of A: v2 stays.
    QTest::newRow("a fleet row that met another radio")
        << QStringList { "write ok A SN1 image2 v2", "fleet failed A SN9 image9 -" } << "A" << 1 << "v2" << false << ""
        << "";
    // Three unlabelled writes under one identity count as 2 radios, not 3, and the entry takes the
    // version of the last write.
    QTest::newRow("radios that share an identity")
        << QStringList { "write ok - SN1 image1 v1", "write ok - SN1 image1 v1", "write ok - SN1 image2 v2" } << "SN1"
        << 2 << "v2" << false << ""
        << "2 radios share this identity; --label tells them apart";
    // This row has neither identity nor image; it is tied to A by its label and leaves v1 as it
    // was.
    QTest::newRow("seen without its image")
        << QStringList { "write ok A SN1 image1 v1", "version ok A - - -" } << "A" << 1 << "v1" << true << "LsVolume"
        << "";
}

// One setup with two versions (the second changed LsVolume) and the radio log's rows; what the
// log knows of the radio.
void TestSetupHistory::knownRadios()
{
    QFETCH(QStringList, log);
    QFETCH(QString, radio);
    QFETCH(int, count);
    QFETCH(QString, version);
    QFETCH(bool, outdated);
    QFETCH(QString, changed);
    QFETCH(QString, note);
    SetupFixture f;
    const qint64 id = f.addSetup();
    const qint64 v1 = SetupHistory::record(f.database, id, "test");
    QString error;
    QVERIFY(SetupEdit(f.database, id).apply({ "LsVolume=7" }, error));
    const qint64 v2 = SetupHistory::record(f.database, id, "test");
    // Turns the words of the data rows into real numbers, which exist only once both versions are
    // recorded; 0 stands for no version.
    const QHash<QString, qint64> versions { { "v1", v1 }, { "v2", v2 }, { "-", 0 } };

    RadioLog radioLog(f.database);
    // Starts 100 seconds back and moves on one second per row, so the rows have a strict order and
    // none lies in the future.
    QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-100);
    for (const QString &line : log) {
        // Each row must have exactly six words, as they are taken by position.
        const QStringList w = line.split(' ');
        RadioLogEntry e;
        // time keeps the value of the last row after the loop, which is what lastSeen is compared
        // with below.
        e.time = time = time.addSecs(1);
        e.port = "sim";
        e.operation = w[0];
        // Any result other than RadioLog::Ok counts as failed; the text itself is free.
        e.result = w[1] == "ok" ? RadioLog::Ok : "the write failed";
        e.label = w[2] == "-" ? QString() : w[2];
        e.identity = w[3] == "-" ? QString() : "- / " + w[3] + " / -";
        e.imageHash = w[4] == "-" ? QString() : w[4];
        // Set for a failed write too, since the radio may have been changed by then.
        e.written = e.operation == "write";
        e.setupId = id;
        e.versionSetup = id;
        e.version = versions[w[5]];
        QVERIFY2(radioLog.append(e, error), qPrintable(error));
    }
    const auto radios = KnownRadios::read(f.database, error);
    QVERIFY2(radios, qPrintable(error));
    // An entry goes by its label, or without one by its full identity, so "SN1" has to match "- /
    // SN1 / -" as well.
    const auto found = std::find_if(radios->cbegin(), radios->cend(),
        [&](const KnownRadio &r) { return r.name() == radio || r.name() == "- / " + radio + " / -"; });
    QVERIFY(found != radios->cend());
    QCOMPARE(found->count, count);
    QCOMPARE(found->setupId, id);
    QCOMPARE(found->setupName, QStringLiteral("O'Brien, Fleet 'A'"));
    QCOMPARE(found->version, versions[version]);
    QCOMPARE(found->currentVersion, v2);
    QCOMPARE(found->isOutdated(), outdated);
    QCOMPARE(found->changed.join(", "), changed);
    // replace changes the fetched string in place; rows without SETUP are compared as they stand.
    QCOMPARE(found->note(), note.replace("SETUP", QString::number(id)));
    // Compared as ISO text, which leaves out the milliseconds that currentDateTimeUtc carries.
    QCOMPARE(found->lastSeen.toString(Qt::ISODate), time.toString(Qt::ISODate));

    // Once the setup is gone, its radios need nothing more that a plan could give them.
    QString progress;
    QVERIFY(RecordManager(f.database, f.images, f.dialogs).deleteSetup(id, progress));
    const auto afterDelete = KnownRadios::read(f.database, error);
    for (const KnownRadio &r : *afterDelete) {
        QVERIFY(!r.isOutdated());
        // Only the end is checked, because a note may begin with something else, such as the
        // shared identity.
        QVERIFY(r.note().endsWith(QStringLiteral("setup %1 was deleted").arg(id)));
    }
}

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSetupHistory)
#include "tst_setuphistory.moc"
