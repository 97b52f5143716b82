// SPDX-License-Identifier: GPL-3.0-or-later
// The tone editors frmTxExt and frmRxExt, the type chooser and the band chooser, driven through
// their controls on a database of their own.
#include "EepLayout.h"
#include "SerialLine.h"
#include "SetupFixture.h"
#include "frmRxExt.h"
#include "frmSelectBand.h"
#include "frmSelectType.h"
#include "frmTxExt.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A line that records what is sent over it.
class RecordingLine : public SerialLine {
public:
    QString portName() const override { return QStringLiteral("test"); }
    // The settings are ignored and opening succeeds at once, so a test can pass an empty Settings.
    // Only the flag matters, because isOpen() reports it to the code that is handed the line.
    bool open(const Settings &) override { return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return {}; }
    qint64 write(const QByteArray &data) override
    {
        // Data is appended rather than replaced, so a test that compares the buffer also notices a
        // second, unwanted write.
        sent += data;
        // Reports the whole block as accepted, so the sender sees neither an error nor a partial
        // write.
        return data.size();
    }
    qint64 bytesAvailable() const override { return 0; }
    QByteArray read(qint64) override { return {}; }
    qint64 bytesToWrite() const override { return 0; }
    // Counts the calls instead of discarding anything; `sent` keeps its content, so both can be
    // checked after one click.
    void clearInput() override { ++clears; }
    bool setRequestToSend(bool) override { return false; }
    bool isRequestToSend() const override { return false; }
    bool isClearToSend() const override { return false; }

    QByteArray sent;
    int clears = 0;

private:
    bool m_open = false;
};

// The realistic setup with channel 1 extended: one receive and one transmit setup of type 1.
struct EditorRig {
    // Must stay the first member: members are initialised in declaration order, and the
    // initialiser of `id` already calls the fixture.
    SetupFixture fixture;
    qint64 id = fixture.addSetup();
    QStringList prompts; // asked of the type chooser
    // 0 means the choice was cancelled; 1 to 3 name a tone type. Set it before open(), because the
    // question is asked while the editor loads.
    int chosenType = 0; // its answer
    // Guarded pointers, because an editor can delete itself when it closes. The entry then turns
    // null, which lets isDeleted() see it and keeps the destructor from deleting twice.
    QList<QPointer<ExtToneEditor>> editors;

    // The channel number as the database stores it. The editor shows it one higher: stored channel
    // 4 appears as "Ch 5".
    static constexpr int Channel = 1;

    EditorRig()
    {
        // Flags are stored as -1 for true, the same value that UseStandard holds after its box is
        // ticked and saved.
        fixture.exec(QStringLiteral("UPDATE Channels SET ChExt = -1 WHERE id = ? AND Channel = ?"), { id, Channel });
        // The values are chosen so that single edits can be traced into the image: ring level 2
        // and ring number 3 share a byte, and acknowledge "678" fills one byte and half of the
        // next.
        fixture.insert("RxExt",
            { { "id", id }, { "Ch", Channel }, { "Type", 1 }, { "UseStandard", 0 }, { "CallLen", "5" },
                { "CallTlg", "12345" }, { "AckTlg", "678" }, { "RingLev", "2" }, { "RingNo", "3" }, { "Pause", "1" },
                { "RingFreq", "1000" } });
        // Repeater pause 2 and call-id pause 1 end up in one byte of the image, and NoOfTones 4
        // matches the four characters of "345X". Several tests count on these exact values.
        fixture.insert("TxExt",
            { { "id", id }, { "Ch", Channel }, { "Type", 1 }, { "UseStandard", 0 }, { "RepTlg", "12" },
                { "Transmit", "345X" }, { "NoOfTones", "4" }, { "ReturId", "9" }, { "Pause", "2" }, { "IdPause", "1" },
                { "Sep", "Tone A" }, { "Ptt", 2 } });
    }

    ~EditorRig()
    {
        // Editors that have closed themselves are null here, and deleting null does nothing. The
        // rest must go in this body, before the members are destroyed, since the editors work on
        // the fixture's database and dialogs.
        for (const QPointer<ExtToneEditor> &editor : std::as_const(editors))
            delete editor.data();
    }

    // Opens an editor as the channel editor does; null when it closed at once.
    template<class Editor> Editor *open(int channel)
    {
        // The concrete class is needed only for construction; after that the tests mostly work
        // through the common base ExtToneEditor.
        auto *editor = new Editor(fixture.database, fixture.dialogs, id, channel);
        // Registered before load(), so that an editor which refuses to load can still be found
        // through `editors` and checked for deletion.
        editors.append(editor);
        // Replaces the modal type chooser, which would block the test. It records the prompt and
        // returns the prepared answer. The hook has to be in place before load(), which may
        // already ask.
        editor->chooseType = [this](const QString &prompt, bool) {
            prompts.append(prompt);
            return chosenType;
        };
        // Turns a run-time error inside the editor into a test failure. QFAIL returns from this
        // lambda only, so the calling test runs on although it is already marked as failed.
        editor->runTimeError = [](const QString &routine, const QString &, const QString &text) {
            QFAIL(qPrintable(routine + QLatin1String(": ") + text));
        };
        // A false result means that the editor is closing. It is not deleted here, so that the
        // tests can check that it disposes of itself.
        if (!editor->load())
            return nullptr;
        // Showing the window is needed for the checks on isVisible() and for giving a box the
        // keyboard focus.
        editor->show();
        return editor;
    }

