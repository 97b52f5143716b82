// SPDX-License-Identifier: GPL-3.0-or-later
// The general editor frmMisc and the register editor frmRegister on the current setup: opening,
// key filters and limits, the tone system, the spinners, the questions on closing, what is
// stored and what the built image then holds.
#include "AppFixture.h"

#include "EepLayout.h"
#include "RecordNavigator.h"
#include "SetupBuild.h"
#include "SetupDefaults.h"
#include "frmMisc.h"
#include "frmRegister.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Types text as a keyboard does: one key a character, a character beyond the BMP being one key.
void typeKeys(QWidget *box, const QString &text)
{
    // The loop moves on by the length it just sent, so a surrogate pair goes out as one key. For
    // "1\U0001F600", three UTF-16 units, it sends two keys: i runs 0, 1, 3. Sent unit by unit, the
    // pair would reach the filter as two halves, and the sound counts in keysAndLimits would no
    // longer mean one per refused character.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length;
    }
}

} // namespace

// Drives both editors through their widgets, found by object name, and then checks three results:
// the lines and sounds the scripted dialogs noted, the row in List, and the EEPROM image built
// from that row. A name such as "mskCCIR(0)" is a plain object name, parentheses and number
// included, so renaming a widget breaks the lookups here without a compile error.
class GeneralEditorsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before each data row as well as before each test function, so rows may
    // change the database, queue answers or create triggers without reaching the next row.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    // QtTest runs this after a failed check too, so the old fixture is gone before init builds the
    // next one.
    void cleanup() { m_fixture.reset(); }

    void openingWithoutRowReportsIt_data();
    void openingWithoutRowReportsIt();
    void opensFromButtonAndMenu_data();
    void opensFromButtonAndMenu();
    void keysAndLimits_data();
    void keysAndLimits();
    void pastedTextIsChecked_data();
    void pastedTextIsChecked();
    void navigatorCaption();
    void helpTexts_data();
    void helpTexts();
    void closingGeneralAsksForCountedChanges_data();
    void closingGeneralAsksForCountedChanges();
    void defaultsOfGeneralEditor();
    void untouchedEmptyFieldsStayNull_data();
    void untouchedEmptyFieldsStayNull();
    void zveiDisablesCcirAndClosingAsks();
    void noToSaveChangeRollsBack();
    void registerSaveCommits();
    void defaultsOfRegisterEditor();
    void nominalLengthAbove255_data();
    void nominalLengthAbove255();
    void editorWithAFocusedBoxIsDestroyedCleanly();
    void spinners_data();
    void spinners();
    void softwareVersionShowsLaterTimelags_data();
    void softwareVersionShowsLaterTimelags();
    void decoderLagIsReachableBelowVersion10();
    void unloadEditorsClosesThem();
    void refusedWriteIsShown_data();
    void refusedWriteIsShown();
    void savedEditChangesImage_data();
    void savedEditChangesImage();

private:
    // Gives null when the start fails, which is why the tests wrap it in QVERIFY before they touch
    // the window.
    frmCorvane *startDemo();
    // Gives the visible editor, or null when none came up. The command is the object name of a
    // push button; the menu items have no QPushButton and cannot be opened this way.
    QWidget *open(const char *command);
    // The result is null when the editor has no line edit of that name. Callers pass a QByteArray
    // from toLatin1() directly: it lives until the end of the calling statement, which is long
    // enough because the name is not kept.
    QLineEdit *box(QWidget *editor, const char *name) const
    {
        return editor->findChild<QLineEdit *>(QLatin1String(name));
    }
    // Looks for QAbstractButton, so one helper serves the push buttons as well as the radio
    // buttons of the tone system.
    void click(QWidget *editor, const char *name) const
    {
        QTest::mouseClick(editor->findChild<QAbstractButton *>(QLatin1String(name)), Qt::LeftButton);
    }
    void closeEditor(QWidget *editor);
    void setSoftwareVersion(const QString &version);
    QVariant listField(const char *field);
    // Read anew at each call from the main window's state, so the fixture must have started its
    // window before this or listField is used.
    qint64 currentId() const { return m_fixture->window()->state().gCurrentId; }

    // Null outside a running test: init fills it and cleanup empties it.
    std::unique_ptr<AppFixture> m_fixture;
};

// Starts the window with start(true), the setup whose values the tests below expect, such as tone
// system CCIR and check sum "00".
frmCorvane *GeneralEditorsTest::startDemo()
{
    frmCorvane *window = m_fixture->start(true);
    // Drops what the dialogs noted during the start, so that a test can compare the whole list of
    // lines with just the ones it caused itself.
    if (window)
        m_fixture->dialogs.clear();
    return window;
}

// Clicks the main window's button and looks for the editor that belongs to it.
QWidget *GeneralEditorsTest::open(const char *command)
{
    QTest::mouseClick(m_fixture->child<QPushButton>(command), Qt::LeftButton);
    // Any command other than "cmdMisc" is taken to mean the register editor, so a third editor
    // would need its own case here.
    const char *name = qstrcmp(command, "cmdMisc") == 0 ? "frmMisc" : "frmRegister";
    QWidget *editor = m_fixture->window()->findChild<QWidget *>(QLatin1String(name));
    // An editor that exists but is hidden counts as not opened. Callers that use the result
    // without a check rely on the editor having come up.
    return editor && editor->isVisible() ? editor : nullptr;
}

// Closes the editor and has it destroyed before the next statement. If the test has changed a
// value that the editor asks about, the answer must be queued with answerNext first, because the
// question comes inside close().
void GeneralEditorsTest::closeEditor(QWidget *editor)
{
    editor->close();
    // Qt holds deferred deletes back until an event loop gets to them, and the test runs none
    // here. Without this, the next findChild by the same name could still meet the closed editor.
    // The caller's pointer must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads one column of the current setup's row straight from the database, so a test sees what was
// stored and not what a box shows.
QVariant GeneralEditorsTest::listField(const char *field)
{
    // SQL cannot bind a column name, so it is put into the text, while the ID is bound as usual.
    // The field must therefore be a column name from the tests themselves.
    return m_fixture->value(
        QStringLiteral("SELECT %1 FROM List WHERE ID = ?").arg(QLatin1String(field)), { currentId() });
}

// The two editors word their message differently, down to the punctuation, and the text is
// compared exactly.
void GeneralEditorsTest::openingWithoutRowReportsIt_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("line");
    QTest::newRow("general") << "mnuActionMisc"
                             << "ERROR: No Miscl Table found";
    QTest::newRow("register") << "mnuActionRegister"
                              << "ERROR!: No Register Table Found ?";
}

