// SPDX-License-Identifier: GPL-3.0-or-later
// The radio in the main window: the port, the radio button and menu, the commands on a
// simulated radio that answers at once, the log, the hex-view buffer and the shutdown.
#include "DeadLine.h"
#include "RadioWindowRig.h"

#include "IniSettings.h"
#include "PortTexts.h"
#include "RadioFeature.h"
#include "RadioMessages.h"
#include "RadioSession.h"
#include "RecordNavigator.h"
#include "SerialPortLine.h"
#include "SetupBuild.h"
#include "SimulatedRadio.h"
#include "TERMSET.h"
#include "TransferProgress.h"
#include "frmEepHex.h"
#include "frmVerifyDlg.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

// A radio whose output never leaves the buffer.
class StuckRadio : public SimulatedRadio {
public:
    using SimulatedRadio::SimulatedRadio;
    // One byte stays outstanding for good, so a wait for the output to drain cannot succeed. The
    // shutdown test uses this to get the question about unsent data.
    qint64 bytesToWrite() const override { return 1; }
};

// A line on which no radio switches on: the power pulses reach nothing.
class NoRadio : public SimulatedRadio {
public:
    using SimulatedRadio::SimulatedRadio;
    // The change is reported as done but not passed to SimulatedRadio, so the caller sees a
    // working line and the simulated radio stays off.
    bool setRequestToSend(bool) override { return true; }
};

// The recorded dialog lines have the form "title: text". The runs of spaces belong to the text and
// count in the comparison.
const QString HappyYou = QStringLiteral("Verify !!!:          Happy You.             ");

// Runs check on the modal verify dialog once it is up, then closes it.
void onVerifyDialog(const std::function<void(frmVerifyDlg *)> &check)
{
    // The modal dialog holds the test inside its own event loop, so the check has to come from a
    // timer that fires in that loop. Call this before the click that opens the dialog; locals
    // captured by reference stay alive, because the click returns after the dialog has closed.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        if (auto *dialog = qobject_cast<frmVerifyDlg *>(QApplication::activeModalWidget())) {
            // Stopped before check runs, so that a check that handles events cannot be entered a
            // second time. The timer is deleted later because its own signal is still being
            // delivered.
            poll->stop();
            poll->deleteLater();
            check(dialog);
            dialog->reject();
        }
    });
    poll->start(5);
}

// Every command of the "&Radio" menu below "&On" that the user can reach (the hidden
// "Ver&ify Extended EEprom" is never available).
const char *const RadioOperationItems[] = { "mnuRadioExtEEProm", "mnuRadioVersionString", "mnuRadioErase",
    "mnuRadioEraseExt", "mnuRadioWrite", "mnuRadioWriteVerify", "mnuRadioRead", "mnuRadioReadVerify",
    "mnuRadioWriteExt", "mnuReadExt", "mnuReadVerifyExt" };

QStringList listEntries(const QListWidget *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

} // namespace

class RadioFeatureTest : public QObject {
    Q_OBJECT

private slots:
    void radioButtonOpensThePortAndSwitchesOn();
    void portThatFailsSaysWhy();
    void writeAndVerifyEndsHappy();
    void verifyReportsAChangedValue();
    void readIntoAnotherRecord();
    void lineErrorsAreShown();
    void silentRadioIsReported();
    void radioCommandsAreLogged();
    void radioThatNeverAnswersStaysOff();
    void radioMenuFollowsPortAndRadio();
    void radioCommandsWaitForTheEditedRecord_data();
    void radioCommandsWaitForTheEditedRecord();
    void recordsStayWhileARadioCommandRuns();
    void settingsOnlyWhileThePortIsClosed();
    void closingThePortSwitchesTheRadioOff();
    void portComesFromIniUnlessOverridden();
    void settingsDialogChoosesThePort();
    void pulseIntervalMenu_data();
    void pulseIntervalMenu();
    void cancelStopsATransfer();
    void cancelledWriteLeavesAPartlyWrittenRadio();
    void powerOnFaultSwitchesTheRadioOff();
    void logWritesOneLinePerRecord();
    void hexViewReadsAndWritesTheRadio();
    void hexViewWriteEndsWithAPowerPulse_data();
    void hexViewWriteEndsWithAPowerPulse();
    void abortAtShutdownKeepsThePortOpen();
    void shutdownSwitchesOffAndCloses();
};

// Follows the one button through both of its effects, comparing the simulated radio, the feature,
// the captions and the menu check marks after each press.
void RadioFeatureTest::radioButtonOpensThePortAndSwitchesOn()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    QVERIFY(!b.radio->fPortIsOpen());
    // The button must be available while the port is closed, since its first press is what opens
    // the port.
    QVERIFY(b.button("cmdTarget")->isEnabled());
    b.button("cmdTarget")->click();
    QVERIFY(b.radio->fPortIsOpen());
    QVERIFY(b.sim->isPoweredOn());
    QCOMPARE(b.portsAsked, QStringList({ "sim" }));
    // The trailing spaces are part of the caption, here and in "Radio Off  ".
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio On   "));
    QVERIFY(b.action("mnuPortOpen")->isChecked());
    QVERIFY(b.action("mnuRadioOn")->isChecked());
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(b.button("cmdWrite")->isEnabled());

    // Pressed again it switches the radio off; the port stays open.
    b.button("cmdTarget")->click();
    QVERIFY(!b.sim->isPoweredOn());
    QVERIFY(b.radio->fPortIsOpen());
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.action("mnuRadioOn")->isChecked());
    QVERIFY(!b.button("cmdRead")->isEnabled());
    QVERIFY(!b.button("cmdWrite")->isEnabled());
}