    ExtToneEditor *open(const QString &kind, int channel)
    {
        // Any kind other than "tx" opens the receive editor, in step with tableOf().
        if (kind == QLatin1String("tx"))
            return open<frmTxExt>(channel);
        return open<frmRxExt>(channel);
    }

    int count(const QString &table, int channel)
    {
        // A table name cannot be bound as a parameter, so it is put into the text, while the id
        // and the channel are bound.
        return fixture
            .value(QStringLiteral("SELECT count(*) FROM %1 WHERE id = ? AND Ch = ?").arg(table), { id, channel })
            .toInt();
    }
    // Reads one value of one row. `name` goes into the SELECT as it stands, so an expression such
    // as "CallTlg IS NULL" works as well as a column name. The defaults address the rig's own type
    // 1 row.
    QVariant field(const QString &table, const QString &name, int channel = Channel, int type = 1)
    {
        return fixture.value(QStringLiteral("SELECT %1 FROM %2 WHERE id = ? AND Ch = ? AND Type = ?").arg(name, table),
            { id, channel, type });
    }
};

QString tableOf(const QString &kind) { return kind == QLatin1String("tx") ? "TxExt" : "RxExt"; }

template<class T> T *child(QWidget *window, const QString &name)
{
    // Looks through all levels below the window, by object name and type. A control of the right
    // name but another class counts as missing, and the warning then tells which one it was.
    T *found = window->findChild<T *>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

void typeInto(QLineEdit *box, const QString &text)
{
    // Enters text key by key, so that the box's input limits and the editor's reaction to typing
    // take part; setting the text from code would bypass the filtering of single keys.
    box->setFocus();
    // With everything selected, the first key replaces the old content. This also makes Backspace
    // alone enough to empty the box, which is needed because typing an empty string would send no
    // key at all.
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}

// Return makes a QLineEdit finish editing without moving the focus, so the rule for leaving a box
// can be triggered whether or not the window is active.
void leave(QLineEdit *box) { QTest::keyClick(box, Qt::Key_Return); }

void spin(QWidget *window, const QString &spinner, bool up)
{
    // A spinner is a container with two tool buttons named "up" and "down"; one call is one step.
    child<QWidget>(window, spinner)->findChild<QToolButton *>(up ? "up" : "down")->click();
}

bool isDeleted(const QPointer<ExtToneEditor> &editor)
{
    // deleteLater() only posts an event, which is normally handled once control is back in the
    // event loop. Sending the deferred deletions here carries them out now, so the guarded pointer
    // can be tested in the same function.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return editor.isNull();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the test of the same name. Each test builds its own EditorRig or chooser, so no state passes
// from one to the next.
class TestExtendedEditors : public QObject {
    Q_OBJECT

private slots:
    void cancelledTypeChoiceAddsNothing_data();
    void cancelledTypeChoiceAddsNothing();
    void chosenTypeIsAdded();
    void callForwardChannelHasTypeOneOnly();
    void typeOutsideOneToThreeIsDeleted();
    void typeButtonsAddAndShowTypes();
    void deletingTheLastRowClosesTheEditor_data();
    void deletingTheLastRowClosesTheEditor();
    void savedEditChangesTheExtendedImage_data();
    void savedEditChangesTheExtendedImage();
    void untouchedFieldsKeepWhatTheDatabaseHolds();
    void exitAsksWhetherToSave_data();
    void exitAsksWhetherToSave();
    void moveToAnotherRowKeepsEdits();
    void useStandardCoversTheFields();
    void editorWithAFocusedBoxIsDestroyedCleanly_data();
    void editorWithAFocusedBoxIsDestroyedCleanly();
    void callTelegramRules();
    void pauseRules_data();
    void pauseRules();
    void toneCountSpinner();
    void separatorCycle_data();
    void separatorCycle();
    void pttOptions_data();
    void pttOptions();
    void defaults();
    void helpTexts();
    void typeChooser();
    void bandChooserSendsItsCharacter_data();
    void bandChooserSendsItsCharacter();
    void bandChooserCancelAndClosedLine();
};

void TestExtendedEditors::cancelledTypeChoiceAddsNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("transmit") << "tx"
                              << "Select Tx tone type.";
    QTest::newRow("receive") << "rx"
                             << "Select Rx tone type.";
}

void TestExtendedEditors::cancelledTypeChoiceAddsNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, prompt);
    EditorRig rig;
    rig.chosenType = 0;
    // Channel 4 has no extended row, so loading has to ask for a type. The answer 0 leaves nothing
    // to edit, and open() returns null.
    QVERIFY(!rig.open(kind, 4));
    QCOMPARE(rig.prompts, QStringList { prompt });
    QCOMPARE(rig.count(tableOf(kind), 4), 0);
    // The editor must also remove itself after a failed load, since it was never shown and the
    // user could not close it.
    QVERIFY(isDeleted(rig.editors.last()));
}

