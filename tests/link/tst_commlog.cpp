// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommLog.h"
#include "HexEntry.h"
#include "LineEvents.h"
#include "LinkState.h"
#include "ScriptedDialogs.h"
#include "SimulatedRadio.h"
#include "TermBuffer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a comparison with expected text fails instead of
// stopping here.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper only: a failed open marks the test as failed, but the caller
// runs on. The QFile closes at the end of the scope, so the bytes are on disk before a log opens
// the same path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file dialog that hands out the given names in turn, then cancels.
struct ChosenFiles {
    QStringList names;
    // Counts the calls that cancel too, so a test can tell how often a name was asked for even
    // after the names have run out.
    int asked = 0;
    // The returned function holds a pointer to this object, which must therefore outlive every
    // call of it.
    CommLog::FileChooser chooser()
    {
        return [this] { return asked < names.size() ? names[asked++] : (++asked, QString()); };
    }
};

} // namespace

// Each test builds its own dialogs, and its own log or events where it needs them, so nothing
// carries over between tests or rows. Answers are queued in ScriptedDialogs before the call that
// asks for them, because the questions are put in the middle of that call.
class TestCommLog : public QObject {
    Q_OBJECT

private slots:
    void termText_data();
    void termText();
    void termDropsOldestTextBeyondLimit_data();
    void termDropsOldestTextBeyondLimit();

    void newFileIsOpenedWithoutQuestion();
    void existingFile_data();
    void existingFile();
    void cancelledChoiceLeavesLogClosed();
    void failedOpenIsReportedAndLeavesLogClosed();
    void fileGetsWhatTermGets();
    void failedWriteAsksRetryOrCancel();
    void closeClearsTerm();

    void lineEventCodes_data();
    void lineEventCodes();
    void lineErrorCancelBreaksTransfer();
    void receiveThresholdAsksForToggle();

    void asciiToHex_data();
    void asciiToHex();
    void hexKeys_data();
    void hexKeys();
};

void TestCommLog::termText_data()
{
    QTest::addColumn<QString>("before");
    // Each entry is a separate append() call, so a row can place an edit at the border between two
    // calls.
    QTest::addColumn<QStringList>("appended");
    QTest::addColumn<QString>("after");
    QTest::newRow("backspace erases the character before") << "" << QStringList { "AB\bC" } << "AC";
    // The backspace opens the second call and has to erase the B that the first call already
    // stored.
    QTest::newRow("leading backspace erases the box's last") << "" << QStringList { "AB", "\bC" } << "AC";
    // Both typed letters go and the X from before stays: XAB, XA, X, then XC.
    QTest::newRow("two backspaces") << "X" << QStringList { "AB\b\bC" } << "XC";
    QTest::newRow("backspace into an empty box") << "" << QStringList { "\bZ" } << "Z";
    QTest::newRow("line feeds go") << "" << QStringList { "A\nB\n" } << "AB";
    QTest::newRow("carriage return ends a line") << "" << QStringList { "01: AA \r" } << "01: AA \r\n";
    // The carriage return alone already yields CR LF, as in the row above; if the typed line feed
    // were kept as well, the line would end in two.
    QTest::newRow("CR LF stays CR LF") << "" << QStringList { "A\r\nB" } << "A\r\nB";
}

void TestCommLog::termText()
{
    QFETCH(QString, before);
    QFETCH(QStringList, appended);
    QFETCH(QString, after);
    TermBuffer term;
    term.append(before);
    for (const QString &text : appended)
        term.append(text);
    QCOMPARE(term.text(), after);
}

void TestCommLog::termDropsOldestTextBeyondLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("dropped");
    // termDropsOldestTextBeyondLimit appends one more character after this text, so a buffer of
    // exactly Limit characters must take it without losing any and ends up with Limit + 1.
    QTest::newRow("at the limit") << TermBuffer::Limit << 0;
    // With one character more in the first append, the oldest Drop characters are gone by the end.
    // The test looks only after the second append, so it leaves open which of the two made the
    // cut.
    QTest::newRow("one over the limit") << TermBuffer::Limit + 1 << TermBuffer::Drop;
}

