// SPDX-License-Identifier: GPL-3.0-or-later
// The fleet runs with the results of their rows, and the radio log's bounds, on both engines.
#include "FleetResults.h"
#include "RadioLog.h"
#include "SetupFixture.h"

#include <QtTest>

namespace {

FleetResults::Row row(int line, const QString &label, const char *result, const QString &message = {})
{
    return { line, QStringLiteral("sim"), QStringLiteral("1"), QString(), label, QString::fromLatin1(result), message };
}

RadioLogEntry entry(const QDateTime &time)
{
    RadioLogEntry e;
    e.time = time;
    e.port = QStringLiteral("sim");
    e.operation = QStringLiteral("version");
    e.result = QString::fromLatin1(RadioLog::Ok);
    return e;
}

} // namespace

class TestRunsAndLog : public QObject {
    Q_OBJECT

private slots:
    void eachRunKeepsItsOwnRows();
    void logIsPrunedAndMeasured();
};

// A run begins with every row not run; its rows change as they run; the last result of a line
// is that of the newest run that had it, and a row kept before runs were kept is the oldest.
void TestRunsAndLog::eachRunKeepsItsOwnRows()
{
    SetupFixture f;
    FleetResults results(f.database);
    const QString plan = QStringLiteral("/plans/a.csv");
    QVERIFY(f.insert("FleetResults", { { "Plan", plan }, { "Line", 4 }, { "Result", "passed" }, { "Label", "old" } }));
    QString error;
    const auto first = results.beginRun(plan, { row(2, "a", "not run"), row(3, "b", "not run") }, error);
    QVERIFY2(first, qPrintable(error));
    QVERIFY(results.store(*first, row(2, "a", "running"), error));
    QVERIFY(results.store(*first, row(2, "a", "passed"), error));
    QVERIFY(results.endRun(*first, QStringLiteral("interrupted by SIGINT"), error));
    const auto second = results.beginRun(plan, { row(3, "b", "not run") }, error);
    QVERIFY(second && *second > *first);
    QVERIFY(results.store(*second, row(3, "b", "failed", QStringLiteral("the write failed")), error));
    QVERIFY(results.beginRun(QStringLiteral("/plans/other.csv"), { row(2, "x", "not run") }, error));

    const auto latest = results.latest(plan, error);
    QVERIFY2(latest, qPrintable(error));
    const QHash<int, FleetResults::Row> &last = *latest;
    QCOMPARE(last.size(), 3);
    QCOMPARE(last[2].result, QStringLiteral("passed"));
    QCOMPARE(last[3].result, QStringLiteral("failed"));
    QCOMPARE(last[3].message, QStringLiteral("the write failed"));
    QCOMPARE(last[4].label, QStringLiteral("old"));

    const auto listed = results.runs(error);
    QVERIFY2(listed, qPrintable(error));
    const QList<FleetResults::Run> &runs = *listed;
    QCOMPARE(runs.size(), 3);
    QCOMPARE(runs[2].id, *first);
    QCOMPARE(runs[2].plan, plan);
    QCOMPARE(runs[2].rows(), 2);
    QCOMPARE(runs[2].results.value("passed"), 1);
    QCOMPARE(runs[2].results.value("not run"), 1);
    QCOMPARE(runs[2].note, QStringLiteral("interrupted by SIGINT"));
    QVERIFY(!runs[2].ended.isEmpty());
    QCOMPARE(runs[1].results.value("failed"), 1);
    QVERIFY(runs[1].ended.isEmpty()); // never ended
    QVERIFY(!runs[1].started.isEmpty());
}

// prune removes the rows from before a time; the days kept go at every new row; the size counts
// the rows, their characters and the oldest time.
void TestRunsAndLog::logIsPrunedAndMeasured()
{
    SetupFixture f;
    RadioLog log(f.database);
    QString error;
    const auto empty = log.size(error);
    QVERIFY2(empty, qPrintable(error));
    QCOMPARE(empty->rows, 0);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const int days : { 400, 100, 40, 10 })
        QVERIFY2(log.append(entry(now.addDays(-days)), error), qPrintable(error));
    const auto size = log.size(error);
    QVERIFY2(size, qPrintable(error));
    QCOMPARE(size->rows, 4);
    QCOMPARE(size->oldest.toString(Qt::ISODate), now.addDays(-400).toString(Qt::ISODate));
    // Each row: its time (20 characters), port, operation and result.
    QCOMPARE(size->characters, 4 * (20 + 3 + 7 + 2));

    QCOMPARE(log.prune(now.addDays(-200), error).value_or(-1), 1);
    QCOMPARE(log.prune(now.addDays(-200), error).value_or(-1), 0);
    QVERIFY(log.append(entry(now), error, 30));
    const auto left = log.entries(std::nullopt, std::nullopt, error);
    QVERIFY2(left, qPrintable(error));
    QCOMPARE(left->size(), 2);
    QCOMPARE(left->at(0).time.toString(Qt::ISODate), now.addDays(-10).toString(Qt::ISODate));
}

QTEST_GUILESS_MAIN(TestRunsAndLog)
#include "tst_runsandlog.moc"
