// SPDX-License-Identifier: GPL-3.0-or-later
// The transmit, receive and short-dial editors, opened from the main window and driven through
// their controls: key rules, leave rules, spinners, defaults, the version-dependent layout, the
// transaction of the transmit editor, the closing step of the receive editor, and what an edit
// does to the built image.
#include "AppFixture.h"

#include "EepLayout.h"
#include "RecordNavigator.h"
#include "SetupBuild.h"
#include "frmDial.h"
#include "frmRx1.h"
#include "frmTx1.h"

#include <QAction>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Sends the focus-out event itself, so a box's leave rule runs without an active window and
// without moving the real focus. sendEvent() returns after the event was handled, so the result
// can be checked at once.
void leave(QWidget *box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// A closed editor may still wait for its deletion in the event loop. This carries out the pending
// deletions for all objects, so that findChild() does not return an editor that is already closed.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// Opens one of three editors on a setup prepared in the database, works its controls and checks
// the boxes, the messages and the stored rows. startWith() changes the rows before the window
// starts, open() clicks the command and gives the visible editor, child() finds a control by name,
// and stored() reads the row of m_id back. Most behaviour is given as data rows, with the expected
// text beside the input. The tests share the fixture's scripted dialogs, whose list of lines and
// count of error sounds show what the user was told.
class TelegramEditorsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensFromButtonAndMenu_data();
    void opensFromButtonAndMenu();
    void missingTable_data();
    void missingTable();
    void faultyRowCaption();
    void pttShowsStoredMode_data();
    void pttShowsStoredMode();
    void keyRules_data();
    void keyRules();
    void pastedTextMustFit_data();
    void pastedTextMustFit();
    void transmitLeaveRules_data();
    void transmitLeaveRules();
    void receiveLeaveRules();
    void receivePauseIsLimited_data();
    void receivePauseIsLimited();
    void clearedToneCountKeepsTheCall_data();
    void clearedToneCountKeepsTheCall();
    void spinners_data();
    void spinners();
    void defaults();
    void goToChannelZeroShowsEmpty();
    void receiveLayoutFollowsSoftwareVersion_data();
    void receiveLayoutFollowsSoftwareVersion();
    void receiveClosingRewritesIdentities_data();
    void receiveClosingRewritesIdentities();
    void displayIdentity_data();
    void displayIdentity();
    void enterMovesBetweenDialParts();
    void noToSaveChangeKeepsTheDatabase();
    void noToCommitChangeKeepsTheDatabase_data();
    void noToCommitChangeKeepsTheDatabase();
    void unloadEditorsClosesThem();
    void editChangesBuiltImage_data();
    void editChangesBuiltImage();

private:
    // A window on one setup made as Save of a new record makes it, with the given fields of its
    // List and Tx rows.
    frmCorvane *startWith(const QVariantMap &list = {}, const QVariantMap &tx = {});
    template<class Editor> Editor *open(const char *command);
    // A missing control gives null and a warning with its name, since a failed check alone would
    // not tell which control was meant.
    template<class Box = QLineEdit> Box *child(QWidget *editor, const QString &name)
    {
        Box *box = editor->findChild<Box *>(name);
        if (!box)
            qWarning("no control %s", qPrintable(name));
        return box;
    }
    QVariant stored(const char *table, const char *field);

    std::unique_ptr<AppFixture> m_fixture;
    // The setup that stored() reads. startWith() sets it; a test that prepares its setup another
    // way has to set it itself.
    qint64 m_id = 0;
};

void TelegramEditorsTest::init() { m_fixture = std::make_unique<AppFixture>(); }

void TelegramEditorsTest::cleanup()
{
    // The window is closed while the fixture still exists, since an editor that is still open may
    // ask its closing question through the fixture's dialogs.
    m_fixture->closeWindow();
    m_fixture.reset();
}

// The rows are changed before the window starts, so it loads them as if they had been stored
// earlier. Column names cannot be bound and go into the statement text, while the value is bound:
// SWVersion gives "UPDATE List SET SWVersion = ? WHERE ID = ?". An invalid QVariant stores NULL.
// The result is null when the window did not start.
frmCorvane *TelegramEditorsTest::startWith(const QVariantMap &list, const QVariantMap &tx)
{
    m_id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    for (auto it = list.cbegin(); it != list.cend(); ++it)
        m_fixture->exec(QStringLiteral("UPDATE List SET %1 = ? WHERE ID = ?").arg(it.key()), { it.value(), m_id });
    for (auto it = tx.cbegin(); it != tx.cend(); ++it)
        m_fixture->exec(QStringLiteral("UPDATE Tx SET %1 = ? WHERE id = ?").arg(it.key()), { it.value(), m_id });
    return m_fixture->start();
}

// Takes the object name of a button or of a menu action; the two share no base class but QObject,
// so the object is found as that and then cast. Gives null when no editor of the type exists or
// when it is not visible, as after a refused opening.
template<class Editor> Editor *TelegramEditorsTest::open(const char *command)
{
    // Must come before the click: an editor closed a moment ago could otherwise be found in place
    // of the new one.
    settle();
    QObject *control = m_fixture->window()->findChild<QObject *>(QLatin1String(command));
    if (auto *button = qobject_cast<QPushButton *>(control))
        button->click();
    else if (auto *action = qobject_cast<QAction *>(control))
        action->trigger();
    Editor *editor = m_fixture->window()->findChild<Editor *>();
    return editor && editor->isVisible() ? editor : nullptr;
}

// Reads from the database and not from the editor. The key column is spelled ID in List and id in
// the other tables. A NULL field stays distinguishable, as the tests that call isNull() on the
// result need.
QVariant TelegramEditorsTest::stored(const char *table, const char *field)
{
    const char *key = qstrcmp(table, "List") == 0 ? "ID" : "id";
    return m_fixture->value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                .arg(QLatin1String(field), QLatin1String(table), QLatin1String(key)),
        { m_id });
}

// Each editor has to open from its button and from its menu entry. The caption is what the test
// finds the window by, so it must match exactly, including the full stop that ends the receive
// editor's.
void TelegramEditorsTest::opensFromButtonAndMenu_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("navigator");
    QTest::newRow("cmdTx1") << "cmdTx1"
                            << "Tx Standard Setup"
                            << "dataTx1";
    QTest::newRow("mnuActionTx") << "mnuActionTx"
                                 << "Tx Standard Setup"
                                 << "dataTx1";
    QTest::newRow("cmdRx") << "cmdRx"
                           << "Rx Standard Setup."
                           << "dataRx1";
    QTest::newRow("mnuActionRx") << "mnuActionRx"
                                 << "Rx Standard Setup."
                                 << "dataRx1";
    QTest::newRow("cmdDial") << "cmdDial"
                             << "Short Dial Setup"
                             << "datDial";
    QTest::newRow("mnuActionDial") << "mnuActionDial"
                                   << "Short Dial Setup"
                                   << "datDial";
}

