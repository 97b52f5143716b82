// SPDX-License-Identifier: GPL-3.0-or-later
// The versions that the window's Save and its editors make, the History window with its
// differences and Revert, and the Radios window with its plan.
#include "AppFixture.h"

#include "HistoryWindow.h"
#include "RadioLog.h"
#include "RadiosWindow.h"
#include "SetupHistory.h"
#include "frmRx1.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {

// The texts of a grid's rows, a row's cells joined by " | ".
QStringList rowsOf(const QTableWidget *grid)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // item() is null for a cell that was not filled, so this suits grids that set an item in
        // each cell.
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        rows << cells.join(" | ");
    }
    return rows;
}

// Finishes what a closed window left pending. Deferred deletions are sent by name because
// processEvents() does not deliver them when no event loop is running, as in a test function.
// Pointers to a closed window must not be used afterwards.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init() before and cleanup() after each test function, even a failed one, so no
    // test sees the setups or queued answers of another.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void saveAndEditorsMakeVersions();
    void historyWindowComparesAndReverts();
    void radiosWindowMarksTheOutdatedAndMakesAPlan();

private:
    QList<SetupVersion> versions(qint64 id);
    void save(const QString &name);
    std::unique_ptr<AppFixture> m_fixture;
};

// Gives the setup's versions, newest first. A failed read yields an empty list, which the callers'
// size checks then report; the error text is dropped.
QList<SetupVersion> HistoryTest::versions(qint64 id)
{
    QString error;
    return SetupHistory::versions(m_fixture->window()->database(), id, error).value_or(QList<SetupVersion>());
}

// Types the name and saves it, answering Yes.
void HistoryTest::save(const QString &name)
{
    auto *box = m_fixture->child<QLineEdit>("tLName");
    // Selecting the old name makes the typed one replace it instead of being added to it.
    box->selectAll();
    QTest::keyClicks(box, name);
    // The answer is queued before the click, because the question is asked while click() is still
    // running.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    m_fixture->child<QPushButton>("cUpdate")->click();
}

void HistoryTest::saveAndEditorsMakeVersions()
{
    QVERIFY(m_fixture->start());
    m_fixture->child<QPushButton>("cNew")->click();
    QTest::keyClicks(m_fixture->child<QLineEdit>("tLName"), "Alpha");
    QTest::keyClicks(m_fixture->child<QLineEdit>("tFName"), "one");
    m_fixture->child<QPushButton>("cUpdate")->click();
    // The ID is read after the Save, when the new setup has been stored and is the current one.
    const qint64 id = m_fixture->window()->state().gCurrentId;
    QCOMPARE(versions(id).size(), 1);
    QCOMPARE(versions(id)[0].source, "window Save");
    QCOMPARE(versions(id)[0].summary, "first version");

    save("Alpha2");
    QCOMPARE(versions(id).size(), 2);
    QCOMPARE(versions(id)[0].summary, "LastName Alpha → Alpha2");

    // A Save that stores nothing new, and one of the names the setup holds: no version.
    QTest::keyClicks(m_fixture->child<QLineEdit>("tLName"), "x");
    // Typing x and deleting it leaves the name at Alpha2, so this Save has nothing to store.
    QTest::keyClick(m_fixture->child<QLineEdit>("tLName"), Qt::Key_Backspace);
    m_fixture->child<QPushButton>("cUpdate")->click();
    save("Alpha2");
    QCOMPARE(versions(id).size(), 2);

    // An editor's changes are a version once it has closed, made by its title.
    m_fixture->child<QPushButton>("cmdRx")->click();
    auto *rx = m_fixture->window()->findChild<frmRx1 *>();
    QVERIFY(rx);
    // The title is copied while the editor exists; after close() and settle() rx may point to a
    // deleted window.
    const QString title = rx->windowTitle();
    // The button with index 1 belongs to the second receiver, hence the summary that starts with
    // Rx2.
    rx->findChild<QPushButton *>("cmdDefault(1)")->click();
    rx->close();
    settle();
    QCOMPARE(versions(id).size(), 3);
    QCOMPARE(versions(id)[0].source, "window " + title);
    QVERIFY2(versions(id)[0].summary.startsWith("Rx2"), qPrintable(versions(id)[0].summary));
    // Opened and closed without a change: none.
    m_fixture->child<QPushButton>("cmdRx")->click();
    m_fixture->window()->findChild<frmRx1 *>()->close();
    settle();
    QCOMPARE(versions(id).size(), 3);
}

