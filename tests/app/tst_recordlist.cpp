// SPDX-License-Identifier: GPL-3.0-or-later
// The record navigator Data1 and the record list Outline1 of the main window.
#include "AppFixture.h"

#include "RecordNavigator.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// One setup as a test writes it down. A braced pair of string literals converts to it, so
// startWith() can be called with plain nested lists.
struct Named {
    QString name;
    QString description;
};

// One character per heading, in the order the tree shows them. Tests join the heading texts and
// compare them with this string, so a missing, doubled or misplaced heading shows up. The final
// heading "#" is not part of it, because it exists only when an entry needs it.
const QString AllHeadings = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

QStringList headingTexts(const QTreeView *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        texts.append(tree->model()->index(i, 0).data().toString());
    return texts;
}

// Returns an invalid index when no top-level row has this text. entriesUnder() tests for that; the
// tests that pass the result straight on rely on the heading being there.
QModelIndex heading(const QTreeView *tree, const QString &text)
{
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        if (tree->model()->index(i, 0).data().toString() == text)
            return tree->model()->index(i, 0);
    return {};
}

// Needs a valid heading, since an invalid index has no model to ask.
QModelIndex child(const QModelIndex &heading, int row) { return heading.model()->index(row, 0, heading); }

QStringList entriesUnder(const QTreeView *tree, const QString &text)
{
    QStringList texts;
    const QModelIndex h = heading(tree, text);
    // The validity test has to come first: rowCount() of an invalid index counts the headings
    // themselves, and child() would then go through a null model. An unknown heading therefore
    // gives an empty list.
    for (int j = 0; h.isValid() && j < tree->model()->rowCount(h); ++j)
        texts.append(child(h, j).data().toString());
    return texts;
}

void clickEntry(QTreeView *tree, const QModelIndex &entry)
{
    // visualRect() gives a point inside the viewport only for a row that is scrolled into view,
    // and the click goes to that point, not to the index. scrollTo() also expands a collapsed
    // heading above the entry.
    tree->scrollTo(entry);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(entry).center());
}

} // namespace

class RecordListTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and cleanup() after it, so no window or setup
    // carries over from one test to the next.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void navigatorFollowsNameOrder();
    void boundFieldsShowTheCurrentRow();
    void emptyDatabase();
    void headingsAndEntries();
    void otherFirstCharactersGetTheFinalHeading();
    void setupWithoutNameComesFirstUnderTheFinalHeading();
    void entriesOfManyPagesKeepTheirOrder();
    void clickOnEntrySelectsItsSetup();
    void clickOnHeadingDoesNothing();
    void equalEntriesAreBothReachable();
    void navigatorSelectsHeadingOfCollapsedEntry();
    void enterKeyTogglesHeading();
    void f5ShowsTheSetupsOfOtherSeats();

private:
    frmCorvane *startWith(const QList<Named> &setups);
    // The keys in the order of the list given to startWith(), which is the order of storing and
    // not that of the record list: m_ids.at(2) is the third setup passed in.
    QList<qint64> m_ids;
    std::unique_ptr<AppFixture> m_fixture;
};

// Stores the setups before the window starts, so that its first read of the list already finds
// them. Callers check the returned window for null before they use it.
frmCorvane *RecordListTest::startWith(const QList<Named> &setups)
{
    m_ids.clear();
    for (const Named &s : setups)
        m_ids.append(m_fixture->addSetup(s.name, s.description));
    return m_fixture->start();
}

