// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineWait.h"

#include <QTest>
#include <QTimer>

class TestLinkWait : public QObject {
    Q_OBJECT

private slots:
    void conditionThatNeverHoldsEndsByDeadline();
    void conditionMetByAnEventEndsTheWait();
    void userBreakEndsAWaitWithoutDeadline();
    void conditionThatHoldsWinsOverBreakAndDeadline();
};

void TestLinkWait::conditionThatNeverHoldsEndsByDeadline()
{
    const bool userBreak = false;
    int checks = 0;
    const QDeadlineTimer deadline(50);
    QVERIFY(!waitUntil([&] { return ++checks < 0; }, deadline, userBreak));
    QVERIFY(deadline.hasExpired());
    QVERIFY(checks > 1);
}

// The condition becomes true only when a timer of the event loop fires: the wait must let the
// loop run, and ends long before its deadline.
void TestLinkWait::conditionMetByAnEventEndsTheWait()
{
    const bool userBreak = false;
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    const QDeadlineTimer deadline(600000);
    QVERIFY(waitUntil([&] { return fired; }, deadline, userBreak));
    QVERIFY(!deadline.hasExpired());
}

void TestLinkWait::userBreakEndsAWaitWithoutDeadline()
{
    bool userBreak = false;
    QTimer::singleShot(10, [&] { userBreak = true; });
    QVERIFY(!waitUntil([] { return false; }, QDeadlineTimer(QDeadlineTimer::Forever), userBreak));
    QVERIFY(userBreak);
}

// Bytes that are already waiting count even when Cancel was pressed or time ran out.
void TestLinkWait::conditionThatHoldsWinsOverBreakAndDeadline()
{
    const bool userBreak = true;
    QVERIFY(waitUntil([] { return true; }, QDeadlineTimer(0), userBreak));
}

QTEST_GUILESS_MAIN(TestLinkWait)
#include "tst_linkwait.moc"