void TestExtendedEditors::chosenTypeIsAdded()
{
    EditorRig rig;
    rig.chosenType = 2;
    ExtToneEditor *editor = rig.open("rx", 4);
    QVERIFY(editor);
    QCOMPARE(rig.count("RxExt", 4), 1);
    // Looked up with type 2 on purpose: a row stored with any other type would give an empty value
    // here, that is 0.
    QCOMPARE(rig.field("RxExt", "Type", 4, 2).toInt(), 2);
    QCOMPARE(editor->currentType(), 2);
    QCOMPARE(editor->windowTitle(), QString("Rx Extended setup."));
    // Button indexes start at 0 and types at 1, so cmdType(1) belongs to type 2. The caption says
    // Show when the row exists and Add when it does not.
    QCOMPARE(child<QPushButton>(editor, "cmdType(1)")->text(), QString("Show Type &2"));
    QCOMPARE(child<QPushButton>(editor, "cmdType(0)")->text(), QString("Add Type &1"));
    QCOMPARE(child<QLabel>(editor, "Label16")->text(), QString("Type 2"));
    QVERIFY(child<QWidget>(editor, "Data1")
                ->findChild<QLabel *>()
                ->text()
                .contains(QStringLiteral("ID = %1, Ch 5").arg(rig.id)));
}

void TestExtendedEditors::callForwardChannelHasTypeOneOnly()
{
    EditorRig rig;
    // Removes a call-forward row that the setup may already contain, so that the editor has to
    // create one itself.
    rig.fixture.exec("DELETE FROM TxExt WHERE Ch = 100");
    // An answer that must not be used: if the editor asked after all, a prompt would be recorded
    // and type 3 would be stored instead of type 1.
    rig.chosenType = 3;
    auto *editor = rig.open<frmTxExt>(ExtToneEditor::CallForwardChannel);
    QVERIFY(editor);
    QVERIFY(rig.prompts.isEmpty());
    QCOMPARE(rig.count("TxExt", 100), 1);
    QCOMPARE(rig.field("TxExt", "Type", 100).toInt(), 1);
    QCOMPARE(editor->windowTitle(), QString("Setup Call Forward Channel"));
    QVERIFY(!child<QPushButton>(editor, "cmdType(1)")->isEnabled());
    QVERIFY(!child<QPushButton>(editor, "cmdType(2)")->isEnabled());
    QVERIFY(child<QLineEdit>(editor, "txtRingNo")->isEnabled());
    QVERIFY(child<QCheckBox>(editor, "chkSpeakerOpen")->isEnabled());
    // isHidden() is true only for a control that was itself hidden, whereas isVisible() would also
    // be false because of a hidden parent.
    QVERIFY(child<QLineEdit>(editor, "txtTx1ReturId")->isHidden());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!child<QRadioButton>(editor, QStringLiteral("optPTT(%1)").arg(i))->isEnabled());

    // The call-forward record has no return identity: a stored one is removed on opening.
    delete editor;
    // The old editor is gone before the row is changed, so the new one reads both values from the
    // database. RepTlg is set as well, to show that only the return identity is removed.
    rig.fixture.exec("UPDATE TxExt SET ReturId = '12', RepTlg = '55' WHERE Ch = 100");
    editor = rig.open<frmTxExt>(ExtToneEditor::CallForwardChannel);
    QCOMPARE(rig.field("TxExt", "ReturId", 100).toString(), QString());
    QCOMPARE(rig.field("TxExt", "RepTlg", 100).toString(), QString("55"));
    // Clearing the stored identity happens in the database during opening and does not count as an
    // edit by the user, so leaving the editor would not ask to save.
    QVERIFY(!editor->isChanged());

    // The chooser offers type 1 only on the call-forward channel.
    frmSelectType chooser(QString(), true);
    QVERIFY(child<QPushButton>(&chooser, "cmdType(0)")->isEnabled());
    QVERIFY(!child<QPushButton>(&chooser, "cmdType(1)")->isEnabled());
    QVERIFY(!child<QPushButton>(&chooser, "cmdType(2)")->isEnabled());
}

void TestExtendedEditors::typeOutsideOneToThreeIsDeleted()
{
    EditorRig rig;
    rig.fixture.insert("TxExt", { { "id", rig.id }, { "Ch", EditorRig::Channel }, { "Type", 4 } });
    // A type that is not even a number has to be handled like one that is out of range.
    rig.fixture.insert("TxExt", { { "id", rig.id }, { "Ch", EditorRig::Channel }, { "Type", "x" } });
    rig.fixture.insert("TxExt", { { "id", rig.id }, { "Ch", EditorRig::Channel }, { "Type", 3 } });
    // The rig's own type 1 row plus the three inserted here.
    QCOMPARE(rig.count("TxExt", EditorRig::Channel), 4);
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    // Opening removes types 4 and "x" and keeps 1 and 3, so the captions below offer to add type 2
    // only.
    QCOMPARE(rig.count("TxExt", EditorRig::Channel), 2);
    QCOMPARE(rig.fixture.value("SELECT group_concat(Type) FROM TxExt WHERE Ch = 1 ORDER BY Type").toString(),
        QString("1,3"));
    QCOMPARE(child<QPushButton>(editor, "cmdType(0)")->text(), QString("Show Type &1"));
    QCOMPARE(child<QPushButton>(editor, "cmdType(1)")->text(), QString("Add Type &2"));
    QCOMPARE(child<QPushButton>(editor, "cmdType(2)")->text(), QString("Show Type &3"));
}

void TestExtendedEditors::typeButtonsAddAndShowTypes()
{
    EditorRig rig;
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    QCOMPARE(editor->currentType(), 1);
    child<QPushButton>(editor, "cmdType(2)")->click(); // Add Type 3
    QCOMPARE(rig.count("TxExt", EditorRig::Channel), 2);
    QCOMPARE(editor->currentType(), 3);
    QCOMPARE(child<QPushButton>(editor, "cmdType(2)")->text(), QString("Show Type &3"));
    // The added row starts empty; nothing is carried over from type 1, whose repeater telegram is
    // "12".
    QCOMPARE(child<QLineEdit>(editor, "txtTx1Repeater")->text(), QString());
    child<QPushButton>(editor, "cmdType(0)")->click(); // Show Type 1
    QCOMPARE(editor->currentType(), 1);
    QCOMPARE(child<QLineEdit>(editor, "txtTx1Repeater")->text(), QString("12"));
    // Adding a row and moving between rows are not edits by themselves.
    QVERIFY(!editor->isChanged());
}

