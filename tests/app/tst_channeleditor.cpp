// SPDX-License-Identifier: GPL-3.0-or-later
// The channel editor "Channel Setup" and the scan editor "Scanning Parameters", opened from the
// main window and driven through their controls.
#include "AppFixture.h"

#include "EepLayout.h"
#include "FrequencyText.h"
#include "SetupBuild.h"
#include "TestSql.h"
#include "frmChannel.h"
#include "frmRxExt.h"
#include "frmScanParm.h"
#include "frmTxExt.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QtTest>

// Each test follows one path: addVhf1Setup() or the fixture writes the setup's rows, start()
// brings up the main window on them, openEditor() or openScanEditor() opens the editor, and in()
// finds its controls by object name. While the channel editor is open its edits sit in an
// uncommitted transaction, so they are read with stored(). After closeEditor() has ended the
// transaction, m_fixture->value() shows what was kept. Messages and answers pass through
// m_fixture->dialogs, so an answer has to be queued before the step that asks.
class ChannelEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and again for each data row, so no row sees
    // the database or the messages of the one before.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    // Runs after a failed check too, so a window left open by an early return goes away with its
    // fixture.
    void cleanup() { m_fixture.reset(); }

    void listShowsGapsAndNewFillsTheFirst();
    void setupWithoutChannelsIsRefused();
    void oldVhfRecordIsConverted();
    void bandChoiceStoresNameAndEdges_data();
    void bandChoiceStoresNameAndEdges();
    void bandIsFixedUnderFrequencies();
    void frequencyBoxChecks_data();
    void frequencyBoxChecks();
    void frequencySpinnerStaysInsideTheBand();
    void saveRefusesMissingOrInvalidInput_data();
    void saveRefusesMissingOrInvalidInput();
    void changeNeedsAChannel();
    void deleteRemovesExtendedRows();
    void helpTips_data();
    void helpTips();
    void callForwardChannelIsStored();
    void savedEditReachesTheBuiltImage_data();
    void savedEditReachesTheBuiltImage();
    void scanListHoldsSixteen();
    void scanEditorDefaultsAndExitQuestion();
    void scanEditorBoxesStopAtTheirRange_data();
    void scanEditorBoxesStopAtTheirRange();

private:
    // A setup of the VHF1 band at 12.5 kHz with the given channel numbers (stored numbers).
    qint64 addVhf1Setup(const QList<int> &channels);
    frmChannel *openEditor();
    frmScanParm *openScanEditor();
    void closeEditor(QWidget *editor);
    // Looks through the window's children at any depth for this exact object name; an index as in
    // "optRaster(3)" is simply part of the name. A missing control gives a warning and null, and
    // as most callers use the result at once, the warning is what tells which name was wrong.
    template<class T> T *in(QWidget *window, const QString &name) const
    {
        T *control = window->findChild<T *>(name);
        if (!control)
            qWarning("no control %s", qPrintable(name));
        return control;
    }
    QStringList lines(frmChannel *editor) const;
    // A value as the window's own connection sees it, inside the editor's transaction.
    QVariant stored(const QString &query, const QVariantList &values) const;
    static void type(QLineEdit *box, const QString &digits);

    // Created by init() and destroyed by cleanup(), so pointers to the window and its editors are
    // valid within one data row at most.
    std::unique_ptr<AppFixture> m_fixture;
};

// To be called before start(), as the tests do. Stored channel n receives on 150000 + 12.5 * n kHz
// and transmits 5000 kHz higher, so channel 3 gets 150037.5 and 155037.5. Numbers left out become
// gaps, and an empty list leaves the setup without channels.
qint64 ChannelEditorTest::addVhf1Setup(const QList<int> &channels)
{
    const qint64 id = m_fixture->addSetup(QStringLiteral("Fleet"), QStringLiteral("North"));
    m_fixture->exec(QStringLiteral("UPDATE List SET RadioType = 'VHF1', ChannelRangeMin = 146, ChannelRangeMax = 174, "
                                   "ChannelRaster = 12.5 WHERE ID = ?"),
        { id });
    // Clears the channels the setup already has, so that it ends up with exactly the numbers
    // passed in.
    m_fixture->exec(QStringLiteral("DELETE FROM Channels WHERE id = ?"), { id });
    for (int channel : channels)
        m_fixture->exec(QStringLiteral("INSERT INTO Channels (id, Channel, Rx, Tx, TxInhabit, Dub, RxBn, TxBn, ChExt, "
                                       "Scn) VALUES (?, ?, ?, ?, 'NONE', 0, 1, 2, 0, -1)"),
            { id, channel, 150000 + 12.5 * channel, 155000 + 12.5 * channel });
    return id;
}