void GeneralEditorsTest::openingWithoutRowReportsIt()
{
    QFETCH(QString, item);
    QFETCH(QString, line);
    QVERIFY(m_fixture->start()); // an empty database: no current setup
    m_fixture->dialogs.clear();
    // The editors are opened by menu here: the actions are expected to be enabled even without a
    // current setup, so it is the editor that has to notice that there is no row.
    QAction *action = m_fixture->window()->findChild<QAction *>(item);
    QVERIFY(action->isEnabled());
    action->trigger();
    // Joining the lines makes a second message fail the comparison too, and a failure then prints
    // everything that was shown.
    QCOMPARE(m_fixture->dialogs.lines().join(QLatin1Char('|')), line);
    // The refused editor may still be waiting for its deferred delete; it has to be carried out
    // before the search below can tell whether an editor was left behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searches by type instead of by name, so an editor left behind is found whether it is visible
    // or not, and one check serves both data rows.
    QVERIFY(!m_fixture->window()->findChild<ListRowEditor *>());
    // The register editor's transaction ended with it.
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
}

// Each editor has two ways in, a push button (cmd) and a menu action (mnu), and both must lead to
// the same window and caption.
void GeneralEditorsTest::opensFromButtonAndMenu_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cmdMisc") << "cmdMisc"
                             << "frmMisc"
                             << "General Setup";
    QTest::newRow("mnuActionMisc") << "mnuActionMisc"
                                   << "frmMisc"
                                   << "General Setup";
    QTest::newRow("cmdRegister") << "cmdRegister"
                                 << "frmRegister"
                                 << "Registers";
    QTest::newRow("mnuActionRegister") << "mnuActionRegister"
                                       << "frmRegister"
                                       << "Registers";
}

void GeneralEditorsTest::opensFromButtonAndMenu()
{
    QFETCH(QString, command);
    QFETCH(QString, editor);
    QFETCH(QString, caption);
    QVERIFY(startDemo());
    // A push button and an action have only QObject in common, so the control is looked up as
    // that, and the cast below decides how to set it off.
    QObject *control = m_fixture->window()->findChild<QObject *>(command);
    if (auto *button = qobject_cast<QPushButton *>(control)) {
        QVERIFY(button->isEnabled());
        button->click();
    } else {
        qobject_cast<QAction *>(control)->trigger();
    }
    auto *window = m_fixture->window()->findChild<QWidget *>(editor);
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), caption);
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    // The register editor holds a transaction from the moment it opens and the general editor
    // holds none. That is why No can undo values the register editor has already written, as
    // noToSaveChangeRollsBack expects.
    QCOMPARE(m_fixture->window()->editorTransaction().isOpen(), editor == QLatin1String("frmRegister"));
    // Both editors have these four controls under the same names, so the other tests can click
    // "cmdSave" or "cmdExit" without asking which editor is open.
    for (const char *name : { "panHelpTip", "cmdDefault", "cmdSave", "cmdExit" })
        QVERIFY2(window->findChild<QWidget *>(QLatin1String(name)), name);
    // The navigator is the exception to the shared names: "datMisc" in one editor, "dataRegister"
    // in the other.
    QVERIFY(window->findChild<RecordNavigator *>(editor == QLatin1String("frmMisc") ? "datMisc" : "dataRegister"));
}

// The sounds column counts refused characters. A character the box accepts in kind but has no room
// for is dropped silently, so it adds no sound.
void GeneralEditorsTest::keysAndLimits_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("sounds");
    QTest::newRow("hex upper-cased") << "cmdMisc"
                                     << "txtCheckSum"
                                     << "a"
                                     << "A" << 0;
    QTest::newRow("hex refuses G") << "cmdMisc"
                                   << "txtCheckSum"
                                   << "G"
                                   << "" << 1;
    // Shows both rules at once: 1 and f are taken, z is refused with a sound, and 2 finds the box
    // full and is dropped without one. That leaves "1F" and one sound.
    QTest::newRow("hex of two") << "cmdMisc"
                                << "txtEnableFactuary"
                                << "1fz2"
                                << "1F" << 1;
    QTest::newRow("version hex") << "cmdMisc"
                                 << "txtSWVersion"
                                 << "0b"
                                 << "0B" << 0;
    QTest::newRow("revision hex") << "cmdMisc"
                                  << "txtRev"
                                  << "x1"
                                  << "1" << 1;
    QTest::newRow("channel digits only") << "cmdMisc"
                                         << "txtLastChannel"
                                         << "a7"
                                         << "7" << 1;
    QTest::newRow("volume digits only") << "cmdMisc"
                                        << "txtEarVolume(0)"
                                        << "1F2"
                                        << "12" << 1;
    QTest::newRow("custom name any, 8") << "cmdMisc"
                                        << "txtCustomName"
                                        << "abc-def/xyz"
                                        << "abc-def/" << 0;
    QTest::newRow("serial number 8") << "cmdMisc"
                                     << "txtSerialNumber"
                                     << "1234567890"
                                     << "12345678" << 0;
    QTest::newRow("display id 5") << "cmdMisc"
                                  << "txtDisplayId"
                                  << "ab 123"
                                  << "ab 12" << 0;
    QTest::newRow("not used 5") << "cmdMisc"
                                << "txtNotUsed"
                                << "zzzzzz"
                                << "zzzzz" << 0;
    // A text field holds one Latin-1 byte a character: what has no such byte is refused.
    QTest::newRow("custom name refuses what no byte holds")
        << "cmdMisc"
        << "txtCustomName" << QString::fromUtf8("Ωé€x") << QString::fromUtf8("éx") << 2;
    // The highest Latin-1 character, ÿ at U+00FF, is still taken, while the Cyrillic letter before
    // it is refused.
    QTest::newRow("serial number refuses Cyrillic")
        << "cmdMisc"
        << "txtSerialNumber" << QString::fromUtf8("Я1ÿ") << QString::fromUtf8("1ÿ") << 1;
    QTest::newRow("display id refuses the euro") << "cmdMisc"
                                                 << "txtDisplayId" << QString::fromUtf8("€5") << "5" << 1;
    QTest::newRow("not used refuses a dash above Latin-1") << "cmdMisc"
                                                           << "txtNotUsed" << QString::fromUtf8("a–b") << "ab" << 1;
    // One sound, not two: the character takes two UTF-16 units but arrives as a single key, see
    // typeKeys.
    QTest::newRow("display id refuses a character beyond the BMP")
        << "cmdMisc"
        << "txtDisplayId" << QString::fromUtf8("1\U0001F600") << "1" << 1;
    QTest::newRow("digit box refuses letters") << "cmdRegister"
                                               << "mskCCIR(0)"
                                               << "1a2"
                                               << "12" << 1;
    QTest::newRow("4 digits") << "cmdRegister"
                              << "mskCCIR(1)"
                              << "12345"
                              << "1234" << 0;
    QTest::newRow("5 digits") << "cmdRegister"
                              << "mskRegTimelag(2)"
                              << "123456"
                              << "12345" << 0;
    // The dash is refused with a sound, 1 and 2 fill the box, and 3 is dropped in silence.
    QTest::newRow("2 digits") << "cmdRegister"
                              << "mskCallSeqNo(1)"
                              << "1-23"
                              << "12" << 1;
    QTest::newRow("3 digits") << "cmdRegister"
                              << "mskTxKeyOn"
                              << "4567"
                              << "456" << 0;
}

