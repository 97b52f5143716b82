// SPDX-License-Identifier: GPL-3.0-or-later
// The port settings dialog: it shows the current choice, offers the ports, and OK hands the
// choice over, staying open when it could not be applied.
#include "IniSettings.h"
#include "ScriptedDialogs.h"
#include "TERMSET.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A choice in which no field equals the one that choiceFromTheButtons later clicks, so a button
// that did nothing would show up there. The radio buttons name a baud rate without its last two
// zeros: 4800 is Baud48 and 300 is Baud3.
TERMSET::Choice sample()
{
    TERMSET::Choice c;
    c.portName = IniSettings::serialPortName(2);
    c.settings.baud = 4800;
    c.settings.parity = SerialLine::Parity::Even;
    c.settings.dataBits = 7;
    c.settings.stopBits = 2;
    c.settings.flow = SerialLine::FlowControl::Rts;
    c.echo = true;
    return c;
}

// Device name first, description second. The list joins the two with two spaces, so the first
// entry reads "/dev/ttyUSB0  FT232R USB UART", while picking an entry yields the name alone.
const QList<TERMSET::PortEntry> Ports { { "/dev/ttyUSB0", "FT232R USB UART" }, { "sim", "Simulated radio" } };

// Finds the button by its object name and reads it at once. The name has to exist in the dialog,
// because a failed lookup gives a null pointer that is dereferenced here.
bool isChecked(const TERMSET &dialog, const char *name)
{
    return dialog.findChild<QRadioButton *>(QLatin1String(name))->isChecked();
}

} // namespace

// Drives the port settings dialog through its real child widgets, found by object name. Each test
// builds a dialog from sample() and a port list, together with a callback that receives the choice
// on OK. The callback answers with a text: an empty one lets the dialog close as accepted, while
// any other is shown as a warning and leaves it open.
class TermSetTest : public QObject {
    Q_OBJECT

private slots:
    void showsTheCurrentChoice();
    void choiceFromTheButtons();
    void portFromListOrTyped();
    void longEntriesShowWhole();
    void failedApplyKeepsTheDialogOpen();
    void cancelAppliesNothing();
};

void TermSetTest::showsTheCurrentChoice()
{
    ScriptedDialogs dialogs;
    TERMSET dialog(sample(), Ports, dialogs, {});
    for (const char *name : { "ComPort2", "Baud48", "EvenParity", "Data7", "Stop2", "RTSFlow", "EchoOn" })
        QVERIFY2(isChecked(dialog, name), name);
    // A neighbour from the same seven groups, each of which has to be off. Together with the list
    // above this shows that the groups are exclusive, not merely that the right buttons are on.
    for (const char *name : { "ComPort1", "Baud96", "NoParity", "Data8", "Stop1", "NoFlow", "EchoOff" })
        QVERIFY2(!isChecked(dialog, name), name);
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("OKButton")));
    QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("CancelButton")));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstPorts"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("/dev/ttyUSB0  FT232R USB UART"));
}

void TermSetTest::choiceFromTheButtons()
{
    ScriptedDialogs dialogs;
    QList<TERMSET::Choice> applied;
    // The callback keeps a copy of each choice and returns an empty text, which means that the
    // choice was applied. The count of copies then proves that one click on OK hands the choice
    // over once.
    TERMSET dialog(sample(), Ports, dialogs, [&](const TERMSET::Choice &c) {
        applied << c;
        return QString();
    });
    for (const char *name : { "ComPort4", "Baud3", "OddParity", "Data8", "Stop1", "BothFlow", "EchoOff" })
        dialog.findChild<QRadioButton *>(QLatin1String(name))->click();
    dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(applied.size(), 1);
    const TERMSET::Choice &c = applied.first();
    QCOMPARE(c.portName, IniSettings::serialPortName(4));
    QCOMPARE(c.settings.baud, 300);
    QCOMPARE(c.settings.parity, SerialLine::Parity::Odd);
    QCOMPARE(c.settings.dataBits, 8);
    QCOMPARE(c.settings.stopBits, 1);
    QCOMPARE(c.settings.flow, SerialLine::FlowControl::Both);
    QVERIFY(!c.echo);
}

void TermSetTest::portFromListOrTyped()
{
    ScriptedDialogs dialogs;
    TERMSET dialog(sample(), Ports, dialogs, {});
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstPorts"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("txtPortName"));
    // The signal is emitted directly, so the test depends neither on the layout nor on a visible
    // window. Entry 1 is the simulated radio, whose text also holds a description that must not
    // end up in the port name.
    emit list->itemClicked(list->item(1));
    QCOMPARE(dialog.choice().portName, QStringLiteral("sim"));
    QVERIFY(!isChecked(dialog, "ComPort2")); // no serial port marked for another name
    // The field still holds "sim" from the list. Without clearing it, the typed characters would
    // be added to that text.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("rfc2217://radio-bench:4001"));
    QCOMPARE(dialog.choice().portName, QStringLiteral("rfc2217://radio-bench:4001"));
    name->setText(IniSettings::serialPortName(3));
    QVERIFY(isChecked(dialog, "ComPort3"));
}

// A stable name of a USB adapter is long; its entry is not cut off.
void TermSetTest::longEntriesShowWhole()
{
    ScriptedDialogs dialogs;
    const QString stable = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    TERMSET dialog(sample(), { { stable, "/dev/ttyUSB0 under the name it keeps when plugged in again" } }, dialogs, {});
    // The list gets its final width when the window is laid out, so the dialog has to be shown and
    // exposed before anything is measured.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstPorts"));
    const QString entry = list->item(0)->text();
    QVERIFY(entry.startsWith(stable));
    // The viewport is the part of the list inside its frame, so it is the width that the text can
    // really use. A failure prints both numbers, such as "300 < 420".
    QVERIFY2(list->viewport()->width() >= list->fontMetrics().horizontalAdvance(entry),
        qPrintable(QStringLiteral("%1 < %2")
                       .arg(list->viewport()->width())
                       .arg(list->fontMetrics().horizontalAdvance(entry))));
}

void TermSetTest::failedApplyKeepsTheDialogOpen()
{
    ScriptedDialogs dialogs;
    int tries = 0;
    TERMSET dialog(sample(), Ports, dialogs, [&](const TERMSET::Choice &) {
        ++tries;
        return QStringLiteral("No such file or directory");
    });
    // Shown first, because a dialog that was never shown is not visible either and the check after
    // the click would say nothing.
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    QCOMPARE(tries, 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialogs.lines(), QStringList({ "No such file or directory" }));
    QCOMPARE(dialogs.shown.first().icon, UserDialogs::Icon::Warning);
}

void TermSetTest::cancelAppliesNothing()
{
    ScriptedDialogs dialogs;
    int tries = 0;
    TERMSET dialog(sample(), Ports, dialogs, [&](const TERMSET::Choice &) {
        ++tries;
        return QString();
    });
    dialog.show();
    // One setting is changed before Cancel, so there is something that could wrongly be applied.
    dialog.findChild<QRadioButton *>(QStringLiteral("Baud3"))->click();
    dialog.findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    QCOMPARE(tries, 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TermSetTest)
#include "tst_termset.moc"