// The port's own error text comes first, then what to do; a port that opens without a radio
// switching on behind it is reported once.
void RadioFeatureTest::portThatFailsSaysWhy()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    const QString device = QStringLiteral("/dev/corvane-no-such-device");
    SerialPortLine *line = nullptr;
    // A real serial line on a device that does not exist gives a genuine open error. The line
    // itself is handed over as a unique_ptr; the raw pointer kept here is good for as long as the
    // feature holds on to the line after the failed open.
    b.makeLine = [&] {
        auto made = std::make_unique<SerialPortLine>(device);
        line = made.get();
        return made;
    };
    b.button("cmdTarget")->click();
    QVERIFY(!b.radio->fPortIsOpen());
    QVERIFY(line);
    const QStringList lines = b.f.dialogs.lines();
    QCOMPARE(lines.size(), 1);
    // The expected start is put together from the line's own errorString(), so the test does not
    // depend on the wording or language of the system's message.
    QVERIFY2(lines[0].startsWith(line->errorString() + QStringLiteral("\nThere is no port ") + device),
        qPrintable(lines[0]));

    b.f.dialogs.clear();
    // The second half swaps in a line that opens without trouble but has no radio behind it. The
    // factory is asked again at the next press, because the first attempt left the port closed.
    b.makeLine = [] { return std::make_unique<NoRadio>(SimulatedRadio::Delivery::AtOnce); };
    // A name of its own for this attempt shows that the message quotes the port in use.
    b.radio->setPortOverride(QStringLiteral("sim:none"));
    b.button("cmdTarget")->click();
    QVERIFY(b.radio->fPortIsOpen());
    QVERIFY(!b.radio->isRadioOn());
    // The port stays open here, unlike after a failed open, and the message is the single one
    // shown.
    QCOMPARE(b.f.dialogs.lines(), QStringList { QString::fromLatin1(PortTexts::NoRadioSwitchedOn).arg("sim:none") });
}

// One press of Write runs the whole chain: the write, the power cycle, the read-back and the
// comparison. A single dialog at the end sums it up.
void RadioFeatureTest::writeAndVerifyEndsHappy()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.button("cmdWrite")->click();
    QVERIFY2(b.f.dialogs.lines().contains(HappyYou), qPrintable(b.f.dialogs.lines().join('\n')));
    QCOMPARE(b.f.dialogs.lines().size(), 1);
    // Written, then off and on for the read-back, and off again at the end.
    QVERIFY(!b.sim->isPoweredOn());
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.button("cmdRead")->isEnabled());
    QVERIFY(!b.button("cmdWrite")->isEnabled());
    // The status texts are kept as a history, so a text that has since been replaced can still be
    // checked. The image is 32 records of 16 bytes, 512 in all, which makes record 32 the last
    // one.
    QVERIFY(b.f.dialogs.statusTexts.contains(QStringLiteral("Writing: Record No. 32")));
    // At the end the status line is cleared and the progress display hidden, so nothing of the
    // transfer stays on screen.
    QCOMPARE(b.f.child<QLabel>("panHelpTip")->text(), QString());
    QVERIFY(!b.f.child<TransferProgress>("TransferProgress")->isVisible());
}

// Makes the stored setup and the radio differ in one field, then checks that the verify names that
// field and no other.
void RadioFeatureTest::verifyReportsAChangedValue()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.button("cmdWrite")->click();
    QVERIFY(b.f.dialogs.lines().contains(HappyYou));
    // The row is changed directly in the database after the write, so the radio still holds the
    // old display ID while the image built for the comparison gets the new one.
    QVERIFY(b.f.exec(QStringLiteral("UPDATE List SET DisplayId = 'ZZ 99' WHERE ID = ?"), { b.w->state().gCurrentId }));
    // The write left the radio off, and Read is disabled until it is on again.
    b.switchOn();

    QStringList entries;
    bool menuOnEnabled = true;
    // The entries and the menu state are copied out while the dialog is up, because that is the
    // time when the command is still running. They are judged after the click has returned.
    onVerifyDialog([&](frmVerifyDlg *dialog) {
        entries = listEntries(dialog->findChild<QListWidget *>(QStringLiteral("lstMatchFonts")));
        menuOnEnabled = b.action("mnuRadioOn")->isEnabled();
    });
    b.button("cmdRead")->click();
    QVERIFY(!entries.isEmpty());
    // A changed DisplayId may take several positions of the image, so the number of entries is
    // left open; what matters is that each one names this field.
    for (const QString &entry : entries)
        QVERIFY2(entry.endsWith(QLatin1String(" DisplayId")), qPrintable(entry));
    QVERIFY(entries.first().startsWith(QLatin1String("Pos(19) ")));
    QVERIFY(!menuOnEnabled); // no second command while one runs
    // Holds only if the dialog lines of the earlier write have been cleared in the meantime.
    QVERIFY(!b.f.dialogs.lines().contains(HappyYou));
    // The radio stays on after a verify, and so do the buttons.
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(b.button("cmdWrite")->isEnabled());
    QVERIFY(b.action("mnuRadioOn")->isEnabled());
}

void RadioFeatureTest::readIntoAnotherRecord()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.button("cmdWrite")->click(); // the first setup, a VHF1 radio, into the radio
    QVERIFY(b.f.dialogs.lines().contains(HappyYou));
    auto *list = b.f.child<QTreeView>("Outline1");
    // The search covers nested entries and asks for every hit with -1, so the size of 1 below
    // proves that the name is unique and first() is the intended setup.
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
        QStringLiteral("Taxi Nord, 4 m band 20 kHz"), -1, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    b.w->SelectRecordFromList(found.first());
    const qint64 taxi = b.w->state().gCurrentId;
    // The type is VHF before the read and the radio holds a VHF1 image, so a change to VHF1 can
    // only have come from the radio.
    QCOMPARE(b.f.child<QLabel>("lblRadioType")->text(), QStringLiteral("VHF"));

    b.switchOn();
    // The answer has to be queued before the command starts, since the question is put and
    // answered inside trigger().
    b.f.dialogs.answerNext(UserDialogs::Yes);
    b.action("mnuRadioRead")->trigger();
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "Corvane: Save in current record ?" }));
    // The read changes the contents of the current record but not which record is current. The
    // type is then checked in the label and in the table, so a change that reached only the window
    // would be noticed.
    QCOMPARE(b.w->state().gCurrentId, taxi);
    QCOMPARE(b.f.child<QLabel>("lblRadioType")->text(), QStringLiteral("VHF1"));
    QCOMPARE(b.f.value(QStringLiteral("SELECT RadioType FROM List WHERE ID = ?"), { taxi }).toString(),
        QStringLiteral("VHF1"));
}