void GeneralEditorsTest::keysAndLimits()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, sounds);
    QVERIFY(startDemo());
    QWidget *editor = open(command.toLatin1());
    QVERIFY(editor);
    QLineEdit *edit = box(editor, control.toLatin1());
    QVERIFY(edit && edit->isEnabled());
    // The box opens with the stored value. Without clearing it the length limit would cut off the
    // typed text early.
    edit->clear();
    // QTest::keyClicks would send the text one QChar at a time and so split a pair of surrogates;
    // typeKeys keeps it whole.
    typeKeys(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(m_fixture->dialogs.errorSounds, sounds);
    // Backspace is always taken.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // chopped() must not be asked for more characters than there are, hence the case for an empty
    // text. With "12" shown, "1" must remain; with nothing shown, the box stays empty.
    QCOMPARE(edit->text(), shown.chopped(shown.isEmpty() ? 0 : 1));
    // The count must not have moved, not even when Backspace met an empty box.
    QCOMPARE(m_fixture->dialogs.errorSounds, sounds);
}

// A paste is taken or refused as a whole, unlike typing. "1a" typed into mskCCIR(0) would leave
// the 1, but pasted it leaves nothing.
void GeneralEditorsTest::pastedTextIsChecked_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("hex refuses letters") << "cmdMisc"
                                         << "txtCheckSum"
                                         << "zz"
                                         << "";
    QTest::newRow("hex takes digits") << "cmdMisc"
                                      << "txtCheckSum"
                                      << "7E"
                                      << "7E";
    QTest::newRow("digits refuse letters") << "cmdRegister"
                                           << "mskCCIR(0)"
                                           << "1a"
                                           << "";
    QTest::newRow("digits take digits") << "cmdRegister"
                                        << "mskCCIR(0)"
                                        << "12"
                                        << "12";
    QTest::newRow("any") << "cmdMisc"
                         << "txtCustomName"
                         << "a-b c"
                         << "a-b c";
    QTest::newRow("text takes Latin-1") << "cmdMisc"
                                        << "txtSerialNumber" << QString::fromUtf8("Müß-1")
                                        << QString::fromUtf8("Müß-1");
    QTest::newRow("text refuses what no byte holds") << "cmdMisc"
                                                     << "txtCustomName" << QString::fromUtf8("Ωé€x") << "";
    QTest::newRow("text refuses a character beyond the BMP")
        << "cmdMisc"
        << "txtDisplayId" << QString::fromUtf8("1\U0001F600") << "";
}

void GeneralEditorsTest::pastedTextIsChecked()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QVERIFY(startDemo());
    QLineEdit *edit = box(open(command.toLatin1()), control.toLatin1());
    edit->clear();
    QGuiApplication::clipboard()->setText(pasted);
    // Pastes with the keyboard shortcut, since setText() would go round the check that is under
    // test.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), shown);
    // A refused paste leaves what the box held.
    edit->setText(QStringLiteral("1"));
    // Puts the cursor behind the 1 without selecting it, so that an accepted paste is added to the
    // text instead of replacing it.
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    // One expression covers both outcomes. A refused paste has an empty expected text, so "1"
    // remains; an accepted one follows the 1, as in "1Müß-1". The cut to maxLength() mirrors
    // QLineEdit, which shortens inserted text that does not fit.
    QCOMPARE(edit->text(), (QStringLiteral("1") + shown).left(edit->maxLength()));
}

// The navigator's caption is put together from the setup's row. A row without a first name gives
// the error caption and one error sound instead.
void GeneralEditorsTest::navigatorCaption()
{
    QVERIFY(startDemo());
    QWidget *editor = open("cmdMisc");
    QCOMPARE(
        editor->findChild<RecordNavigator *>("datMisc")->caption(), QStringLiteral("Fire Brigade, VHF1 CCIR 12.5 kHz"));
    QCOMPARE(m_fixture->dialogs.errorSounds, 0);
    // The editor has to go before the row is changed, so that the next open() builds a new one
    // that reads the row again.
    closeEditor(editor);

    // Sets the column to NULL in the database itself, so the missing name does not depend on what
    // an editor would store for an empty box.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE List SET FirstName = NULL WHERE ID = ?"), { currentId() }));
    editor = open("cmdMisc");
    QCOMPARE(editor->findChild<RecordNavigator *>("datMisc")->caption(), QStringLiteral("Error in Record !!!"));
    QCOMPARE(m_fixture->dialogs.errorSounds, 1);
}

