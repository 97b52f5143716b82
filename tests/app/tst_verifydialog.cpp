// SPDX-License-Identifier: GPL-3.0-or-later
// The verify dialog frmVerifyDlg and its progress dialog CancelFont.
#include "CancelFont.h"
#include "ScriptedDialogs.h"
#include "Sounds.h"
#include "frmVerifyDlg.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

using Bytes = EepromImages::Bytes;

// Which sounds played, by their tone tables.
class SoundRecorder : public SoundOutput {
public:
    void beep() override { played.append(QStringLiteral("beep")); }
    // Sounds are told apart by the address of their tone table, not by its contents, so the caller
    // has to pass the very table that Sounds::tones returns. A table that matches none of the
    // names adds nothing to the list.
    void play(std::span<const Tone> tones) override
    {
        for (const auto &[sound, name] : Names)
            if (tones.data() == Sounds::tones(sound).data())
                played.append(QLatin1String(name));
    }
    QStringList played;

private:
    static constexpr std::pair<Sounds::Sound, const char *> Names[]
        = { { Sounds::Sound::Error, "error" }, { Sounds::Sound::Attention, "attention" },
              { Sounds::Sound::Siren, "siren" }, { Sounds::Sound::Click, "click" } };
};

// A pattern in which neighbouring bytes differ, so a comparison that is off by one address shows
// up. Values wrap at 256: address 165 gives 165 * 7 + 3 = 1158, which is stored as 134.
Bytes databaseImage()
{
    Bytes bytes;
    for (int a = 0; a < EepromImages::EepSize; ++a)
        bytes[a] = quint8(a * 7 + 3);
    return bytes;
}

// The verify dialog with the recorded dialogs and sounds it reports to. Members are built in the
// order of their declaration, so dialogs, recorder and sounds have to stay above dialog, whose
// constructor takes them. They also outlive it when the struct is destroyed.
struct Verify {
    Verify() : sounds(recorder, IniFlags { true, true, true, true, false }), dialog(dialogs, &sounds) { }

    // The database image with radio bytes of its own at the given addresses.
    static Bytes radioImage(std::initializer_list<std::pair<int, int>> changes)
    {
        Bytes radio = databaseImage();
        for (const auto &[address, value] : changes)
            radio[address] = quint8(value);
        return radio;
    }

    // Stops the whole test program when the control is missing, so callers use the pointer without
    // checking it.
    template<typename T> T *child(const char *name) const
    {
        T *found = dialog.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QStringList entries() const
    {
        QStringList texts;
        const auto *list = child<QListWidget>("lstMatchFonts");
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
    QString count() const { return child<QLabel>("lblNoOfErrors")->text(); }

    // True means that no difference was reported. fUserBreak goes in by reference: the comparison
    // resets a stale value and sets it when the user cancels.
    bool run(const Bytes &database, const Bytes &radio, bool extended)
    {
        return extended ? dialog.RadioVerifyExt(database, radio, fUserBreak)
                        : dialog.RadioVerify(database, radio, fUserBreak);
    }

    ScriptedDialogs dialogs;
    SoundRecorder recorder;
    Sounds sounds;
    bool fUserBreak = false;
    frmVerifyDlg dialog;
};

// The spaces belong to the message, and the tests compare it exactly.
const QString HappyYou = QStringLiteral("         Happy You.             ");

// Null when no progress dialog exists, so the tests use it both to reach the open dialog and to
// show that it is gone.
CancelFont *progressOf(const frmVerifyDlg &dialog)
{
    return dialog.findChild<CancelFont *>(QStringLiteral("CancelFont"));
}

} // namespace

// Runs frmVerifyDlg on pairs of 512-byte images, through the Verify struct or through the static
// present(). An equal pair ends in a message box and the attention sound, while a difference fills
// the list with one line per address. The comparison lets events through while it works, and the
// tests for progress and cancelling rely on that, since their timers run in the middle of it.
class VerifyDialogTest : public QObject {
    Q_OBJECT

private slots:
    void unreportedAddressesVerifyEqual_data();
    void unreportedAddressesVerifyEqual();
    void differenceIsListed_data();
    void differenceIsListed();
    void differencesInAddressOrder();
    void progressDialog();
    void cancelClosesBothDialogs();
    void presentShowsDifferencesModally();
    void presentWithoutDifferences();
};

void VerifyDialogTest::unreportedAddressesVerifyEqual_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<Bytes>("radio");
    QTest::addColumn<QString>("title");
    // The radio bytes at these addresses really differ from the pattern, for example 1 against 213
    // at address 30, and the images still count as equal. The extended image leaves out address 0
    // in the same way.
    QTest::newRow("main: 0 and 30-35") << false
                                       << Verify::radioImage({ { 0, 0xEE }, { 30, 1 }, { 31, 2 }, { 32, 3 }, { 33, 4 },
                                              { 34, 5 }, { 35, 6 } })
                                       << "Verify !!!";
    QTest::newRow("main: same") << false << databaseImage() << "Verify !!!";
    QTest::newRow("extended: 0") << true << Verify::radioImage({ { 0, 0xEE } }) << "Extended Verify !!!";
}