// click() returns after the window has handled it, so the editor can be looked up right away. It
// does nothing on a disabled button; the result is then null, which callers check with QVERIFY.
frmChannel *ChannelEditorTest::openEditor()
{
    m_fixture->child<QPushButton>("cmdChannels")->click();
    return m_fixture->window()->findChild<frmChannel *>(QStringLiteral("frmChannel"));
}

frmScanParm *ChannelEditorTest::openScanEditor()
{
    m_fixture->child<QAction>("mnuActionScan")->trigger();
    return m_fixture->window()->findChild<frmScanParm *>(QStringLiteral("frmScanParm"));
}

// close() may ask whether to keep the changes, so the test queues its answer with answerNext()
// first. What the editor stored can be read as committed data once this returns. A failed check
// here ends just this helper: the test is marked as failed but runs on.
void ChannelEditorTest::closeEditor(QWidget *editor)
{
    QPointer<QWidget> guard(editor);
    editor->close();
    // The editor is deleted through a posted event, and a test function does not return to an
    // event loop that would deliver it. Without this call the guard would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

QStringList ChannelEditorTest::lines(frmChannel *editor) const
{
    QStringList texts;
    auto *list = in<QListWidget>(editor, QStringLiteral("outChannel"));
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

QVariant ChannelEditorTest::stored(const QString &statement, const QVariantList &values) const
{
    return TestSql::value(m_fixture->window()->database().connection(), statement, values);
}

// Replaces the content of a box as a user would. Digits are given without the comma and point of
// the frequency boxes, so 1460125 enters 146,012.5. Home puts the cursor at the first position
// before typing, and Return makes the editor check the input.
void ChannelEditorTest::type(QLineEdit *box, const QString &digits)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClicks(box, digits);
    QTest::keyClick(box, Qt::Key_Return);
}

void ChannelEditorTest::listShowsGapsAndNewFillsTheFirst()
{
    // Stored channels 0, 1 and 4 give five lines: 01, 02, the gaps 03 and 04, and 05.
    const qint64 id = addVhf1Setup({ 0, 1, 4 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral("Channel Setup"));
    const QStringList before = lines(editor);
    QCOMPARE(before.size(), 5);
    // A line is built from the row: stored number 0 is shown as 01, Dub 0 as "Sim", and RxBn 1 and
    // TxBn 2 follow their frequencies as 01 and 02.
    QCOMPARE(before[0], QStringLiteral("01 Sim  150,000.00 01 155,000.00 02 On"));
    QCOMPARE(before[2], QStringLiteral("03 -----"));
    QCOMPARE(before[3], QStringLiteral("04 -----"));
    QVERIFY(before[4].startsWith(QStringLiteral("05 Sim  150,050.00")));

    in<QPushButton>(editor, QStringLiteral("cmdNewChannel"))->click();
    // The lowest free stored number is 2, which the list shows as 03. The row exists as soon as
    // New is clicked, but so far just inside the editor's transaction.
    QCOMPARE(stored(QStringLiteral("SELECT TxInhabit FROM Channels WHERE id = ? AND Channel = 2"), { id }),
        QVariant(QStringLiteral("NONE")));
    const QStringList after = lines(editor);
    QCOMPARE(after.size(), 5);
    QCOMPARE(after[2], QStringLiteral("03 Sim  0.00 00 0.00 00 ----"));
    QCOMPARE(after[3], QStringLiteral("04 -----"));
    QCOMPARE(in<QLineEdit>(editor, QStringLiteral("mskChannelNo"))->text(), QStringLiteral("03"));
    QVERIFY(editor->isChanged());

    // The next New takes the other gap, then the number after the last.
    in<QPushButton>(editor, QStringLiteral("cmdNewChannel"))->click();
    in<QPushButton>(editor, QStringLiteral("cmdNewChannel"))->click();
    QCOMPARE(lines(editor).size(), 6);
    QCOMPARE(
        stored(QStringLiteral("SELECT COUNT(*) FROM Channels WHERE id = ? AND Channel IN (3, 5)"), { id }).toInt(), 2);
}

void ChannelEditorTest::setupWithoutChannelsIsRefused()
{
    addVhf1Setup({});
    QVERIFY(m_fixture->start());
    // Drops messages from start-up, so that the comparison below sees what opening the editor
    // reported.
    m_fixture->dialogs.clear();
    // The refused editor goes away by deferred deletion. QPointer turns null when that happens,
    // where a plain pointer would be left dangling.
    QPointer<frmChannel> editor = openEditor();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(editor.isNull());
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("ERROR!: No Channel Table found") });
    // The transaction ended: the next editor can begin its own.
    QVERIFY(!m_fixture->window()->editorTransaction().isOpen());
}