// Does not use open(), because the test names no editor class: one body covers all three.
void TelegramEditorsTest::opensFromButtonAndMenu()
{
    QFETCH(QString, command);
    QFETCH(QString, caption);
    QFETCH(QString, navigator);
    QVERIFY(startWith());
    QObject *control = m_fixture->window()->findChild<QObject *>(command);
    QVERIFY(control);
    if (auto *button = qobject_cast<QPushButton *>(control))
        button->click();
    else
        qobject_cast<QAction *>(control)->trigger();
    QWidget *editor = nullptr;
    // The editor is a child of the main window but a window of its own, so isWindow() separates it
    // from ordinary controls, and the caption picks the right one.
    for (QWidget *w : m_fixture->window()->findChildren<QWidget *>())
        if (w->isWindow() && w->windowTitle() == caption && w->isVisible())
            editor = w;
    QVERIFY(editor);
    auto *nav = editor->findChild<RecordNavigator *>(navigator);
    QVERIFY(nav);
    // The receive editor names the setup by both of its names, the other two by one.
    QCOMPARE(nav->caption(), navigator == "dataRx1" ? QStringLiteral("Alpha, one") : QStringLiteral("Alpha"));
    // Of the three, the transmit editor is the one that keeps a transaction open while it is
    // shown.
    QCOMPARE(m_fixture->window()->editorTransaction().isOpen(), navigator == "dataTx1");
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
}

// The receive editor has no row here; it works on the List row, without which there would be no
// setup.
void TelegramEditorsTest::missingTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("Tx") << "Tx"
                        << "cmdTx1"
                        << "ERROR!: No Tx Table found";
    QTest::newRow("Dial") << "Dial"
                          << "cmdDial"
                          << "ERROR: No Dial Table found";
}

// The table itself stays and loses its rows, which is what the message about a missing table
// answers to.
void TelegramEditorsTest::missingTable()
{
    QFETCH(QString, table);
    QFETCH(QString, command);
    QFETCH(QString, message);
    // startWith() would start the window at once, and the rows have to be deleted before that.
    m_id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    QVERIFY(m_fixture->exec(QStringLiteral("DELETE FROM %1").arg(table)));
    QVERIFY(m_fixture->start());
    m_fixture->window()->findChild<QPushButton *>(command)->click();
    // An editor that was made and then refused may still wait for its deletion; the findChild()
    // checks below must not see it.
    settle();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { message });
    QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Stop);
    QVERIFY(!m_fixture->window()->findChild<frmTx1 *>());
    QVERIFY(!m_fixture->window()->findChild<frmDial *>());
    // A refused transmit editor must not leave its transaction open, since it would have no window
    // left to end it.
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
}

// An empty name makes the navigator show an error text in place of the name, and the editor opens
// all the same. The receive editor is tested with an empty FirstName in List, the transmit editor
// with an empty Name in Tx.
void TelegramEditorsTest::faultyRowCaption()
{
    QVERIFY(startWith({ { "FirstName", "" } }, { { "Name", "" } }));
    auto *rx = open<frmRx1>("cmdRx");
    QVERIFY(rx);
    QCOMPARE(rx->navigator()->caption(), QStringLiteral("Error in Record !!!"));
    // Counted before the transmit editor opens, so the one sound belongs to the receive editor.
    QCOMPARE(m_fixture->dialogs.errorSounds, 1);
    rx->close();

    // The transmit row without a name gets the setup's name.
    auto *tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    QCOMPARE(tx->navigator()->caption(), QStringLiteral("Error in Record !!!"));
    tx->close();
    // The name is filled in although no control was touched and no answer was prepared.
    QCOMPARE(stored("Tx", "Name").toString(), QStringLiteral("Alpha"));
}

// The option's index is not the stored number: 0 shows optPTT(2) and 2 shows optPTT(0), while 1
// and 3 keep their number. A number beyond these, here 7, is shown as Ptt and an empty field as
// None.
void TelegramEditorsTest::pttShowsStoredMode_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("option");
    QTest::newRow("0 None") << QVariant(0) << "optPTT(2)";
    QTest::newRow("1 Ptt+HM") << QVariant(1) << "optPTT(1)";
    QTest::newRow("2 Ptt") << QVariant(2) << "optPTT(0)";
    QTest::newRow("3 HM") << QVariant(3) << "optPTT(3)";
    QTest::newRow("7 Ptt") << QVariant(7) << "optPTT(0)";
    QTest::newRow("empty None") << QVariant() << "optPTT(2)";
}

// Opens and closes the editor without an edit. A question at closing would mean that filling the
// options was taken for a change by the user.
void TelegramEditorsTest::pttShowsStoredMode()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, option);
    QVERIFY(startWith({}, { { "TXNonePTTHM", stored } }));
    auto *tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    QVERIFY(child<QRadioButton>(tx, option)->isChecked());
    tx->close();
    QVERIFY(m_fixture->dialogs.lines().isEmpty()); // showing it changes nothing
}