// An empty text stands for a control without help. The box and the spinner of one value are
// expected to show the same text, as the two rows for the maximum timelag check.
void GeneralEditorsTest::helpTexts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("misc default") << "cmdMisc"
                                  << "cmdDefault"
                                  << "Click here for Default Setup.";
    QTest::newRow("misc save") << "cmdMisc"
                               << "cmdSave"
                               << "Update/Save Current Record.";
    QTest::newRow("misc exit") << "cmdMisc"
                               << "cmdExit"
                               << "Exit.";
    QTest::newRow("misc navigator") << "cmdMisc"
                                    << "datMisc"
                                    << "Move to Next/Previous DataBase Record.";
    // A box without help of its own: moving onto it must leave the panel as it was.
    QTest::newRow("misc box") << "cmdMisc"
                              << "txtCheckSum"
                              << "";
    QTest::newRow("tone system") << "cmdRegister"
                                 << "optRadioType(1)"
                                 << "Select Tone System (CCIR or ZVEI).";
    QTest::newRow("register default") << "cmdRegister"
                                      << "cmdDefault"
                                      << "Click here for Default Setup.";
    QTest::newRow("register navigator") << "cmdRegister"
                                        << "dataRegister"
                                        << "Move to Next/Previous DataBase Record.";
    QTest::newRow("timelag max") << "cmdRegister"
                                 << "mskRegTimelag(1)"
                                 << "Max. timelag between Call and ID sequences.";
    QTest::newRow("timelag max spinner") << "cmdRegister"
                                         << "spnRegTimelag(1)"
                                         << "Max. timelag between Call and ID sequences.";
    QTest::newRow("call min") << "cmdRegister"
                              << "mskCallSeqNo(0)"
                              << "Min. length of Call sequence.";
    QTest::newRow("call max") << "cmdRegister"
                              << "mskCallSeqNo(1)"
                              << "Max. length of Call sequence.";
    QTest::newRow("tx on") << "cmdRegister"
                           << "mskTxKeyOn"
                           << "Tone transmitter start-up delay.";
    QTest::newRow("tx off") << "cmdRegister"
                            << "mskTxKeyOff"
                            << "Transmitter Time Out Timer.";
    QTest::newRow("timelag min") << "cmdRegister"
                                 << "mskRegTimelag(0)"
                                 << "Min. timelag between Call and Id sequences.";
    QTest::newRow("timelag dec") << "cmdRegister"
                                 << "mskRegTimelag(2)"
                                 << "Tone Rx disable time after Call accept.";
    QTest::newRow("timelag enc") << "cmdRegister"
                                 << "mskRegTimelag(3)"
                                 << "Delay tone Rx after tone Tx.";
    QTest::newRow("ccir nom") << "cmdRegister"
                              << "mskCCIR(0)"
                              << "Nominal tone length for CCIR (Max 255 msec).";
    QTest::newRow("ccir min") << "cmdRegister"
                              << "mskCCIR(1)"
                              << "Min. number of CCIR tone measurements.";
    QTest::newRow("ccir max") << "cmdRegister"
                              << "mskCCIR(2)"
                              << "Max. tone length of CCIR tone.";
    QTest::newRow("ccir ext") << "cmdRegister"
                              << "mskCCIRExt"
                              << "Extended tone length of CCIR tone.";
    // The ZVEI boxes run backwards compared with the CCIR ones: 0, 1, 2 are nominal, minimum and
    // maximum for CCIR, but 5, 4, 3 are the same for ZVEI. Mixing them up puts a value into the
    // wrong column.
    QTest::newRow("zvei nom") << "cmdRegister"
                              << "mskCCIR(5)"
                              << "Nominal tone length for ZVEI Max 255 msec.";
    QTest::newRow("zvei min") << "cmdRegister"
                              << "mskCCIR(4)"
                              << "Min. number of ZVEI tone measurements.";
    QTest::newRow("zvei max") << "cmdRegister"
                              << "mskCCIR(3)"
                              << "Max. tone length of ZVEI tone.";
    QTest::newRow("zvei ext") << "cmdRegister"
                              << "mskZVEIExt"
                              << "Extended tone length of ZVEI tone.";
}

void GeneralEditorsTest::helpTexts()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QVERIFY(startDemo());
    QWidget *editor = open(command.toLatin1());
    auto *panel = editor->findChild<QLabel *>("panHelpTip");
    // Primes the panel, so that a control that leaves it alone can be told from one that empties
    // it.
    panel->setText(QStringLiteral("before"));
    QWidget *widget = editor->findChild<QWidget *>(control);
    QVERIFY(widget);
    // The enter and leave events are sent to the control directly, so the result does not depend
    // on where the mouse pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(widget, &enter);
    QCOMPARE(panel->text(), text.isEmpty() ? QStringLiteral("before") : text);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
    // Leaving must empty the panel, but that is asked just of controls that filled it; the others
    // left "before" in place.
    if (!text.isEmpty())
        QCOMPARE(panel->text(), QString());
}

// The stored column is what the database must hold after closing. The revision is the odd one: its
// change is not counted, so no question comes, and the typed value is stored even though a No is
// waiting.
void GeneralEditorsTest::closingGeneralAsksForCountedChanges_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes keeps") << "txtCheckSum"
                               << "CheckSum" << true << int(UserDialogs::Yes) << "A5";
    QTest::newRow("no discards") << "txtCheckSum"
                                 << "CheckSum" << true << int(UserDialogs::No) << "00";
    QTest::newRow("name, no") << "txtCustomName"
                              << "CustomName" << true << int(UserDialogs::No) << "FIRE-BR1";
    QTest::newRow("revision written unasked") << "txtRev"
                                              << "SWRev" << false << int(UserDialogs::No) << "A5";
}

void GeneralEditorsTest::closingGeneralAsksForCountedChanges()
{
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QVERIFY(startDemo());
    QWidget *editor = open("cmdMisc");
    QLineEdit *edit = box(editor, control.toLatin1());
    edit->clear();
    // The hex boxes turn this into "A5"; hence the capital in the stored values.
    QTest::keyClicks(edit, QStringLiteral("a5"));
    // Must be queued before the click, because the question is asked and answered while cmdExit is
    // still being handled.
    m_fixture->dialogs.answerNext(UserDialogs::Button(answer));
    click(editor, "cmdExit");
    // Comparing the whole list also proves the other direction: where nothing is to be asked, not
    // a single line may appear.
    QCOMPARE(
        m_fixture->dialogs.lines(), asked ? QStringList { QStringLiteral("Corvane: Commit Change ?") } : QStringList());
    QCOMPARE(listField(field.toLatin1()).toString(), stored);
}

// The defaults replace the setup's values with one exception, the software revision, which keeps
// its "02". Save then stores them without a question.
void GeneralEditorsTest::defaultsOfGeneralEditor()
{
    QVERIFY(startDemo());
    QWidget *editor = open("cmdMisc");
    click(editor, "cmdDefault");
    click(editor, "cmdSave");
    QVERIFY(m_fixture->dialogs.lines().isEmpty()); // "&Save" does not ask
    const QList<QPair<const char *, QString>> expected {
        { "SWVersion", "10" },
        { "SWRev", "02" }, // left as it was
        { "CustomName", "Custom" },
        { "SerialNumber", "Serial" },
        { "DisplayId", "01" },
        { "CheckSum", "26" },
        { "EnableFact", QLatin1String(SetupDefaults::EnableFact) },
        { "LastChannel", "1" },
        { "EarVolume", "8" },
        { "LsVolume", "8" },
    };
    // Naming the field in the message matters in a loop: the line number alone would not say which
    // column differs.
    for (const auto &[field, value] : expected)
        QVERIFY2(listField(field).toString() == value, field);
    closeEditor(editor);
    QVERIFY(m_fixture->dialogs.lines().isEmpty()); // nothing left to ask after the save
}