void TestCommLog::termDropsOldestTextBeyondLimit()
{
    QFETCH(int, size);
    QFETCH(int, dropped);
    QString text;
    // Changing letters make the comparison check which text is left, not just how much.
    for (int i = 0; i < size; ++i)
        text += QChar('a' + i % 26);
    TermBuffer term;
    term.append(text);
    term.append(QStringLiteral("!"));
    QCOMPARE(term.text(), text.mid(dropped) + QLatin1Char('!'));
}

void TestCommLog::newFileIsOpenedWithoutQuestion()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    CommLog log(dialogs);
    // The spy has to exist before the log is opened, or the signal would be missed.
    QSignalSpy opened(&log, &CommLog::openChanged);
    ChosenFiles files { { dir.filePath("new.log") } };
    log.OpenLogFile(files.chooser());
    QVERIFY(log.isOpen());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toBool(), true);
}

void TestCommLog::existingFile_data()
{
    // The buttons travel as int and are cast back to UserDialogs::Button in existingFile().
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("filesAsked");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("No appends") << QList<int> { UserDialogs::No } << 1 << QByteArray("old\r\nnew\r\n");
    QTest::newRow("Yes replaces") << QList<int> { UserDialogs::Yes } << 1 << QByteArray("new\r\n");
    // Cancel refuses this file but not the whole action: the chooser is called again, offers the
    // same path, and the question comes a second time, where No appends.
    QTest::newRow("Cancel asks for another file")
        << QList<int> { UserDialogs::Cancel, UserDialogs::No } << 2 << QByteArray("old\r\nnew\r\n");
}

void TestCommLog::existingFile()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, filesAsked);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("old.log");
    writeFile(path, "old\r\n");
    ScriptedDialogs dialogs;
    for (int a : answers)
        dialogs.answerNext(UserDialogs::Button(a));
    CommLog log(dialogs);
    // The path is offered twice in every row, so a needless second request would show up as asked
    // == 2 rather than as a cancelled choice.
    ChosenFiles files { { path, path } };

    log.OpenLogFile(files.chooser());
    QVERIFY(log.isOpen());
    QCOMPARE(files.asked, filesAsked);
    QCOMPARE(dialogs.lines().first(), "Corvane: Replace existing file - " + path + "?");
    // One dialog for each queued answer means that nothing beyond the replace question was shown.
    QCOMPARE(dialogs.shown.size(), answers.size());
    // Only a carriage return goes in; the CR LF in the expected content is made by the log.
    log.AppendToLog(QStringLiteral("new\r"));
    log.CloseLogFile();
    QCOMPARE(contentOf(path), content);
}

void TestCommLog::cancelledChoiceLeavesLogClosed()
{
    ScriptedDialogs dialogs;
    CommLog log(dialogs);
    QSignalSpy opened(&log, &CommLog::openChanged);
    // With no names the first call already returns a null string, which stands for a cancelled
    // file dialog.
    ChosenFiles files;
    log.OpenLogFile(files.chooser());
    QVERIFY(!log.isOpen());
    QVERIFY(opened.isEmpty());
}

void TestCommLog::failedOpenIsReportedAndLeavesLogClosed()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    CommLog log(dialogs);
    // The folder does not exist, and opening a file for writing does not create one, so the open
    // fails on any platform.
    ChosenFiles files { { dir.filePath("missing-folder/t.log") } };
    log.OpenLogFile(files.chooser());
    QVERIFY(!log.isOpen());
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(!dialogs.shown[0].text.isEmpty());
    QCOMPARE(dialogs.shown[0].icon, UserDialogs::Icon::Warning);
}