void ChannelEditorTest::oldVhfRecordIsConverted()
{
    // The name VHF also belongs to the 68 to 88 MHz band, as a row of
    // bandChoiceStoresNameAndEdges_data() shows. Here it comes with the lower edge 146, so the
    // upper edge 88 lies below the lower one. The editor shows such a record as VHF1 up to 174,
    // and the converted values are in the database after closing.
    const qint64 id = addVhf1Setup({ 0 });
    m_fixture->exec(QStringLiteral("UPDATE List SET RadioType = 'VHF', ChannelRangeMax = 88 WHERE ID = ?"), { id });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    QVERIFY(in<QRadioButton>(editor, QStringLiteral("optRadioType(0)"))->isChecked());
    QCOMPARE(in<QLineEdit>(editor, QStringLiteral("mskChannelRange(1)"))->text(), QStringLiteral("174"));
    closeEditor(editor);
    QCOMPARE(m_fixture
                 ->value(QStringLiteral("SELECT RadioType || ' ' || ChannelRangeMin || ' ' || ChannelRangeMax "
                                        "FROM List WHERE ID = ?"),
                     { id })
                 .toString(),
        QStringLiteral("VHF1 146 174"));
}

void ChannelEditorTest::bandChoiceStoresNameAndEdges_data()
{
    // The two numbers are the indexes in the object names optRadioType(n) and optRadioSubType(n).
    // The expected text joins RadioType and the two band edges in MHz, in the order in which the
    // query puts them together.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("subType");
    QTest::addColumn<QString>("stored");
    QTest::newRow("UHF Low") << 1 << 1 << QStringLiteral("UHFL 380 428");
    QTest::newRow("VHF1 High") << 0 << 2 << QStringLiteral("VHF1H 160 188");
    QTest::newRow("VHF Standard") << 2 << 0 << QStringLiteral("VHF 68 88");
}

void ChannelEditorTest::bandChoiceStoresNameAndEdges()
{
    // A new setup: its first channel holds no frequency yet.
    const qint64 id = m_fixture->addSetup(QStringLiteral("New"), QStringLiteral("radio"));
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    QFETCH(int, type);
    QFETCH(int, subType);
    auto *typeButton = in<QRadioButton>(editor, QStringLiteral("optRadioType(%1)").arg(type));
    auto *subTypeButton = in<QRadioButton>(editor, QStringLiteral("optRadioSubType(%1)").arg(subType));
    // The band can be chosen here because no channel has a frequency;
    // bandIsFixedUnderFrequencies() covers the opposite case.
    QVERIFY(typeButton->isEnabled());
    // A radio button reacts just within the area of its indicator and label, which can be narrower
    // than the widget. A click in the middle might miss it, so the click goes 4 pixels from the
    // left edge, at half height.
    QTest::mouseClick(typeButton, Qt::LeftButton, {}, QPoint(4, typeButton->height() / 2));
    QTest::mouseClick(subTypeButton, Qt::LeftButton, {}, QPoint(4, subTypeButton->height() / 2));
    auto *raster = in<QRadioButton>(editor, QStringLiteral("optRaster(3)"));
    QTest::mouseClick(raster, Qt::LeftButton, {}, QPoint(4, raster->height() / 2));
    const QString query
        = QStringLiteral("SELECT RadioType || ' ' || ChannelRangeMin || ' ' || ChannelRangeMax FROM List WHERE ID = ?");
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    closeEditor(editor);
    QTEST(m_fixture->value(query, { id }).toString(), "stored");
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT ChannelRaster FROM List WHERE ID = ?"), { id }).toDouble(), 25.0);
    // The messages were not cleared after start(), so this also shows that neither start-up nor
    // choosing the band reported anything.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Change ?") });
}