void HistoryTest::historyWindowComparesAndReverts()
{
    m_fixture->addSetup("Alpha", "one");
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    const qint64 id = w->state().gCurrentId;
    save("Beta");
    save("Gamma");
    // Two, not three: the fixture's addSetup() makes no version, so Beta is the first and Gamma
    // the second.
    QCOMPARE(versions(id).size(), 2);

    // The menu item opens the window on the current setup (which it closes here).
    QString title;
    // trigger() does not return until the window is closed, so the closing must be queued
    // beforehand; the timer fires inside the window's own event loop. If no window opens, title
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, w, [&] {
        if (auto *shown = w->findChild<HistoryWindow *>()) {
            title = shown->windowTitle();
            shown->reject();
        }
    });
    m_fixture->child<QAction>("mnuDataBaseHistory")->trigger();
    QCOMPARE(title, "History of Gamma, one");

    // A second window, built directly and not run modally, lets the test work on its controls step
    // by step.
    HistoryWindow history(w->database(), m_fixture->dialogs, id, "Gamma, one", w);
    auto *grid = history.findChild<QTableWidget *>("grdVersions");
    auto *differences = history.findChild<QTableWidget *>("grdDifferences");
    auto *label = history.findChild<QLabel *>("lblDifferences");
    auto *revert = history.findChild<QPushButton *>("cmdRevert");
    // Taken before any revert: kept[0] is Gamma and kept[1] is Beta. Later checks use these
    // numbers, since the rows move down when a version is added.
    const QList<SetupVersion> kept = versions(id);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->horizontalHeaderItem(5)->text(), "Summary");
    QVERIFY(rowsOf(grid)[0].endsWith(" | window Save | LastName Beta → Gamma"));
    // The newest, as it opens: what it changed.
    QCOMPARE(rowsOf(differences), QStringList { "LastName | Beta | Gamma" });
    QCOMPARE(label->text(), QStringLiteral("From version %1 to version %2:").arg(kept[1].number).arg(kept[0].number));
    QVERIFY(!revert->isEnabled());
    // Row 1 is the older version, Beta. It has no predecessor to compare with, but it can be
    // reverted to, unlike the newest.
    grid->selectRow(1);
    QCOMPARE(label->text(), QStringLiteral("Version %1 is the first of this setup.").arg(kept[1].number));
    QVERIFY(revert->isEnabled());
    // With both rows selected the two versions are compared, older value first, and Revert is
    // disabled because it needs a single version.
    grid->selectAll();
    QCOMPARE(rowsOf(differences), QStringList { "LastName | Beta | Gamma" });
    QVERIFY(!revert->isEnabled());

    // Revert asks first; No stores nothing.
    grid->selectRow(1);
    m_fixture->dialogs.answerNext(UserDialogs::No);
    revert->click();
    QCOMPARE(m_fixture->dialogs.shown.last().text,
        QStringLiteral("Store version %1 as the newest version of this setup?").arg(kept[1].number));
    QCOMPARE(versions(id).size(), 2);
    grid->selectRow(1);
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    revert->click();
    const QList<SetupVersion> now = versions(id);
    // A revert adds a version and removes none: Beta's content becomes the third, so its summary
    // reads Gamma → Beta.
    QCOMPARE(now.size(), 3);
    QCOMPARE(now[0].source, QStringLiteral("window revert to %1").arg(kept[1].number));
    QCOMPARE(now[0].summary, "LastName Gamma → Beta");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(m_fixture->value("SELECT LastName FROM List WHERE ID = ?", { id }).toString(), "Beta");

    // A revert in the window that the menu opens: the main window then shows the setup as stored.
    w->showSetup(id);
    QCOMPARE(m_fixture->child<QLineEdit>("tLName")->text(), "Beta");
    QTimer::singleShot(0, w, [&] {
        // The history object above is also a child of w, so findChildren returns it too; it is
        // skipped by address to reach the window the menu opened.
        for (HistoryWindow *shown : w->findChildren<HistoryWindow *>()) {
            if (shown == &history)
                continue;
            // The versions are now Beta, Gamma, Beta from the newest down, so row 1 brings Gamma
            // back.
            shown->findChild<QTableWidget *>("grdVersions")->selectRow(1);
            m_fixture->dialogs.answerNext(UserDialogs::Yes);
            shown->findChild<QPushButton *>("cmdRevert")->click();
            // Closing the window lets trigger() return; without it the test would hang there.
            shown->reject();
        }
    });
    m_fixture->child<QAction>("mnuDataBaseHistory")->trigger();
    QCOMPARE(versions(id).size(), 4);
    QCOMPARE(m_fixture->value("SELECT LastName FROM List WHERE ID = ?", { id }).toString(), "Gamma");
    QCOMPARE(m_fixture->child<QLineEdit>("tLName")->text(), "Gamma");
    QCOMPARE(m_fixture->child<QTreeView>("Outline1")->currentIndex().data().toString(), "Gamma, one");
}