void RadioFeatureTest::lineErrorsAreShown()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.f.dialogs.answerNext(UserDialogs::Cancel);
    // The error signal is raised by hand, as a serial line would do it. Cancel sets the user
    // break, which ends an operation, but leaves the port open.
    emit b.sim->errorOccurred(QStringLiteral("Overrun Error"));
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "Press Cancel to Quit, Ok to ignore.: Overrun Error" }));
    QVERIFY(b.radio->session().state().fUserBreak);
    QVERIFY(b.radio->fPortIsOpen());
}

// Runs read, write with a backup and write without one against a radio that is on but echoes
// nothing, and checks which command timed out in each.
void RadioFeatureTest::silentRadioIsReported()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.sim->setFault(SimulatedRadio::Fault::NoEcho);
    b.button("cmdRead")->click();
    // The number in the timeout text tells the command: -1 for the read, -2 for the write. The
    // buttons come back afterwards because the radio is still switched on.
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "RadioExecute Cmd -1: Timeout", "ERROR!: Read !!!" }));
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(b.button("cmdWrite")->isEnabled());

    b.f.dialogs.clear();
    b.button("cmdWrite")->click();
    // The read before the write already finds the radio silent, and nothing is written.
    QCOMPARE(b.f.dialogs.lines(),
        QStringList({ "RadioExecute Cmd -1: Timeout",
            "Corvane: " + QString::fromLatin1(RadioMessages::BackupFailed).arg(QStringLiteral("EEPROM")) }));
    b.f.dialogs.clear();
    // Without the backup read the write command is the first to meet the silent radio, so the
    // timeout now names command -2.
    b.radio->session().setBackupBeforeWrite(false);
    b.button("cmdWrite")->click();
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "RadioExecute Cmd -2: Timeout", "ERROR!: Write Error !!!" }));
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(b.button("cmdWrite")->isEnabled());
}

// Each radio command of the window appends its row to the radio log: the image written, or
// the messages of a failure.
void RadioFeatureTest::radioCommandsAreLogged()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.button("cmdWrite")->click();
    const EepromImages::Bytes &written = b.radio->session().images().EepStaging;
    // The hash is taken right after the write, before the later verify can fill the same staging
    // buffer anew. It covers the first 512 bytes, the main EEPROM, as lower-case hex.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(written.data()), 512), QCryptographicHash::Sha256)
                                                 .toHex());
    b.switchOn();
    b.sim->setFault(SimulatedRadio::Fault::NoEcho);
    b.button("cmdRead")->click();
    const qint64 setup = b.w->state().gCurrentId;
    QCOMPARE(b.f.value("SELECT COUNT(*) FROM RadioLog").toInt(), 2);
    // The columns are joined into one text for a single comparison. IFNULL is needed because in
    // SQL joining a NULL makes the whole result NULL, and the failed verify has no hash.
    const QString row
        = "SELECT Operation || ' ' || SetupId || ' ' || IFNULL(ImageHash, '') || ' ' || Result FROM RadioLog "
          "WHERE ID = ?";
    QCOMPARE(b.f.value(row, { 1 }).toString(), QStringLiteral("write %1 %2 ok").arg(setup).arg(hash));
    // The two spaces after the setup number surround the empty hash. The messages of a failure are
    // joined with " | " in the order they were shown.
    QCOMPARE(b.f.value(row, { 2 }).toString(),
        QStringLiteral("verify %1  RadioExecute Cmd -1: Timeout | ERROR!: Read !!!").arg(setup));
    // The write names the version of the setup that it wrote: the newest, kept by its build.
    const qint64 newest = b.f.value("SELECT MAX(Version) FROM SetupVersions WHERE SetupId = ?", { setup }).toLongLong();
    QVERIFY(newest > 0);
    // The row must name both the setup and its version, because version numbers are looked up per
    // setup here. A value of -1 in Written marks the write that went through.
    QCOMPARE(b.f.value("SELECT Written || ' ' || VersionSetup || ' ' || Version FROM RadioLog WHERE ID = 1").toString(),
        QStringLiteral("-1 %1 %2").arg(setup).arg(newest));
}

void RadioFeatureTest::radioThatNeverAnswersStaysOff()
{
    RadioWindowRig b;
    // A line that opens but brings no radio to life: the port ends up open and the radio off,
    // which is the state the rest of the test needs.
    b.makeLine = [] { return std::make_unique<DeadLine>(); };
    QVERIFY(b.start());
    b.button("cmdTarget")->click();
    QVERIFY(b.radio->fPortIsOpen());
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.button("cmdRead")->isEnabled());
    QVERIFY(!b.button("cmdWrite")->isEnabled());
    // A radio operation that ends leaves them so.
    b.w->BeginRadioOp();
    // Ending an operation must set the buttons from the state of the radio. Simply enabling them
    // again would offer Read with no radio switched on.
    b.w->EndRadioOp();
    QVERIFY(!b.button("cmdRead")->isEnabled());
}

void RadioFeatureTest::radioMenuFollowsPortAndRadio()
{
    const auto &operations = RadioOperationItems;
    RadioWindowRig b;
    QVERIFY(b.start());
    // The menu is not really opened, so aboutToShow is emitted by hand to bring its items up to
    // date. The three calls below cover port closed, radio on, and port open with the radio off.
    auto expect = [&](bool on, bool operationsEnabled) {
        emit b.f.child<QMenu>("mnuRadio")->aboutToShow();
        QCOMPARE(b.action("mnuRadioOn")->isEnabled(), on);
        for (const char *name : operations)
            QVERIFY2(b.action(name)->isEnabled() == operationsEnabled, name);
        QVERIFY(!b.action("mnuRadioVerifyExt")->isEnabled()); // hidden, and so never available
    };
    expect(false, false);
    b.action("mnuPortOpen")->trigger(); // opens and switches on
    expect(true, true);
    b.action("mnuRadioOn")->trigger(); // off
    QVERIFY(!b.sim->isPoweredOn());
    expect(true, false);
    b.action("mnuRadioOn")->trigger();
    QVERIFY(b.sim->isPoweredOn());
    b.f.dialogs.clear();
    b.action("mnuRadioVersionString")->trigger();
    QCOMPARE(b.f.dialogs.lines(),
        QStringList(
            { "Software compile date and time:      Mar 03 1998 14:21:07\n\nHit OK to save in database.     \n" }));
}