void TestExtendedEditors::deletingTheLastRowClosesTheEditor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("transmit") << "tx";
    QTest::newRow("receive") << "rx";
}

void TestExtendedEditors::deletingTheLastRowClosesTheEditor()
{
    QFETCH(QString, kind);
    EditorRig rig;
    // A second row lets the same button be tried twice: the first deletion leaves a row to show,
    // the second leaves none.
    rig.fixture.insert(tableOf(kind).toLatin1(), { { "id", rig.id }, { "Ch", EditorRig::Channel }, { "Type", 2 } });
    QPointer<ExtToneEditor> editor = rig.open(kind, EditorRig::Channel);
    QVERIFY(editor);
    child<QPushButton>(editor, "cmdDel")->click(); // type 1
    // Pending deletions are carried out by this check, so an editor that had already scheduled its
    // own end would be noticed here.
    QVERIFY(!isDeleted(editor));
    QCOMPARE(rig.count(tableOf(kind), EditorRig::Channel), 1);
    // After type 1 is deleted the editor moves on to the remaining row.
    QCOMPARE(editor->currentType(), 2);
    QCOMPARE(child<QPushButton>(editor, "cmdType(0)")->text(), QString("Add Type &1"));
    child<QPushButton>(editor, "cmdDel")->click(); // the last row
    QCOMPARE(rig.count(tableOf(kind), EditorRig::Channel), 0);
    // With no row left there is nothing to show, so the editor closes and deletes itself.
    QVERIFY(isDeleted(editor));
}

void TestExtendedEditors::savedEditChangesTheExtendedImage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("expected");
    // Channel 1 is the only extended channel: its receive record comes first, then its transmit
    // record.
    const int rx = EepExt::firstRecord(1);
    // The transmit record starts right behind the receive record.
    const int tx = rx + EepExt::RxRecordLength;
    // Both pauses share one byte, the repeater pause in the high half and the call-id pause in the
    // low half. The rig stores 2 and 1, so changing the first to 3 gives 0x31.
    QTest::newRow("tx repeater pause") << "tx"
                                       << "txtPause(0)"
                                       << "3" << tx + Eep::TxField::Pauses << 0x31;
    // The other half of the same byte: repeater pause 2 stays and the call-id pause becomes 5,
    // giving 0x25.
    QTest::newRow("tx call-id pause") << "tx"
                                      << "txtPause(1)"
                                      << "5" << tx + Eep::TxField::Pauses << 0x25;
    // Telegrams are packed two digits to a byte, and an unused half is filled with F. A lone "9"
    // therefore becomes 0x9F.
    QTest::newRow("tx repeater") << "tx"
                                 << "txtTx1Repeater"
                                 << "9" << tx + Eep::TxField::Repeat << 0x9F;
    // Ring level in the high half, ring number in the low half: the new level 7 with the stored
    // number 3 gives 0x73.
    QTest::newRow("rx ring level") << "rx"
                                   << "txtRx1RingLevel"
                                   << "7" << rx + Eep::RxField::Ring << 0x73;
    QTest::newRow("rx pause") << "rx"
                              << "txtRx1Pause"
                              << "4" << rx + Eep::RxField::Pause << 0x04;
    // "678" is packed as 0x67 0x8F and "679" as 0x67 0x9F, so only the second byte of the field
    // differs, hence the + 1.
    QTest::newRow("rx acknowledge") << "rx"
                                    << "txtRx1Ack"
                                    << "679" << rx + Eep::RxField::Ack + 1 << 0x9F;
}

void TestExtendedEditors::savedEditChangesTheExtendedImage()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, address);
    QFETCH(int, expected);
    EditorRig rig;
    QVERIFY(rig.fixture.buildExt(rig.id));
    // Taken as a copy, because the second build writes into the same staging image; a reference
    // would compare the image with itself.
    const EepromImages::Bytes before = rig.fixture.images.EepExtStaging;
    // Makes sure that the byte really has to change; otherwise the test would pass without the
    // edit having any effect.
    QVERIFY(before[address] != expected);

    ExtToneEditor *editor = rig.open(kind, EditorRig::Channel);
    QVERIFY(editor);
    typeInto(child<QLineEdit>(editor, box), text);
    QVERIFY(editor->isChanged());
    child<QPushButton>(editor, "cmdUpdate")->click();
    QVERIFY(!editor->isChanged());

    QVERIFY(rig.fixture.buildExt(rig.id));
    const EepromImages::Bytes &after = rig.fixture.images.EepExtStaging;
    QCOMPARE(int(after[address]), expected);
    // Compares the whole image, so that an edit which spills into a neighbouring field or record
    // is caught too.
    for (int a = 0; a < EepExt::Size; ++a) {
        if (a != address && before[a] != after[a])
            QFAIL(qPrintable(QStringLiteral("address %1 changed too").arg(a)));
    }
}