void ChannelEditorTest::bandIsFixedUnderFrequencies()
{
    // One channel with a frequency is enough to lock band, sub-band and raster, since its stored
    // frequencies were chosen for the present band.
    addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    for (const char *name : { "optRadioType(1)", "optRadioSubType(2)", "optRaster(0)" })
        QVERIFY2(!in<QRadioButton>(editor, QLatin1String(name))->isEnabled(), name);
    QVERIFY(in<QRadioButton>(editor, QStringLiteral("optRaster(1)"))->isChecked());
    QCOMPARE(in<QLineEdit>(editor, QStringLiteral("mskChannelRaster"))->text(), QStringLiteral("12.5"));
}

void ChannelEditorTest::frequencyBoxChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QStringList>("messages");
    // Input is in tenths of a kHz: 1460000 is 146,000.0 kHz. Both edges of the band are refused,
    // so with a 12.5 kHz raster 146,012.5 is the lowest frequency accepted. A box with too few
    // digits gets a message of its own.
    const QStringList none;
    const QStringList range { QStringLiteral("Input Out of range") };
    QTest::newRow("inside") << "mskChannelInput(0)"
                            << "1460125" << none;
    QTest::newRow("on the lower edge") << "mskChannelInput(0)"
                                       << "1460000" << range;
    QTest::newRow("on the upper edge") << "mskChannelInput(1)"
                                       << "1740000" << range;
    QTest::newRow("below the band") << "mskChannelInput(1)"
                                    << "0680000" << range;
    QTest::newRow("part filled") << "mskChannelInput(0)"
                                 << "146" << QStringList { QStringLiteral("Input error") };
    QTest::newRow("call forward on the edge") << "mskChannelInput(2)"
                                              << "1740000" << range;
}

void ChannelEditorTest::frequencyBoxChecks()
{
    addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    m_fixture->dialogs.clear();
    QFETCH(QString, box);
    QFETCH(QString, digits);
    QFETCH(QStringList, messages);
    type(in<QLineEdit>(editor, box), digits);
    QCOMPARE(m_fixture->dialogs.lines(), messages);
    // Each refusal sounds once, and accepted input stays silent.
    QCOMPARE(m_fixture->dialogs.errorSounds, int(messages.size()));
}

void ChannelEditorTest::frequencySpinnerStaysInsideTheBand()
{
    addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    auto *rx = in<QLineEdit>(editor, QStringLiteral("mskChannelInput(0)"));
    auto *spin = in<QWidget>(editor, QStringLiteral("spinRx(0)"));
    QCOMPARE(rx->text(), QStringLiteral("150,000.0"));
    // The call goes by name through the meta-object. If "up" is renamed, the code still compiles,
    // the call just warns, and the comparison after it fails because the box keeps its value.
    QMetaObject::invokeMethod(spin, "up");
    QCOMPARE(rx->text(), QStringLiteral("150,012.5"));
    type(rx, QStringLiteral("1460125"));
    // One step down from 146,012.5 would be 146,000.0, the lower edge, so the box keeps its value.
    // In the same way 173,987.5 plus 12.5 would reach the upper edge at 174,000.0.
    QMetaObject::invokeMethod(spin, "down");
    QCOMPARE(rx->text(), QStringLiteral("146,012.5")); // the edge itself is no channel
    type(rx, QStringLiteral("1739875"));
    QMetaObject::invokeMethod(spin, "up");
    QCOMPARE(rx->text(), QStringLiteral("173,987.5"));
}

void ChannelEditorTest::saveRefusesMissingOrInvalidInput_data()
{
    // An empty box and a box with unusable input give different messages. 4000000 stands for
    // 400,000.0 kHz, which is complete but far above the VHF1 band.
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("message");
    QTest::newRow("rx missing") << ""
                                << "1500000"
                                << "ERROR: Rx Input";
    QTest::newRow("tx missing") << "1500000"
                                << ""
                                << "ERROR: Tx Input";
    QTest::newRow("rx out of band") << "4000000"
                                    << "1500000"
                                    << "Rx input Error";
    QTest::newRow("tx part filled") << "1500000"
                                    << "15"
                                    << "Tx Input Error";
}