// The keys are typed into an emptied box, and sounds is the number of keys that were refused or
// corrected. In "1x2" the x is dropped with one sound, and "12" remains.
void TelegramEditorsTest::keyRules_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sounds");
    QTest::newRow("repeater upper-cases") << "cmdTx1"
                                          << "txtTx1Repeater"
                                          << "a"
                                          << "A" << 0;
    QTest::newRow("repeater refuses G") << "cmdTx1"
                                        << "txtTx1Repeater"
                                        << "G"
                                        << "" << 1;
    QTest::newRow("identity refuses x") << "cmdTx1"
                                        << "txtTx3ReturId"
                                        << "1x2"
                                        << "12" << 1;
    QTest::newRow("call takes x and -") << "cmdTx1"
                                        << "txtTx3transmit"
                                        << "6ex-"
                                        << "6EX-" << 0;
    QTest::newRow("pause takes digits") << "cmdTx1"
                                        << "txtTx2Pause(1)"
                                        << "1a2"
                                        << "12" << 1;
    // The same keys go to call 1 and, in the next row, to call 2: the first takes the F and the
    // second refuses it.
    QTest::newRow("rx call 1 takes F") << "cmdRx"
                                       << "txtRx1Call(0)"
                                       << "1f"
                                       << "1F" << 0;
    QTest::newRow("rx call 2 refuses F") << "cmdRx"
                                         << "txtRx1Call(1)"
                                         << "1f"
                                         << "1" << 1;
    QTest::newRow("rx ack refuses F") << "cmdRx"
                                      << "txtRx1Ack(0)"
                                      << "eF"
                                      << "E" << 1;
    // The highest length is 8, so a 9 must be refused as the first digit already.
    QTest::newRow("rx length refuses 9") << "cmdRx"
                                         << "txtRxCallLen(2)"
                                         << "9"
                                         << "" << 1;
    QTest::newRow("rx ring level takes 8") << "cmdRx"
                                           << "txtRx1RingLevel(0)"
                                           << "18"
                                           << "18" << 0;
    QTest::newRow("dial upper-cases") << "cmdDial"
                                      << "txtDial(4)"
                                      << "0a"
                                      << "0A" << 0;
    QTest::newRow("dial refuses G") << "cmdDial"
                                    << "txtDial(14)"
                                    << "G"
                                    << "" << 1;
    // The 1 is taken as typed; the 6 would make 16, so the box shows the highest type, 15, and
    // sounds once.
    QTest::newRow("dial type 16 is 15") << "cmdDial"
                                        << "txtDialTyp(3)"
                                        << "16"
                                        << "15" << 1;
    QTest::newRow("dial type refuses a") << "cmdDial"
                                         << "txtDialTyp(13)"
                                         << "a7"
                                         << "7" << 1;
}

void TelegramEditorsTest::keyRules()
{
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, sounds);
    QVERIFY(startWith());
    // open() needs the editor's type at compile time, so the command chooses among three calls.
    // The casts give the branches one common type.
    QWidget *editor = command == "cmdTx1" ? static_cast<QWidget *>(open<frmTx1>("cmdTx1"))
        : command == "cmdRx"              ? static_cast<QWidget *>(open<frmRx1>("cmdRx"))
                                          : static_cast<QWidget *>(open<frmDial>("cmdDial"));
    QVERIFY(editor);
    QLineEdit *edit = child(editor, box);
    QVERIFY(edit);
    // The box may show a stored value, to which the keys would be added.
    edit->clear();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), text);
    QCOMPARE(m_fixture->dialogs.errorSounds, sounds);
}

// Pasted text is taken or refused as a whole: "6G" leaves the box empty and does not keep the 6.
// Text that is merely too long is cut, as with nine digits in a dial box for eight.
void TelegramEditorsTest::pastedTextMustFit_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    const struct {
        const char *name, *command, *box, *pasted, *text;
    } cases[] = {
        { "repeater hex", "cmdTx1", "txtTx1Repeater", "6e0e0", "6e0e0" },
        { "repeater G", "cmdTx1", "txtTx1Repeater", "6G", "" },
        { "call X", "cmdTx1", "txtTx2Transmit", "6-X", "6-X" },
        { "rx call 2 F", "cmdRx", "txtRx1Call(1)", "12F", "" },
        { "rx length 9", "cmdRx", "txtRxAckLen(0)", "9", "" },
        { "dial cut to 8", "cmdDial", "txtDial(0)", "123456789", "12345678" },
        { "dial type letter", "cmdDial", "txtDialTyp(0)", "1a", "" },
    };
    // QTestData turns a C string into a QString, so the plain pointers fit the columns.
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.command << c.box << c.pasted << c.text;
}

void TelegramEditorsTest::pastedTextMustFit()
{
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QVERIFY(startWith());
    QWidget *editor = command == "cmdTx1" ? static_cast<QWidget *>(open<frmTx1>("cmdTx1"))
        : command == "cmdRx"              ? static_cast<QWidget *>(open<frmRx1>("cmdRx"))
                                          : static_cast<QWidget *>(open<frmDial>("cmdDial"));
    QVERIFY(editor);
    QLineEdit *edit = child(editor, box);
    QVERIFY(edit);
    edit->clear();
    // insert() checks the result against the box's validator and maximum length, as a paste by the
    // user does.
    edit->insert(pasted);
    QCOMPARE(edit->text(), text);
}

// Covers what happens to a text when its box is left. A pause is limited to 15 and an empty one
// becomes "00". An identity ends before its first F, in either case of the letter: "12fA3" becomes
// "12".
void TelegramEditorsTest::transmitLeaveRules_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("tones"); // the number of tones of set 1, when not empty
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("pause empty") << "txtTx1Pause(0)"
                                 << ""
                                 << ""
                                 << "00" << QStringList();
    QTest::newRow("pause 20") << "txtTx3Pause(1)"
                              << ""
                              << "20"
                              << "15" << QStringList();
    QTest::newRow("pause 15") << "txtTx2Pause(0)"
                              << ""
                              << "15"
                              << "15" << QStringList();
    QTest::newRow("identity cut at F") << "txtTx1ReturId"
                                       << ""
                                       << "12fA3"
                                       << "12" << QStringList();
    QTest::newRow("repeater upper") << "txtTx2Repeater"
                                    << ""
                                    << "6e0e"
                                    << "6E0E" << QStringList();
    // The number of tones decides how much of the call stays: 3 tones keep "6EX" of "6EXEX".
    QTest::newRow("call cut to tones") << "txtTx1Transmit"
                                       << "3"
                                       << "6EXEX"
                                       << "6EX" << QStringList();
    // Five digits are too few for 7 tones. Nothing can be cut then, so the text stays and the user
    // is told.
    QTest::newRow("call too short") << "txtTx1Transmit"
                                    << "7"
                                    << "6EXEX"
                                    << "6EXEX" << QStringList { "ERROR: Call Telegram Length" };
}

// The text is set without typing, which allows values that the key rules would refuse, such as the
// F in an identity.
void TelegramEditorsTest::transmitLeaveRules()
{
    QFETCH(QString, box);
    QFETCH(QString, tones);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, messages);
    QVERIFY(startWith());
    auto *editor = open<frmTx1>("cmdTx1");
    QVERIFY(editor);
    QLineEdit *edit = child(editor, box);
    QVERIFY(edit);
    // Rows without a tone count leave that box as the editor filled it.
    if (!tones.isEmpty())
        child(editor, QStringLiteral("txtNoOfId"))->setText(tones);
    edit->setText(before);
    leave(edit);
    QCOMPARE(edit->text(), after);
    QCOMPARE(m_fixture->dialogs.lines(), messages);
}