void RadioFeatureTest::radioCommandsWaitForTheEditedRecord_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("new record") << true;
    QTest::newRow("changed name") << false;
}

// While a record is entered or edited no radio command and no buffer command can run, however
// it is started, and the window stays wholly in editing until Save.
void RadioFeatureTest::radioCommandsWaitForTheEditedRecord()
{
    QFETCH(bool, adding);
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    // The current setup, its stored type and the number of setups are noted before the editing
    // starts, as the yardstick for "nothing was changed" further down.
    const qint64 current = b.w->state().gCurrentId;
    const QString radioType = QStringLiteral("SELECT RadioType FROM List WHERE ID = ?");
    const QVariant storedType = b.f.value(radioType, { current });
    const int setups = b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt();

    // A hex view whose Write is available.
    b.action("mnuOptWriteBuffer")->trigger();
    // The view must be opened before the editing, which blocks its command. A QPointer holds it
    // because starting a new record removes the view; it then becomes null, and hexWrite may no
    // longer be used.
    QPointer<frmEepHex> view = b.w->findChild<frmEepHex *>();
    QVERIFY(view);
    auto *list = view->findChild<QListWidget *>(QStringLiteral("lstEepHex"));
    list->setCurrentRow(5);
    // setCurrentRow does not emit itemClicked, so the click that selects the byte is emitted by
    // hand.
    emit list->itemClicked(list->item(5));
    // Byte 5 is given the value A7 in the buffer alone. If the radio later holds A7 at that place,
    // a write has slipped through.
    QTest::keyClicks(view->findChild<QLineEdit *>(QStringLiteral("txtHex")), QStringLiteral("A7"));
    view->findChild<QPushButton *>(QStringLiteral("cmdReplaceHex"))->click();
    QPushButton *hexWrite = view->findChild<QPushButton *>(QStringLiteral("cmdWriteToRadio"));
    QVERIFY(hexWrite->isEnabled());

    auto *name = b.f.child<QLineEdit>("tLName");
    auto *description = b.f.child<QLineEdit>("tFName");
    if (adding) {
        b.button("cNew")->click();
    } else {
        // The cursor goes to the end without a selection, so the key adds a character to the name
        // and starts the editing.
        name->end(false);
        QTest::keyClick(name, Qt::Key_2);
    }
    QVERIFY(b.button("cUpdate")->isEnabled());

    QStringList commands { "mnuPortOpen", "mnuRadioOn", "mnuOptShowBuffer", "mnuOptWriteBuffer", "mnuOptReadBuffer" };
    for (const char *item : RadioOperationItems)
        commands << QLatin1String(item);
    auto showMenus = [&] {
        for (const char *menu : { "mnuPort", "mnuRadio", "mnuOptions" })
            emit b.f.child<QMenu>(menu)->aboutToShow();
    };
    // The menus are refreshed first, so the items show their state for editing. Each is then
    // checked and triggered anyway.
    showMenus();
    for (const QString &command : std::as_const(commands)) {
        QAction *item = b.w->findChild<QAction *>(command);
        QVERIFY2(!item->isEnabled(), qPrintable(command));
        item->trigger();
    }
    // Shortcuts work only in an active window; without the wait the two keys could go nowhere and
    // the test would pass without having tried them.
    b.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b.w));
    QTest::keyClick(b.w, Qt::Key_F8);
    QTest::keyClick(b.w, Qt::Key_F9);
    for (const char *button : { "cmdTarget", "cmdRead", "cmdWrite" }) {
        QVERIFY2(!b.button(button)->isEnabled(), button);
        b.button(button)->click();
    }
    // In the new-record case the view is gone and this is skipped. In the other case it is still
    // open, and its Write must be disabled along with the rest.
    if (view && view->isVisible()) {
        QVERIFY(!hexWrite->isEnabled());
        hexWrite->click();
    }
    QCoreApplication::processEvents(); // a write asked of Timer1 would start now

    QCOMPARE(b.f.dialogs.lines(), QStringList());
    QVERIFY(b.radio->fPortIsOpen());
    QVERIFY(b.sim->isPoweredOn());
    QVERIFY(b.sim->mainEeprom()[5] != 0xA7);
    QCOMPARE(b.f.value(radioType, { current }), storedType);
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), setups);
    // A new record closes the view and a changed name keeps it. No further view may have been
    // opened by the buffer commands tried above.
    QCOMPARE(b.w->findChildren<frmEepHex *>().size(), adding ? 0 : 1);
    // Still wholly editing.
    QVERIFY(b.button("cUpdate")->isEnabled());
    QVERIFY(!b.button("cNew")->isEnabled());
    QVERIFY(!b.button("cDelete")->isEnabled());
    QVERIFY(!b.button("cmdRead")->isEnabled());
    QVERIFY(!b.button("cmdWrite")->isEnabled());
    QVERIFY(!b.f.child<RecordNavigator>("Data1")->isEnabled());

    // Save ends the editing, and every command is back.
    if (adding) {
        // A new record needs its fields filled in before Save; a changed one gets Yes queued for
        // the question that saving may put.
        QTest::keyClicks(name, QStringLiteral("Kilo"));
        QTest::keyClicks(description, QStringLiteral("car"));
    } else {
        b.f.dialogs.answerNext(UserDialogs::Yes);
    }
    b.button("cUpdate")->click();
    showMenus();
    for (const QString &command : std::as_const(commands))
        QVERIFY2(b.w->findChild<QAction *>(command)->isEnabled(), qPrintable(command));
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(b.button("cmdWrite")->isEnabled());
    // Only the changed-name case may touch hexWrite, since its view survived the editing. Its
    // replaced byte is still waiting, so Write is available again.
    if (!adding)
        QVERIFY(hexWrite->isEnabled());
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), setups + (adding ? 1 : 0));
}