// The field is the one that gets typed into; nullField is a column of the same editor that nobody
// touches.
void GeneralEditorsTest::untouchedEmptyFieldsStayNull_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("nullField");
    QTest::newRow("general") << "cmdMisc"
                             << "txtCheckSum"
                             << "CheckSum"
                             << "NotUsed";
    QTest::newRow("register") << "cmdRegister"
                              << "mskCCIR(0)"
                              << "CCIRNom"
                              << "ZVEIExt";
}

// Saving must not turn the NULLs of untouched boxes into empty strings. SQL tells the two apart,
// and a box shows both as empty, so the difference can only be seen in the database.
void GeneralEditorsTest::untouchedEmptyFieldsStayNull()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, field);
    QFETCH(QString, nullField);
    // A setup with nothing but its names filled in, so that the editor's boxes start out empty
    // over NULL columns.
    const qint64 id = m_fixture->addSetup(QStringLiteral("Empty"), QStringLiteral("fields"));
    QVERIFY(id > 0);
    QVERIFY(m_fixture->start());
    QWidget *editor = open(command.toLatin1());
    QVERIFY(editor);
    QVERIFY(box(editor, control.toLatin1())->text().isEmpty());
    // One real edit is needed, so that Save has something to write; the neighbouring columns are
    // then judged after an actual update of the row.
    QTest::keyClicks(box(editor, control.toLatin1()), QStringLiteral("12"));
    click(editor, "cmdSave");
    closeEditor(editor);
    QCOMPARE(listField(field.toLatin1()).toString(), QStringLiteral("12"));
    QVERIFY(listField(nullField.toLatin1()).isNull());
    // Counts the row just when all four columns are still NULL, so 1 means that none was written.
    // They come from both editors, so each data row also checks that its editor left the other
    // one's columns alone.
    QCOMPARE(m_fixture
                 ->value(QStringLiteral("SELECT COUNT(*) FROM List WHERE ID = ? AND SWVersion IS NULL AND "
                                        "ToneSystem IS NULL AND TxOn IS NULL AND EarVolume IS NULL"),
                     { id })
                 .toInt(),
        1);
}

void GeneralEditorsTest::zveiDisablesCcirAndClosingAsks()
{
    QVERIFY(startDemo());
    // The rest of the test starts from CCIR, so a setup with the other tone system should fail
    // here and not further down.
    QCOMPARE(listField("ToneSystem").toString(), QStringLiteral("CCIR"));
    auto *editor = qobject_cast<frmRegister *>(open("cmdRegister"));
    QVERIFY(editor);
    // Boxes 0 to 2 belong to CCIR and 3 to 5 to ZVEI, though all six share the name mskCCIR. The
    // extended lengths have names of their own.
    const char *ccir[] = { "mskCCIR(0)", "mskCCIR(1)", "mskCCIR(2)", "mskCCIRExt" };
    const char *zvei[] = { "mskCCIR(3)", "mskCCIR(4)", "mskCCIR(5)", "mskZVEIExt" };
    QVERIFY(editor->findChild<QRadioButton *>("optRadioType(0)")->isChecked());
    for (const char *name : ccir)
        QVERIFY2(box(editor, name)->isEnabled(), name);
    for (const char *name : zvei)
        QVERIFY2(!box(editor, name)->isEnabled(), name);
    // Filling the boxes on opening and disabling half of them must not count as a change, or
    // closing an untouched editor would ask.
    QVERIFY(!editor->isChanged());

    // From here on the two groups must have changed places, the text box must show the new system,
    // and the editor must count as changed.
    click(editor, "optRadioType(1)");
    QCOMPARE(box(editor, "txtRadioType")->text(), QStringLiteral("ZVEI"));
    for (const char *name : ccir)
        QVERIFY2(!box(editor, name)->isEnabled(), name);
    for (const char *name : zvei)
        QVERIFY2(box(editor, name)->isEnabled(), name);
    QVERIFY(editor->isChanged());

    // This editor asks "Save Change ?", the general one "Commit Change ?"; the tests tell them
    // apart by that text.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    closeEditor(editor);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Change ?") });
    QCOMPARE(listField("ToneSystem").toString(), QStringLiteral("ZVEI"));
    // Yes must both store the change and end the transaction, not leave it open behind the closed
    // editor.
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
    // The main window shows the stored value again.
    QCOMPARE(m_fixture->child<QLabel>("lblToneSystem")->text(), QStringLiteral("ZVEI"));
}

// Two kinds of change are undone by one No: the tone system, already written into the transaction,
// and a number typed into a box.
void GeneralEditorsTest::noToSaveChangeRollsBack()
{
    QVERIFY(startDemo());
    QWidget *editor = open("cmdRegister");
    click(editor, "optRadioType(1)"); // written into the transaction at once
    // The ZVEI box takes input only after the switch above; under CCIR it is disabled.
    QLineEdit *nominal = box(editor, "mskCCIR(5)");
    nominal->clear();
    QTest::keyClicks(nominal, QStringLiteral("80"));
    m_fixture->dialogs.answerNext(UserDialogs::No);
    click(editor, "cmdExit");
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Change ?") });
    // Both columns must be back at their values from before the editor was opened, CCIR and 70,
    // although the first had already been written.
    QCOMPARE(listField("ToneSystem").toString(), QStringLiteral("CCIR"));
    QCOMPARE(listField("ZVEINom").toString(), QStringLiteral("70"));
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
}