// Uses version 9 because from version 10 on the acknowledge telegram is not checked against its
// length. The steps build on one another: each starts from the texts and lengths that the step
// before left.
void TelegramEditorsTest::receiveLeaveRules()
{
    QVERIFY(startWith({ { "SWVersion", "9" } }));
    auto *editor = open<frmRx1>("cmdRx");
    QVERIFY(editor);
    QLineEdit *call = child(editor, QStringLiteral("txtRx1Call(1)"));
    QLineEdit *callLength = child(editor, QStringLiteral("txtRxCallLen(1)"));
    QLineEdit *ack = child(editor, QStringLiteral("txtRx1Ack(1)"));
    QLineEdit *ackLength = child(editor, QStringLiteral("txtRxAckLen(1)"));

    // Typing sets the length; a shorter length cuts the telegram, and the acknowledge follows.
    QTest::keyClicks(call, QStringLiteral("1234e"));
    QCOMPARE(callLength->text(), QStringLiteral("5"));
    // A length of 4 cuts "1234E" to "1234" when the call is left, and the acknowledge telegram
    // takes over the shortened text.
    callLength->setText(QStringLiteral("4"));
    leave(call);
    QCOMPARE(call->text(), QStringLiteral("1234"));
    QCOMPARE(ack->text(), QStringLiteral("1234"));
    QVERIFY(m_fixture->dialogs.lines().isEmpty());

    // Six is more than the four digits present, so this time there is an error and no cut.
    callLength->setText(QStringLiteral("6"));
    leave(call);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "ERROR: Call Telegram Length" });

    m_fixture->dialogs.clear();
    // The acknowledge telegram has a length of its own: 3 cuts it to "123", and 5 then gives an
    // error and leaves the three digits alone.
    ackLength->setText(QStringLiteral("3"));
    leave(ack);
    QCOMPARE(ack->text(), QStringLiteral("123"));
    ackLength->setText(QStringLiteral("5"));
    leave(ack);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "ERROR: Ack Telegram Length" });
    QCOMPARE(ack->text(), QStringLiteral("123"));
}

// 15 and 16 lie on both sides of the limit, as four bits hold 0 to 15.
void TelegramEditorsTest::receivePauseIsLimited_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("keyboardSave"); // Alt+S in place of a click on "&Exit"
    QTest::newRow("20 on exit") << "20"
                                << "15" << false;
    QTest::newRow("16 on exit") << "16"
                                << "15" << false;
    QTest::newRow("15 stays") << "15"
                              << "15" << false;
    QTest::newRow("7 stays") << "7"
                             << "7" << false;
    QTest::newRow("20 saved from the keyboard") << "20"
                                                << "15" << true;
}

// A receive pause is a nibble beside the call-id pause check: a typed value above 15 becomes 15
// when the box is left, however the row is then written.
void TelegramEditorsTest::receivePauseIsLimited()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, keyboardSave);
    // The row starts with a pause of 1 and the neighbouring check off. 20 is 10100 in binary, one
    // bit more than the nibble has, and the last check of the test makes sure that the neighbour
    // stays 0.
    QVERIFY(startWith({ { "Rx3Pause", "1" }, { "ChkCallIdPause2", 0 } }));
    auto *editor = open<frmRx1>("cmdRx");
    QVERIFY(editor);
    // Focus is given to controls of the active window, so the editor has to be active before the
    // box can get it.
    QApplication::setActiveWindow(editor);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QLineEdit *pause = child(editor, QStringLiteral("txtRx1Pause(2)"));
    pause->setFocus();
    // The typed digits replace the stored 1 and are not added to it.
    pause->selectAll();
    QTest::keyClicks(pause, typed);
    if (keyboardSave) {
        // The shortcut saves while the cursor stays in the box, so the limit must not depend on
        // the user moving on to another control.
        QTest::keyClick(pause, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(pause->text(), stored); // a shortcut clicks its button a moment later
        QCOMPARE(QApplication::focusWidget(), pause); // the user goes on where they were
        // The fetched column is also called stored and hides the method of that name, hence the
        // this->.
        QCOMPARE(this->stored("List", "Rx3Pause").toString(), stored);
        QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Change ?" });
    } else {
        QTest::mouseClick(child<QPushButton>(editor, QStringLiteral("cmdExit")), Qt::LeftButton);
        // The exit has to be finished, deletion included, before the row is read.
        settle();
        QCOMPARE(this->stored("List", "Rx3Pause").toString(), stored);
    }
    QCOMPARE(this->stored("List", "ChkCallIdPause2").toInt(), 0);
}

// The names are written out because they do not follow one pattern: set 1 has txtNoOfId without a
// number, set 3 has a small t in txtTx3transmit, and Tx1NoOftones differs from the other two
// fields in its t.
void TelegramEditorsTest::clearedToneCountKeepsTheCall_data()
{
    QTest::addColumn<QString>("set"); // the digit of the set's box names
    QTest::addColumn<QString>("callBox");
    QTest::addColumn<QString>("tonesBox");
    QTest::addColumn<QString>("toneField");
    QTest::newRow("set 1") << "1"
                           << "txtTx1Transmit"
                           << "txtNoOfId"
                           << "Tx1NoOftones";
    QTest::newRow("set 2") << "2"
                           << "txtTx2Transmit"
                           << "txtTx2NoOfId"
                           << "Tx2NoOfTones";
    QTest::newRow("set 3") << "3"
                           << "txtTx3transmit"
                           << "txtTx3NoOfId"
                           << "Tx3NoOfTones";
}

