// SPDX-License-Identifier: GPL-3.0-or-later
// New, Save, Delete and Copy of a setup from the main window, what closing the window keeps, and
// how the window and the editors that work inside a transaction meet.
#include "AppFixture.h"

#include "RecordNavigator.h"
#include "SetupBuild.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <QtTest>

// Drives the main window through a fixture with mouse clicks and key presses, then checks what the
// widgets show, which dialogs appeared and what the database holds. A test usually adds setups
// first, starts the window, queues its dialog answers and only then clicks, because an answer has
// to be waiting when the question comes up. Another seat is played by SQL updates that also raise
// ChangeCount, and a refusing database by SQL triggers. The later tests open editor windows from
// the main window and check how an editor's transaction ends and what the main window shows
// afterwards.
class RecordCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows share
    // neither window, stored setups nor queued answers.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void newRecordEntersEditing();
    void saveNeedsNameAndDescription_data();
    void saveNeedsNameAndDescription();
    void saveOfNewRecordStoresItsRows();
    void typingEntersEditing();
    void escapeGivesUpTheEdit_data();
    void escapeGivesUpTheEdit();
    void altKeysReachNewAndExit();
    void saveOfChangedRecordAsks_data();
    void saveOfChangedRecordAsks();
    void refusedSaveIsShownAndKept();
    void saveOverAnotherSeatsChangeIsRefused();
    void recordShownAfterAnotherSeatsChangeIsTheStoredOne();
    void deleteRemovesRowsOfEveryTable_data();
    void deleteRemovesRowsOfEveryTable();
    void failedDeleteKeepsEverything();
    void copyGivesAnIdenticalImage();
    void copyOfInvalidSetupStoresNothing();
    void copyDescription();
    void closingAsksForPendingChange_data();
    void closingAsksForPendingChange();
    void closingAnEditorShowsTheStoredRecord_data();
    void closingAnEditorShowsTheStoredRecord();
    void saveOutlivesAnEditorsTransaction_data();
    void saveOutlivesAnEditorsTransaction();

private:
    // The button is looked up by name on every call, so no pointer has to be kept in step with the
    // window.
    QPushButton *button(const char *name) const { return m_fixture->child<QPushButton>(name); }
    QLineEdit *edit(const char *name) const { return m_fixture->child<QLineEdit>(name); }
    void verifyBrowsing();
    std::unique_ptr<AppFixture> m_fixture;
};

// The state between edits: navigator, New and tree are usable and Save is not. Delete is left out
// because it also depends on a setup being there, which escapeGivesUpTheEdit checks by itself. A
// failing QVERIFY returns from this helper only: the test counts as failed, but the calling
// function runs on.
void RecordCommandsTest::verifyBrowsing()
{
    QVERIFY(m_fixture->child<RecordNavigator>("Data1")->isEnabled());
    QVERIFY(button("cNew")->isEnabled());
    QVERIFY(!button("cUpdate")->isEnabled());
    QVERIFY(m_fixture->child<QTreeView>("Outline1")->isEnabled());
}

// New empties both name boxes and locks whatever could move to another record, so that Save is the
// one record button left enabled.
void RecordCommandsTest::newRecordEntersEditing()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    QVERIFY(m_fixture->start());
    QTest::mouseClick(button("cNew"), Qt::LeftButton);
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->caption(), QStringLiteral("New Record"));
    QVERIFY(edit("tLName")->text().isEmpty());
    QVERIFY(edit("tFName")->text().isEmpty());
    QVERIFY(!m_fixture->child<RecordNavigator>("Data1")->isEnabled());
    QVERIFY(!button("cNew")->isEnabled());
    QVERIFY(!button("cDelete")->isEnabled());
    QVERIFY(button("cUpdate")->isEnabled());
    // The tree is locked only while a record is being added. When an existing record is changed by
    // typing it stays enabled, see typingEntersEditing.
    QVERIFY(!m_fixture->child<QTreeView>("Outline1")->isEnabled());
    QVERIFY(!m_fixture->child<QMenu>("mnuDataBaseAction")->isEnabled());
    // The database menu follows the record buttons.
    emit m_fixture->child<QMenu>("mnuDataBase")->aboutToShow();
    // The states are read only after aboutToShow was emitted by hand, which takes the place of
    // opening the menu and spares the test a popup.
    QVERIFY(!m_fixture->child<QAction>("mnuDataBaseNew")->isEnabled());
    QVERIFY(m_fixture->child<QAction>("mnuDataBaseUpdate")->isEnabled());
    QVERIFY(!m_fixture->child<QAction>("mnuDataBaseDelete")->isEnabled());
    QVERIFY(!m_fixture->child<QAction>("mnuDataBaseCopy")->isEnabled());
}