void TestExtendedEditors::untouchedFieldsKeepWhatTheDatabaseHolds()
{
    EditorRig rig;
    // Longer than the boxes take from the keyboard, and empty fields.
    rig.fixture.insert(
        "RxExt", { { "id", rig.id }, { "Ch", 7 }, { "Type", 1 }, { "RingFreq", "12000" }, { "AckTlg", "123456789A" } });
    ExtToneEditor *editor = rig.open("rx", 7);
    QVERIFY(editor);
    // Five digits, although the box accepts only four from the keyboard: a stored value is shown
    // in full and not cut to the limit.
    QCOMPARE(child<QLineEdit>(editor, "txtRx1Freq")->text(), QString("12000"));
    QCOMPARE(child<QLineEdit>(editor, "txtRx1Ack")->text(), QString("123456789A"));
    QVERIFY(!editor->isChanged());
    // Changes one field only, so that the save can be checked for what it leaves alone.
    typeInto(child<QLineEdit>(editor, "txtRx1RingNumber"), "4");
    child<QPushButton>(editor, "cmdUpdate")->click();
    QCOMPARE(rig.field("RxExt", "RingNo", 7).toString(), QString("4"));
    QCOMPARE(rig.field("RxExt", "RingFreq", 7).toString(), QString("12000"));
    QCOMPARE(rig.field("RxExt", "AckTlg", 7).toString(), QString("123456789A"));
    // Fields that were NULL must stay NULL; writing back the empty boxes as empty strings would
    // alter the row without any edit.
    QVERIFY(rig.field("RxExt", "CallTlg IS NULL", 7).toBool());
    QVERIFY(rig.field("RxExt", "CallLen IS NULL", 7).toBool());
    // From the keyboard the box takes its limit.
    auto *frequency = child<QLineEdit>(editor, "txtRx1Freq");
    // Typing is limited where loading is not: of the six digits the last two are dropped.
    typeInto(frequency, "123456");
    QCOMPARE(frequency->text(), QString("1234"));
}

void TestExtendedEditors::exitAsksWhetherToSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::newRow("yes saves") << int(UserDialogs::Yes) << "77";
    // "12" is the repeater telegram that the rig stored, so this row shows that the edit was
    // thrown away.
    QTest::newRow("no keeps the row") << int(UserDialogs::No) << "12";
}

void TestExtendedEditors::exitAsksWhetherToSave()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    EditorRig rig;
    QPointer<ExtToneEditor> editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    typeInto(child<QLineEdit>(editor, "txtTx1Repeater"), "77");
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    rig.fixture.dialogs.answerNext(UserDialogs::Button(answer));
    child<QPushButton>(editor, "cmdExit")->click();
    QCOMPARE(rig.fixture.dialogs.lines(), QStringList { "Corvane: Save Change ?" });
    QCOMPARE(rig.field("TxExt", "RepTlg").toString(), stored);
    QVERIFY(isDeleted(editor));

    // Without changes Exit closes at once.
    rig.fixture.dialogs.clear();
    // Reopened without any edit, so the empty dialog list below proves that the question depends
    // on a change.
    editor = rig.open("tx", EditorRig::Channel);
    child<QPushButton>(editor, "cmdExit")->click();
    QVERIFY(rig.fixture.dialogs.lines().isEmpty());
    QVERIFY(isDeleted(editor));
}

void TestExtendedEditors::moveToAnotherRowKeepsEdits()
{
    EditorRig rig;
    rig.fixture.insert("TxExt", { { "id", rig.id }, { "Ch", EditorRig::Channel }, { "Type", 2 } });
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    typeInto(child<QLineEdit>(editor, "txtTx1Repeater"), "44");
    rig.fixture.dialogs.answerNext(UserDialogs::Yes);
    child<QPushButton>(editor, "cmdType(1)")->click(); // Show Type 2
    QCOMPARE(rig.fixture.dialogs.lines(), QStringList { "Corvane: Save Change ?" });
    // Read from type 1, the row that was left: the edit must be saved there and not in the row
    // being moved to.
    QCOMPARE(rig.field("TxExt", "RepTlg").toString(), QString("44"));
    QCOMPARE(editor->currentType(), 2);
    QVERIFY(!editor->isChanged());
}

void TestExtendedEditors::useStandardCoversTheFields()
{
    EditorRig rig;
    ExtToneEditor *editor = rig.open("rx", EditorRig::Channel);
    QVERIFY(editor);
    QWidget *fields = child<QWidget>(editor, "fraFields");
    QVERIFY(fields->isEnabled());
    // The frame reacts to the tick at once, before anything is saved, and the picture label
    // appears.
    child<QCheckBox>(editor, "Check3D2")->click();
    QVERIFY(!fields->isEnabled());
    QVERIFY(child<QLabel>(editor, "picStandard")->isVisible());
    QVERIFY(editor->isChanged());
    child<QPushButton>(editor, "cmdUpdate")->click();
    QCOMPARE(rig.field("RxExt", "UseStandard").toInt(), -1);
    // Saving must not uncover the fields again.
    QVERIFY(!fields->isEnabled());
    QVERIFY(rig.fixture.buildExt(rig.id));
    const int header = EepExt::firstHeader(1);
    // For a channel on the standard setup the two header bytes hold 0 and StandardSetup.
    QCOMPARE(int(rig.fixture.images.EepExtStaging[header + EepExt::headerRx(1)]), 0);
    QCOMPARE(int(rig.fixture.images.EepExtStaging[header + EepExt::headerRx(1) + 1]), EepExt::StandardSetup);
}