// Clearing the number of tones and leaving the call box keeps the call's digits and counts them,
// as the extended transmit editor does; nothing is erased without a word.
void TelegramEditorsTest::clearedToneCountKeepsTheCall()
{
    QFETCH(QString, set);
    QFETCH(QString, callBox);
    QFETCH(QString, tonesBox);
    QFETCH(QString, toneField);
    const QString callField = QStringLiteral("Tx%1Transmit").arg(set);
    QVERIFY(startWith({}, { { callField, "6EXEX" }, { toneField, "5" } }));
    auto *editor = open<frmTx1>("cmdTx1");
    QVERIFY(editor);
    QLineEdit *call = child(editor, callBox);
    QLineEdit *tones = child(editor, tonesBox);
    tones->selectAll();
    // Cleared with a key press, as a user would do it, so that the box's key handling takes part.
    QTest::keyClick(tones, Qt::Key_Delete);
    QCOMPARE(tones->text(), QString());
    // Leaving the count must not fill or complain about it yet; the call box, left next, is where
    // the digits are counted.
    leave(tones);
    leave(call);
    QCOMPARE(call->text(), QStringLiteral("6EXEX"));
    QCOMPARE(tones->text(), QStringLiteral("5"));
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    // Lower-case digits are upper-cased as on every leave.
    call->setText(QStringLiteral("6ex"));
    // The count is emptied again, so the 3 below can only come from counting "6EX" and not from
    // the 5 of the first round.
    tones->clear();
    leave(call);
    QCOMPARE(call->text(), QStringLiteral("6EX"));
    QCOMPARE(tones->text(), QStringLiteral("3"));
    // Answers the question that the transmit editor asks on closing after an edit.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    child<QPushButton>(editor, QStringLiteral("cmdExit"))->click();
    settle();
    // The byte array is a temporary that lives until the end of the whole expression, so the
    // pointer stays valid during the call.
    QCOMPARE(stored("Tx", callField.toLatin1().constData()).toString(), QStringLiteral("6EX"));
    QCOMPARE(stored("Tx", toneField.toLatin1().constData()).toString(), QStringLiteral("3"));
}

// Each row puts a text into the control that the spinner works on, clicks one arrow and gives the
// new text. The tones form a ring: No Tone, then 0 to 9, then A to E, and No Tone again. The
// pauses stop at 0 and 15 and do not wrap.
void TelegramEditorsTest::spinners_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("after");
    const QString sep = QStringLiteral("lblTx2Seprator");
    QTest::newRow("no tone down") << "cmdTx1"
                                  << "spnTx2Seprator" << sep << "No Tone"
                                  << "down"
                                  << "Tone E";
    QTest::newRow("tone E down") << "cmdTx1"
                                 << "spnTx2Seprator" << sep << "Tone E"
                                 << "down"
                                 << "Tone D";
    QTest::newRow("tone 0 down") << "cmdTx1"
                                 << "spnTx2Seprator" << sep << "Tone 0"
                                 << "down"
                                 << "No Tone";
    // Counts on from the digits into the letters.
    QTest::newRow("tone 9 up") << "cmdTx1"
                               << "spnTx2Seprator" << sep << "Tone 9"
                               << "up"
                               << "Tone A";
    QTest::newRow("tone E up") << "cmdTx1"
                               << "spnTx2Seprator" << sep << "Tone E"
                               << "up"
                               << "No Tone";
    // An empty label counts as no valid tone and is set to No Tone, not moved on from it; the
    // unknown "Tone G" below is treated the same way.
    QTest::newRow("empty up") << "cmdTx1"
                              << "spnTx2Seprator" << sep << ""
                              << "up"
                              << "No Tone";
    QTest::newRow("junk down") << "cmdTx1"
                               << "spnTx2Seprator" << sep << "Tone G"
                               << "down"
                               << "No Tone";
    // The transmit spinners are numbered through, two for each set: set 3 with its first pause is
    // 2 * 2 + 0 = 4, and set 2 with its second pause is 2 * 1 + 1 = 3.
    QTest::newRow("tx pause up") << "cmdTx1"
                                 << "spnTonePeriods(4)"
                                 << "txtTx3Pause(0)"
                                 << "7"
                                 << "up"
                                 << "8";
    QTest::newRow("tx pause 15 up") << "cmdTx1"
                                    << "spnTonePeriods(3)"
                                    << "txtTx2Pause(1)"
                                    << "15"
                                    << "up"
                                    << "15";
    QTest::newRow("tx pause 0 down") << "cmdTx1"
                                     << "spnTonePeriods(0)"
                                     << "txtTx1Pause(0)"
                                     << "0"
                                     << "down"
                                     << "0";
    // An empty pause counts as 0: down stays at 0, and up in the next row gives 1.
    QTest::newRow("rx pause empty down") << "cmdRx"
                                         << "spnRxPause(1)"
                                         << "txtRx1Pause(1)"
                                         << ""
                                         << "down"
                                         << "0";
    QTest::newRow("rx pause empty up") << "cmdRx"
                                       << "spnRxPause(1)"
                                       << "txtRx1Pause(1)"
                                       << ""
                                       << "up"
                                       << "1";
    QTest::newRow("rx pause down") << "cmdRx"
                                   << "spnRxPause(2)"
                                   << "txtRx1Pause(2)"
                                   << "3"
                                   << "down"
                                   << "2";
    QTest::newRow("rx pause 15 up") << "cmdRx"
                                    << "spnRxPause(0)"
                                    << "txtRx1Pause(0)"
                                    << "15"
                                    << "up"
                                    << "15";
}

// The control beside a spinner is a label for the tones and a line edit for the pauses, so it is
// fetched as a plain widget and cast where its text is set and read.
void TelegramEditorsTest::spinners()
{
    QFETCH(QString, command);
    QFETCH(QString, spinner);
    QFETCH(QString, shows);
    QFETCH(QString, before);
    QFETCH(QString, arrow);
    QFETCH(QString, after);
    QVERIFY(startWith());
    QWidget *editor = command == "cmdTx1" ? static_cast<QWidget *>(open<frmTx1>("cmdTx1"))
                                          : static_cast<QWidget *>(open<frmRx1>("cmdRx"));
    QVERIFY(editor);
    QWidget *spin = child<QWidget>(editor, spinner);
    QVERIFY(spin);
    QWidget *value = child<QWidget>(editor, shows);
    if (auto *label = qobject_cast<QLabel *>(value))
        label->setText(before);
    else
        qobject_cast<QLineEdit *>(value)->setText(before);
    // The arrows are tool buttons inside the spinner, found by their object names "up" and "down".
    spin->findChild<QToolButton *>(arrow)->click();
    if (auto *label = qobject_cast<QLabel *>(value))
        QCOMPARE(label->text(), after);
    else
        QCOMPARE(qobject_cast<QLineEdit *>(value)->text(), after);
}

