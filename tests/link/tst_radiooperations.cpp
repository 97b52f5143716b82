// SPDX-License-Identifier: GPL-3.0-or-later
#include "DeadLine.h"
#include "RadioOperations.h"
#include "SessionRig.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A session on a line whose far end never answers.
struct DeadRig {
    // The session is built from the dialogs and the sound, so both are declared before it. Members
    // are destroyed in reverse order, which lets the session go first.
    ScriptedDialogs dialogs;
    CountingSound sound;
    RadioSession session { dialogs, sound, IniFlags {} };
    // The session takes ownership in the constructor below. This pointer only lets the tests look
    // at the line, so it must not be deleted here.
    DeadLine *line = new DeadLine;

    DeadRig()
    {
        session.attach(std::unique_ptr<SerialLine>(line));
        line->open({});
        session.setTimings(quickTimings());
        session.setPulseInterval(10);
    }
    RadioOperations &ops() { return *session.operations(); }
};

} // namespace

class TestRadioOperations : public QObject {
    Q_OBJECT

private slots:
    void pulseTogglesThePower();
    void radioThatNeverAnswersIsOff();
    void withoutPowerControlNothingIsSent();
    void versionText();
    void extendedProbe();
    void eraseMain();
    void powerOnFaultSwitchesOff();
};

void TestRadioOperations::pulseTogglesThePower()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    // The spy is set up before the toggle, or the first captions would be missed.
    QSignalSpy captions(&b.ops(), &RadioOperations::targetCaptionChanged);
    QVERIFY(b.ops().ToggleRadio());
    QVERIFY(b.radio.isPoweredOn());
    QVERIFY(b.radio.isRequestToSend());
    QStringList seen;
    for (const auto &c : captions)
        seen << c.first().toString();
    QCOMPARE(seen, QStringList({ "...10", "... ...", "... ... ...10", "Radio On   " }));

    b.ops().fExtEEProm = true;
    // ToggleRadio() returns the power state it ends in, so false here means switched off, not
    // failed.
    QVERIFY(!b.ops().ToggleRadio());
    QVERIFY(!b.radio.isPoweredOn());
    QCOMPARE(captions.last().first().toString(), QStringLiteral("Radio Off  "));
    // Switching off also clears the flag set by hand above: what was known of the extended memory
    // does not outlast the power.
    QVERIFY(!b.ops().fExtEEProm);
}

void TestRadioOperations::radioThatNeverAnswersIsOff()
{
    DeadRig b;
    QVERIFY(!b.ops().ToggleRadio());
    // The pulse was sent in full, up, down and up again. The radio counts as off because no answer
    // followed it.
    QCOMPARE(b.line->rts, QList<bool>({ true, false, true }));
    QVERIFY(!b.ops().isRadioOn());
}

void TestRadioOperations::withoutPowerControlNothingIsSent()
{
    DeadRig b;
    // Without power control the radio is taken to be on, even on this silent line, and no pulse
    // goes out.
    b.session.setPowerControl(false);
    QVERIFY(b.ops().ToggleRadio());
    QVERIFY(b.ops().isRadioOn());
    QVERIFY(b.line->rts.isEmpty());
}

void TestRadioOperations::versionText()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    QVERIFY(b.switchOn());
    // The version keeps its line feed, which the dialog text below also relies on.
    QCOMPARE(b.ops().softwareVersion(), QStringLiteral("Mar 03 1998 14:21:07\n"));
    QCOMPARE(dialogs.lines().last(),
        QStringLiteral(
            "Software compile date and time:      Mar 03 1998 14:21:07\n\nHit OK to save in database.     \n"));

    // Set after switching on, so that just the version command goes unanswered. The result is then
    // an empty text and a dialog that says so.
    b.radio.setFault(SimulatedRadio::Fault::NoEcho);
    QCOMPARE(b.ops().softwareVersion(), QString());
    QVERIFY(dialogs.lines().last().contains(QLatin1String("     Unknown version\n")));
}

void TestRadioOperations::extendedProbe()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    QVERIFY(b.switchOn());
    QVERIFY(b.ops().checkExtEEProm());
    QVERIFY(b.ops().fExtEEProm);
    QCOMPARE(dialogs.lines().last(), QStringLiteral("Extended EEProm found"));
    QCOMPARE(b.sound.beeps, 1); // the attention sound, switched off: a beep

    b.radio.setExtendedPresent(false);
    // Cleared by hand, so the check below shows that a failed probe does not set the flag.
    b.ops().fExtEEProm = false;
    QVERIFY(!b.ops().checkExtEEProm());
    QVERIFY(!b.ops().fExtEEProm);
    QCOMPARE(dialogs.lines().last(), QStringLiteral("ERROR!: Extended Read !!!"));
}

void TestRadioOperations::eraseMain()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    // A pattern other than 0xFF, so the bytes found later can come only from the erase.
    b.radio.mainEeprom().fill(0x12);
    QVERIFY(b.switchOn());
    QVERIFY(b.ops().eraseMain());
    QVERIFY(std::all_of(b.radio.mainEeprom().begin(), b.radio.mainEeprom().end(), [](quint8 x) { return x == 0xFF; }));
    QVERIFY(!b.radio.isPoweredOn()); // power-cycled: the pulse switches it off

    b.radio.setFault(SimulatedRadio::Fault::NoEcho);
    // The successful erase left the radio off, so it has to be switched on again for the failing
    // one.
    QVERIFY(b.switchOn());
    QVERIFY(!b.ops().eraseMain());
    QCOMPARE(dialogs.lines().last(), QStringLiteral("WARNING: EEPROM was not Erased"));
}

void TestRadioOperations::powerOnFaultSwitchesOff()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    b.radio.setPowerOnText("Battery low\r\n");
    QVERIFY(b.ops().ToggleRadio());
    // True means that a fault was found in the power-on text. The radio is then already switched
    // off.
    QVERIFY(b.ops().postPowerOnCheck());
    QVERIFY(!b.radio.isPoweredOn());
    QVERIFY(dialogs.lines().first().contains(QLatin1String("Battery low")));

    // The counterpart: a radio without the fault text gives false and stays on.
    ScriptedDialogs quietDialogs;
    SessionRig quiet(quietDialogs);
    QVERIFY(quiet.ops().ToggleRadio());
    QVERIFY(!quiet.ops().postPowerOnCheck());
    QVERIFY(quiet.radio.isPoweredOn());
}

QTEST_GUILESS_MAIN(TestRadioOperations)
#include "tst_radiooperations.moc"