// Either text missing is enough for a refusal. The last row types three spaces as the name, so a
// name made of blanks has to count as missing too.
void RecordCommandsTest::saveNeedsNameAndDescription_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("both empty") << ""
                                << "";
    QTest::newRow("no description") << "Kilo"
                                    << "";
    QTest::newRow("no name") << ""
                             << "desc";
    QTest::newRow("blank name") << "   "
                                << "desc";
}

// Typing an empty string sends no keys, so the empty rows save the boxes just as New left them.
void RecordCommandsTest::saveNeedsNameAndDescription()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QVERIFY(m_fixture->start());
    QTest::mouseClick(button("cNew"), Qt::LeftButton);
    QTest::keyClicks(edit("tLName"), name);
    QTest::keyClicks(edit("tFName"), description);
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    // The whole list is compared: the refusal is the only message, with no commit question before
    // it.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Name and Desc. must have a value" });
    QVERIFY(button("cUpdate")->isEnabled()); // still editing
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), 0);
}

// The name is typed with a trailing space on purpose. The record keeps it, so caption and tree
// read "Kilo , new car", while the Name columns of Tx and Dial get the trimmed "Kilo".
void RecordCommandsTest::saveOfNewRecordStoresItsRows()
{
    const qint64 alpha = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QTest::mouseClick(button("cNew"), Qt::LeftButton);
    QTest::keyClicks(edit("tLName"), QStringLiteral("Kilo "));
    QTest::keyClicks(edit("tFName"), QStringLiteral("new car"));
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    // Saving a new record asks nothing. The commit question belongs to changes of a record that is
    // already stored.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());

    // The new row is found as the highest ID, and the comparison with alpha proves that it is not
    // the setup stored before.
    const qint64 id = m_fixture->value(QStringLiteral("SELECT MAX(ID) FROM List")).toLongLong();
    QVERIFY(id > alpha);
    QCOMPARE(w->state().gCurrentId, id);
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->caption(), QStringLiteral("Kilo , new car"));
    // Besides its List row, a new setup gets exactly one row in each of Tx, Dial and Channels.
    QCOMPARE(m_fixture->count(QStringLiteral("Tx"), id), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("Dial"), id), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("Channels"), id), 1);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT Name FROM Tx WHERE id = ?"), { id }).toString(),
        QStringLiteral("Kilo"));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT Name FROM Dial WHERE id = ?"), { id }).toString(),
        QStringLiteral("Kilo"));
    // Joining the four columns checks them in one query. In SQL, joining with NULL gives NULL, so
    // a column left unset would fail the comparison as well.
    QCOMPARE(m_fixture
                 ->value(QStringLiteral("SELECT Channel || '/' || Rx || '/' || Tx || '/' || TxInhabit "
                                        "FROM Channels WHERE id = ?"),
                     { id })
                 .toString(),
        QStringLiteral("0/0/0/NONE"));
    verifyBrowsing();
    auto *tree = m_fixture->child<QTreeView>("Outline1");
    // The tree has to select the new entry, filed under the branch of its first letter.
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Kilo , new car"));
    QCOMPARE(tree->currentIndex().parent().data().toString(), QStringLiteral("K"));
}

// A single key in a name box is enough to leave browsing; no command has to be given first.
void RecordCommandsTest::typingEntersEditing()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    QVERIFY(m_fixture->start());
    verifyBrowsing();
    QTest::keyClick(edit("tFName"), Qt::Key_X);
    QVERIFY(!m_fixture->child<RecordNavigator>("Data1")->isEnabled());
    QVERIFY(!button("cNew")->isEnabled());
    QVERIFY(!button("cDelete")->isEnabled());
    QVERIFY(button("cUpdate")->isEnabled());
    QVERIFY(m_fixture->child<QTreeView>("Outline1")->isEnabled());
}

// The row without setups covers giving up the first record of an empty database, where there is no
// earlier record to go back to.
void RecordCommandsTest::escapeGivesUpTheEdit_data()
{
    QTest::addColumn<int>("setups"); // stored before the window starts
    QTest::addColumn<bool>("adding"); // New, or a key in the name of the current setup
    QTest::addColumn<QString>("box"); // where Escape is pressed
    QTest::newRow("new record") << 2 << true << "tFName";
    QTest::newRow("new record, no setups") << 0 << true << "tLName";
    QTest::newRow("changed description") << 2 << false << "tFName";
}