// Presses the default buttons of all three editors and checks the boxes, then closes the transmit
// and receive editors and checks fields of their rows. No answers are prepared for the closing
// questions, so the stored values also depend on what the scripted dialogs answer by themselves.
void TelegramEditorsTest::defaults()
{
    QVERIFY(startWith());
    auto *tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    // Set beforehand, so that the default has something to clear.
    child<QCheckBox>(tx, QStringLiteral("Check3D1(17)"))->setChecked(true);
    // Button indexes start at 0, so this is set 3.
    child<QPushButton>(tx, QStringLiteral("cmdDefault(2)"))->click();
    QCOMPARE(child(tx, QStringLiteral("txtTx3Repeater"))->text(), QStringLiteral("6E0E0"));
    QCOMPARE(child(tx, QStringLiteral("txtTx3transmit"))->text(), QStringLiteral("6EXEX"));
    QCOMPARE(child(tx, QStringLiteral("txtTx3NoOfId"))->text(), QStringLiteral("5"));
    QCOMPARE(child(tx, QStringLiteral("txtTx3ReturId"))->text(), QStringLiteral("6E0E3"));
    QCOMPARE(child(tx, QStringLiteral("txtTx3Pause(0)"))->text(), QStringLiteral("1"));
    QCOMPARE(child(tx, QStringLiteral("txtTx3Pause(1)"))->text(), QStringLiteral("0"));
    QCOMPARE(child<QLabel>(tx, QStringLiteral("lblTx3Seprator"))->text(), QStringLiteral("Tone B"));
    QVERIFY(!child<QCheckBox>(tx, QStringLiteral("Check3D1(17)"))->isChecked());
    QVERIFY(child<QRadioButton>(tx, QStringLiteral("optPTT(2)"))->isChecked());
    QVERIFY(child(tx, QStringLiteral("txtTx1Repeater"))->text().isEmpty()); // other sets stay
    tx->close();
    QCOMPARE(stored("Tx", "Tx3ReturId").toString(), QStringLiteral("6E0E3"));
    // 0 stands for None, which the editor shows as optPTT(2).
    QCOMPARE(stored("Tx", "TXNonePTTHM").toInt(), 0);

    auto *rx = open<frmRx1>("cmdRx");
    QVERIFY(rx);
    for (int i = 0; i < 3; ++i)
        child<QPushButton>(rx, QStringLiteral("cmdDefault(%1)").arg(i))->click();
    // Call and acknowledge telegram get the same default in each set.
    const char *calls[] = { "6E0E1", "6E0E2", "6E0E3" };
    const char *rings[] = { "1", "2", "0" };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child(rx, QStringLiteral("txtRx1Call(%1)").arg(i))->text(), QLatin1String(calls[i]));
        QCOMPARE(child(rx, QStringLiteral("txtRx1Ack(%1)").arg(i))->text(), QLatin1String(calls[i]));
        QCOMPARE(child(rx, QStringLiteral("txtRx1RingNumber(%1)").arg(i))->text(), QLatin1String(rings[i]));
        QCOMPARE(child(rx, QStringLiteral("txtRx1Freq(%1)").arg(i))->text(), QStringLiteral("1000"));
        QCOMPARE(child(rx, QStringLiteral("txtRx1RingLevel(%1)").arg(i))->text(), QStringLiteral("8"));
    }
    QVERIFY(child<QCheckBox>(rx, QStringLiteral("chkRxOpen(0)"))->isChecked());
    QVERIFY(child<QCheckBox>(rx, QStringLiteral("chkRxExternAlarm(1)"))->isChecked());
    for (const char *name : { "chkRxOpen(2)", "chkRxExternAlarm(2)", "chkEnaCallForward(2)", "chkCallIdPause(2)" })
        QVERIFY(!child<QCheckBox>(rx, QLatin1String(name))->isChecked());
    rx->close();
    QCOMPARE(stored("List", "Rx2CallTlgr").toString(), QStringLiteral("6E0E2"));
    // A checked box is stored as -1, not as 1.
    QCOMPARE(stored("List", "Rx1SpeakerStatus").toInt(), -1);

    auto *dial = open<frmDial>("cmdDial");
    QVERIFY(dial);
    // The last box is filled first, to show that the default empties the whole range and not just
    // its beginning.
    child(dial, QStringLiteral("txtDial(19)"))->setText(QStringLiteral("123"));
    child<QPushButton>(dial, QStringLiteral("cmdDefault(1)"))->click();
    for (int k = 0; k < 20; ++k) {
        QVERIFY(child(dial, QStringLiteral("txtDial(%1)").arg(k))->text().isEmpty());
        QCOMPARE(child(dial, QStringLiteral("txtDialTyp(%1)").arg(k))->text(), QStringLiteral("0"));
    }
}

// Values that the editor shows differently from how they are stored must not be written back in
// the shown form. A channel of 0 appears as an empty box, and an empty pause would become "00" by
// its leave rule if it were treated as edited.
void TelegramEditorsTest::goToChannelZeroShowsEmpty()
{
    QVERIFY(startWith({}, { { "TxGoToCh", "0" }, { "Tx1Pause", "" } }));
    auto *tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    QVERIFY(child(tx, QStringLiteral("txtTx2GoToCh"))->text().isEmpty());
    tx->close();
    // Nothing was edited: the rows stay as they were and no question is asked.
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    QCOMPARE(stored("Tx", "TxGoToCh").toString(), QStringLiteral("0"));
    QCOMPARE(stored("Tx", "Tx1Pause").toString(), QString());
}

// 9 and 10 are the two sides of the change. They have to be compared as numbers, since as text
// "10" sorts before "9". An empty version gets the newer layout.
void TelegramEditorsTest::receiveLayoutFollowsSoftwareVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("positions");
    QTest::newRow("9") << "9" << false;
    QTest::newRow("10") << "10" << true;
    QTest::newRow("empty") << "" << true;
}

// The two layouts exclude each other: either the acknowledge lengths can be edited, or the
// position check boxes are shown.
void TelegramEditorsTest::receiveLayoutFollowsSoftwareVersion()
{
    QFETCH(QString, version);
    QFETCH(bool, positions);
    QVERIFY(startWith({ { "SWVersion", version } }));
    auto *rx = open<frmRx1>("cmdRx");
    QVERIFY(rx);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(child(rx, QStringLiteral("txtRxAckLen(%1)").arg(i))->isEnabled(), !positions);
    // isVisibleTo() asks whether the box would show when the editor does, so the answer does not
    // depend on the state of the editor's own window.
    for (const char *name : { "Check3D1(0)", "chkDspToneIdPos1(3)", "chkDspToneIdPos2(7)" })
        QCOMPARE(child<QCheckBox>(rx, QLatin1String(name))->isVisibleTo(rx), positions);
    // From version 10 on, the acknowledge telegram is not checked against its length.
    QLineEdit *ack = child(rx, QStringLiteral("txtRx1Ack(0)"));
    // Two digits against a length of 5 are an error in version 9 and pass without a message from
    // version 10 on.
    child(rx, QStringLiteral("txtRxAckLen(0)"))->setText(QStringLiteral("5"));
    ack->setText(QStringLiteral("12"));
    leave(ack);
    QCOMPARE(m_fixture->dialogs.lines().isEmpty(), positions);
}

