// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliDialogs.h"

#include <QtTest>

#include <QDeadlineTimer>

#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

using Button = UserDialogs::Button;
using Answers = CliDialogs::Answers;
// Registers the type with Qt's meta-type system, so that the data tables below can hold it as a
// column and QFETCH can take it out again.
Q_DECLARE_METATYPE(Answers)
Q_DECLARE_METATYPE(UserDialogs::Button)

namespace {

// A pseudo-terminal whose slave side is the dialogs' input; typed text goes in at the master.
struct Terminal {
    int master = -1;
    // Stays null if any step of the setup fails, so a test must check it before use.
    std::FILE *slave = nullptr;

    Terminal()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        // The slave side can be opened only once access has been granted and the lock removed,
        // hence this order.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        const int fd = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (fd >= 0)
            slave = fdopen(fd, "r");
    }
    ~Terminal()
    {
        // fclose also closes the descriptor that fdopen took over, so it needs no close of its
        // own.
        if (slave)
            std::fclose(slave);
        if (master >= 0)
            close(master);
    }
    // The text waits in the terminal's input queue, so it can be typed before anything reads it. A
    // failed QCOMPARE here leaves this function but not the test that called it.
    void type(const QByteArray &text) { QCOMPARE(write(master, text.constData(), text.size()), text.size()); }
};

// What the far end of a terminal shows: the kernel hands the text over in pieces, so it is read
// until `length` bytes have come or five seconds have passed.
QByteArray readShown(int master, qsizetype length)
{
    QByteArray shown;
    // One deadline covers the whole text, not each piece.
    const QDeadlineTimer deadline(5000);
    while (shown.size() < length && !deadline.hasExpired()) {
        pollfd ready { master, POLLIN, 0 };
        // Waits no longer than what is left of the five seconds. On timeout or error the short
        // text is returned, so the caller's comparison fails instead of the test hanging.
        if (poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[4096];
        const auto n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // A read may bring more than `length` asks for; the surplus is kept, so that the
        // comparison notices it.
        shown.append(buffer, n);
    }
    return shown;
}

// A file standing in for standard error (or for a standard input that is not a terminal).
struct Capture {
    // tmpfile opens for both writing and reading, so what the dialogs write can be read back
    // through the same stream. The file vanishes when closed.
    std::FILE *file = std::tmpfile();
    ~Capture() { std::fclose(file); }
    QByteArray text() const
    {
        // Buffered output must be flushed before the stream changes from writing to reading.
        std::fflush(file);
        std::rewind(file);
        QByteArray all;
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            all.append(buffer, qsizetype(n));
        return all;
    }
};

} // namespace

// Drives CliDialogs through the streams given to its constructor: the answer mode, the output and
// the input. A Capture shows what goes to a plain file, a Terminal what happens when one side is a
// real terminal. Each data row builds its own streams and dialogs, so no state passes between
// rows.
class TestCliDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageLines_data();
    void messageLines();
    void answersWithoutTerminal_data();
    void answersWithoutTerminal();
    void askedOnTerminal_data();
    void askedOnTerminal();
    void progressOnlyOnTerminal();
};

void TestCliDialogs::messageLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("title and text") << "No Record found!"
                                    << "ERROR!" << QByteArray("ERROR!: No Record found!\n");
    // Without a title the ": " goes too, and the line starts with the text.
    QTest::newRow("empty title") << "ERROR: Tone System"
                                 << "" << QByteArray("ERROR: Tone System\n");
    // The text's own leading blank follows the one after the colon, which makes two.
    QTest::newRow("blanks kept") << " Select Band: VHF (yes) or UHF (no) ?"
                                 << "ERROR!" << QByteArray("ERROR!:  Select Band: VHF (yes) or UHF (no) ?\n");
    // CR LF counts as one break and gives one blank, so three lines of text still make a single
    // line of output.
    QTest::newRow("line breaks joined") << "first\r\nsecond\nthird"
                                        << "T" << QByteArray("T: first second third\n");
}

void TestCliDialogs::messageLines()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QByteArray, line);
    // Declared before the dialogs, so the file is still open when they are destroyed.
    Capture err;
    CliDialogs dialogs(Answers::Ask, err.file, stdin);
    dialogs.message(text, title, UserDialogs::Icon::Stop);
    // A status must leave no trace in a file: the expected bytes hold the message alone.
    dialogs.showStatus(QStringLiteral("Reading now..."));
    QCOMPARE(err.text(), line);
}