// Notes what the window shows, starts an edit, presses Escape and expects the same picture again,
// with nothing written and nothing asked.
void RecordCommandsTest::escapeGivesUpTheEdit()
{
    QFETCH(int, setups);
    QFETCH(bool, adding);
    QFETCH(QString, box);
    for (int i = 0; i < setups; ++i)
        m_fixture->addSetup(QStringLiteral("Setup%1").arg(i), QStringLiteral("d%1").arg(i));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *navigator = m_fixture->child<RecordNavigator>("Data1");
    navigator->moveLast(); // not the first record, which a fresh list would show anyway
    // These four values are the reference for the checks after Escape. With two setups they belong
    // to Setup1, d1; with none they are whatever the window shows for an empty list.
    const qint64 current = w->state().gCurrentId;
    const QString caption = navigator->caption();
    const QString name = edit("tLName")->text();
    const QString description = edit("tFName")->text();

    if (adding) {
        QTest::mouseClick(button("cNew"), Qt::LeftButton);
        QTest::keyClicks(edit("tLName"), QStringLiteral("Kilo"));
        QTest::keyClicks(edit("tFName"), QStringLiteral("car"));
    } else {
        // Moving the cursor to the end without selecting makes the key append: d1 becomes d1x.
        // Escape must bring d1 back.
        edit("tFName")->end(false);
        QTest::keyClick(edit("tFName"), Qt::Key_X);
    }
    QVERIFY(button("cUpdate")->isEnabled());
    QTest::keyClick(edit(qPrintable(box)), Qt::Key_Escape);

    verifyBrowsing();
    QCOMPARE(w->state().gCurrentId, current);
    QCOMPARE(navigator->caption(), caption);
    QCOMPARE(edit("tLName")->text(), name);
    QCOMPARE(edit("tFName")->text(), description);
    // Delete comes back only when there is a record to delete, so it stays disabled in the row
    // without setups.
    QCOMPARE(button("cDelete")->isEnabled(), setups > 0);
    QVERIFY(m_fixture->child<QMenu>("mnuDataBaseAction")->isEnabled());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), setups);
    // The stored description is compared too, because boxes that look right would not show that
    // the typed text had reached the database.
    if (setups > 0)
        QCOMPARE(m_fixture->value(QStringLiteral("SELECT FirstName FROM List WHERE ID = ?"), { current }).toString(),
            description);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
    // Nothing is left pending for the end of the program.
    m_fixture->closeWindow();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
}

// Alt+N belongs to "&New" and Alt+E to "&Exit"; no label of the window takes them.
void RecordCommandsTest::altKeysReachNewAndExit()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    w->activateWindow();
    // Shortcuts are matched against the active window, so the keys may be sent only after the
    // window has really been activated.
    QVERIFY(QTest::qWaitForWindowActive(w));
    // A button pressed by its key clicks a moment later.
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier);
    // The macro keeps the event loop running and compares again until the caption matches or its
    // time runs out.
    QTRY_COMPARE(m_fixture->child<RecordNavigator>("Data1")->caption(), QStringLiteral("New Record"));
    // New also moves the keyboard focus to the name box, so that typing can start at once.
    QVERIFY(edit("tLName")->hasFocus());
    QTest::keyClick(w, Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(!w->isVisible());
}

// The column "stored" is used twice: it is the expected LastName in the database and the expected
// text in the box. After No the typed 2 has to vanish from both.
void RecordCommandsTest::saveOfChangedRecordAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes") << int(UserDialogs::Yes) << "Alpha2";
    QTest::newRow("no") << int(UserDialogs::No) << "Alpha";
}

// Appends 2 to "Alpha" and saves. Yes stores "Alpha2", No returns to "Alpha", and both answers end
// the edit. The second setup gives the window another record it could wrongly move to, which makes
// the checks of the current ID and tree entry meaningful.
void RecordCommandsTest::saveOfChangedRecordAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    const qint64 id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->addSetup(QStringLiteral("Bravo"), QStringLiteral("two"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    edit("tLName")->setFocus();
    edit("tLName")->end(false);
    QTest::keyClick(edit("tLName"), Qt::Key_2);
    // The answer is queued before the click because the question is asked, and has to be answered,
    // while the click is being handled.
    m_fixture->dialogs.answerNext(UserDialogs::Button(answer));
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);

    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
    QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Warning);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List WHERE ID = ?"), { id }).toString(), stored);
    QCOMPARE(edit("tLName")->text(), stored);
    QCOMPARE(w->state().gCurrentId, id);
    // The tree entry is made of name and description, so after Yes it must read "Alpha2, one" and
    // still be the selected one.
    QCOMPARE(
        m_fixture->child<QTreeView>("Outline1")->currentIndex().data().toString(), stored + QStringLiteral(", one"));
    verifyBrowsing();
}

