// SPDX-License-Identifier: GPL-3.0-or-later
// One radio's session: what it keeps when the port changes, what two sessions do not share,
// and the end of a session.
#include "DeadLine.h"
#include "RadioCommands.h"
#include "SessionRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A radio whose output never leaves the buffer.
class StuckRadio : public SimulatedRadio {
public:
    using SimulatedRadio::SimulatedRadio;
    qint64 bytesToWrite() const override { return 1; }
};

// A radio that is on and has sent its power-on text.
void switchedOn(SimulatedRadio &radio)
{
    radio.setPoweredOn(true);
    radio.read(radio.bytesAvailable());
}

} // namespace

class TestRadioSession : public QObject {
    Q_OBJECT

private slots:
    void aNewLineKeepsWhatTheSessionHolds();
    void powerControlStaysOff();
    void twoSessionsShareNothing();
    void drainWaitsForTheOutput();
};

// The port changed: the line attached next speaks with the session's settings and hooks, into
// its images and its open log.
void TestRadioSession::aNewLineKeepsWhatTheSessionHolds()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    int begun = 0;
    b.session.hooks().beginRadioOp = [&] { ++begun; };
    const QTemporaryDir dir;
    const QString logFile = dir.filePath(QStringLiteral("radio.log"));
    b.session.log().OpenLogFile([&] { return logFile; });
    QVERIFY(b.session.log().isOpen());

    auto line = std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::AtOnce);
    SimulatedRadio &next = *line;
    b.session.attach(std::move(line));
    QCOMPARE(b.session.line(), &next);
    QVERIFY(!b.session.isOpen());
    QVERIFY(next.open({}));
    switchedOn(next);
    next.mainEeprom().fill(0x5A);

    QCOMPARE(b.session.operations()->pulseInterval(), 10);
    QCOMPARE(b.session.protocol()->deadlines().recordMs, 300);
    QVERIFY(b.session.operations()->readImage(false));
    QCOMPARE(begun, 1);
    QCOMPARE(b.session.images().EepImage.Data, next.mainEeprom());
    QVERIFY(b.session.log().isOpen());
    QFile log(logFile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().contains("32: 5A 5A"));
}

void TestRadioSession::powerControlStaysOff()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    b.session.setPowerControl(false);
    auto *dead = new DeadLine;
    b.session.attach(std::unique_ptr<SerialLine>(dead));
    dead->open({});
    QVERIFY(b.session.operations()->ToggleRadio());
    QVERIFY(dead->rts.isEmpty());
}

// Two radios served side by side: each session reads into its own images and log, and the
// flags of one transfer are not the other's.
void TestRadioSession::twoSessionsShareNothing()
{
    ScriptedDialogs dialogs;
    SessionRig a(dialogs);
    SessionRig b(dialogs);
    const QTemporaryDir dir;
    for (SessionRig *rig : { &a, &b }) {
        const QString file = dir.filePath(rig == &a ? QStringLiteral("a.log") : QStringLiteral("b.log"));
        rig->session.log().OpenLogFile([file] { return file; });
        switchedOn(rig->radio);
    }
    a.radio.mainEeprom().fill(0x11);
    b.radio.mainEeprom().fill(0x22);
    const EepromImages::Bytes before = b.session.images().EepImage.Data;

    int records = 0;
    bool flagsApart = true;
    connect(a.session.protocol(), &RadioProtocol::recordStarted, this, [&] {
        ++records;
        flagsApart = flagsApart && a.session.state().fBusy && !b.session.state().fBusy;
        b.session.state().fUserBreak = true; // stops b's transfer, never a's
    });
    QVERIFY(a.session.protocol()->RadioRead(RadioCommand::ReadMain));

    QCOMPARE(records, 32);
    QVERIFY(flagsApart);
    QVERIFY(!a.session.state().fBusy);
    QCOMPARE(a.session.images().EepImage.Data, a.radio.mainEeprom());
    QCOMPARE(b.session.images().EepImage.Data, before);
    QVERIFY(a.session.log().Term().text().contains(QLatin1String("32: 11 11")));
    QVERIFY(b.session.log().Term().text().isEmpty());
}

void TestRadioSession::drainWaitsForTheOutput()
{
    ScriptedDialogs dialogs;
    SessionRig b(dialogs);
    QVERIFY(b.session.drain(50));

    auto line = std::make_unique<StuckRadio>(SimulatedRadio::Delivery::AtOnce);
    StuckRadio &stuck = *line;
    b.session.attach(std::move(line));
    stuck.open({});
    QVERIFY(!b.session.drain(50));
    b.session.close();
    QVERIFY(!stuck.isOpen());
    QCOMPARE(b.session.line(), &stuck); // attached for the next open
}

QTEST_GUILESS_MAIN(TestRadioSession)
#include "tst_radiosession.moc"