void VerifyDialogTest::unreportedAddressesVerifyEqual()
{
    QFETCH(bool, extended);
    QFETCH(Bytes, radio);
    QFETCH(QString, title);
    Verify v;
    QVERIFY(v.run(databaseImage(), radio, extended));
    QCOMPARE(v.dialogs.lines(), QStringList { title + QStringLiteral(": ") + HappyYou });
    QCOMPARE(v.dialogs.shown.at(0).icon, UserDialogs::Icon::Stop);
    QCOMPARE(v.recorder.played, QStringList { QStringLiteral("attention") });
    QVERIFY(v.entries().isEmpty());
    QVERIFY(!v.dialog.isVisible());
}

void VerifyDialogTest::differenceIsListed_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("expected");
    // The names depend on the kind of image. Address 165 is Tx3Call in the main image but has no
    // name in the extended one, where it is listed as ----.
    QTest::newRow("main: Tx3Call") << false << 165 << "Pos(165) 1A/2B Tx3Call";
    QTest::newRow("main: unnamed") << false << 120 << "Pos(120) 1A/2B ----";
    QTest::newRow("main: last") << false << 511 << "Pos(511) 1A/2B ----";
    QTest::newRow("extended: Setup Type") << true << 1 << "Pos(1) 1A/2B Setup Type";
    QTest::newRow("extended: unnamed") << true << 165 << "Pos(165) 1A/2B ----";
}

void VerifyDialogTest::differenceIsListed()
{
    QFETCH(bool, extended);
    QFETCH(int, address);
    QFETCH(QString, expected);
    Verify v;
    Bytes database = databaseImage();
    // The database byte is set here and the radio byte in the next statement. The entry shows the
    // database first, hence 1A/2B. All other addresses hold the same pattern on both sides, so one
    // line is expected.
    database[address] = 0x1A;
    QVERIFY(!v.run(database, Verify::radioImage({ { address, 0x2B } }), extended));
    QCOMPARE(v.entries(), QStringList { expected });
    QCOMPARE(v.count(), QStringLiteral("1"));
    QCOMPARE(v.child<QLabel>("lblFList")->text(), QStringLiteral("Error Positions:"));
    QCOMPARE(v.recorder.played, QStringList { QStringLiteral("click") });
    QVERIFY(v.dialogs.shown.isEmpty());
}

void VerifyDialogTest::differencesInAddressOrder()
{
    Verify v;
    // Given out of order on purpose, with address 30 among them. That address is not reported, so
    // four changed bytes leave three entries, sorted by address.
    const Bytes radio = Verify::radioImage({ { 300, 0 }, { 30, 0 }, { 1, 0 }, { 165, 0 } });
    QVERIFY(!v.run(databaseImage(), radio, false));
    const QStringList entries = v.entries();
    QCOMPARE(entries.size(), 3);
    QVERIFY(entries.at(0).startsWith(QStringLiteral("Pos(1) ")));
    QVERIFY(entries.at(1).startsWith(QStringLiteral("Pos(165) ")));
    QVERIFY(entries.at(2).startsWith(QStringLiteral("Pos(300) ")));
    QCOMPARE(v.count(), QStringLiteral("3"));

    // The clicks below aim at item rectangles, which need a list that has been laid out, so the
    // dialog is shown first.
    v.dialog.show();
    auto *list = v.child<QListWidget>("lstMatchFonts");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(v.child<QLabel>("lblFontDemo")->text(), entries.at(1));
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, third);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(v.child<QLabel>("lblFontDemo")->text(), entries.at(2));

    v.child<QPushButton>("cmdOK")->click();
    QVERIFY(!v.dialog.isVisible());
}