// Runs one conflict through three saves: refused with the typed text kept, refused with the stored
// record reloaded, and finally accepted. The user changes LastName and the other seat FirstName,
// so a conflict concerns the whole record and not just a column both have touched.
void RecordCommandsTest::saveOverAnotherSeatsChangeIsRefused()
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    const auto typeInto = [&](const char *name, Qt::Key key) {
        edit(name)->setFocus();
        edit(name)->end(false);
        QTest::keyClick(edit(name), key);
    };
    // A column name cannot be bound as a query parameter, so it is put into the text, while the ID
    // is bound.
    const auto stored = [&](const char *field) {
        return m_fixture->value(QStringLiteral("SELECT %1 FROM List WHERE ID = ?").arg(QLatin1String(field)), { id })
            .toString();
    };
    // Sends a lower case letter to the end of the name, so the box now holds "Alphaa".
    typeInto("tLName", Qt::Key_A);
    // The other seat saves the same setup while this one edits it.
    QVERIFY(m_fixture->exec(
        QStringLiteral("UPDATE List SET FirstName = 'other', ChangeCount = COALESCE(ChangeCount, 0) + 1 WHERE ID = ?"),
        { id }));

    // No: the save is refused, the other seat's change stays and the user's text is kept.
    m_fixture->dialogs.answerNext(UserDialogs::Yes); // Commit Changes?
    m_fixture->dialogs.answerNext(UserDialogs::No);
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.lines(),
        (QStringList { "Corvane: Commit Changes?", "Corvane: This setup was changed on another seat. Reload it?" }));
    // The row is exactly as the other seat left it: no part of the refused save was written.
    QCOMPARE(stored("LastName"), QStringLiteral("Alpha"));
    QCOMPARE(stored("FirstName"), QStringLiteral("other"));
    // The boxes still hold the user's version, including the old description "one", so the same
    // save can be tried again below and meets the same conflict.
    QCOMPARE(edit("tLName")->text(), QStringLiteral("Alphaa"));
    QCOMPARE(edit("tFName")->text(), QStringLiteral("one"));

    // Yes: the stored record is shown, and a save made over it is stored.
    m_fixture->dialogs.shown.clear();
    // Two answers are needed again: the first Yes commits the changes, the second accepts the
    // reload.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.lines().size(), 2);
    // Reloading gives up the typed "Alphaa" and brings in the other seat's description, after
    // which the window is browsing again.
    QCOMPARE(edit("tLName")->text(), QStringLiteral("Alpha"));
    QCOMPARE(edit("tFName")->text(), QStringLiteral("other"));
    QCOMPARE(stored("FirstName"), QStringLiteral("other"));
    verifyBrowsing();

    typeInto("tLName", Qt::Key_B);
    m_fixture->dialogs.shown.clear();
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    // Read after the reload and just before the save, so the comparison at the end measures this
    // one save.
    const int counted = stored("ChangeCount").toInt();
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
    QCOMPARE(stored("LastName"), QStringLiteral("Alphab"));
    QCOMPARE(stored("FirstName"), QStringLiteral("other"));
    // A successful save raises ChangeCount by exactly one. That step is what the simulated seat
    // imitates in its own update.
    QCOMPARE(stored("ChangeCount").toInt(), counted + 1);
}

void RecordCommandsTest::refusedSaveIsShownAndKept()
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    // The trigger makes the database abort any update of List with a known text, which gives a
    // repeatable failure whose message can be recognised in the dialog.
    QVERIFY(m_fixture->exec(QStringLiteral(
        "CREATE TRIGGER frozen BEFORE UPDATE ON List BEGIN SELECT RAISE(ABORT, 'names are frozen'); END")));
    QVERIFY(m_fixture->start());
    edit("tLName")->end(false);
    QTest::keyClick(edit("tLName"), Qt::Key_2);
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    const QStringList lines = m_fixture->dialogs.lines();
    // The commit question comes first and the failure second, carrying the trigger's own text
    // after the name of the step that failed.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Corvane: Commit Changes?"));
    QCOMPARE(lines.at(1), QStringLiteral("SaveRecord: names are frozen"));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List WHERE ID = ?"), { id }).toString(),
        QStringLiteral("Alpha"));
    // The user's text stays, still being edited, and Save can be tried again.
    QCOMPARE(edit("tLName")->text(), QStringLiteral("Alpha2"));
    QVERIFY(button("cUpdate")->isEnabled());
    // With the trigger gone, the same text is saved by another click without being typed again.
    // The commit question returns, so it needs a new answer.
    QVERIFY(m_fixture->exec(QStringLiteral("DROP TRIGGER frozen")));
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List WHERE ID = ?"), { id }).toString(),
        QStringLiteral("Alpha2"));
    verifyBrowsing();
}