void TestCommLog::fileGetsWhatTermGets()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.log");
    ScriptedDialogs dialogs;
    CommLog log(dialogs);
    ChosenFiles files { { path } };
    log.OpenLogFile(files.chooser());
    log.AppendToLog(QStringLiteral("01: 1B 00 \r"));
    // The X is erased by the backspace, the line feed is dropped and the carriage return becomes
    // CR LF, which leaves "02: FF " and a line end.
    log.AppendToLog(QStringLiteral("0X\b2: FF \n\r"));
    QCOMPARE(log.Term().text(), QStringLiteral("01: 1B 00 \r\n02: FF \r\n"));
    // The log is still open here, so the text must have reached the file when AppendToLog returns
    // and not only at closing. The file holds the edited text, without the X or the backspace.
    QCOMPARE(contentOf(path), QByteArray("01: 1B 00 \r\n02: FF \r\n"));
}

// /dev/full refuses every write: Retry tries again, Cancel closes the log.
void TestCommLog::failedWriteAsksRetryOrCancel()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs /dev/full");
    ScriptedDialogs dialogs;
    dialogs.answerNext(UserDialogs::No); // append to the existing "file"
    dialogs.answerNext(UserDialogs::Retry);
    dialogs.answerNext(UserDialogs::Cancel);
    CommLog log(dialogs);
    ChosenFiles files { { QStringLiteral("/dev/full") } };
    log.OpenLogFile(files.chooser());
    QVERIFY(log.isOpen());
    // Created after the log was opened, so the single signal counted below is the one for closing.
    QSignalSpy opened(&log, &CommLog::openChanged);

    log.AppendToLog(QStringLiteral("01: AA \r"));
    QVERIFY(!log.isOpen());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toBool(), false);
    // The replace question, the first failed write answered with Retry, and the failed retry
    // answered with Cancel.
    QCOMPARE(dialogs.shown.size(), 3);
    // Starts at 1 because entry 0 is the replace question, which is no write error.
    for (int i = 1; i < 3; ++i) {
        QVERIFY(!dialogs.shown[i].text.isEmpty());
        QCOMPARE(dialogs.shown[i].icon, UserDialogs::Icon::Stop);
    }
}

void TestCommLog::closeClearsTerm()
{
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    CommLog log(dialogs);
    ChosenFiles files { { dir.filePath("c.log") } };
    log.OpenLogFile(files.chooser());
    log.AppendToLog(QStringLiteral("01: AA \r"));
    log.CloseLogFile();
    QVERIFY(!log.isOpen());
    // AppendToLog has filled Term just before, so the empty text is the work of CloseLogFile.
    QVERIFY(log.Term().text().isEmpty());
}

void TestCommLog::lineEventCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error"); // empty: the event passes silently
    QTest::newRow("send") << 1 << "";
    QTest::newRow("CTS changed") << 3 << "";
    QTest::newRow("ring") << 6 << "";
    // A code above 1000 does not by itself raise a dialog: 1001, 1004, 1008 and 1009 pass as
    // silently as the small ones.
    QTest::newRow("break") << 1001 << "";
    QTest::newRow("framing") << 1004 << "";
    QTest::newRow("receive overflow") << 1008 << "";
    QTest::newRow("parity") << 1009 << "";
    QTest::newRow("CTS timeout") << 1002 << "CTS Timeout";
    QTest::newRow("DSR timeout") << 1003 << "DSR Timeout";
    QTest::newRow("overrun") << 1006 << "Overrun Error";
    QTest::newRow("carrier detect timeout") << 1007 << "Carrier Detect Timeout";
    QTest::newRow("transmit buffer full") << 1010 << "Transmit Buffer Full";
    // 1005 lies between codes that have their own text but has none itself, so it gets the general
    // message.
    QTest::newRow("unknown") << 1005 << "Unknown error or event";
}

void TestCommLog::lineEventCodes()
{
    QFETCH(int, code);
    QFETCH(QString, error);
    SimulatedRadio radio;
    LinkState state;
    ScriptedDialogs dialogs;
    LineEvents events(radio, state, dialogs);
    // The code is handed over directly, so the radio needs neither to be opened nor switched on.
    events.OnComm(code);
    if (error.isEmpty()) {
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(dialogs.errorSounds, 0);
    } else {
        QCOMPARE(dialogs.lines(), QStringList { "Press Cancel to Quit, Ok to ignore.: " + error });
        QCOMPARE(dialogs.errorSounds, 1);
        QVERIFY(!state.fUserBreak); // OK ignores
    }
}