void TestExtendedEditors::editorWithAFocusedBoxIsDestroyedCleanly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::newRow("transmit call") << "tx"
                                   << "txtTx1Transmit";
    QTest::newRow("receive call") << "rx"
                                  << "txtRx1Call";
}

// Leaving a box runs its rule; a window being destroyed must not run it any more.
void TestExtendedEditors::editorWithAFocusedBoxIsDestroyedCleanly()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    EditorRig rig;
    QPointer<ExtToneEditor> editor = rig.open(kind, EditorRig::Channel);
    QVERIFY(editor);
    // Qt gives the keyboard focus only to a widget in the active window.
    QApplication::setActiveWindow(editor);
    auto *focused = child<QLineEdit>(editor, box);
    focused->setFocus();
    // Activation and focus may arrive through the event loop, so the check is repeated until it
    // holds or times out.
    QTRY_VERIFY(focused->hasFocus());
    // Deleted directly and not by its Exit button, so the box still has the focus when the window
    // is destroyed. A rule that still ran could show itself as a message in the dialog list.
    delete editor.data();
    QVERIFY(rig.fixture.dialogs.lines().isEmpty());
}

void TestExtendedEditors::callTelegramRules()
{
    EditorRig rig;
    rig.fixture.exec("UPDATE TxExt SET NoOfTones = '5', Transmit = '6EXEX' WHERE Ch = 1");
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    auto *call = child<QLineEdit>(editor, "txtTx1Transmit");
    auto *tones = child<QLineEdit>(editor, "txtNoOfId");
    typeInto(call, "6e0");
    // The tone count follows the length of the call while it is being typed, here from 5 down to
    // 3.
    QCOMPARE(tones->text(), QString("3"));
    leave(call);
    // Letters are turned into capitals when the box is left, not while typing.
    QCOMPARE(call->text(), QString("6E0"));
    QVERIFY(rig.fixture.dialogs.lines().isEmpty());
    // A count set above the call's length is an error when the box is left.
    spin(editor, "Spin1", true);
    // Two steps take the count from 3 to 5 while the call "6E0" keeps its three characters, which
    // is the mismatch that leaving the box reports.
    spin(editor, "Spin1", true);
    QCOMPARE(tones->text(), QString("5"));
    leave(call);
    QCOMPARE(rig.fixture.dialogs.lines(), QStringList { "ERROR: Call Telegram Length" });
    QCOMPARE(rig.fixture.dialogs.shown.last().icon, UserDialogs::Icon::Stop);

    // Keys outside the call's digits are refused.
    typeInto(call, "1G2x");
    // G is refused, x is accepted and remains a small letter because the box has not been left
    // yet.
    QCOMPARE(call->text(), QString("12x"));

    // The receive call and its length follow the same rules, without X.
    ExtToneEditor *rx = rig.open("rx", EditorRig::Channel);
    auto *rxCall = child<QLineEdit>(rx, "txtRx1Call");
    typeInto(rxCall, "1x2F3");
    // Here x and F are both refused, so three digits remain and the length box follows with 3.
    QCOMPARE(rxCall->text(), QString("123"));
    QCOMPARE(child<QLineEdit>(rx, "txtRxCallLen")->text(), QString("3"));
    // Sets the length by hand to 5 against a call of three digits, to bring about the same error
    // as in the transmit editor.
    typeInto(child<QLineEdit>(rx, "txtRxCallLen"), "5");
    // Drops the transmit editor's message and anything shown while the focus moved between the
    // boxes, so that exactly one message is expected from leaving the call.
    rig.fixture.dialogs.clear();
    leave(rxCall);
    QCOMPARE(rig.fixture.dialogs.lines(), QStringList { "ERROR: Call Telegram Length" });
}

void TestExtendedEditors::pauseRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // Too large a value is brought down to the limit and not rejected.
    QTest::newRow("above 15") << "17"
                              << "15";
    // An empty box becomes "00", whereas a typed "9" below keeps its single digit.
    QTest::newRow("empty") << ""
                           << "00";
    QTest::newRow("in range") << "9"
                              << "9";
    QTest::newRow("letters refused") << "1a"
                                     << "1";
}

void TestExtendedEditors::pauseRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, left);
    EditorRig rig;
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    // Both pause boxes obey the same rule.
    for (const char *name : { "txtPause(0)", "txtPause(1)" }) {
        auto *pause = child<QLineEdit>(editor, name);
        typeInto(pause, typed);
        leave(pause);
        QCOMPARE(pause->text(), left);
    }
    // The spin buttons step within 0 to 15.
    auto *pause = child<QLineEdit>(editor, "txtPause(0)");
    typeInto(pause, "15");
    spin(editor, "spnTonePeriods(0)", true);
    // The spinner stops at either end and does not wrap round: 15 stays 15 going up, and 0 stays 0
    // going down.
    QCOMPARE(pause->text(), QString("15"));
    typeInto(pause, "0");
    spin(editor, "spnTonePeriods(0)", false);
    QCOMPARE(pause->text(), QString("0"));
    spin(editor, "spnTonePeriods(0)", true);
    QCOMPARE(pause->text(), QString("1"));
}