// During a radio command nothing can change which setup is current or delete one; the read
// goes into the setup that was current when it began, which the window shows afterwards.
void RadioFeatureTest::recordsStayWhileARadioCommandRuns()
{
    RadioWindowRig b;
    b.makeLine = [&b] {
        // Paced delivery spreads the read over the event loop, so the timer below gets its turn in
        // the middle of it. The factory also has to set b.sim, which the rest of the test uses.
        auto line = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::Paced);
        b.sim = line.get();
        return line;
    };
    QVERIFY(b.start());
    // The radio holds the image of the first setup, a VHF1 radio.
    EepromImages first;
    ScriptedDialogs quiet;
    // The image is built into buffers and dialogs of its own, so neither the window's images nor
    // its recorded dialogs are touched.
    QVERIFY(SetupBuild(b.w->database(), first, quiet, b.w->state().gCurrentId).EEPromData());
    auto *list = b.f.child<QTreeView>("Outline1");
    const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole,
        QStringLiteral("Taxi Nord, 4 m band 20 kHz"), -1, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    b.w->SelectRecordFromList(found.first());
    const qint64 taxi = b.w->state().gCurrentId;
    b.switchOn();
    // The memory is filled after switching on because the simulated radio is created when the port
    // opens.
    b.sim->mainEeprom() = first.EepStaging;
    const int setups = b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt();
    // The pattern takes the first entry with a comma and a space in its text. It serves as the
    // setup that the test tries to switch to, so it must differ from the current one.
    const QModelIndex other = list->model()
                                  ->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("*, *"), 1,
                                      Qt::MatchWildcard | Qt::MatchRecursive)
                                  .first();
    QVERIFY(other != found.first());

    QStringList faults; // what was wrong while the read ran
    bool tried = false;
    // A QVERIFY inside the timer's lambda would leave just the lambda. Collecting the failures by
    // name lets the test itself report them all together.
    auto expect = [&faults](bool holds, const char *what) {
        if (!holds)
            faults << QLatin1String(what);
    };
    auto *progress = b.f.child<TransferProgress>("TransferProgress");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waiting for record 2 makes sure that the transfer is under way. The flag is set before
        // the attempts, so that events handled during them cannot start a second round.
        if (tried || progress->record() < 2)
            return;
        tried = true;
        emit b.f.child<QMenu>("mnuDataBase")->aboutToShow();
        for (const char *item : { "mnuDataBaseNew", "mnuDataBaseUpdate", "mnuDataBaseDelete", "mnuDataBaseCopy" }) {
            expect(!b.action(item)->isEnabled(), item);
            b.action(item)->trigger();
        }
        for (const char *button : { "cNew", "cDelete", "cUpdate", "cmdTx1", "cmdRegister", "cmdChannels" }) {
            expect(!b.button(button)->isEnabled(), button);
            b.button(button)->click();
        }
        expect(!b.f.child<QMenu>("mnuDataBaseAction")->isEnabled(), "mnuDataBaseAction");
        expect(!b.f.child<RecordNavigator>("Data1")->isEnabled(), "Data1");
        b.f.child<RecordNavigator>("Data1")->findChild<QToolButton *>(QStringLiteral("Next"))->click();
        expect(!list->isEnabled(), "Outline1");
        // These calls go past the disabled widgets straight to the window's methods, so the window
        // itself has to refuse them, not merely its buttons.
        b.w->SelectRecordFromList(other);
        QTest::keyClicks(b.f.child<QLineEdit>("tLName"), QStringLiteral("x"));
        b.w->NewRecord();
        b.w->DeleteRecord();
        b.w->CopyRecord();
        expect(b.w->state().gCurrentId == taxi, "the current setup");
        expect(!b.button("cUpdate")->isEnabled(), "no editing");
        expect(!b.button("cmdRead")->isEnabled() && !b.button("cmdWrite")->isEnabled(), "no radio buttons");
        expect(!b.w->findChild<QWidget *>(QStringLiteral("frmTx1")), "no editor");
        expect(b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt() == setups, "the setups");
    });
    poll.start(1);
    b.f.dialogs.answerNext(UserDialogs::Yes);
    // The call returns when the read is over; until then the timer works inside its event loop.
    b.action("mnuRadioRead")->trigger();
    poll.stop();

    // Without this the test would also pass if the read had ended before the timer found its
    // moment.
    QVERIFY(tried);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "Corvane: Save in current record ?" }));
    QCOMPARE(b.w->state().gCurrentId, taxi);
    QCOMPARE(b.f.child<QLabel>("lblRadioType")->text(), QStringLiteral("VHF1"));
    // The "x" typed during the read must not have reached the name. The type, by contrast, is now
    // the one from the radio.
    QCOMPARE(b.f.child<QLineEdit>("tLName")->text(), QStringLiteral("Taxi Nord"));
    QCOMPARE(b.f.value(QStringLiteral("SELECT RadioType FROM List WHERE ID = ?"), { taxi }).toString(),
        QStringLiteral("VHF1"));
    QCOMPARE(b.f.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), setups);
    // Everything is back once the command has ended.
    QVERIFY(b.f.child<RecordNavigator>("Data1")->isEnabled());
    QVERIFY(list->isEnabled());
    QVERIFY(b.button("cNew")->isEnabled());
    QVERIFY(b.button("cDelete")->isEnabled());
    QVERIFY(b.button("cmdTx1")->isEnabled());
    QVERIFY(b.button("cmdRead")->isEnabled());
    QVERIFY(!b.f.child<QLineEdit>("tLName")->isReadOnly());
}

void RadioFeatureTest::settingsOnlyWhileThePortIsClosed()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    emit b.f.child<QMenu>("mnuPort")->aboutToShow();
    QVERIFY(b.action("mnuPortSettings")->isEnabled());
    b.action("mnuPortOpen")->trigger();
    emit b.f.child<QMenu>("mnuPort")->aboutToShow();
    QVERIFY(!b.action("mnuPortSettings")->isEnabled());
    // The same menu item opens and closes the port. The settings are available again at once,
    // without the menu being shown in between.
    b.action("mnuPortOpen")->trigger();
    QVERIFY(!b.radio->fPortIsOpen());
    QVERIFY(b.action("mnuPortSettings")->isEnabled());
    QVERIFY(!b.action("mnuPortOpen")->isChecked());
}

// Closing through the menu must switch the radio off as well as close the line. The caption then
// goes back to "R&adio", which claims neither on nor off.
void RadioFeatureTest::closingThePortSwitchesTheRadioOff()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.action("mnuPortOpen")->trigger();
    QVERIFY(b.sim->isPoweredOn());
    b.action("mnuPortOpen")->trigger();
    QVERIFY(!b.sim->isPoweredOn());
    QVERIFY(!b.sim->isOpen());
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("R&adio"));
    QVERIFY(!b.button("cmdRead")->isEnabled());
    QVERIFY(!b.action("mnuRadioOn")->isEnabled());
}