// Save ends one transaction and begins the next while the editor stays open. The test then puts a
// change into the second one and discards it.
void GeneralEditorsTest::registerSaveCommits()
{
    QVERIFY(startDemo());
    auto *editor = qobject_cast<frmRegister *>(open("cmdRegister"));
    QLineEdit *timeOut = box(editor, "mskTxKeyOff");
    timeOut->clear();
    QTest::keyClicks(timeOut, QStringLiteral("99"));
    click(editor, "cmdSave");
    QVERIFY(!editor->isChanged());
    QVERIFY(m_fixture->window()->editorTransaction().isOpen()); // the next one
    QCOMPARE(listField("TxOff").toString(), QStringLiteral("99"));
    // A later change is asked for, and No keeps what Save stored.
    click(editor, "optRadioType(1)");
    // This No rolls back the second transaction alone: TxOff was committed with the first and
    // keeps its 99, while the tone system falls back to CCIR.
    m_fixture->dialogs.answerNext(UserDialogs::No);
    closeEditor(editor);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Change ?") });
    QCOMPARE(listField("TxOff").toString(), QStringLiteral("99"));
    QCOMPARE(listField("ToneSystem").toString(), QStringLiteral("CCIR"));
}

void GeneralEditorsTest::defaultsOfRegisterEditor()
{
    QVERIFY(startDemo());
    QWidget *editor = open("cmdRegister");
    // Switches to ZVEI first, so that the defaults have something to undo: they must bring back
    // CCIR together with the enabled state of its boxes.
    click(editor, "optRadioType(1)");
    click(editor, "cmdDefault");
    QVERIFY(editor->findChild<QRadioButton *>("optRadioType(0)")->isChecked());
    QVERIFY(box(editor, "mskCCIR(0)")->isEnabled());
    QVERIFY(!box(editor, "mskCCIR(5)")->isEnabled());
    click(editor, "cmdSave");
    closeEditor(editor);
    // The ZVEI values are expected as well, although their boxes are disabled under CCIR when Save
    // runs, so a disabled box must still be stored.
    const QList<QPair<const char *, QString>> expected {
        { "ToneSystem", "CCIR" },
        { "CCIRNom", "100" },
        { "CCIRMin", "60" },
        { "CCIRMax", "120" },
        { "CCIRExt", "700" },
        { "ZVEINom", "70" },
        { "ZVEIMin", "40" },
        { "ZVEIMax", "90" },
        { "ZVEIExt", "450" },
        { "RegCallSeqMin", "1" },
        { "RegCallSeqMax", "21" },
        { "RegTimelagMin", "50" },
        { "RegTimelagMax", "130" },
        { "RegTimelagDec", "1000" },
        { "RegTimelagEnc", "1000" },
        { "TxOn", "200" },
        { "TxOff", "120" },
    };
    for (const auto &[field, value] : expected)
        QVERIFY2(listField(field).toString() == value, field);
}

// The limit is 255: 256 is the first value that is brought down, and 255 itself must pass. Rows
// where typed equals shown are those that expect no message.
void GeneralEditorsTest::nominalLengthAbove255_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("zvei");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CCIR 300") << "mskCCIR(0)" << false << "300"
                              << "255";
    QTest::newRow("ZVEI 256") << "mskCCIR(5)" << true << "256"
                              << "255";
    QTest::newRow("CCIR 255 stays") << "mskCCIR(0)" << false << "255"
                                    << "255";
}

void GeneralEditorsTest::nominalLengthAbove255()
{
    QFETCH(QString, control);
    QFETCH(bool, zvei);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QVERIFY(startDemo());
    QWidget *editor = open("cmdRegister");
    // Without the switch the ZVEI box would be disabled and could not be typed into.
    if (zvei)
        click(editor, "optRadioType(1)");
    QLineEdit *edit = box(editor, control.toLatin1());
    edit->clear();
    QTest::keyClicks(edit, typed);
    // Sends the focus-out event itself, so the check runs without the window needing to be active
    // or the box to hold the real focus.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &leave);
    QCOMPARE(edit->text(), shown);
    // Derived from the row: 300 becomes 255 and brings one "Input error", while 255 stays and
    // brings nothing.
    const QStringList expected = typed == shown ? QStringList() : QStringList { QStringLiteral("Input error") };
    QCOMPARE(m_fixture->dialogs.lines(), expected);
    // Guarded because first() must not be called on an empty list.
    if (!expected.isEmpty())
        QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Stop);

    // "&Save" checks a box that still has the focus.
    m_fixture->dialogs.clear();
    // Puts the excessive value back without leaving the box, so the check has to come from Save
    // this time.
    edit->setText(typed);
    click(editor, "cmdSave");
    QCOMPARE(m_fixture->dialogs.lines(), expected);
    // The database must hold the corrected value; 300 must not get past the check by way of Save.
    QCOMPARE(listField(zvei ? "ZVEINom" : "CCIRNom").toString(), shown);
}

// Leaving a box runs its check; a window being destroyed must not run it any more.
void GeneralEditorsTest::editorWithAFocusedBoxIsDestroyedCleanly()
{
    QVERIFY(startDemo());
    // A QPointer, so that the test holds no dangling pointer once the editor is deleted below.
    QPointer<QWidget> editor = open("cmdRegister");
    QVERIFY(editor);
    // A widget gets the keyboard focus only in an active window, and the test depends on the box
    // really having it.
    QApplication::setActiveWindow(editor);
    QLineEdit *nominal = box(editor, "mskCCIR(0)");
    nominal->setFocus();
    // The focus may arrive a little later, with the window system's events, so this waits for it
    // instead of checking once.
    QTRY_VERIFY(nominal->hasFocus());
    nominal->setText(QStringLiteral("300")); // leaving it would say "Input error"
    m_fixture->dialogs.clear();
    // Deletes instead of closing: Qt takes the focus from a widget as it is destroyed, so a check
    // tied to leaving the box could run while the editor is half gone. No line in the dialogs
    // shows that it did not.
    delete editor.data();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
}