// Where there is a choice of buttons, the default differs from the expected answer, so a
// question() that merely returned its default would fail.
void TestCliDialogs::answersWithoutTerminal_data()
{
    QTest::addColumn<Answers>("answers");
    // An int, because a set of buttons is several flags joined by OR and not one Button value.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<Button>("defaultButton");
    QTest::addColumn<Button>("expected");

    const int yesNo = UserDialogs::Yes | UserDialogs::No;
    const int okCancel = UserDialogs::Ok | UserDialogs::Cancel;
    const int abortRetryIgnore = UserDialogs::Abort | UserDialogs::Retry | UserDialogs::Ignore;
    const int retryCancel = UserDialogs::Retry | UserDialogs::Cancel;
    const int yesNoCancel = yesNo | UserDialogs::Cancel;
    QTest::newRow("--yes, yes/no") << Answers::Yes << yesNo << UserDialogs::No << UserDialogs::Yes;
    QTest::newRow("--no, yes/no") << Answers::No << yesNo << UserDialogs::Yes << UserDialogs::No;
    QTest::newRow("not a terminal, default yes") << Answers::Ask << yesNo << UserDialogs::Yes << UserDialogs::No;
    QTest::newRow("--yes, ok/cancel") << Answers::Yes << okCancel << UserDialogs::Cancel << UserDialogs::Ok;
    QTest::newRow("--no, ok/cancel") << Answers::No << okCancel << UserDialogs::Ok << UserDialogs::Cancel;
    // Yes means going on, so it picks Ignore here and not Retry; with retry/cancel, which has no
    // Ignore, it picks Retry.
    QTest::newRow("--yes, abort/retry/ignore")
        << Answers::Yes << abortRetryIgnore << UserDialogs::Retry << UserDialogs::Ignore;
    QTest::newRow("not a terminal, abort/retry/ignore")
        << Answers::Ask << abortRetryIgnore << UserDialogs::Retry << UserDialogs::Abort;
    QTest::newRow("--yes, retry/cancel") << Answers::Yes << retryCancel << UserDialogs::Cancel << UserDialogs::Retry;
    QTest::newRow("--no, retry/cancel") << Answers::No << retryCancel << UserDialogs::Retry << UserDialogs::Cancel;
    // No wins over Cancel when both are offered.
    QTest::newRow("--no, yes/no/cancel") << Answers::No << yesNoCancel << UserDialogs::Yes << UserDialogs::No;
    // With no button to refuse with, the one on offer is returned even for No.
    QTest::newRow("--no, only ok") << Answers::No << int(UserDialogs::Ok) << UserDialogs::Ok << UserDialogs::Ok;
}

void TestCliDialogs::answersWithoutTerminal()
{
    QFETCH(Answers, answers);
    QFETCH(int, buttons);
    QFETCH(Button, defaultButton);
    QFETCH(Button, expected);
    Capture err;
    Capture in; // a file, not a terminal: its "y" is never read
    std::fputs("y\n", in.file);
    // Back at the start, the "y" could be read; if it were, the yes/no row for Ask would give Yes
    // instead of No.
    std::rewind(in.file);
    CliDialogs dialogs(answers, err.file, in.file);
    QCOMPARE(dialogs.question(QStringLiteral("Save in current record ?"), QStringLiteral("Corvane"), buttons,
                 defaultButton, UserDialogs::Icon::Question),
        expected);
    // A question answered No for want of a terminal says so, so that a script learns why.
    const QByteArray question = "Corvane: Save in current record ?\n";
    // The question is written in all modes, the reason for Ask alone. Its wording stays "answered
    // No" even where the button returned is Abort.
    QCOMPARE(err.text(), answers == Answers::Ask ? question + "answered No: not a terminal; use --yes\n" : question);
}

void TestCliDialogs::askedOnTerminal_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<Button>("defaultButton");
    QTest::addColumn<Button>("expected");
    QTest::addColumn<QByteArray>("prompt"); // the default's letter in capitals
    QTest::addColumn<int>("prompts");

    const int yesNo = UserDialogs::Yes | UserDialogs::No;
    const int abortRetryIgnore = UserDialogs::Abort | UserDialogs::Retry | UserDialogs::Ignore;
    const Button yes = UserDialogs::Yes;
    const QByteArray yesFirst = "(Y)es/(n)o? ";
    QTest::newRow("y") << yesNo << QByteArray("y\n") << yes << yes << yesFirst << 1;
    QTest::newRow("YES") << yesNo << QByteArray("YES\n") << yes << yes << yesFirst << 1;
    QTest::newRow("n") << yesNo << QByteArray("n\n") << yes << UserDialogs::No << yesFirst << 1;
    QTest::newRow("empty line takes the default") << yesNo << QByteArray("\n") << yes << yes << yesFirst << 1;
    QTest::newRow("empty line takes the default No")
        << yesNo << QByteArray("\n") << UserDialogs::No << UserDialogs::No << QByteArray("(y)es/(N)o? ") << 1;
    // Two lines are typed: "maybe" fits no button, so the prompt comes a second time and "y"
    // answers it.
    QTest::newRow("asked again after nonsense") << yesNo << QByteArray("maybe\ny\n") << yes << yes << yesFirst << 2;
    // \x04 is Ctrl-D, which on an empty line ends the input. The answer is then No although the
    // default is Yes: silence is not taken for consent.
    QTest::newRow("end of input answers no") << yesNo << QByteArray("\x04") << yes << UserDialogs::No << yesFirst << 1;
    QTest::newRow("r for retry") << abortRetryIgnore << QByteArray("r\n") << UserDialogs::Abort << UserDialogs::Retry
                                 << QByteArray("(A)bort/(r)etry/(i)gnore? ") << 1;
    // Letters count only for the buttons on offer: "y" is refused, then "i" picks Ignore, hence
    // two prompts.
    QTest::newRow("y is no answer to abort/retry/ignore")
        << abortRetryIgnore << QByteArray("y\ni\n") << UserDialogs::Retry << UserDialogs::Ignore
        << QByteArray("(a)bort/(R)etry/(i)gnore? ") << 2;
}