void RadioFeatureTest::portComesFromIniUnlessOverridden()
{
    RadioWindowRig b;
    {
        // The inner block ends the life of the QSettings object, which writes the value to disk
        // before the window starts and reads it.
        QSettings ini(IniSettings::pathIn(b.f.dataDirectory()), QSettings::IniFormat);
        ini.setValue(QStringLiteral("QX40/iPortNo"), 3);
    }
    QVERIFY(b.start());
    // Clears the port override, which would otherwise take precedence over the number in the ini
    // file.
    b.radio->setPortOverride(QString());
    b.action("mnuPortOpen")->trigger();
    b.action("mnuPortOpen")->trigger();
    // Two triggers open and close the port, and the factory was asked once, under the name derived
    // from port number 3.
    QCOMPARE(b.portsAsked, QStringList({ IniSettings::serialPortName(3) }));
    QCOMPARE(b.radio->currentPort(), IniSettings::serialPortName(3));
}

void RadioFeatureTest::settingsDialogChoosesThePort()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    const QString chosen = QStringLiteral("sim:") + b.f.filePath(QStringLiteral("bench.sim"));
    bool shown = false;
    auto *poll = new QTimer(b.w);
    // The dialog is modal, so it is operated from a timer inside its event loop. The timer stops
    // before the clicks, and shown later proves that the dialog did appear.
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        auto *dialog = qobject_cast<TERMSET *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        shown = true;
        QCOMPARE(dialog->choice().portName, QStringLiteral("sim")); // this run's port
        dialog->findChild<QLineEdit *>(QStringLiteral("txtPortName"))->setText(chosen);
        dialog->findChild<QRadioButton *>(QStringLiteral("Baud24"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    poll->start(5);
    b.action("mnuPortSettings")->trigger();
    QVERIFY(shown);
    // The choice is checked in the running feature and in a freshly opened ini file, so it must
    // have been applied as well as stored.
    QCOMPARE(b.radio->lineSettings().baud, 2400);
    const QSettings ini(IniSettings::pathIn(b.f.dataDirectory()), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("QX40/sPortName")).toString(), chosen);

    // The chosen port replaces this run's port.
    b.action("mnuPortOpen")->trigger();
    QCOMPARE(b.portsAsked, QStringList({ chosen }));
    QVERIFY(b.radio->fPortIsOpen());
}

void RadioFeatureTest::pulseIntervalMenu_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("storedAfter");
    // The rows cover three cases. 500 is in the menu and stays. 50 is too short, so 1000 is used
    // and also written back. 1234 is allowed but not in the menu, so it stays and gets the extra
    // item.
    QTest::newRow("listed") << "500" << 500 << "mnuOptPulsInt500"
                            << "500";
    QTest::newRow("too short") << "50" << 1000 << "mnuOptPulsInt1000"
                               << "1000";
    QTest::newRow("not listed") << "1234" << 1234 << "mnuOptPulsIntOther"
                                << "1234";
}

void RadioFeatureTest::pulseIntervalMenu()
{
    QFETCH(QString, stored);
    QFETCH(int, interval);
    QFETCH(QString, checked);
    QFETCH(QString, storedAfter);
    RadioWindowRig b;
    const QString path = IniSettings::pathIn(b.f.dataDirectory());
    // The temporary QSettings is destroyed at the end of the statement, which puts the value on
    // disk before the start.
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("QX40/iTurnOnOffInterval"), stored);
    QVERIFY(b.start());
    b.action("mnuPortOpen")->trigger(); // the port-open command applies the stored interval
    // The interval is held by the feature, the window's state and the radio operations; the three
    // must agree, or the menu would show one value and the pulses use another.
    QCOMPARE(b.radio->pulseInterval(), interval);
    QCOMPARE(b.w->state().iTurnOnOffInterval, interval);
    QCOMPARE(b.radio->session().operations()->pulseInterval(), interval);
    QStringList marked;
    for (QAction *item : b.f.child<QMenu>("mnuOptPulsInt")->actions())
        if (item->isChecked())
            marked << item->objectName();
    // Comparing the whole list catches a second check mark as well as a missing one.
    QCOMPARE(marked, QStringList({ checked }));
    QAction *other = b.action("mnuOptPulsIntOther");
    QCOMPARE(other->isVisible(), checked == QLatin1String("mnuOptPulsIntOther"));
    if (other->isVisible())
        QCOMPARE(other->text(), QStringLiteral("%1 msec").arg(interval));
    QCOMPARE(
        QSettings(path, QSettings::IniFormat).value(QStringLiteral("QX40/iTurnOnOffInterval")).toString(), storedAfter);

    // A listed item takes the only check mark and is stored.
    b.action("mnuOptPulsInt200")->trigger();
    QCOMPARE(b.radio->session().operations()->pulseInterval(), 200);
    QVERIFY(!other->isVisible());
    QVERIFY(b.action("mnuOptPulsInt200")->isChecked());
    QVERIFY(!b.action("mnuOptPulsInt1000")->isChecked());
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("QX40/iTurnOnOffInterval")).toString(),
        QStringLiteral("200"));
}

void RadioFeatureTest::cancelStopsATransfer()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    RadioFeature::Timings t = quickTimings();
    // Long deadlines keep the stalled transfer from timing out by itself, so that Cancel is what
    // ends it.
    t.deadlines = { 5000, 5000, 5000, 5000 };
    b.radio->setTimings(t);
    b.sim->setFault(SimulatedRadio::Fault::StallInRecord, 3);
    auto *progress = b.f.child<TransferProgress>("TransferProgress");
    int recordAtCancel = -1;
    // Fires inside the event loop of the running read, by which time the radio has stalled in
    // record 3. The record is noted before the click, since the progress display is hidden once
    // the transfer ends.
    QTimer::singleShot(50, [&] {
        recordAtCancel = progress->record();
        QVERIFY(progress->isVisible());
        progress->findChild<QPushButton *>(QStringLiteral("cmdCancelTransfer"))->click();
    });
    QElapsedTimer clock;
    clock.start();
    b.button("cmdRead")->click();
    QVERIFY(clock.elapsed() < 4000); // ended by Cancel, not by the 5-second deadline
    QCOMPARE(recordAtCancel, 3);
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "ERROR!: Read !!!" }));
    QVERIFY(b.f.dialogs.statusTexts.contains(QStringLiteral("Reading: Record No. 03: ")));
    QVERIFY(!progress->isVisible());
}