void TestCommLog::lineErrorCancelBreaksTransfer()
{
    SimulatedRadio radio;
    LinkState state;
    ScriptedDialogs dialogs;
    dialogs.answerNext(UserDialogs::Cancel);
    LineEvents events(radio, state, dialogs);
    // Emitted by hand in place of a real fault. No events are processed afterwards, so the dialog
    // must have been answered and the break set by the time emit returns.
    emit radio.errorOccurred(QStringLiteral("Connection lost"));
    QCOMPARE(dialogs.lines(), QStringList { "Press Cancel to Quit, Ok to ignore.: Connection lost" });
    QVERIFY(state.fUserBreak);
}

// 1000 characters waiting ask once for the radio to be toggled.
void TestCommLog::receiveThresholdAsksForToggle()
{
    SimulatedRadio radio;
    QVERIFY(radio.open(SerialLine::Settings()));
    LinkState state;
    ScriptedDialogs dialogs;
    LineEvents events(radio, state, dialogs);
    QSignalSpy toggle(&events, &LineEvents::toggleRadioRequested);

    // One character short of the threshold. The text is set before the radio is switched on, since
    // switching on is what sends it.
    radio.setPowerOnText(QByteArray(LineEvents::ReceiveThreshold - 1, 'x'));
    radio.setPoweredOn(true);
    // Lets pending deliveries run first; without this a count of 0 could merely mean that nothing
    // had arrived yet.
    QCoreApplication::processEvents();
    QCOMPARE(toggle.size(), 0);

    // Nothing has read the line, so these two join the waiting characters: ReceiveThreshold - 1 +
    // 2 is one past the threshold. Crossing it must give one request, not one for each extra
    // character.
    radio.setPowerOnText("xx");
    radio.setPoweredOn(false);
    radio.setPoweredOn(true);
    QCoreApplication::processEvents();
    QCOMPARE(toggle.size(), 1);
}

void TestCommLog::asciiToHex_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("reported");
    QTest::newRow("0") << QChar('0') << 0 << false;
    QTest::newRow("9") << QChar('9') << 9 << false;
    QTest::newRow("A") << QChar('A') << 10 << false;
    QTest::newRow("F") << QChar('F') << 15 << false;
    // The minus sign gives 15 like F and without a report, while other unknown characters give 15
    // together with the error message.
    QTest::newRow("-") << QChar('-') << 15 << false;
    // Lower case is an error here; filterKey() is what turns a typed e into E, as hexKeys checks.
    QTest::newRow("lower-case a") << QChar('a') << 15 << true;
    QTest::newRow("G") << QChar('G') << 15 << true;
}

void TestCommLog::asciiToHex()
{
    QFETCH(QChar, c);
    QFETCH(int, value);
    QFETCH(bool, reported);
    ScriptedDialogs dialogs;
    QCOMPARE(HexEntry::AsciiToHex(c, dialogs), value);
    QCOMPARE(dialogs.lines(), reported ? QStringList { "ERR: ASCIITOHEX" } : QStringList());
}

void TestCommLog::hexKeys_data()
{
    QTest::addColumn<QChar>("typed");
    // A null QChar means that the key is refused.
    QTest::addColumn<QChar>("kept");
    QTest::newRow("digit") << QChar('7') << QChar('7');
    QTest::newRow("lower-case letter") << QChar('e') << QChar('E');
    QTest::newRow("F") << QChar('F') << QChar('F');
    // Backspace is no hex digit but has to pass, or an entry could not be corrected.
    QTest::newRow("backspace") << QChar(8) << QChar(8);
    QTest::newRow("g") << QChar('g') << QChar();
    QTest::newRow("blank") << QChar(' ') << QChar();
}

void TestCommLog::hexKeys()
{
    QFETCH(QChar, typed);
    QFETCH(QChar, kept);
    QCOMPARE(HexEntry::filterKey(typed), kept);
}

// Runs the tests under a QCoreApplication, which processEvents() needs, without requiring a
// display.
QTEST_GUILESS_MAIN(TestCommLog)
#include "tst_commlog.moc"