// The progress dialog is open while the comparison runs, advances with it, and a break flag left
// over from before does not end the comparison.
void VerifyDialogTest::progressDialog()
{
    Verify v;
    v.fUserBreak = true;
    QList<int> seen;
    QTimer probe;
    // A timer of 0 ms fires whenever events are processed. It samples the bar as often as the
    // comparison lets events through, and the checks below need more than 100 samples.
    connect(&probe, &QTimer::timeout, [&] {
        if (const CancelFont *progress = progressOf(v.dialog); progress && progress->isVisible())
            seen.append(progress->findChild<QProgressBar *>(QStringLiteral("picProgress"))->value());
    });
    probe.start(0);
    QVERIFY(!v.run(databaseImage(), Verify::radioImage({ { 165, 0 } }), false));
    probe.stop();
    QVERIFY(seen.size() > 100);
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(std::all_of(seen.begin(), seen.end(), [](int value) { return value % 3 == 0; })); // 3 × address
    // The last sample has to come from address 500 or later, so the bar keeps moving until close
    // to the end of the 512 bytes.
    QVERIFY(seen.last() >= 3 * 500);
    QCOMPARE(v.entries().size(), 1);
    QVERIFY(!progressOf(v.dialog));
}

void VerifyDialogTest::cancelClosesBothDialogs()
{
    Verify v;
    v.dialog.show();
    QString message;
    // Runs when the comparison first processes events, before it has finished. A failing check in
    // here leaves only the lambda; the message then stays empty and the comparison of its text
    // fails instead.
    QTimer::singleShot(0, [&] {
        CancelFont *progress = progressOf(v.dialog);
        QVERIFY(progress && progress->isVisible());
        const auto *label = progress->findChild<QLabel *>(QStringLiteral("lblCancelMsg"));
        message = label->text();
        progress->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    // A cancelled run returns false like a run with differences, so callers have to look at
    // fUserBreak to tell the two apart. Although two bytes differ, nothing is listed and no sound
    // is played.
    QVERIFY(!v.run(databaseImage(), Verify::radioImage({ { 165, 0 }, { 400, 0 } }), false));
    QCOMPARE(message, QStringLiteral("Please wait while Corvane checks for error positions ...."));
    QVERIFY(v.fUserBreak);
    QVERIFY(v.entries().isEmpty());
    QVERIFY(v.count().isEmpty());
    QVERIFY(!v.dialog.isVisible());
    QVERIFY(!progressOf(v.dialog));
    QVERIFY(v.dialogs.shown.isEmpty());
    QVERIFY(v.recorder.played.isEmpty());
}

void VerifyDialogTest::presentShowsDifferencesModally()
{
    ScriptedDialogs dialogs;
    bool fUserBreak = false;
    QStringList shownEntries;
    QString caption;
    QTimer closer;
    // present() does not return until its modal dialog closes, so a timer has to read the dialog
    // and press its button. While no window or another kind of window is modal, the cast gives
    // null and the next tick tries again.
    connect(&closer, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<frmVerifyDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        const auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstMatchFonts"));
        for (int i = 0; i < list->count(); ++i)
            shownEntries.append(list->item(i)->text());
        dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    closer.start(10);
    Bytes database = databaseImage();
    database[165] = 0x1A;
    const bool same = frmVerifyDlg::present(
        nullptr, dialogs, database, Verify::radioImage({ { 165, 0x2B } }), false, fUserBreak, nullptr);
    closer.stop();
    QVERIFY(!same);
    QCOMPARE(caption, QStringLiteral("Verify !!!"));
    QCOMPARE(shownEntries, QStringList { QStringLiteral("Pos(165) 1A/2B Tx3Call") });
    QVERIFY(dialogs.shown.isEmpty());
}

void VerifyDialogTest::presentWithoutDifferences()
{
    ScriptedDialogs dialogs;
    bool fUserBreak = false;
    // The radio differs at address 0 alone, which the extended comparison leaves out. present()
    // therefore returns true after the message box and leaves no modal window behind.
    QVERIFY(frmVerifyDlg::present(
        nullptr, dialogs, databaseImage(), Verify::radioImage({ { 0, 0 } }), true, fUserBreak, nullptr));
    QCOMPARE(dialogs.lines(), QStringList { QStringLiteral("Extended Verify !!!: ") + HappyYou });
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(VerifyDialogTest)
#include "tst_verifydialog.moc"