void TestCliDialogs::askedOnTerminal()
{
    QFETCH(int, buttons);
    QFETCH(QByteArray, typed);
    QFETCH(Button, defaultButton);
    QFETCH(Button, expected);
    QFETCH(QByteArray, prompt);
    QFETCH(int, prompts);
    Terminal terminal;
    QVERIFY(terminal.slave);
    // Typed before the question is put, because question() reads on this same thread and would
    // otherwise wait for ever.
    terminal.type(typed);
    Capture err;
    // The output is a file here, yet the question is asked: what counts is that the input is a
    // terminal.
    CliDialogs dialogs(Answers::Ask, err.file, terminal.slave);
    QCOMPARE(dialogs.question(
                 QStringLiteral("Commit Changes?"), QString(), buttons, defaultButton, UserDialogs::Icon::Warning),
        expected);
    // The terminal echoes typed text to its master side, so this file holds just what the dialogs
    // wrote.
    const QByteArray out = err.text();
    QVERIFY2(out.startsWith("Commit Changes?\n"), out.constData());
    QCOMPARE(out.count(prompt), prompts);
}

// The progress line is rewritten in place on a terminal and cleared before a message; into a
// file (a script's log) nothing of it goes.
void TestCliDialogs::progressOnlyOnTerminal()
{
    Capture file;
    CliDialogs toFile(Answers::Ask, file.file, stdin);
    toFile.showProgress(QStringLiteral("Record 1 of 32"));
    toFile.message(QStringLiteral("No Record found!"), QStringLiteral("ERROR!"), UserDialogs::Icon::Stop);
    toFile.clearProgress();
    QCOMPARE(file.text(), QByteArray("ERROR!: No Record found!\n"));

    Terminal terminal;
    QVERIFY(terminal.slave);
    // The slave stream is open for reading only, so a second one is needed for writing. dup gives
    // it its own descriptor, and each stream can be closed without harm to the other.
    std::FILE *screen = fdopen(dup(fileno(terminal.slave)), "w");
    QVERIFY(screen);
    {
        // The inner block ends the dialogs before their stream is closed.
        CliDialogs dialogs(Answers::Ask, screen, stdin);
        dialogs.showProgress(QStringLiteral("Record 1 of 32"));
        dialogs.showProgress(QStringLiteral("Record 2 of 32"));
        dialogs.message(QStringLiteral("No Record found!"), QStringLiteral("ERROR!"), UserDialogs::Icon::Stop);
        dialogs.showProgress(QStringLiteral("Record 3 of 32"));
        dialogs.clearProgress();
        // With no progress line left to clear, the second call must write nothing: the expected
        // text ends in a single "\r\x1b[K".
        dialogs.clearProgress();
    }
    // Closing flushes the text to the terminal. The slave stream stays open meanwhile, so the
    // master can still read.
    std::fclose(screen);
    // The terminal turns the line break into CR LF.
    const QByteArray expected("\rRecord 1 of 32\x1b[K\rRecord 2 of 32\x1b[K\r\x1b[KERROR!: No Record found!\r\n"
                              "\rRecord 3 of 32\x1b[K\r\x1b[K");
    // "\r" returns to the start of the line and "\x1b[K" erases from the cursor to its end, so no
    // rest of a longer text remains. The message is preceded by such a clearing, and Record 3
    // starts afresh below it.
    QCOMPARE(readShown(terminal.master, expected.size()), expected);
}

QTEST_GUILESS_MAIN(TestCliDialogs)
#include "tst_clidialogs.moc"