void ChannelEditorTest::saveRefusesMissingOrInvalidInput()
{
    const qint64 id = addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    auto *rxBox = in<QLineEdit>(editor, QStringLiteral("mskChannelInput(0)"));
    auto *txBox = in<QLineEdit>(editor, QStringLiteral("mskChannelInput(1)"));
    // The text is set directly, without the Return that type() sends, so it is left to the save to
    // find the error. Dividing by 10 turns the digits into kHz: 1500000 becomes 150000, which
    // mask() formats for the box.
    rxBox->setText(rx.isEmpty() ? QString() : FrequencyText::mask(rx.toDouble() / 10));
    txBox->setText(tx.size() == 7 ? FrequencyText::mask(tx.toDouble() / 10) : QString());
    // mask() formats a whole frequency, so a value with fewer than seven digits, such as "15", has
    // to be typed from the first position to leave the box part filled.
    if (!tx.isEmpty() && tx.size() != 7) {
        txBox->setFocus();
        QTest::keyClick(txBox, Qt::Key_Home);
        QTest::keyClicks(txBox, tx);
    }
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdUpdate"))->click();
    QFETCH(QString, message);
    QVERIFY(m_fixture->dialogs.lines().contains(message));
    QVERIFY(m_fixture->dialogs.errorSounds > 0);
    // The row keeps its receive frequency, and the refused save does not count as a change, so
    // closing would have nothing to ask about.
    QCOMPARE(
        stored(QStringLiteral("SELECT Rx FROM Channels WHERE id = ? AND Channel = 0"), { id }).toDouble(), 150000.0);
    QVERIFY(!editor->isChanged());
}

void ChannelEditorTest::changeNeedsAChannel()
{
    const qint64 id = addVhf1Setup({ 0, 3 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    auto *list = in<QListWidget>(editor, QStringLiteral("outChannel"));
    // Row 1 is the gap shown as number 02 between stored channels 0 and 3. setCurrentRow() does
    // not emit itemClicked, so the signal is sent by hand to run the editor's click handling as
    // well.
    list->setCurrentRow(1);
    emit list->itemClicked(list->item(1));
    QCOMPARE(in<QLabel>(editor, QStringLiteral("panHelpTip"))->text(), QStringLiteral("Add Channel Number 2"));
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdOk"))->click();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("WARNING!: Channel Not Found ?") });

    // Change on a channel line stores the inputs into that channel.
    list->setCurrentRow(3);
    emit list->itemClicked(list->item(3));
    type(in<QLineEdit>(editor, QStringLiteral("mskChannelInput(1)")), QStringLiteral("1720000"));
    in<QCheckBox>(editor, QStringLiteral("chkDuplex"))->setChecked(true);
    in<QRadioButton>(editor, QStringLiteral("optTone"))->setChecked(true);
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdOk"))->click();
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    // The row began with Tx 155037.5, Dub 0, TxInhabit NONE and TxBn 2, so all four values have to
    // come from this Change. A checked box is stored as -1.
    QCOMPARE(stored(QStringLiteral("SELECT Tx || ' ' || Dub || ' ' || TxInhabit || ' ' || TxBn FROM Channels "
                                   "WHERE id = ? AND Channel = 3"),
                 { id })
                 .toString(),
        QStringLiteral("172000 -1 PILOT 14"));
    // The receive side now shows 02 although the row was inserted with RxBn 1: Change works out
    // the band numbers of both frequencies again, including the one that was not edited.
    QCOMPARE(lines(editor)[3], QStringLiteral("04 Dup  150,037.50 02 172,000.00 14 On"));

    // Invalid input is refused.
    type(in<QLineEdit>(editor, QStringLiteral("mskChannelInput(0)")), QStringLiteral("12"));
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdOk"))->click();
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("ERROR!: Input Error") });
}

void ChannelEditorTest::helpTips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("701") << "cmdNewChannel"
                         << "Click here for new channel.";
    QTest::newRow("707") << "mskChannelInput(1)"
                         << "Enter/Change current channel Rx/Tx Freq.";
    QTest::newRow("710") << "optRadioSubType(2)"
                         << "Select Radio Type (VHF/UHF).";
    QTest::newRow("712") << "outChannel"
                         << "Click for new channel, DblClick for Extended Setup.";
    QTest::newRow("714") << "chkChExt"
                         << "Select Extended channel.";
    QTest::newRow("call forward") << "mskChannelInput(2)"
                                  << "Enable Call Forward Channel.";
}

void ChannelEditorTest::helpTips()
{
    addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    QFETCH(QString, control);
    // The tip appears when the mouse enters a control. Sending the event directly makes the test
    // independent of where the real pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(in<QWidget>(editor, control), &enter);
    QTEST(in<QLabel>(editor, QStringLiteral("panHelpTip"))->text(), "text");
}