// The display identity is made of the received digits at the places where set 1 transmits an X.
// With "6EXEX" these are the third and the fifth: "61234" gives 2 and 4. In "6EE12" the third
// digit is an E, which repeats the digit before it, so it counts as 6 and the result is "62".
void TelegramEditorsTest::receiveClosingRewritesIdentities_data()
{
    QTest::addColumn<QString>("rxCall");
    QTest::addColumn<QString>("displayId");
    QTest::newRow("61234") << "61234"
                           << "24";
    QTest::newRow("6E0E1") << "6E0E1"
                           << "01";
    QTest::newRow("6EE12") << "6EE12"
                           << "62";
}

// Closing the receive editor also rewrites the display identity in List and the identities in Tx.
// The three sets cover three cases: a changed call with a stored identity, a changed call with an
// empty one, and an unchanged call.
void TelegramEditorsTest::receiveClosingRewritesIdentities()
{
    QFETCH(QString, rxCall);
    QFETCH(QString, displayId);
    QVERIFY(startWith({ { "DisplayId", "77" } },
        { { "Tx1Transmit", "6EXEX" }, { "Tx1NoOftones", "5" }, { "Tx1ReturId", "99999" }, { "Tx3ReturId", "88" } }));
    auto *rx = open<frmRx1>("cmdRx");
    QVERIFY(rx);
    // Calls 1 and 2 are typed anew; call 3 is left alone on purpose.
    for (int i : { 0, 1 }) {
        QLineEdit *call = child(rx, QStringLiteral("txtRx1Call(%1)").arg(i));
        call->clear();
        QTest::keyClicks(call, i == 0 ? rxCall : QStringLiteral("123"));
        leave(call);
    }
    rx->close();
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    QCOMPARE(stored("List", "Rx1CallTlgr").toString(), rxCall);
    // The acknowledge telegram was not typed; it follows the call when the call box is left.
    QCOMPARE(stored("List", "Rx1AckTlgr").toString(), rxCall);
    QCOMPARE(stored("List", "DisplayId").toString(), displayId);
    // The old identity 99999 is replaced by the new call of set 1.
    QCOMPARE(stored("Tx", "Tx1ReturId").toString(), rxCall);
    QVERIFY(stored("Tx", "Tx2ReturId").toString().isEmpty()); // empty stays empty
    QCOMPARE(stored("Tx", "Tx3ReturId").toString(), QStringLiteral("88")); // set 3's call was not changed
}

// Each X takes the digit at its place in the received call, and an E in that call stands for the
// digit before it: "6E0E1" reads 6, 6, 0, 0, 1, so five X give "66001".
void TelegramEditorsTest::displayIdentity_data()
{
    QTest::addColumn<QString>("transmit");
    QTest::addColumn<int>("tones");
    QTest::addColumn<QString>("rxCall");
    QTest::addColumn<QString>("identity");
    QTest::newRow("6EXEX") << "6EXEX" << 5 << "61234"
                           << "24";
    QTest::newRow("lower case marks") << "6exef" << 5 << "61234"
                                      << "24";
    QTest::newRow("repeat digits") << "XXXXX" << 5 << "6E0E1"
                                   << "66001";
    // Only the first four tones count, so the X at the fifth place is not used.
    QTest::newRow("tones limit") << "6EXEX" << 4 << "61234"
                                 << "2";
    // Nine X would give nine digits; the result ends after eight.
    QTest::newRow("at most 8") << "XXXXXXXXX" << 9 << "123456789"
                               << "12345678";
    // The received call has no fifth digit, so the second X adds nothing.
    QTest::newRow("short receive call") << "6EXEX" << 5 << "612"
                                        << "2";
    QTest::newRow("no marks") << "12345" << 5 << "61234"
                              << "";
}

// Calls the static function directly, without a window or a setup.
void TelegramEditorsTest::displayIdentity()
{
    QFETCH(QString, transmit);
    QFETCH(int, tones);
    QFETCH(QString, rxCall);
    QFETCH(QString, identity);
    QCOMPARE(frmRx1::displayIdentity(transmit, tones, rxCall), identity);
}

// The two parts of a short dial are ten boxes apart: box 3 goes with box 13. Enter moves from the
// first part to the second and back, with the key of the main block as well as that of the number
// pad.
void TelegramEditorsTest::enterMovesBetweenDialParts()
{
    QVERIFY(startWith());
    auto *dial = open<frmDial>("cmdDial");
    QVERIFY(dial);
    // The test reads the real focus, which needs an active window.
    QApplication::setActiveWindow(dial);
    QVERIFY(QTest::qWaitForWindowActive(dial));
    QLineEdit *first = child(dial, QStringLiteral("txtDial(3)"));
    QLineEdit *second = child(dial, QStringLiteral("txtDial(13)"));
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("12"));
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
    QTest::keyClick(second, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), first);
    // Backspace is refused with the error sound.
    QTest::keyClick(first, Qt::Key_Backspace);
    QCOMPARE(first->text(), QStringLiteral("12"));
    QCOMPARE(m_fixture->dialogs.errorSounds, 1);
}

// The transmit editor's own save writes inside the transaction that opened with the editor.
// Answering No on closing takes back everything since then, the saved 222 included, so the row
// shows 111 again.
void TelegramEditorsTest::noToSaveChangeKeepsTheDatabase()
{
    QVERIFY(startWith({}, { { "Tx1RepTlgr", "111" } }));
    auto *tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    child(tx, QStringLiteral("txtTx1Repeater"))->setText(QStringLiteral("222"));
    child<QPushButton>(tx, QStringLiteral("cmdSave"))->click();
    // A further edit after the save, so that the closing question covers both a saved and an
    // unsaved change.
    child<QRadioButton>(tx, QStringLiteral("optPTT(3)"))->click();
    m_fixture->dialogs.answerNext(UserDialogs::No);
    tx->close();
    // The one line also shows that cmdSave itself asked nothing.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Save Change ?" });
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
    QCOMPARE(stored("Tx", "Tx1RepTlgr").toString(), QStringLiteral("111"));
    QVERIFY(stored("Tx", "TXNonePTTHM").isNull());
}