// Positions count from 0 in the order before the delete. The navigator goes to the next setup, 1
// to 2 or 0 to 1; the last one has no next, so it goes back from 2 to 1.
void RecordCommandsTest::deleteRemovesRowsOfEveryTable_data()
{
    QTest::addColumn<int>("deleted"); // position of the deleted setup
    QTest::addColumn<int>("following"); // position of the setup the navigator goes to, in the old order
    QTest::newRow("middle") << 1 << 2;
    QTest::newRow("last") << 2 << 1;
    QTest::newRow("first") << 0 << 1;
}

// Fills the dependent tables for all three setups, deletes one, and checks that its rows are gone
// everywhere while those of the others are still complete.
void RecordCommandsTest::deleteRemovesRowsOfEveryTable()
{
    QFETCH(int, deleted);
    QFETCH(int, following);
    const QList<qint64> ids { m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one")),
        m_fixture->addSetup(QStringLiteral("Bravo"), QStringLiteral("two")),
        m_fixture->addSetup(QStringLiteral("Charlie"), QStringLiteral("three")) };
    for (qint64 id : ids) {
        // These two rows join the one that addSetup has already stored, which is why three
        // channels per surviving setup are expected below.
        QVERIFY(
            m_fixture->exec(QStringLiteral("INSERT INTO Channels (id, Channel) VALUES (?, 1), (?, 100)"), { id, id }));
        QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO RxExt (id, Ch, Type) VALUES (?, 1, 1)"), { id }));
        QVERIFY(m_fixture->exec(
            QStringLiteral("INSERT INTO TxExt (id, Ch, Type) VALUES (?, 1, 1), (?, 100, 1)"), { id, id }));
        QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO Scan (id, ChNo) VALUES (?, 0)"), { id }));
    }
    // A row that belongs to no setup. Delete clears such rows along with those of the setup, so it
    // has to be gone afterwards and is included in the count reported for Tx.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO Tx (id, Name) VALUES (NULL, 'orphan')")));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    m_fixture->child<RecordNavigator>("Data1")->moveTo(deleted);
    QCOMPARE(w->state().gCurrentId, ids.at(deleted));

    QTest::mouseClick(button("cDelete"), Qt::LeftButton);
    const qint64 gone = ids.at(deleted);
    // The table name is given as the failure text, since the loop would otherwise not tell which
    // table kept rows.
    for (const char *table : { "Tx", "Dial", "Channels", "RxExt", "TxExt", "Scan" })
        QVERIFY2(m_fixture->count(QLatin1String(table), gone) == 0, table);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List WHERE ID = ?"), { gone }).toInt(), 0);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM Tx WHERE id IS NULL")).toInt(), 0);
    for (qint64 id : ids) {
        if (id == gone)
            continue;
        // The survivors keep what they had: 1 + 2 channels, two TxExt rows and one Scan row.
        QCOMPARE(m_fixture->count(QStringLiteral("Channels"), id), 3);
        QCOMPARE(m_fixture->count(QStringLiteral("TxExt"), id), 2);
        QCOMPARE(m_fixture->count(QStringLiteral("Scan"), id), 1);
    }
    // The status line adds up the removed rows table by table. Tx shows 2 for the setup's row plus
    // the one with a NULL id, and Ch shows 3 for the stored row plus the two inserted here.
    QCOMPARE(
        m_fixture->dialogs.statusTexts.last(), QStringLiteral("Run now.../Tx/2/Dial/1/Ch/3/Rx/1/TxExt/2/Scan/1/..."));
    // This looks for an entry with exactly this text, so the status must already have been shown
    // once when only Tx was done.
    QVERIFY(m_fixture->dialogs.statusTexts.contains(QStringLiteral("Run now.../Tx/2")));
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
    QCOMPARE(w->state().gCurrentId, ids.at(following));
    const QAbstractItemModel *tree = m_fixture->child<QTreeView>("Outline1")->model();
    // The number of branches does not depend on the setups. The setups sit one level lower, so
    // they are counted by adding up the children: three less the deleted one leaves two.
    QCOMPARE(tree->rowCount(), 36);
    int entries = 0;
    for (int i = 0; i < tree->rowCount(); ++i)
        entries += tree->rowCount(tree->index(i, 0));
    QCOMPARE(entries, 2);
    QVERIFY(w->state().fHelpTipsOn);
}