void ChannelEditorTest::deleteRemovesExtendedRows()
{
    const qint64 id = addVhf1Setup({ 0, 3, 4 });
    // The neighbouring channels 3 and 4 both get extended rows, so a delete that took too much
    // would show up in the counts for channel 4.
    for (int ch : { 3, 4 })
        for (const char *table : { "RxExt", "TxExt" })
            m_fixture->exec(
                QStringLiteral("INSERT INTO %1 (id, Ch, Type) VALUES (?, ?, 1)").arg(QLatin1String(table)), { id, ch });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    auto *list = in<QListWidget>(editor, QStringLiteral("outChannel"));
    list->setCurrentRow(3);
    QCOMPARE(list->currentItem()->text().left(2), QStringLiteral("04"));
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdDelete"))->click();
    QVERIFY(m_fixture->dialogs.lines().isEmpty()); // no confirmation
    QCOMPARE(lines(editor)[3], QStringLiteral("04 -----"));
    QCOMPARE(in<QLineEdit>(editor, QStringLiteral("mskChannelNo"))->text(), QStringLiteral("05")); // the next one
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    closeEditor(editor);
    // The key column is a parameter because Channels calls it Channel while RxExt and TxExt call
    // it Ch. The counts are taken after the editor has closed with Yes, so they show committed
    // rows.
    const auto count = [&](const char *table, const char *key, int channel) {
        return m_fixture
            ->value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ? AND %2 = ?")
                        .arg(QLatin1String(table), QLatin1String(key)),
                { id, channel })
            .toInt();
    };
    QCOMPARE(count("Channels", "Channel", 3), 0);
    QCOMPARE(count("RxExt", "Ch", 3), 0);
    QCOMPARE(count("TxExt", "Ch", 3), 0);
    QCOMPARE(count("Channels", "Channel", 4), 1);
    QCOMPARE(count("RxExt", "Ch", 4), 1);
    QCOMPARE(count("TxExt", "Ch", 4), 1);
}

void ChannelEditorTest::callForwardChannelIsStored()
{
    const qint64 id = addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmChannel *editor = openEditor();
    QVERIFY(editor);
    auto *button = in<QPushButton>(editor, QStringLiteral("cmdAddChForward"));
    // Disabled at first, as the setup has no channel 100 and nothing has been entered. The button
    // then has two roles: it stores a newly entered frequency as "&Update" and, once that is
    // stored, opens the tone setup as "&Show Type".
    QVERIFY(!button->isEnabled());
    auto *box = in<QLineEdit>(editor, QStringLiteral("mskChannelInput(2)"));
    type(box, QStringLiteral("1600000"));
    QCOMPARE(button->text(), QStringLiteral("&Update"));
    QVERIFY(button->isEnabled());
    button->click();
    QCOMPARE(
        stored(QStringLiteral("SELECT Tx FROM Channels WHERE id = ? AND Channel = 100"), { id }).toDouble(), 160000.0);
    QCOMPARE(button->text(), QStringLiteral("&Show Type"));
    QCOMPARE(box->text(), QStringLiteral("160,000.0"));
    QCOMPARE(lines(editor).size(), 1); // channel 100 is no line of the list

    // "&Show Type" opens the call-forward channel's transmit tone setup; closing the channel
    // editor closes it too.
    QVERIFY(button->isEnabled());
    button->click();
    QPointer<frmTxExt> tones = editor->findChild<frmTxExt *>(QStringLiteral("frmTxExt"));
    QVERIFY(tones);
    QCOMPARE(tones->channel(), 100);
    QVERIFY(!editor->findChild<frmRxExt *>());
    closeEditor(editor);
    QVERIFY(tones.isNull());
}

void ChannelEditorTest::savedEditReachesTheBuiltImage_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("Save Change: Yes") << true;
    QTest::newRow("Save Change: No") << false;
}