void RecordListTest::navigatorFollowsNameOrder()
{
    // Stored out of order and in mixed case.
    frmCorvane *w = startWith({ { "bravo", "x" }, { "Alpha", "z" }, { "Charlie", "a" }, { "alpha", "b" },
        { "10-4", "n" }, { "ALPHA", "A" } });
    QVERIFY(w);
    // Names compare without case, and equal names are ordered by description. The three spellings
    // of alpha thus come as A, b, z; an order that looked at case first would put "Alpha, z"
    // before "alpha, b".
    const QStringList expected { "10-4, n", "ALPHA, A", "alpha, b", "Alpha, z", "bravo, x", "Charlie, a" };
    auto *navigator = m_fixture->child<RecordNavigator>("Data1");
    auto *next = navigator->findChild<QToolButton *>(QStringLiteral("Next"));
    QStringList seen { navigator->caption() };
    // The first caption is taken before any click, so five clicks give the six captions. The loop
    // relies on Next being disabled on the last row; a button that stayed enabled would keep it
    // running.
    while (next->isEnabled()) {
        QTest::mouseClick(next, Qt::LeftButton);
        seen.append(navigator->caption());
    }
    QCOMPARE(seen, expected);
    QCOMPARE(w->state().gCurrentId, m_ids.at(2)); // Charlie

    auto *first = navigator->findChild<QToolButton *>(QStringLiteral("First"));
    auto *previous = navigator->findChild<QToolButton *>(QStringLiteral("Previous"));
    QTest::mouseClick(first, Qt::LeftButton);
    QCOMPARE(navigator->caption(), expected.first());
    QVERIFY(!previous->isEnabled());
    QTest::mouseClick(navigator->findChild<QToolButton *>(QStringLiteral("Last")), Qt::LeftButton);
    QCOMPARE(navigator->caption(), expected.last());
    // One step back from the last row, 5, is row 4. That is bravo, which was stored first and so
    // has the key m_ids.at(0).
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(navigator->caption(), expected.at(4));
    QCOMPARE(w->state().gCurrentId, m_ids.at(0)); // bravo
}

void RecordListTest::boundFieldsShowTheCurrentRow()
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Kilo"), QStringLiteral("UHF car"));
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE List SET RadioType = 'UHF', ToneSystem = 'ZVEI', SWVersion = '0A' "
                                           "WHERE ID = ?"),
        { id }));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QCOMPARE(m_fixture->child<QLabel>("txtId")->text(), QString::number(id));
    QCOMPARE(m_fixture->child<QLabel>("lblRadioType")->text(), QStringLiteral("UHF"));
    QCOMPARE(m_fixture->child<QLabel>("lblToneSystem")->text(), QStringLiteral("ZVEI"));
    QCOMPARE(m_fixture->child<QLineEdit>("tLName")->text(), QStringLiteral("Kilo"));
    QCOMPARE(m_fixture->child<QLineEdit>("tFName")->text(), QStringLiteral("UHF car"));
    QCOMPARE(w->state().gCurrentId, id);
    QCOMPARE(w->state().softwareVersion, 0); // the leading number of "0A"

    // Changed behind the running window, which reads the row again only in RefreshRecordList(). A
    // missing version counts as 10, so it stays distinct from the 0 that "0A" gives.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE List SET SWVersion = NULL WHERE ID = ?"), { id }));
    w->RefreshRecordList();
    QCOMPARE(w->state().softwareVersion, 10);
}

void RecordListTest::emptyDatabase()
{
    frmCorvane *w = startWith({});
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    QCOMPARE(headingTexts(tree).join(QString()), AllHeadings);
    for (int i = 0; i < tree->model()->rowCount(); ++i)
        QVERIFY(!tree->isExpanded(tree->model()->index(i, 0)));
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->caption(), QStringLiteral("No Records found!"));
    // 0 stands for no current setup.
    QCOMPARE(w->state().gCurrentId, 0);
    QVERIFY(!m_fixture->child<QWidget>("cDelete")->isEnabled());
    QVERIFY(m_fixture->child<QWidget>("cNew")->isEnabled());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    // Nothing to edit until New starts a record.
    QVERIFY(m_fixture->child<QLineEdit>("tLName")->isReadOnly());
    w->NewRecord();
    QVERIFY(!m_fixture->child<QLineEdit>("tLName")->isReadOnly());
    QVERIFY(!m_fixture->child<QLineEdit>("tFName")->isReadOnly());
}

void RecordListTest::headingsAndEntries()
{
    QVERIFY(startWith(
        { { "bravo", "two" }, { "Alpha", "one" }, { "0815", "digits" }, { "alpine", "three" }, { "Zulu", "last" } }));
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    QCOMPARE(headingTexts(tree).join(QString()), AllHeadings); // no final heading without a need
    QCOMPARE(entriesUnder(tree, "0"), QStringList { "0815, digits" });
    QCOMPARE(entriesUnder(tree, "A"), (QStringList { "Alpha, one", "alpine, three" }));
    QCOMPARE(entriesUnder(tree, "B"), QStringList { "bravo, two" });
    QCOMPARE(entriesUnder(tree, "Z"), QStringList { "Zulu, last" });
    // Comparing the two conditions checks both directions: A has entries and must be open, C has
    // none and must be closed.
    for (int i = 0; i < tree->model()->rowCount(); ++i) {
        const QModelIndex h = tree->model()->index(i, 0);
        QCOMPARE(tree->isExpanded(h), tree->model()->rowCount(h) > 0);
    }
    // The first refresh leaves the selection on the top entry.
    QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));
}