// The steps are 1 for the call lengths, 10 for the minimum and maximum timelag, and 50 for the
// decoder and encoder timelag. A step that would leave the range is not taken at all; the value is
// not moved to the limit.
void GeneralEditorsTest::spinners_data()
{
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::newRow("call min down from 0") << "spnCallSeqNo(0)"
                                          << "0"
                                          << "down"
                                          << "0";
    QTest::newRow("call min up from 99") << "spnCallSeqNo(0)"
                                         << "99"
                                         << "up"
                                         << "99";
    QTest::newRow("call max up") << "spnCallSeqNo(1)"
                                 << "8"
                                 << "up"
                                 << "9";
    QTest::newRow("call max down") << "spnCallSeqNo(1)"
                                   << "8"
                                   << "down"
                                   << "7";
    // An empty box has no number to step from. The call length goes to 98 on down and to 1 on up,
    // one step inside either end of 0 to 99.
    QTest::newRow("call empty down") << "spnCallSeqNo(1)"
                                     << ""
                                     << "down"
                                     << "98";
    QTest::newRow("call empty up") << "spnCallSeqNo(1)"
                                   << ""
                                   << "up"
                                   << "1";
    QTest::newRow("lag min down") << "spnRegTimelag(0)"
                                  << "100"
                                  << "down"
                                  << "90";
    // 9 less 10 would be negative, so the 9 stays; it does not become 0.
    QTest::newRow("lag min down at 9") << "spnRegTimelag(0)"
                                       << "9"
                                       << "down"
                                       << "9";
    QTest::newRow("lag max up") << "spnRegTimelag(1)"
                                << "800"
                                << "up"
                                << "810";
    // One more step of 10 would give 10000, a fifth digit.
    QTest::newRow("lag max up at 9990") << "spnRegTimelag(1)"
                                        << "9990"
                                        << "up"
                                        << "9990";
    // 120 is one step of 10 below 130, the default that defaultsOfRegisterEditor expects for this
    // field.
    QTest::newRow("lag max empty down") << "spnRegTimelag(1)"
                                        << ""
                                        << "down"
                                        << "120";
    QTest::newRow("lag dec down") << "spnRegTimelag(2)"
                                  << "500"
                                  << "down"
                                  << "450";
    QTest::newRow("lag dec down at 49") << "spnRegTimelag(2)"
                                        << "49"
                                        << "down"
                                        << "49";
    QTest::newRow("lag enc up") << "spnRegTimelag(3)"
                                << "250"
                                << "up"
                                << "300";
    // One more step of 50 would give 100000, a sixth digit.
    QTest::newRow("lag enc up at 99950") << "spnRegTimelag(3)"
                                         << "99950"
                                         << "up"
                                         << "99950";
    // Again one step below the field's default: 1000 less 50.
    QTest::newRow("lag enc empty down") << "spnRegTimelag(3)"
                                        << ""
                                        << "down"
                                        << "950";
}

void GeneralEditorsTest::spinners()
{
    QFETCH(QString, spinner);
    QFETCH(QString, start);
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QVERIFY(startDemo());
    QWidget *editor = open("cmdRegister");
    QWidget *spin = editor->findChild<QWidget *>(spinner);
    QVERIFY(spin);
    // A spinner and its box differ in the first three letters alone: "spnCallSeqNo(1)" gives
    // "mskCallSeqNo(1)".
    QLineEdit *edit = box(editor, QByteArray("msk" + spinner.mid(3).toLatin1()));
    edit->setText(start);
    // The spinner is a widget with two child buttons named "up" and "down", so the name from the
    // data row finds the one to click.
    QTest::mouseClick(spin->findChild<QAbstractButton *>(button), Qt::LeftButton);
    QCOMPARE(edit->text(), shown);
}

// Version 10 is the first that shows the encoder timelag, so the rows sit on the limit and on both
// sides of it.
void GeneralEditorsTest::softwareVersionShowsLaterTimelags_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("shown");
    QTest::newRow("10") << "10" << true;
    QTest::newRow("11") << "11" << true;
    QTest::newRow("9") << "9" << false;
}

// Changes the version the way a user does, through the general editor. It must be called while no
// register editor is open, since that one is expected to fit its boxes to the version when it
// opens.
void GeneralEditorsTest::setSoftwareVersion(const QString &version)
{
    // The version typed in the general editor counts once that editor has closed.
    QWidget *misc = open("cmdMisc");
    QLineEdit *versionBox = box(misc, "txtSWVersion");
    versionBox->clear();
    QTest::keyClicks(versionBox, version);
    // Saves before closing, so that closing has no change left to ask about and needs no queued
    // answer.
    click(misc, "cmdSave");
    closeEditor(misc);
}

void GeneralEditorsTest::softwareVersionShowsLaterTimelags()
{
    QFETCH(QString, version);
    QFETCH(bool, shown);
    QVERIFY(startDemo());
    setSoftwareVersion(version);
    QWidget *editor = open("cmdRegister");
    // The box and its spinner must go together, hidden as well as disabled, or one could still
    // change a value the other no longer shows.
    for (const char *name : { "mskRegTimelag(3)", "spnRegTimelag(3)" }) {
        QWidget *w = editor->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w->isVisible() == shown && w->isEnabled() == shown, name);
    }
    // Every image holds the decoder time lag, and a build needs it: its box is always there.
    for (const char *name : { "mskRegTimelag(1)", "mskRegTimelag(2)", "spnRegTimelag(2)" }) {
        QWidget *w = editor->findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(w->isVisible() && w->isEnabled(), name);
    }
}

// Covers the case where a build asks for a value on a version below 10: the box for it must be
// there, or the user could not supply it.
void GeneralEditorsTest::decoderLagIsReachableBelowVersion10()
{
    QVERIFY(startDemo());
    setSoftwareVersion(QStringLiteral("9"));
    // Empties the field in the database directly, after the general editor has closed, so the row
    // has one gap and it is a known one.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE List SET RegTimelagDec = NULL WHERE ID = ?"), { currentId() }));
    // Starts from fresh images at each call, so the second build cannot pass on bytes from the
    // first. Gives no value when the build refuses; the reason is then in the dialogs the caller
    // passed in.
    const auto build = [&](ScriptedDialogs &dialogs) -> std::optional<EepromImages::Bytes> {
        EepromImages images;
        if (!SetupBuild(m_fixture->window()->database(), images, dialogs, currentId()).EEPromData())
            return std::nullopt;
        return images.EepStaging;
    };
    // Dialogs of its own, apart from the fixture's, keep the build's message out of the lines the
    // editors cause.
    ScriptedDialogs refused;
    QVERIFY(!build(refused));
    QCOMPARE(refused.lines(), QStringList { QStringLiteral("ERROR: Timelag Dec") });

    // The user fills the field the build asked for, as they fill any other.
    QWidget *editor = open("cmdRegister");
    QLineEdit *decoder = box(editor, "mskRegTimelag(2)");
    QVERIFY(decoder->isVisible() && decoder->isEnabled());
    // NULL is shown as an empty box, not as 0.
    QCOMPARE(decoder->text(), QString());
    QTest::keyClicks(decoder, QStringLiteral("750"));
    click(editor, "cmdSave");
    closeEditor(editor);
    ScriptedDialogs quiet;
    const auto image = build(quiet);
    QVERIFY2(image, qPrintable(quiet.lines().join(QLatin1Char('|'))));
    // The image holds this time in units of 50, so that it fits a byte: 750 is stored as 15.
    QCOMPARE(int(image->at(Eep::TimelagDec)), 750 / 50);
}