void ChannelEditorTest::savedEditReachesTheBuiltImage()
{
    QVERIFY(m_fixture->start(true)); // the demo setups build
    frmCorvane *window = m_fixture->window();
    const qint64 id = window->state().gCurrentId;
    const double lowerMHz
        = m_fixture->value(QStringLiteral("SELECT ChannelRangeMin FROM List WHERE ID = ?"), { id }).toDouble();
    const double raster
        = m_fixture->value(QStringLiteral("SELECT ChannelRaster FROM List WHERE ID = ?"), { id }).toDouble();
    // Channel 100, the call-forward channel, is left out because it is no ordinary channel of the
    // list. The address below depends on this count.
    const int n
        = m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM Channels WHERE id = ? AND Channel < 100"), { id })
              .toInt();
    QVERIFY(n > 0);
    // The first channel's receive index, in the third array of the channel table.
    const int address = Eep::ChannelTable + 2 * (n + 1);

    EepromImages images;
    QVERIFY(SetupBuild(window->database(), images, m_fixture->dialogs, id).EEPromData());
    // An index takes two bytes, high byte first.
    const quint16 before = quint16(images.EepStaging[address] << 8 | images.EepStaging[address + 1]);
    constexpr int Steps = 37;
    // If the demo channel already had this index, the Yes and No rows would expect the same image
    // and the test would prove nothing.
    QVERIFY(before != Steps);

    frmChannel *editor = openEditor();
    QVERIFY(editor);
    in<QListWidget>(editor, QStringLiteral("outChannel"))->setCurrentRow(0);
    // The index counts raster steps above the lower band edge. With an edge of 146 MHz and a
    // raster of 12.5 kHz, 37 steps give 146,462.5 kHz. type() takes bare digits, so the comma and
    // point are removed, leaving 1464625.
    type(in<QLineEdit>(editor, QStringLiteral("mskChannelInput(0)")),
        FrequencyText::mask(lowerMHz * 1000 + Steps * raster).remove(QLatin1Char(',')).remove(QLatin1Char('.')));
    m_fixture->dialogs.clear();
    in<QPushButton>(editor, QStringLiteral("cmdUpdate"))->click();
    QVERIFY2(m_fixture->dialogs.lines().isEmpty(), qPrintable(m_fixture->dialogs.lines().join(QLatin1Char('\n'))));
    QFETCH(bool, keep);
    m_fixture->dialogs.answerNext(keep ? UserDialogs::Yes : UserDialogs::No);
    closeEditor(editor);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Change ?") });
    QCOMPARE(window->state().gCurrentId, id);

    QVERIFY(SetupBuild(window->database(), images, m_fixture->dialogs, id).EEPromData());
    const quint16 after = quint16(images.EepStaging[address] << 8 | images.EepStaging[address + 1]);
    // With Yes the build reads the new frequency, 37 steps up. With No the update already made by
    // cmdUpdate is undone when the editor closes, and the image has the old index again.
    QCOMPARE(int(after), keep ? Steps : int(before));
}

void ChannelEditorTest::scanListHoldsSixteen()
{
    const qint64 id = addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmScanParm *scan = openScanEditor();
    QVERIFY(scan);
    QCOMPARE(scan->windowTitle(), QStringLiteral("Scanning Parameters"));
    QVERIFY(scan->isModal());
    auto *combo = in<QComboBox>(scan, QStringLiteral("cboScanList"));
    // Keys go where a user's keys go: to the widget that has the focus (the combo box, which
    // passes them on to its line edit).
    QApplication::setActiveWindow(scan);
    QVERIFY(QTest::qWaitForWindowActive(scan));
    combo->setFocus();
    QWidget *typedInto = QApplication::focusWidget();
    QVERIFY(typedInto);
    for (int c = 1; c <= 16; ++c) {
        QTest::keyClicks(typedInto, QString::number(c));
        // Odd numbers are entered with Return and even ones with the Ins button, so both ways of
        // adding to the list are covered.
        if (c % 2)
            QTest::keyClick(typedInto, Qt::Key_Return);
        else
            in<QPushButton>(scan, QStringLiteral("cmdIns"))->click();
    }
    QCOMPARE(combo->count(), 16);
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
    combo->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    // With 16 entries the box refuses as soon as a key is typed, and it clears its text. The click
    // on Ins that follows finds an empty box and adds nothing.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Max 16") });
    QCOMPARE(combo->currentText(), QString());
    in<QPushButton>(scan, QStringLiteral("cmdIns"))->click();
    QCOMPARE(combo->count(), 16);

    in<QPushButton>(scan, QStringLiteral("cmdSave"))->click();
    // Each entry is followed by a slash, the last one too.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT List FROM Scan WHERE id = ?"), { id }).toString(),
        QStringLiteral("1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/"));

    combo->setCurrentIndex(combo->findText(QStringLiteral("9")));
    in<QPushButton>(scan, QStringLiteral("cmdDel"))->click();
    QCOMPARE(combo->count(), 15);
    QCOMPARE(combo->findText(QStringLiteral("9")), -1);
    in<QPushButton>(scan, QStringLiteral("cmdClear"))->click();
    QCOMPARE(combo->count(), 0);
}