void TestExtendedEditors::toneCountSpinner()
{
    EditorRig rig;
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    auto *call = child<QLineEdit>(editor, "txtTx1Transmit");
    auto *tones = child<QLineEdit>(editor, "txtNoOfId");
    QCOMPARE(call->text(), QString("345X"));
    spin(editor, "Spin1", false); // 4 -> 3 tones: the call loses its last digit
    QCOMPARE(tones->text(), QString("3"));
    QCOMPARE(call->text(), QString("345"));
    // The count also becomes the length limit of the call box.
    QCOMPARE(call->maxLength(), 3);
    // From 3 down to 0.
    for (int i = 0; i < 3; ++i)
        spin(editor, "Spin1", false);
    QCOMPARE(tones->text(), QString("0"));
    QCOMPARE(call->text(), QString());
    // A count of 0 does not close the box; the limit goes back to the full 8, so a new call can be
    // typed.
    QCOMPARE(call->maxLength(), 8);
    // Two steps more than needed, to show that the count stops at 8.
    for (int i = 0; i < 10; ++i)
        spin(editor, "Spin1", true);
    QCOMPARE(tones->text(), QString("8"));
    QCOMPARE(call->maxLength(), 8);
    QVERIFY(editor->isChanged());
}

void TestExtendedEditors::separatorCycle_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("shown");
    // The cycle runs from "No Tone" through "Tone 0" to "Tone 9" and "Tone A" to "Tone E", then
    // back to "No Tone". The first six rows cover the places where a step wraps round or passes
    // between digits and letters.
    QTest::newRow("up from no tone") << "No Tone" << true << "Tone 0";
    QTest::newRow("up from 9") << "Tone 9" << true << "Tone A";
    QTest::newRow("up from E") << "Tone E" << true << "No Tone";
    QTest::newRow("down from no tone") << "No Tone" << false << "Tone E";
    QTest::newRow("down from 0") << "Tone 0" << false << "No Tone";
    QTest::newRow("down from A") << "Tone A" << false << "Tone 9";
    // A value outside the cycle has no neighbour, so a step in either direction lands on "No
    // Tone": the empty one goes up, "Tone F" goes down.
    QTest::newRow("empty") << "" << true << "No Tone";
    QTest::newRow("unknown") << "Tone F" << false << "No Tone";
}

void TestExtendedEditors::separatorCycle()
{
    QFETCH(QString, stored);
    QFETCH(bool, up);
    QFETCH(QString, shown);
    EditorRig rig;
    rig.fixture.exec("UPDATE TxExt SET Sep = ? WHERE Ch = 1", { stored });
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    auto *separator = child<QLabel>(editor, "lblTx1Seprator");
    // Opening shows the stored text unchanged, even if it is unknown; it is replaced only by a
    // step.
    QCOMPARE(separator->text(), stored);
    spin(editor, "Spin3", up);
    QCOMPARE(separator->text(), shown);
    QVERIFY(editor->isChanged());
    child<QPushButton>(editor, "cmdUpdate")->click();
    QCOMPARE(rig.field("TxExt", "Sep").toString(), shown);
}

void TestExtendedEditors::pttOptions_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("ptt");
    // The order of the buttons is not the order of the stored values: options 0, 1, 2 and 3 are
    // stored as 2, 1, 0 and 3.
    QTest::newRow("Ptt") << 0 << 2;
    QTest::newRow("Ptt+HM") << 1 << 1;
    QTest::newRow("None") << 2 << 0;
    QTest::newRow("HM") << 3 << 3;
}

void TestExtendedEditors::pttOptions()
{
    QFETCH(int, option);
    QFETCH(int, ptt);
    EditorRig rig;
    rig.fixture.exec("UPDATE TxExt SET Ptt = NULL WHERE Ch = 1");
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    QVERIFY(child<QRadioButton>(editor, "optPTT(0)")->isChecked()); // no value shows "Ptt"
    const QString name = QStringLiteral("optPTT(%1)").arg(option);
    // For option 0 the button is already checked by the default, so its state does not change. The
    // click must still store 2 in place of NULL.
    child<QRadioButton>(editor, name)->click();
    QCOMPARE(rig.field("TxExt", "Ptt").toInt(), ptt); // stored at once
    QVERIFY(editor->isChanged());
    child<QPushButton>(editor, "cmdUpdate")->click();

    // A fresh editor reads the option back from the database, which checks the mapping in the
    // other direction.
    ExtToneEditor *again = rig.open("tx", EditorRig::Channel);
    QVERIFY(child<QRadioButton>(again, name)->isChecked());
}

void TestExtendedEditors::defaults()
{
    EditorRig rig;
    ExtToneEditor *tx = rig.open("tx", EditorRig::Channel);
    QVERIFY(tx);
    // Ticked beforehand so that the defaults have something to reset; Ext2 is expected to be "0"
    // below.
    child<QCheckBox>(tx, "Check3D1(1)")->setChecked(true);
    child<QPushButton>(tx, "cmdDefault")->click();
    QVERIFY(tx->isChanged());
    child<QPushButton>(tx, "cmdUpdate")->click();
    const QStringList txFields { "Sep", "Pause", "IdPause", "RepTlg", "NoOfTones", "Transmit", "ReturId", "Ext2" };
    QStringList txValues;
    for (const QString &f : txFields)
        txValues << rig.field("TxExt", f).toString();
    // The counts agree with the telegrams: "6EXEX" has five characters and NoOfTones is "5". The
    // empty entry is ReturId, whose stored "9" is cleared.
    QCOMPARE(txValues, (QStringList { "Tone B", "1", "0", "6E0E0", "5", "6EXEX", "", "0" }));
    QCOMPARE(rig.field("TxExt", "RingNo").toString(), QString()); // no ring number off the call-forward channel

    ExtToneEditor *forward = rig.open("tx", ExtToneEditor::CallForwardChannel);
    child<QPushButton>(forward, "cmdDefault")->click();
    child<QPushButton>(forward, "cmdUpdate")->click();
    // The call-forward channel is the one transmit setup for which the defaults include a ring
    // number.
    QCOMPARE(rig.field("TxExt", "RingNo", 100).toString(), QString("8"));

    ExtToneEditor *rx = rig.open("rx", EditorRig::Channel);
    child<QPushButton>(rx, "cmdDefault")->click();
    child<QPushButton>(rx, "cmdUpdate")->click();
    const QStringList rxFields { "CallLen", "Pause", "RingNo", "CallTlg", "AckTlg", "RingFreq", "RingLev",
        "SpeakerStatus", "ExternAlarm", "CallIdPause" };
    QStringList rxValues;
    for (const QString &f : rxFields)
        rxValues << rig.field("RxExt", f).toString();
    // CallLen "5" fits the five characters of "6E0E1", and "-1" is the stored form of true for
    // SpeakerStatus.
    QCOMPARE(rxValues, (QStringList { "5", "1", "8", "6E0E1", "6E0E1", "1000", "1", "-1", "0", "0" }));
}