void RadioFeatureTest::cancelledWriteLeavesAPartlyWrittenRadio()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    RadioFeature::Timings t = quickTimings();
    t.deadlines = { 5000, 5000, 5000, 5000 };
    b.radio->setTimings(t);
    b.radio->session().setBackupBeforeWrite(false); // the fault is meant for the write
    // The stall comes at record 26 of 32, so part of the memory is already written when the
    // transfer is cancelled. That is what calls for the extra warning.
    b.sim->setFault(SimulatedRadio::Fault::StallInRecord, 26);
    auto *progress = b.f.child<TransferProgress>("TransferProgress");
    auto *poll = new QTimer(b.w);
    QObject::connect(poll, &QTimer::timeout, [&] {
        // Cancel is pressed when the display has reached the stalled record, not after a fixed
        // time, so a slow machine does not cancel an earlier one.
        if (progress->record() == 26) {
            poll->stop();
            progress->findChild<QPushButton *>(QStringLiteral("cmdCancelTransfer"))->click();
        }
    });
    poll->start(5);
    b.button("cmdWrite")->click();
    // The order counts: first the break, then the failed write, and last the warning that the
    // radio is only partly written.
    QCOMPARE(b.f.dialogs.lines(),
        QStringList({ "Warning: User Break", "ERROR!: Write Error !!!",
            QStringLiteral("Corvane: ") + QString::fromLatin1(RadioMessages::PartlyWritten).arg("EEPROM") }));
}

void RadioFeatureTest::powerOnFaultSwitchesTheRadioOff()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.button("cmdTarget")->click(); // opens the port, the radio on
    b.button("cmdTarget")->click(); // off
    // The simulated radio exists once the port has been opened, which is why the radio is switched
    // on and off first. The text is then sent at the next power-on.
    b.sim->setPowerOnText("Low battery\r\n");
    b.button("cmdTarget")->click();
    QVERIFY(b.sim->isPoweredOn());
    // The radio is still on right after the click; it is switched off when its text has arrived
    // and been judged, so the test waits for that.
    QTRY_VERIFY_WITH_TIMEOUT(!b.sim->isPoweredOn(), 5000);
    QCOMPARE(b.f.dialogs.shown.size(), 1);
    QVERIFY(b.f.dialogs.shown.first().text.contains(QLatin1String("Low battery")));
    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.button("cmdRead")->isEnabled());
}

void RadioFeatureTest::logWritesOneLinePerRecord()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    const QString logFile = b.f.filePath(QStringLiteral("traffic.log"));
    // The chooser supplies the file name in place of a file dialog, which would hold up the test.
    b.radio->setLogFileChooser([logFile] { return logFile; });
    auto *term = b.f.child<QPlainTextEdit>("Term");
    const QSize closedSize = b.w->size();
    QVERIFY(!term->isVisible());
    b.action("mnuFileOpenLog")->trigger();
    QVERIFY(term->isVisible());
    QVERIFY(!b.action("mnuFileOpenLog")->isEnabled());
    QVERIFY(b.action("mnuFileCloseLog")->isEnabled());
    QVERIFY(b.w->height() > closedSize.height());
    // Both positions must be in the coordinates of the central widget to be comparable, hence
    // mapTo. The log has to appear below the top of the Exit button.
    QVERIFY(term->geometry().top() > b.button("cmdExit")->mapTo(b.w->centralWidget(), QPoint(0, 0)).y());

    b.switchOn();
    // Byte 17 is the second byte of the second record, as 17 = 16 + 1. It must therefore appear in
    // the log as "02: FF A5 ".
    b.sim->mainEeprom()[17] = 0xA5;
    // The changed byte makes the verify find a difference and open its dialog. The empty check
    // just has it closed, so that the click below can return.
    onVerifyDialog([](frmVerifyDlg *) {});
    b.button("cmdRead")->click(); // the read of the verify
    QVERIFY(term->toPlainText().contains(QLatin1String("\n32: FF FF ")));
    b.action("mnuFileCloseLog")->trigger();
    QVERIFY(!term->isVisible());
    // Opening the log made the window taller; closing it must give back exactly the former size.
    QCOMPARE(b.w->size(), closedSize);
    QVERIFY(b.action("mnuFileOpenLog")->isEnabled());

    QFile file(logFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    // Each of the 32 records ends with a line end, and splitting there leaves one empty piece
    // after the last.
    QCOMPARE(lines.size(), 33); // 32 lines and nothing after the last line end
    QVERIFY(lines.last().isEmpty());
    // A record is a two-digit number counted from 1, then 16 bytes in upper-case hex, each
    // followed by a space. The carriage return is still there because the split took only the line
    // feed.
    const QRegularExpression record(QStringLiteral("^(\\d\\d): ([0-9A-F]{2} ){16}\r$"));
    for (int r = 0; r < 32; ++r) {
        const auto match = record.match(QString::fromLatin1(lines.at(r)));
        QVERIFY2(match.hasMatch(), lines.at(r).constData());
        QCOMPARE(match.captured(1).toInt(), r + 1);
    }
    QVERIFY(lines.at(1).startsWith("02: FF A5 "));
}

