// SPDX-License-Identifier: GPL-3.0-or-later
// The hex view frmEepHex: its entries in both index forms, replacing a byte and writing the buffer.
#include "ScriptedDialogs.h"
#include "frmEepHex.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Byte a of the fixture holds a's low byte with its nibbles swapped: every entry differs.
EepromImages::Bytes sampleBytes()
{
    EepromImages::Bytes bytes;
    // Address 300 is 0x12C: its low byte 2C becomes C2. Bit 8 falls away, so 256 holds 00 just as
    // 0 does.
    for (int a = 0; a < EepromImages::EepSize; ++a)
        bytes[a] = quint8(((a & 0x0F) << 4) | ((a >> 4) & 0x0F));
    return bytes;
}

// Shows the window on the sample buffer and drives it through its controls, as a user would. The
// port is a callback that reads portIsOpen at the time of the call, so a test can open or close it
// after construction. dialogs is declared before window because the window's constructor receives
// it, and it also outlives the window.
struct View {
    explicit View(bool portOpen = true) : window(dialogs, [this] { return portIsOpen; }), portIsOpen(portOpen)
    {
        window.setBuffer(sampleBytes());
        window.show();
    }

    // Finds a control by type and object name. A missing one ends the whole run through qFatal, so
    // callers use the pointer without a null check.
    template<typename T> T *child(const char *name) const
    {
        T *found = window.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QListWidget *list() const { return child<QListWidget>("lstEepHex"); }
    QLineEdit *txtHex() const { return child<QLineEdit>("txtHex"); }
    QPushButton *replace() const { return child<QPushButton>("cmdReplaceHex"); }
    QPushButton *type() const { return child<QPushButton>("cmdType"); }
    QPushButton *write() const { return child<QPushButton>("cmdWriteToRadio"); }
    QString label() const { return child<QLabel>("Label3")->text(); }
    QString entry(int index) const { return list()->item(index)->text(); }

    // Clicks the entry with the mouse instead of setting the row. The scroll comes first because
    // visualItemRect gives viewport coordinates, and a row out of sight could not be hit there.
    void select(int index)
    {
        QListWidget *l = list();
        l->scrollToItem(l->item(index));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(index)).center());
    }
    // Sends keys to wherever the cursor or selection is; it clears nothing itself. After select()
    // the typed text takes the place of the old: "a7" over "50" gives "A7".
    void type(const QString &keys) { QTest::keyClicks(txtHex(), keys); }
    // click() on a disabled button does nothing, so keys that the box drops leave the entry as it
    // was.
    void replaceEntry(int index, const QString &keys)
    {
        select(index);
        type(keys);
        replace()->click();
    }

    ScriptedDialogs dialogs;
    frmEepHex window;
    bool portIsOpen;
};

} // namespace

class HexViewTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithDecimalIndices();
    void entryForms_data();
    void entryForms();
    void indexFormKeepsSelectionAndReplacements();
    void typedKeys_data();
    void typedKeys();
    void replacedByteIsWritten();
    void unappliedValueSoundsAndIsNotWritten();
    void closedPortWritesNothing();
};

void HexViewTest::opensWithDecimalIndices()
{
    View v;
    QCOMPARE(v.window.windowTitle(), QStringLiteral("EEProm"));
    QCOMPARE(v.list()->count(), 512);
    QCOMPARE(v.list()->currentRow(), 0);
    QCOMPARE(v.label(), QStringLiteral("00 = 00"));
    QCOMPARE(v.txtHex()->text(), QStringLiteral("00"));
    // The caption names the form a click changes to, not the one in use.
    QCOMPARE(v.type()->text(), QStringLiteral("Hex index"));
    QCOMPARE(v.replace()->text(), QStringLiteral("&Replace"));
    QCOMPARE(v.write()->text(), QStringLiteral("Write"));
    QVERIFY(!v.replace()->isEnabled());
    QVERIFY(!v.write()->isEnabled()); // nothing replaced yet
}

// Decimal indices are padded to two digits and hex ones to three, so 7 reads "07" and 255 reads
// "0FF". The values follow from sampleBytes(): 511 is 0x1FF, whose low byte FF stays FF when
// swapped.
void HexViewTest::entryForms_data()
{
    QTest::addColumn<bool>("hexIndex");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal, two digits") << false << 7 << "07 = 70";
    QTest::newRow("decimal, three digits") << false << 300 << "300 = C2";
    QTest::newRow("decimal, last") << false << 511 << "511 = FF";
    QTest::newRow("hex, first") << true << 0 << "000 = 00";
    QTest::newRow("hex, below 256") << true << 255 << "0FF = FF";
    QTest::newRow("hex, 256") << true << 256 << "100 = 00";
    QTest::newRow("hex, last") << true << 511 << "1FF = FF";
}

void HexViewTest::entryForms()
{
    QFETCH(bool, hexIndex);
    QFETCH(int, index);
    QFETCH(QString, expected);
    View v;
    if (hexIndex)
        v.type()->click();
    QCOMPARE(v.entry(index), expected);
    v.select(index);
    QCOMPARE(v.label(), expected);
    // The part after the equals sign is the value: "300 = C2" gives " C2", trimmed to "C2".
    QCOMPARE(v.txtHex()->text(), expected.section(QLatin1Char('='), 1).trimmed());
}