void TestExtendedEditors::helpTexts()
{
    EditorRig rig;
    ExtToneEditor *editor = rig.open("tx", EditorRig::Channel);
    QVERIFY(editor);
    auto *panel = child<QLabel>(editor, "panHelpTip");
    // Sends the Enter event straight to the control, so no real mouse pointer is needed. The event
    // is handled before sendEvent() returns, and the help panel can be read at once.
    const auto hover = [&](const QString &name) {
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(child<QWidget>(editor, name), &enter);
        return panel->text();
    };
    QCOMPARE(hover("txtTx1ReturId"),
        QString("Tone seq. of max 8 tone numbers, indicating   callers own number (E=repeat tone)."));
    QCOMPARE(hover("txtPause(1)"), QString("Pause after the actual Call."));
    // The text depends on the rows: type 1 exists and is offered for showing, while type 2 does
    // not and is offered for adding.
    QCOMPARE(hover("cmdType(0)"), QString("Click here to show new tone setup."));
    QCOMPARE(hover("cmdType(1)"), QString("Click here to add new tone setup."));
    QCOMPARE(hover("Data1"), QString("Move to Next/Previous Tone type."));
    QCOMPARE(hover("Check3D2"), QString("Use Standard Tone Setup."));
}

void TestExtendedEditors::typeChooser()
{
    frmSelectType plain(QString(), false);
    // Without a prompt the window falls back to its own title; a prompt, as below, takes the
    // title's place.
    QCOMPARE(plain.windowTitle(), QString("Select Type"));
    child<QPushButton>(&plain, "cmdType(1)")->click();
    // The result is the type and not the button index: cmdType(1) gives 2.
    QCOMPARE(plain.chosenType(), 2);

    frmSelectType prompted("Select Rx tone type.", false);
    QCOMPARE(prompted.windowTitle(), QString("Select Rx tone type."));
    QCOMPARE(child<QPushButton>(&prompted, "cmdType(2)")->text(), QString("Type &3"));
    child<QPushButton>(&prompted, "cmdExit")->click();
    // Leaving by Exit gives 0, the value that the editors take as cancelled.
    QCOMPARE(prompted.chosenType(), 0);
}

void TestExtendedEditors::bandChooserSendsItsCharacter_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("4m") << "cmdVHFL"
                        << "&VHF (4m)" << QByteArray("4");
    QTest::newRow("2m") << "cmdVHF"
                        << "&VHF 1 (2m)" << QByteArray("2");
    QTest::newRow("1m") << "cmdUHF"
                        << "&UHF (1m)" << QByteArray("1");
    QTest::newRow("70cm") << "Command1"
                          << "&UHF 1 (70cm)" << QByteArray("7");
}

void TestExtendedEditors::bandChooserSendsItsCharacter()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QByteArray, sent);
    RecordingLine line;
    // Opened before the chooser is built, because the band buttons are disabled for a closed line.
    line.open({});
    frmSelectBand chooser(&line);
    QCOMPARE(chooser.windowTitle(), QString("Select"));
    chooser.show();
    auto *command = child<QPushButton>(&chooser, button);
    QCOMPARE(command->text(), caption);
    command->click();
    // The click discards pending input once and sends a single character, then closes the dialog
    // as accepted.
    QCOMPARE(line.clears, 1);
    QCOMPARE(line.sent, sent);
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QVERIFY(!chooser.isVisible());
}

void TestExtendedEditors::bandChooserCancelAndClosedLine()
{
    RecordingLine line;
    line.open({});
    frmSelectBand chooser(&line);
    chooser.show();
    child<QPushButton>(&chooser, "cmdCancel")->click();
    QVERIFY(!chooser.isVisible());
    // Cancel leaves the line alone: no input is discarded and nothing is sent.
    QCOMPARE(line.clears, 0);
    QVERIFY(line.sent.isEmpty());

    line.close();
    // Built after the line was closed, so it starts with the band buttons disabled and only Cancel
    // is left to use.
    frmSelectBand closed(&line);
    for (const char *name : { "cmdVHFL", "cmdVHF", "cmdUHF", "Command1" })
        QVERIFY(!child<QPushButton>(&closed, name)->isEnabled());
    QVERIFY(child<QPushButton>(&closed, "cmdCancel")->isEnabled());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included
// afterwards because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestExtendedEditors)
#include "tst_extendededitors.moc"