// The box indexes start at 0 while the fields of List count from 1: box 2 is Rx3. For the short
// dials, box 17 is the second part of dial 7.
void TelegramEditorsTest::noToCommitChangeKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("field");
    QTest::newRow("receive") << "cmdRx"
                             << "txtRx1Freq(2)"
                             << "List"
                             << "Rx3RingFreq";
    QTest::newRow("short dial") << "cmdDial"
                                << "txtDial(17)"
                                << "Dial"
                                << "Dial7lt";
}

// These two editors keep no transaction open, so their question comes with cmdSave and not on
// closing. No throws the edit away at once, and closing afterwards must not bring it back.
void TelegramEditorsTest::noToCommitChangeKeepsTheDatabase()
{
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, field);
    QVERIFY(startWith());
    QWidget *editor = command == "cmdRx" ? static_cast<QWidget *>(open<frmRx1>("cmdRx"))
                                         : static_cast<QWidget *>(open<frmDial>("cmdDial"));
    QVERIFY(editor);
    QLineEdit *edit = child(editor, box);
    edit->setText(QStringLiteral("1234"));
    m_fixture->dialogs.answerNext(UserDialogs::No);
    child<QPushButton>(editor, QStringLiteral("cmdSave"))->click();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Commit Change ?" });
    QVERIFY(edit->text().isEmpty()); // the stored value is shown again
    editor->close();
    QCOMPARE(m_fixture->dialogs.lines().size(), 1); // closing writes without asking
    // The field must still be NULL: an empty string would mean that closing had written the
    // emptied box.
    QVERIFY(stored(qPrintable(table), qPrintable(field)).isNull());
}

// The QPointers turn null when an editor is deleted, so the checks show that it is gone and not
// merely hidden.
void TelegramEditorsTest::unloadEditorsClosesThem()
{
    QVERIFY(startWith());
    QPointer<frmTx1> tx = open<frmTx1>("cmdTx1");
    QVERIFY(tx);
    child(tx, QStringLiteral("txtTx2ReturId"))->setText(QStringLiteral("4"));
    // Opening another editor closes this one, which ends its transaction first.
    QPointer<frmDial> dial = open<frmDial>("cmdDial");
    QVERIFY(dial);
    // open() cleared pending deletions before its click, and that click is what closes the
    // transmit editor, so its deletion is still waiting here.
    settle();
    QVERIFY(!tx);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Corvane: Save Change ?" });
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
    // The edit survives although the editor was closed by a command and not by the user.
    QCOMPARE(stored("Tx", "Tx2ReturId").toString(), QStringLiteral("4"));
    m_fixture->window()->UnloadEditors();
    settle();
    QVERIFY(!dial);
}

// Each row names the byte that an edit must change, the bits of it to look at and their value
// afterwards. The set indexes start at 0, so txSet(1) belongs to the boxes of set 2. Telegram
// digits are packed two to a byte, the first in the upper half: "4711" begins with 0x47 and "9a"
// is 0x9A.
void TelegramEditorsTest::editChangesBuiltImage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value"); // typed into a box; a check box or option is clicked
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    QTest::newRow("tx identity 2") << "cmdTx1"
                                   << "txtTx2ReturId"
                                   << "4711" << Eep::txSet(1) + Eep::TxField::Identity << 0xFF << 0x47;
    QTest::newRow("tx mode Ptt+HM") << "cmdTx1"
                                    << "optPTT(1)"
                                    << "" << Eep::TxMode << Eep::TxModeMask << Eep::TxModeBits[1];
    QTest::newRow("rx speaker 3") << "cmdRx"
                                  << "chkRxOpen(2)"
                                  << "" << Eep::rxSet(2) + Eep::RxField::Flags << Eep::RxFlagSpeaker
                                  << Eep::RxFlagSpeaker;
    // The whole byte is compared, so the row also fails if the 20 were to reach the upper half:
    // limited to 15 it has to be exactly 0x0F.
    QTest::newRow("rx pause 3 above 15") << "cmdRx"
                                         << "txtRx1Pause(2)"
                                         << "20" << Eep::rxSet(2) + Eep::RxField::Pause << 0xFF << 0x0F;
    QTest::newRow("rx call 3") << "cmdRx"
                               << "txtRx1Call(2)"
                               << "54321" << Eep::rxSet(2) + Eep::RxField::Call << 0xFF << 0x54;
    QTest::newRow("short dial 5") << "cmdDial"
                                  << "txtDial(5)"
                                  << "9a" << Eep::shortDial(5) << 0xFF << 0x9A;
}

// Follows an edit all the way: build the image, change one control, save, close, build again and
// look at the same byte. It works on the setup that the window shows after the start, not on one
// made by startWith().
void TelegramEditorsTest::editChangesBuiltImage()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(int, address);
    QFETCH(int, mask);
    QFETCH(int, expected);
    QVERIFY(m_fixture->start(true));
    m_id = m_fixture->window()->state().gCurrentId;
    frmCorvane &window = *m_fixture->window();
    // The build gets dialogs of its own, so its messages do not mix with those of the editors. The
    // result goes into the window's images, where both checks read it.
    const auto build = [&] {
        ScriptedDialogs quiet;
        SetupBuild builder(window.database(), window.images(), quiet, m_id);
        return builder.EEPromData();
    };
    QVERIFY(build());
    // If the image held the expected value already, the edit could not be seen to have any effect.
    QVERIFY((window.images().EepStaging[address] & mask) != expected);

    QWidget *editor = command == "cmdTx1" ? static_cast<QWidget *>(open<frmTx1>("cmdTx1"))
        : command == "cmdRx"              ? static_cast<QWidget *>(open<frmRx1>("cmdRx"))
                                          : static_cast<QWidget *>(open<frmDial>("cmdDial"));
    QVERIFY(editor);
    QWidget *target = child<QWidget>(editor, control);
    QVERIFY(target);
    // A box is emptied, typed into and left, so that the key rules and the leave rule both act on
    // the value. Anything else here is a check box or an option and gets a click.
    if (auto *box = qobject_cast<QLineEdit *>(target)) {
        box->clear();
        QTest::keyClicks(box, value);
        leave(box);
    } else {
        qobject_cast<QAbstractButton *>(target)->click();
    }
    child<QPushButton>(editor, QStringLiteral("cmdSave"))->click();
    child<QPushButton>(editor, QStringLiteral("cmdExit"))->click();
    settle();
    // The transmit editor's transaction must have ended, so that the second build reads rows that
    // are stored for good.
    QVERIFY(!window.editorTransaction().isOpen());
    QVERIFY(build());
    QCOMPARE(window.images().EepStaging[address] & mask, expected);
}

QTEST_MAIN(TelegramEditorsTest)
#include "tst_telegrameditors.moc"