// Row 256 reads differently in the two forms, 256 and 100, and 5C differs from its sample value
// 00. A lost selection, a stale index or a reloaded sample byte would therefore show.
void HexViewTest::indexFormKeepsSelectionAndReplacements()
{
    View v;
    v.replaceEntry(256, QStringLiteral("5C"));
    QCOMPARE(v.entry(256), QStringLiteral("256 = 5C"));

    v.type()->click();
    QCOMPARE(v.type()->text(), QStringLiteral("Ascii index"));
    QCOMPARE(v.list()->currentRow(), 256);
    QCOMPARE(v.entry(256), QStringLiteral("100 = 5C"));
    QCOMPARE(v.label(), QStringLiteral("100 = 5C"));

    v.type()->click();
    QCOMPARE(v.type()->text(), QStringLiteral("Hex index"));
    QCOMPARE(v.list()->currentRow(), 256);
    QCOMPARE(v.entry(256), QStringLiteral("256 = 5C"));
}

void HexViewTest::typedKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // txtHex after the keys
    QTest::addColumn<bool>("replaceEnabled");
    QTest::addColumn<QString>("entry"); // entry 5 after Replace
    // The values must be streamed in the order and with the types of the addColumn calls above, or
    // QtTest stops the run.
    const auto row = [](const char *name, const char *keys, const char *shown, bool replaceEnabled, const char *entry) {
        QTest::newRow(name) << QString::fromLatin1(keys) << QString::fromLatin1(shown) << replaceEnabled
                            << QString::fromLatin1(entry);
    };
    row("lower case is upper-cased", "a7", "A7", true, "05 = A7");
    // Entry 5 starts as 50. With all keys dropped the text does not change, so Replace stays
    // disabled.
    row("other keys are dropped", "g-z", "50", false, "05 = 50");
    row("mixed keys", "xF.2", "F2", true, "05 = F2");
    row("at most two digits", "123", "12", true, "05 = 12");
    // A lone 7 is 0x07, not the high digit of 0x70.
    row("one digit is its own value", "7", "7", true, "05 = 07");
    // QtTest sends "\b" as the Backspace key, which empties the selected text. That counts as a
    // change and enables Replace, but clicking it sounds an error and keeps 50.
    row("backspace to nothing replaces nothing", "\b", "", true, "05 = 50");
}

void HexViewTest::typedKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(bool, replaceEnabled);
    QFETCH(QString, entry);
    View v;
    v.select(5);
    v.type(keys);
    QCOMPARE(v.txtHex()->text(), shown);
    QCOMPARE(v.replace()->isEnabled(), replaceEnabled);
    if (replaceEnabled)
        v.replace()->click();
    QCOMPARE(v.entry(5), entry);
    QVERIFY(v.dialogs.shown.isEmpty());
    // One sound is due where Replace was clicked on an empty box, which is the backspace row; the
    // other rows are silent.
    QCOMPARE(v.dialogs.errorSounds, replaceEnabled && shown.isEmpty() ? 1 : 0);
}

void HexViewTest::replacedByteIsWritten()
{
    View v;
    // The spy has to exist before the click, since it records just the signals sent after its
    // construction.
    QSignalSpy written(&v.window, &frmEepHex::writeRequested);
    v.replaceEntry(5, QStringLiteral("A7"));
    QCOMPARE(v.entry(5), QStringLiteral("05 = A7"));
    QCOMPARE(v.label(), QStringLiteral("05 = A7"));
    QVERIFY(!v.replace()->isEnabled());
    QVERIFY(v.write()->isEnabled());

    v.write()->click();
    QCOMPARE(written.count(), 1);
    EepromImages::Bytes expected = sampleBytes();
    expected[5] = 0xA7;
    // Comparing whole buffers also shows that the other 511 bytes went out unchanged.
    QVERIFY(written.at(0).at(0).value<EepromImages::Bytes>() == expected);
    QVERIFY(v.window.buffer() == expected);
    QVERIFY(!v.window.isVisible());
    QCOMPARE(v.dialogs.errorSounds, 0);
    QVERIFY(v.dialogs.shown.isEmpty());
}

// A value left in the box does not stop the write: the error sounds once, the signal still goes
// out with A7 in entry 5, and entry 6 keeps its sample value 60.
void HexViewTest::unappliedValueSoundsAndIsNotWritten()
{
    View v;
    QSignalSpy written(&v.window, &frmEepHex::writeRequested);
    v.replaceEntry(5, QStringLiteral("A7"));
    v.select(6);
    v.type(QStringLiteral("11")); // typed, not replaced
    v.write()->click();
    QCOMPARE(v.dialogs.errorSounds, 1);
    QCOMPARE(written.count(), 1);
    const auto bytes = written.at(0).at(0).value<EepromImages::Bytes>();
    QCOMPARE(bytes[5], quint8(0xA7));
    QCOMPARE(bytes[6], sampleBytes()[6]);
}

void HexViewTest::closedPortWritesNothing()
{
    View v(false);
    QSignalSpy written(&v.window, &frmEepHex::writeRequested);
    v.replaceEntry(5, QStringLiteral("A7"));
    v.write()->click();
    QCOMPARE(v.dialogs.lines(), QStringList { QStringLiteral("ERROR!: Port closed or radio is off.") });
    QCOMPARE(v.dialogs.errorSounds, 1);
    QCOMPARE(written.count(), 0);
    // The replacement lives in the view until a write succeeds: buffer() still holds 50 at address
    // 5 here, although the entry was replaced.
    QVERIFY(v.window.buffer() == sampleBytes());
    QVERIFY(v.window.isVisible());

    v.portIsOpen = true; // the replaced byte is still there for the next try
    v.write()->click();
    // The count is 1 and not 2 because the refused attempt sent no signal.
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.at(0).at(0).value<EepromImages::Bytes>()[5], quint8(0xA7));
}

QTEST_MAIN(HexViewTest)
#include "tst_hexview.moc"