void ChannelEditorTest::scanEditorDefaultsAndExitQuestion()
{
    const qint64 id = addVhf1Setup({ 0 });
    // These values all differ from the defaults expected below, so each field compared later must
    // have been reset by the Default button.
    m_fixture->exec(QStringLiteral("INSERT INTO Scan (id, LockTime, RssiTime, ToneTime, RssiLevel, AutoTime, AutoScn, "
                                   "List) VALUES (?, 150, 80, 300, 120, 45, -1, '1/')"),
        { id });
    QVERIFY(m_fixture->start());
    frmScanParm *scan = openScanEditor();
    QVERIFY(scan);
    QCOMPARE(in<QLineEdit>(scan, QStringLiteral("msk10msec(0)"))->text(), QStringLiteral("150"));
    QCOMPARE(in<QComboBox>(scan, QStringLiteral("cboScanList"))->count(), 1);
    QVERIFY(!scan->isChanged());
    in<QPushButton>(scan, QStringLiteral("cmdDefault"))->click();
    QVERIFY(scan->isChanged());
    m_fixture->dialogs.clear();
    // The answer is queued before the click because the question is asked and answered while the
    // click is still being handled.
    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    QPointer<frmScanParm> guard(scan);
    in<QPushButton>(scan, QStringLiteral("cmdExit"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { QStringLiteral("Corvane: Save Scanning Parameters ?") });
    // In SQL, joining with a NULL gives NULL, so one missing column would empty the whole text and
    // fail the comparison.
    QCOMPARE(m_fixture
                 ->value(QStringLiteral("SELECT LockTime || ' ' || RssiTime || ' ' || ToneTime || ' ' || RssiLevel "
                                        "|| ' ' || AutoTime || ' ' || List FROM Scan WHERE id = ?"),
                     { id })
                 .toString(),
        QStringLiteral("20 20 250 100 30 Default/"));

    // A setup without a Scan row gets one with the defaults; leaving it unchanged asks nothing.
    m_fixture->exec(QStringLiteral("DELETE FROM Scan WHERE id = ?"), { id });
    scan = openScanEditor();
    QVERIFY(scan);
    QCOMPARE(in<QLineEdit>(scan, QStringLiteral("mskSec"))->text(), QStringLiteral("30"));
    m_fixture->dialogs.clear();
    scan->close();
    QVERIFY(m_fixture->dialogs.lines().isEmpty());
}

void ChannelEditorTest::scanEditorBoxesStopAtTheirRange_data()
{
    // The expected text is what remains after the refused key: for 200 the box takes 2 and 20 and
    // drops the last 0. The rows for 127 and 128 fix the limit of the delay at exactly 127.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("auto scan delay 127") << "mskSec"
                                         << "127"
                                         << "127";
    QTest::newRow("auto scan delay 200") << "mskSec"
                                         << "200"
                                         << "20";
    QTest::newRow("auto scan delay 128") << "mskSec"
                                         << "128"
                                         << "12";
    QTest::newRow("lock time 3000") << "msk10msec(0)"
                                    << "3000"
                                    << "300";
    QTest::newRow("RSSI level 256") << "mskRssiLevel"
                                    << "256"
                                    << "25";
}

// A key that would take a box above its range is not taken, so that no value the radio cannot
// hold reaches the Scan row.
void ChannelEditorTest::scanEditorBoxesStopAtTheirRange()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    addVhf1Setup({ 0 });
    QVERIFY(m_fixture->start());
    frmScanParm *scan = openScanEditor();
    QVERIFY(scan);
    QLineEdit *edit = in<QLineEdit>(scan, box);
    QVERIFY(edit);
    // The box opens with the stored value. Left in place, it would mix with the typed keys and
    // could make the box refuse them too early.
    edit->clear();
    QTest::keyClicks(edit, keys);
    QCOMPARE(edit->text(), text);
}

// The editors are widgets, so this test needs the application object of QTEST_MAIN; the GUI-less
// variant cannot show windows.
QTEST_MAIN(ChannelEditorTest)
#include "tst_channeleditor.moc"