// The trigger refuses the delete at the List row. The setup's rows in the other tables must then
// still be there, so a delete takes effect as a whole or not at all.
void RecordCommandsTest::failedDeleteKeepsEverything()
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    QVERIFY(m_fixture->exec(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON List BEGIN SELECT RAISE(ABORT, 'setup is kept'); END")));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QTest::mouseClick(button("cDelete"), Qt::LeftButton);
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // Only the separator and the trigger's text are looked for, which leaves the rest of the
    // message free. On failure the full line is printed.
    QVERIFY2(m_fixture->dialogs.lines().first().contains(QStringLiteral(" :: "))
            && m_fixture->dialogs.lines().first().contains(QStringLiteral("setup is kept")),
        qPrintable(m_fixture->dialogs.lines().first()));
    for (const char *table : { "Tx", "Dial", "Channels" })
        QVERIFY2(m_fixture->count(QLatin1String(table), id) == 1, table);
    QCOMPARE(w->state().gCurrentId, id);
}

// A copy is judged by what is built from it: both setups are turned into images and the images are
// compared, which covers stored values that a count of rows would miss.
void RecordCommandsTest::copyGivesAnIdenticalImage()
{
    frmCorvane *w = m_fixture->start(true);
    QVERIFY(w);
    m_fixture->child<RecordNavigator>("Data1")->moveTo(1);
    const qint64 source = w->state().gCurrentId;
    const QString name = edit("tLName")->text();
    const int before = m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt();

    m_fixture->child<QAction>("mnuDataBaseCopy")->trigger();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), before + 1);
    const qint64 copy = w->state().gCurrentId;
    QVERIFY(copy != source);
    QCOMPARE(edit("tLName")->text(), name);
    // Accepts "Copy " followed by 1 to 999 without leading zeros, or by 1000.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^Copy ([1-9][0-9]{0,2}|1000)$")).match(edit("tFName")->text()).hasMatch(),
        qPrintable(edit("tFName")->text()));
    QCOMPARE(m_fixture->count(QStringLiteral("Tx"), copy), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("Dial"), copy), 1);
    QCOMPARE(m_fixture->count(QStringLiteral("Channels"), copy), m_fixture->count(QStringLiteral("Channels"), source));

    // The builds get dialogs of their own, so their messages stay apart from the window's and an
    // empty list shows that both went through without complaint.
    ScriptedDialogs quiet;
    EepromImages sourceImages;
    EepromImages copyImages;
    // Source and copy are built into separate image objects from the window's database, differing
    // only in the setup ID they are given.
    QVERIFY(SetupBuild(w->database(), sourceImages, quiet, source).EEPromData());
    QVERIFY(SetupBuild(w->database(), copyImages, quiet, copy).EEPromData());
    QCOMPARE(quiet.lines(), QStringList());
    QCOMPARE(copyImages.EepStaging, sourceImages.EepStaging);
    QVERIFY(w->state().fHelpTipsOn);
}

// The setup is stored without the data a valid record needs. The copy must be refused without
// leaving a second List row, and the window must stay on the source.
void RecordCommandsTest::copyOfInvalidSetupStoresNothing()
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Bare"), QStringLiteral("no radio type"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    m_fixture->child<QAction>("mnuDataBaseCopy")->trigger();
    // Only the presence of this line is required, so further messages may come with it.
    QVERIFY(m_fixture->dialogs.lines().contains(QStringLiteral("ERROR!: Invalid data in Record")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), 1);
    QCOMPARE(w->state().gCurrentId, id);
}

// Draws many descriptions and checks the range of each number and how widely they spread.
void RecordCommandsTest::copyDescription()
{
    QSet<int> numbers;
    for (int i = 0; i < 5000; ++i) {
        const QString text = RecordManager::copyDescription();
        QVERIFY(text.startsWith(QStringLiteral("Copy ")));
        bool ok = false;
        // The number starts at index 5, right after the five characters of "Copy ". The conversion
        // flag rejects text that is not entirely a number.
        const int n = text.mid(5).toInt(&ok);
        QVERIFY(ok && n >= 1 && n <= 1000);
        numbers.insert(n);
    }
    // One end is enough here. With evenly spread draws, a given number is missing from 5000 draws
    // in about 0.7 percent of runs, so asking for both would fail now and then.
    QVERIFY(numbers.contains(1000) || numbers.contains(1)); // both ends are reachable
    // Even draws from 1000 values would give about 993 different numbers in 5000 tries, so 900
    // leaves a wide margin for chance.
    QVERIFY(numbers.size() > 900);
}

// Yes and No are tried for a changed and for a new record. A kept new record raises the count to 2
// but leaves "Alpha" first, since its ID is higher.
void RecordCommandsTest::closingAsksForPendingChange_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("setups"); // afterwards
    QTest::addColumn<QString>("first"); // LastName of the first setup afterwards
    QTest::newRow("edit kept") << false << int(UserDialogs::Yes) << 1 << "Alpha2";
    QTest::newRow("edit dropped") << false << int(UserDialogs::No) << 1 << "Alpha";
    QTest::newRow("new kept") << true << int(UserDialogs::Yes) << 2 << "Alpha";
    QTest::newRow("new dropped") << true << int(UserDialogs::No) << 1 << "Alpha";
}