// Just one editor is open at a time. The test first lets the register editor replace the general
// one, then has the main window close what is left.
void GeneralEditorsTest::unloadEditorsClosesThem()
{
    QVERIFY(startDemo());
    // Held in a QPointer, which turns null when the editor is deleted; that is how the test sees
    // it go.
    QPointer<QWidget> misc = open("cmdMisc");
    QVERIFY(misc);
    QLineEdit *checkSum = box(misc, "txtCheckSum");
    checkSum->clear();
    QTest::keyClicks(checkSum, QStringLiteral("11"));
    // Opening the register editor closes the general one, which asks for its change first.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    // The click inside open() also closes the general editor, so its question is answered from the
    // queue before the register editor appears.
    QPointer<QWidget> registers = open("cmdRegister");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!misc);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Commit Change ?") });
    // The Yes must have stored the check sum before the other editor took over.
    QCOMPARE(listField("CheckSum").toString(), QStringLiteral("11"));
    QVERIFY(registers);
    // Nothing was changed in the register editor, so it closes without a question and no answer is
    // queued for it.
    m_fixture->window()->UnloadEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!registers);
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
}

void GeneralEditorsTest::refusedWriteIsShown_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::newRow("general") << "cmdMisc"
                             << "txtCheckSum";
    QTest::newRow("register") << "cmdRegister"
                              << "mskTxKeyOff";
}

// When the database refuses the update, its own message must reach the user and the typed value
// must stay in the box, so that it can be saved again.
void GeneralEditorsTest::refusedWriteIsShown()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QVERIFY(startDemo());
    // The trigger makes SQLite abort an UPDATE on List with a known text. It is created after the
    // start, so whatever the start itself writes is not held up.
    QVERIFY(m_fixture->exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON List BEGIN SELECT RAISE(ABORT, 'List is locked'); END")));
    QWidget *editor = open(command.toLatin1());
    QLineEdit *edit = box(editor, control.toLatin1());
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("12"));
    click(editor, "cmdSave");
    // Exactly one message: a refusal must not be reported a second time by a later step of the
    // same save.
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QVERIFY2(m_fixture->dialogs.shown.first().text.contains(QStringLiteral("List is locked")),
        qPrintable(m_fixture->dialogs.lines().join(QLatin1Char('|'))));
    // The box keeps the value that was not stored.
    QCOMPARE(edit->text(), QStringLiteral("12"));
}

// The before and after columns are the bytes in the image, not the text in the box. Hex boxes and
// plain numbers go in as typed; the times are scaled.
void GeneralEditorsTest::savedEditChangesImage_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("check sum") << "cmdMisc"
                               << "txtCheckSum"
                               << "a5" << Eep::CheckSum << 0x00 << 0xA5;
    QTest::newRow("factory enable") << "cmdMisc"
                                    << "txtEnableFactuary"
                                    << "3c" << Eep::EnableFact << 0x00 << 0x3C;
    QTest::newRow("loudspeaker") << "cmdMisc"
                                 << "txtEarVolume(1)"
                                 << "12" << Eep::LsVolume << 10 << 12;
    QTest::newRow("last channel") << "cmdMisc"
                                  << "txtLastChannel"
                                  << "3" << Eep::LastChannel << 1 << 3;
    // Stored in tens: 90 in the box becomes 9 in the image, and 150 in the next row becomes 15.
    QTest::newRow("CCIR min") << "cmdRegister"
                              << "mskCCIR(1)"
                              << "90" << Eep::CCIRMin << 7 << 9;
    QTest::newRow("CCIR max") << "cmdRegister"
                              << "mskCCIR(2)"
                              << "150" << Eep::CCIRMax << 13 << 15;
    QTest::newRow("time out") << "cmdRegister"
                              << "mskTxKeyOff"
                              << "77" << Eep::TxOff << 60 << 77;
    QTest::newRow("tx on") << "cmdRegister"
                           << "mskTxKeyOn"
                           << "500" << Eep::TxOn << 30 << 50;
    // Stored in units of 50, as the decoder lag is: 1500 becomes 30. In tens it would be 150, so
    // the row would catch the wrong scale.
    QTest::newRow("encoder lag") << "cmdRegister"
                                 << "mskRegTimelag(3)"
                                 << "1500" << Eep::TimelagEnc << 5 << 30;
    QTest::newRow("timelag max") << "cmdRegister"
                                 << "mskRegTimelag(1)"
                                 << "900" << Eep::TimelagMax << 80 << 90;
}

// Builds the image before and after one edit and compares them byte by byte, which ties a box to
// its address and also shows that it reaches no other.
void GeneralEditorsTest::savedEditChangesImage()
{
    QFETCH(QString, command);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(int, address);
    QFETCH(int, before);
    QFETCH(int, after);
    QVERIFY(startDemo());
    frmCorvane *window = m_fixture->window();
    // Builds from the database and not from the editor, so an edit shows up only once it has been
    // stored.
    const auto build = [&]() -> std::optional<EepromImages::Bytes> {
        ScriptedDialogs quiet;
        EepromImages images;
        if (!SetupBuild(window->database(), images, quiet, currentId()).EEPromData())
            return std::nullopt;
        return images.EepStaging;
    };
    const auto original = build();
    QVERIFY(original);
    // Confirms the starting byte, so that the check at the end proves a change and not a value
    // that was there all along.
    QCOMPARE(int(original->at(address)), before);

    QWidget *editor = open(command.toLatin1());
    QLineEdit *edit = box(editor, control.toLatin1());
    edit->clear();
    QTest::keyClicks(edit, typed);
    click(editor, "cmdSave");
    closeEditor(editor);
    // The edit must go through in silence; a question or an error here would mean the save did not
    // do its work.
    QVERIFY(m_fixture->dialogs.lines().isEmpty());

    const auto changed = build();
    QVERIFY(changed);
    QCOMPARE(int(changed->at(address)), after);
    // The edit may touch its own address and nothing else. That includes the byte at
    // Eep::CheckSum: it holds what the user entered and is not expected to follow the other bytes.
    for (int i = 0; i < Eep::Size; ++i)
        if (i != address)
            QVERIFY2(changed->at(i) == original->at(i), qPrintable(QString::number(i)));
}

// Creates a QApplication, which the widgets need, and runs the private slots as tests. The moc
// include after it is required because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(GeneralEditorsTest)
#include "tst_generaleditors.moc"