void RadioFeatureTest::hexViewReadsAndWritesTheRadio()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    // The values step by 3 and wrap at 256, so byte 5 is 15, byte 6 is 18 and byte 86 is 2.
    // Neighbouring bytes differ, which exposes a shifted read.
    for (int i = 0; i < 512; ++i)
        b.sim->mainEeprom()[i] = quint8(i * 3);
    b.action("mnuOptReadBuffer")->trigger();
    auto *view = b.w->findChild<frmEepHex *>();
    QVERIFY(view);
    QVERIFY(view->isVisible());
    QCOMPARE(view->buffer(), b.sim->mainEeprom());

    auto *list = view->findChild<QListWidget *>(QStringLiteral("lstEepHex"));
    list->setCurrentRow(5);
    emit list->itemClicked(list->item(5));
    QTest::keyClicks(view->findChild<QLineEdit *>(QStringLiteral("txtHex")), QStringLiteral("A7"));
    view->findChild<QPushButton *>(QStringLiteral("cmdReplaceHex"))->click();
    view->findChild<QPushButton *>(QStringLiteral("cmdWriteToRadio"))->click();
    // The write starts from a later event, not inside the click, so the test waits for the byte to
    // arrive. Its neighbour must keep 6 * 3 = 18.
    QTRY_COMPARE(int(b.sim->mainEeprom()[5]), 0xA7);
    QCOMPARE(int(b.sim->mainEeprom()[6]), 18);
    QVERIFY(!b.f.dialogs.lines().contains(QStringLiteral("ERROR!: Write Error !!!")));

    // The buffer of the current setup's image replaces the shown one in a view of its own.
    b.action("mnuOptReadBuffer")->trigger();
    b.action("mnuOptWriteBuffer")->trigger();
    // The replaced view is deleted through a deferred event. Without sending it here, findChildren
    // could still count the old view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<frmEepHex *> views = b.w->findChildren<frmEepHex *>();
    QCOMPARE(views.size(), 1);
    QVERIFY(views.first()->isVisible());
    QCOMPARE(views.first()->buffer(), b.w->images().EepStaging);
    // The new view shows the image of the current setup, so it must differ from the radio's
    // memory, which still holds the test pattern.
    QVERIFY(views.first()->buffer() != b.sim->mainEeprom());
}

void RadioFeatureTest::hexViewWriteEndsWithAPowerPulse_data()
{
    QTest::addColumn<bool>("answering"); // the radio echoes the write command
    QTest::newRow("written") << true;
    QTest::newRow("refused") << false;
}

// Like every write, the hex view's ends with a power pulse, so that the radio restarts with what
// it holds; a write that went through says so.
void RadioFeatureTest::hexViewWriteEndsWithAPowerPulse()
{
    QFETCH(bool, answering);
    RadioWindowRig b;
    QVERIFY(b.start());
    b.switchOn();
    b.action("mnuOptWriteBuffer")->trigger();
    auto *view = b.w->findChild<frmEepHex *>();
    QVERIFY(view);
    auto *list = view->findChild<QListWidget *>(QStringLiteral("lstEepHex"));
    list->setCurrentRow(5);
    emit list->itemClicked(list->item(5));
    QTest::keyClicks(view->findChild<QLineEdit *>(QStringLiteral("txtHex")), QStringLiteral("A7"));
    view->findChild<QPushButton *>(QStringLiteral("cmdReplaceHex"))->click();
    if (!answering) {
        b.radio->session().setBackupBeforeWrite(false); // the fault is meant for the write
        // The fault is set last, after the view has been opened and its buffer changed, so that
        // the write is what meets it.
        b.sim->setFault(SimulatedRadio::Fault::NoEcho);
    }
    view->findChild<QPushButton *>(QStringLiteral("cmdWriteToRadio"))->click();
    // The radio goes off in both rows: the power pulse ends a failed write too, and the window
    // must then show it as off.
    QTRY_VERIFY(!b.sim->isPoweredOn());

    QCOMPARE(b.button("cmdTarget")->text(), QStringLiteral("Radio Off  "));
    QVERIFY(!b.button("cmdRead")->isEnabled());
    const QString status = b.f.child<QLabel>("panHelpTip")->text();
    if (answering) {
        QCOMPARE(int(b.sim->mainEeprom()[5]), 0xA7);
        // Success is told in the status line alone, without a dialog. A failure does the reverse:
        // a dialog and an empty status line.
        QCOMPARE(b.f.dialogs.lines(), QStringList());
        QCOMPARE(status, QStringLiteral("Buffer written to the radio"));
    } else {
        QVERIFY(b.f.dialogs.lines().contains(QStringLiteral("ERROR!: Write Error !!!")));
        QCOMPARE(status, QString());
    }
}

void RadioFeatureTest::abortAtShutdownKeepsThePortOpen()
{
    RadioWindowRig b;
    b.makeLine = [&b] {
        auto line = std::make_unique<StuckRadio>(SimulatedRadio::Delivery::AtOnce);
        b.sim = line.get();
        return std::unique_ptr<SerialLine>(std::move(line));
    };
    QVERIFY(b.start());
    b.switchOn();
    // The two answers are used in turn: Retry waits once more and meets the same unsent byte, then
    // Abort calls off the closing. That is why the same message is expected twice.
    b.f.dialogs.answerNext(UserDialogs::Retry);
    b.f.dialogs.answerNext(UserDialogs::Abort);
    // close() returns false when the window refuses. The port must stay open with it, although the
    // radio has already been switched off.
    QVERIFY(!b.w->close());
    QVERIFY(b.w->isVisible());
    QVERIFY(b.radio->fPortIsOpen());
    QCOMPARE(b.f.dialogs.lines(), QStringList({ "Corvane: Data cannot be sent", "Corvane: Data cannot be sent" }));
    QVERIFY(!b.sim->isPoweredOn()); // switched off before the wait

    b.f.dialogs.clear();
    // Ignore gives up the unsent byte, so the second attempt closes the window and the line.
    b.f.dialogs.answerNext(UserDialogs::Ignore);
    QVERIFY(b.w->close());
    QVERIFY(!b.sim->isOpen());
}

void RadioFeatureTest::shutdownSwitchesOffAndCloses()
{
    RadioWindowRig b;
    QVERIFY(b.start());
    const QString logFile = b.f.filePath(QStringLiteral("x.log"));
    b.radio->setLogFileChooser([logFile] { return logFile; });
    // With the log open and the radio on, the shutdown has three things to end: the radio's power,
    // the port and the log file. None of them may raise a question.
    b.action("mnuFileOpenLog")->trigger();
    b.switchOn();
    QVERIFY(b.w->close());
    QVERIFY(!b.sim->isPoweredOn());
    QVERIFY(!b.sim->isOpen());
    QVERIFY(!b.radio->log().isOpen());
    QVERIFY(b.f.dialogs.lines().isEmpty());
}

// Unlike a guiless main, this one creates a QApplication, which the windows, menus and dialogs
// here need.
QTEST_MAIN(RadioFeatureTest)
#include "tst_radiofeature.moc"