void RecordCommandsTest::closingAsksForPendingChange()
{
    QFETCH(bool, adding);
    QFETCH(int, answer);
    QFETCH(int, setups);
    QFETCH(QString, first);
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    QVERIFY(m_fixture->start());
    if (adding) {
        QTest::mouseClick(button("cNew"), Qt::LeftButton);
        QTest::keyClicks(edit("tLName"), QStringLiteral("Kilo"));
        QTest::keyClicks(edit("tFName"), QStringLiteral("car"));
    } else {
        edit("tLName")->end(false);
        QTest::keyClick(edit("tLName"), Qt::Key_2);
    }
    m_fixture->dialogs.answerNext(UserDialogs::Button(answer));
    m_fixture->closeWindow();
    // Closing has a question of its own, and it is the only one: the usual commit question must
    // not follow when the answer is Yes.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Changes before Closing?" });
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), setups);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List ORDER BY ID")).toString(), first);
}

namespace {

// Opens an editor of the main window by its button; the editor window, null when none showed.
QWidget *openEditor(frmCorvane *w, const char *command, const char *editor)
{
    // The click is made directly on the button object and handled before the call returns, so the
    // editor can be looked for at once.
    w->findChild<QPushButton *>(QLatin1String(command))->click();
    auto *window = w->findChild<QWidget *>(QLatin1String(editor));
    // An editor that exists but is hidden counts as not opened.
    return window && window->isVisible() ? window : nullptr;
}

// Closes the editor and carries out any deletion that closing has scheduled. No event loop runs
// between the steps of a test, so the deferred deletion has to be delivered by hand before the
// results are checked.
void closeEditor(QWidget *editor)
{
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void RecordCommandsTest::closingAnEditorShowsTheStoredRecord_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editor");
    QTest::newRow("transmit telegrams") << "cmdTx1"
                                        << "frmTx1";
    QTest::newRow("receive telegrams") << "cmdRx"
                                       << "frmRx1";
    QTest::newRow("short dial") << "cmdDial"
                                << "frmDial";
    QTest::newRow("registers") << "cmdRegister"
                               << "frmRegister";
    QTest::newRow("channels") << "cmdChannels"
                              << "frmChannel";
    QTest::newRow("general setup") << "cmdMisc"
                                   << "frmMisc";
}

// Whatever reached the setup's row while an editor was open (inside its transaction, where it
// has one) is what the main window shows once the editor is closed.
void RecordCommandsTest::closingAnEditorShowsTheStoredRecord()
{
    QFETCH(QString, command);
    QFETCH(QString, editor);
    frmCorvane *w = m_fixture->start(true);
    QVERIFY(w);
    const qint64 id = w->state().gCurrentId;
    const QString name = edit("tLName")->text();
    QWidget *window = openEditor(w, qPrintable(command), qPrintable(editor));
    QVERIFY(window);
    // The update uses the window's own connection, which places it inside the editor's transaction
    // where one is open. The fixture's usual helper is passed over for this step.
    QSqlQuery update(w->database().connection());
    QVERIFY(update.exec(QStringLiteral("UPDATE List SET FirstName = 'stored' WHERE ID = %1").arg(id)));
    closeEditor(window);

    // Nothing was changed through the editor's own controls, so it has to close without asking.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
    // Closing must end the transaction, and the next check shows that it ended by keeping the
    // update.
    QVERIFY(!w->editorTransaction().isOpen());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT FirstName FROM List WHERE ID = ?"), { id }).toString(),
        QStringLiteral("stored"));
    QCOMPARE(w->state().gCurrentId, id);
    // Box, caption and tree must all show the new description, so the main window has to read the
    // row again when the editor closes.
    QCOMPARE(edit("tFName")->text(), QStringLiteral("stored"));
    QCOMPARE(m_fixture->child<RecordNavigator>("Data1")->caption(), name + QStringLiteral(", stored"));
    QCOMPARE(
        m_fixture->child<QTreeView>("Outline1")->currentIndex().data().toString(), name + QStringLiteral(", stored"));
}