void RecordListTest::otherFirstCharactersGetTheFinalHeading()
{
    QVERIFY(startWith({ { "_under", "score" }, { "Mike", "m" }, { " blank", "b" }, { "Ärger", "umlaut" },
        { "Zeta", "z" }, { "[x", "bracket" }, { "1", "one" } }));
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    // Splitting at an empty separator yields the single characters, plus an empty string at each
    // end that SkipEmptyParts drops.
    QCOMPARE(headingTexts(tree), (AllHeadings.split(QString(), Qt::SkipEmptyParts) << QStringLiteral("#")));
    const QStringList others = entriesUnder(tree, "#");
    // The count together with the four lookups below fixes the exact set without fixing its order.
    // A leading blank is not trimmed, and the umlaut is not filed under A.
    QCOMPARE(others.size(), 4);
    for (const char *text : { "_under, score", " blank, b", "Ärger, umlaut", "[x, bracket" })
        QVERIFY2(others.contains(QString::fromUtf8(text)), text);
    // The rows after them still reach their headings.
    QCOMPARE(entriesUnder(tree, "1"), QStringList { "1, one" });
    QCOMPARE(entriesUnder(tree, "M"), QStringList { "Mike, m" });
    QCOMPARE(entriesUnder(tree, "Z"), QStringList { "Zeta, z" });
    QVERIFY(tree->isExpanded(heading(tree, "#")));
}

void RecordListTest::setupWithoutNameComesFirstUnderTheFinalHeading()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("a"));
    const qint64 nameless = m_fixture->addSetup(QStringLiteral("Nameless"), QStringLiteral("none"));
    // The name is removed by SQL after storing, so that the column holds NULL and not an empty
    // text. The entry then begins with the separator alone: ", none".
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE List SET LastName = NULL WHERE ID = ?"), { nameless }));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    QCOMPARE(entriesUnder(tree, "#"), QStringList { ", none" });
    QCOMPARE(entriesUnder(tree, "A"), QStringList { "Alpha, a" });
    QCOMPARE(w->state().gCurrentId, nameless); // the first of the order
    clickEntry(tree, child(heading(tree, "A"), 0));
    // The position counts in record order, where the nameless setup is row 0 and Alpha row 1,
    // although the heading A stands above "#" in the tree.
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->position(), 1);
}