// Two radios written from one setup, one of them with the newest version; the other is marked and
// gets the plan's one row.
void HistoryTest::radiosWindowMarksTheOutdatedAndMakesAPlan()
{
    const qint64 id = m_fixture->addSetup("Alpha", "one");
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // Records Alpha as a version by hand, because addSetup() makes none. The save below then adds
    // Beta as the newer one.
    const qint64 first = SetupHistory::record(w->database(), id, "test");
    save("Beta");
    const qint64 second = versions(id)[0].number;
    QString error;
    // Engine 1 gets the older version and Engine 2 the newest. Both entries share port and
    // identity; they differ in label, version and image hash.
    for (const auto &[label, version] : { std::pair { "Engine 1", first }, std::pair { "Engine 2", second } }) {
        RadioLogEntry e;
        e.time = QDateTime::currentDateTimeUtc();
        e.port = "sim";
        e.operation = "write";
        e.setupId = id;
        // The version number stands in for a hash, which is enough to make the two entries differ.
        e.imageHash = QString::number(version);
        e.identity = "CORVANE1 / SN000042 / -";
        e.result = RadioLog::Ok;
        e.label = label;
        e.written = true;
        e.versionSetup = id;
        e.version = version;
        QVERIFY2(RadioLog(w->database()).append(e, error), qPrintable(error));
    }

    RadiosWindow radios(w->database(), m_fixture->dialogs, "/dev/ttyUSB0", w);
    auto *grid = radios.findChild<QTableWidget *>("grdRadios");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), "Engine 1");
    // Column 10 tells whether the radio holds the newest version, and column 11 names the fields
    // that have changed since. Bold type marks the outdated row.
    QCOMPARE(grid->item(0, 10)->text(), "false");
    QCOMPARE(grid->item(0, 11)->text(), "LastName");
    QVERIFY(grid->item(0, 0)->font().bold());
    QCOMPARE(grid->item(1, 10)->text(), "true");
    QVERIFY(!grid->item(1, 0)->font().bold());

    const QString plan = m_fixture->filePath("plan.csv");
    // Replacing the chooser supplies the path without a file dialog, which would block the test.
    radios.choosePlanFile = [&] { return plan; };
    // The spaces around the ports are trimmed: the plan holds "/dev/ttyUSB0" without them. One
    // outdated radio needs one port, so the message counts 1 although two are given.
    radios.findChild<QLineEdit *>("txtPorts")->setText(" /dev/ttyUSB0 , /dev/ttyUSB1");
    radios.findChild<QPushButton *>("cmdMakePlan")->click();
    QCOMPARE(m_fixture->dialogs.lines().last(), "Corvane: " + plan + ": 1 rows on 1 ports");
    QFile file(plan);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The expect column carries SN000042, the middle part of the logged identity.
    QCOMPARE(file.readAll(),
        QByteArray("port,setup,expect,label\n/dev/ttyUSB0," + QByteArray::number(id) + ",SN000042,Engine 1\n"));
    radios.findChild<QLineEdit *>("txtPorts")->clear();
    radios.findChild<QPushButton *>("cmdMakePlan")->click();
    QCOMPARE(m_fixture->dialogs.lines().last(), "Corvane: The plan needs its ports, as P1,P2,...");
}

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