void RecordCommandsTest::saveOutlivesAnEditorsTransaction_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("control"); // a box gets "4", a button is clicked
    QTest::addColumn<QString>("changed"); // the value the editor changes, as a query
    QTest::newRow("transmit telegrams") << "cmdTx1"
                                        << "frmTx1"
                                        << "txtTx2ReturId"
                                        << "SELECT Tx2ReturId FROM Tx WHERE id = ?";
    // The value changed here lies in the List row itself, the same row that the main window's Save
    // writes. Taking the editor's change back must therefore not touch the names, and saving the
    // names must not carry the change along.
    QTest::newRow("registers") << "cmdRegister"
                               << "frmRegister"
                               << "optRadioType(1)"
                               << "SELECT ToneSystem FROM List WHERE ID = ?";
}

// A Save in the main window while an editor holds its transaction ends that transaction first
// (the editor closes and asks about its own changes), so that the names are stored on their own
// and no answer to the editor can take them back.
void RecordCommandsTest::saveOutlivesAnEditorsTransaction()
{
    QFETCH(QString, command);
    QFETCH(QString, editor);
    QFETCH(QString, control);
    QFETCH(QString, changed);
    frmCorvane *w = m_fixture->start(true);
    QVERIFY(w);
    const qint64 id = w->state().gCurrentId;
    // Read before the editor opens, so it is the value that must be back after the editor's
    // changes are refused.
    const QVariant before = m_fixture->value(changed, { id });
    // A QPointer turns null when its widget is deleted, which lets the test check later that the
    // editor is really gone.
    QPointer<QWidget> window = openEditor(w, qPrintable(command), qPrintable(editor));
    QVERIFY(window);
    // Searched as a plain QObject because the control may be a text box or a button; the casts
    // below decide how to operate it.
    QObject *target = window->findChild<QObject *>(control);
    if (auto *box = qobject_cast<QLineEdit *>(target))
        box->setText(QStringLiteral("4"));
    else
        QTest::mouseClick(qobject_cast<QAbstractButton *>(target), Qt::LeftButton);

    edit("tFName")->setFocus();
    // With everything selected, the typed text replaces the old description instead of being added
    // to it.
    edit("tFName")->selectAll();
    QTest::keyClicks(edit("tFName"), QStringLiteral("renamed"));
    m_fixture->dialogs.answerNext(UserDialogs::Yes); // Commit Changes?
    m_fixture->dialogs.answerNext(UserDialogs::No); // the editor's Save Change ?
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The order matters: the user first confirms the save, and only then does the editor close and
    // ask about its own change. The queued answers, Yes and then No, rely on this.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList({ "Corvane: Commit Changes?", "Corvane: Save Change ?" }));
    QVERIFY(!window);
    QVERIFY(!w->editorTransaction().isOpen());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT FirstName FROM List WHERE ID = ?"), { id }).toString(),
        QStringLiteral("renamed"));
    QCOMPARE(m_fixture->value(changed, { id }), before); // the editor's No took back its own change
    QCOMPARE(edit("tFName")->text(), QStringLiteral("renamed"));
    verifyBrowsing();
}

// A record shown after another seat changed it shows what is stored, not the list's older
// names, so that a save made over it cannot undo the other seat's change unasked.
void RecordCommandsTest::recordShownAfterAnotherSeatsChangeIsTheStoredOne()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    const qint64 beta = m_fixture->addSetup(QStringLiteral("Beta"), QStringLiteral("two"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QVERIFY(m_fixture->exec(
        QStringLiteral("UPDATE List SET FirstName = 'other', ChangeCount = COALESCE(ChangeCount, 0) + 1 WHERE ID = ?"),
        { beta }));
    // The list was loaded before the update and Alpha was the record on show, so moving to Beta
    // displays it for the first time with its list entry already out of date.
    m_fixture->child<RecordNavigator>("Data1")->moveLast();
    QCOMPARE(edit("tLName")->text(), QStringLiteral("Beta"));
    QCOMPARE(edit("tFName")->text(), QStringLiteral("other"));

    edit("tLName")->setFocus();
    edit("tLName")->end(false);
    QTest::keyClick(edit("tLName"), Qt::Key_B);
    m_fixture->dialogs.shown.clear();
    m_fixture->dialogs.answerNext(UserDialogs::Yes); // Commit Changes?
    QTest::mouseClick(button("cUpdate"), Qt::LeftButton);
    // Only the commit question appears. The record was read afresh when it was shown, so the save
    // is up to date and meets no conflict.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
    // The user's new name and the other seat's description stand side by side: "Beta" plus the
    // typed b, and "other".
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName || ' ' || FirstName FROM List WHERE ID = ?"), { beta })
                 .toString(),
        QStringLiteral("Betab other"));
}

// Supplies main with a QApplication, which the widgets need. The moc output is included after it
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same translation unit.
QTEST_MAIN(RecordCommandsTest)
#include "tst_recordcommands.moc"