void RecordListTest::entriesOfManyPagesKeepTheirOrder()
{
    // More setups than one read brings, under two headings, stored out of order.
    constexpr int Each = 150;
    QStringList sierra;
    QStringList alpha;
    // Counting down stores the setups in reverse, while prepend() leaves the expected lists
    // ascending. The padding to three digits makes text order agree with number order: 070 comes
    // before 100.
    for (int i = Each - 1; i >= 0; --i) {
        sierra.prepend(QStringLiteral("Sierra %1, s").arg(i, 3, 10, QLatin1Char('0')));
        alpha.prepend(QStringLiteral("alpha %1, a").arg(i, 3, 10, QLatin1Char('0')));
        m_fixture->addSetup(QStringLiteral("Sierra %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("s"));
        m_fixture->addSetup(QStringLiteral("alpha %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("a"));
    }
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    QCOMPARE(entriesUnder(tree, "A"), alpha);
    QCOMPARE(entriesUnder(tree, "S"), sierra);
    auto *navigator = m_fixture->child<RecordNavigator>("Data1");
    // The 150 alpha setups take the rows 0 to 149, so row 280 is entry 130 under S. The click
    // further down goes the other way: entry 70 under A is row 70.
    navigator->moveTo(Each + 130);
    QCOMPARE(navigator->caption(), sierra.at(130));
    QCOMPARE(tree->currentIndex(), child(heading(tree, "S"), 130));
    clickEntry(tree, child(heading(tree, "A"), 70));
    QCOMPARE(navigator->position(), 70);
    QCOMPARE(m_fixture->child<QLineEdit>("tLName")->text(), QStringLiteral("alpha 070"));
}

void RecordListTest::clickOnEntrySelectsItsSetup()
{
    frmCorvane *w = startWith({ { "Alpha", "one" }, { "Bravo", "two" }, { "Charlie", "three" } });
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    // Left in the status field so that the check of panHelpTip below can tell that selecting a
    // setup clears it.
    w->ShowStatus(QStringLiteral("old text"));
    clickEntry(tree, child(heading(tree, "C"), 0));
    QCOMPARE(w->state().gCurrentId, m_ids.at(2));
    QCOMPARE(m_fixture->child<QLineEdit>("tLName")->text(), QStringLiteral("Charlie"));
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->position(), 2);
    QCOMPARE(m_fixture->child<QLabel>("panHelpTip")->text(), QString());
    QCOMPARE(tree->currentIndex(), child(heading(tree, "C"), 0));
}

void RecordListTest::clickOnHeadingDoesNothing()
{
    frmCorvane *w = startWith({ { "Alpha", "one" }, { "Bravo", "two" } });
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    clickEntry(tree, heading(tree, "B"));
    QCOMPARE(w->state().gCurrentId, m_ids.at(0));
}

void RecordListTest::equalEntriesAreBothReachable()
{
    frmCorvane *w = startWith({ { "Twin", "same" }, { "Twin", "same" } });
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    const QModelIndex t = heading(tree, "T");
    // Both entries read "Twin, same", so a click can find the right setup only by its row and not
    // by its text.
    QCOMPARE(tree->model()->rowCount(t), 2);
    QCOMPARE(w->state().gCurrentId, m_ids.at(0)); // equal rows in key order
    clickEntry(tree, child(t, 1));
    QCOMPARE(w->state().gCurrentId, m_ids.at(1));
    clickEntry(tree, child(t, 0));
    QCOMPARE(w->state().gCurrentId, m_ids.at(0));
}

void RecordListTest::navigatorSelectsHeadingOfCollapsedEntry()
{
    QVERIFY(startWith({ { "Alpha", "one" }, { "Bravo", "two" } }));
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    auto *navigator = m_fixture->child<RecordNavigator>("Data1");
    tree->collapse(heading(tree, "B"));
    navigator->moveNext();
    // The entry of Bravo is hidden under its collapsed heading, so the heading is selected in its
    // place. The heading stays closed; going back to Alpha, whose heading is open, selects the
    // entry again.
    QCOMPARE(tree->currentIndex(), heading(tree, "B"));
    navigator->movePrevious();
    QCOMPARE(tree->currentIndex(), child(heading(tree, "A"), 0));
}

void RecordListTest::enterKeyTogglesHeading()
{
    QVERIFY(startWith({ { "Alpha", "one" } }));
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    const QModelIndex a = heading(tree, "A");
    // The key acts on the current index, so the heading has to be current before Return is sent.
    tree->setCurrentIndex(a);
    QVERIFY(tree->isExpanded(a));
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(!tree->isExpanded(a));
    QTest::keyClick(tree, Qt::Key_Return);
    QVERIFY(tree->isExpanded(a));
}

// A setup that another seat stored and one it deleted appear in the list after F5; the current
// setup stays current.
void RecordListTest::f5ShowsTheSetupsOfOtherSeats()
{
    frmCorvane *w = startWith({ { "Bravo", "b" }, { "Delta", "d" } });
    QVERIFY(w);
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    const qint64 current = w->state().gCurrentId;
    QCOMPARE(current, m_ids[0]);
    const qint64 added = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("a"));
    QVERIFY(m_fixture->exec(QStringLiteral("DELETE FROM List WHERE ID = ?"), { m_ids[1] }));
    // Reads the entries anew on each call, heading by heading, so the same lambda serves before
    // and after the refresh.
    const auto entries = [&] {
        QStringList texts;
        for (const QString &h : headingTexts(tree))
            texts += entriesUnder(tree, h);
        return texts;
    };
    // The changes went past the window, so the list must still show the old entries. Without this
    // check the test could not tell that F5 brought the new ones.
    QCOMPARE(entries(), (QStringList { "Bravo, b", "Delta, d" }));
    w->show();
    w->activateWindow();
    // Qt lets a window's shortcuts act only while that window is active, so the key must not be
    // sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(tree, Qt::Key_F5);
    QCOMPARE(entries(), (QStringList { "Alpha, a", "Bravo, b" }));
    // Alpha now sorts before Bravo, which moves from row 0 to row 1. The current setup therefore
    // has to be kept by its key, not by its position.
    QCOMPARE(w->state().gCurrentId, current);
    QVERIFY(added > m_ids[1]);
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(RecordListTest)
#include "tst_recordlist.moc"
