// SPDX-License-Identifier: GPL-3.0-or-later
// Two seats on one setup database (a file, or a PostgreSQL server with CORVANE_TEST_DATABASE):
// every path that changes a setup's rows counts a change, so that the window that shows the
// setup meanwhile does not save over it unasked.
#include "BuildingSetup.h"
#include "RadioFeature.h"
#include "ScriptedDialogs.h"
#include "SetupDatabase.h"
#include "SimulatedRadio.h"
#include "TestDatabase.h"
#include "TestSql.h"
#include "frmCorvane.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Puts a window and a second user of the same database side by side, either another window in this
// process or corvane-cli, and checks what the window's save asks and stores. init() makes a data
// directory and a database and creates setup 1, named "Fire", through the command line. The tests
// type into tLName, let the other side act, compare ChangeCount in List and then click cUpdate.
// value() and exec() open a connection of their own for each call, so they work on what the
// database holds and not on what a window shows.
class SharedSeatsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyChangeIsCounted_data();
    void everyChangeIsCounted();
    void ownCommandsLeaveTheSaveUnasked();
    void saveWaitsForAnotherSeatsEditor_data();
    void saveWaitsForAnotherSeatsEditor();

private:
    // corvane-cli on the data directory; false (with its output shown) when it failed.
    bool cli(const QStringList &arguments);
    QString file(const char *name) const { return m_directory->filePath(QLatin1String(name)); }
    std::unique_ptr<frmCorvane> startSeat(ScriptedDialogs &dialogs);
    // A connection of the test's own to the seats' database, and statements on it.
    bool openDatabase(SetupDatabase &database);
    QVariant value(const QString &statement);
    bool exec(const QString &statement);

    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<TestDatabase> m_server;
};

void SharedSeatsTest::init()
{
    m_directory = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<TestDatabase>();
    // The database is tied to the directory before the first cli() call, because the commands are
    // given nothing but that directory.
    QVERIFY(m_server->useIn(m_directory->path()));
    // Both seats of a test run in this one process.
    QSettings ini(file("ostrand.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("QX40/fQX"), 1);
    // Written out at once, since corvane-cli runs in a process of its own and cannot see a value
    // still held in this object.
    ini.sync();
    // The first setup of the new database has ID 1, which the commands and statements of the tests
    // name directly.
    QVERIFY(cli({ "new", "--name", "Fire", "--desc", "Engine 1" }));
    QVERIFY(cli(QStringList { "set", "--setup", "1" } + BuildingSetupFields));
}

void SharedSeatsTest::cleanup()
{
    // The database may be a file in the directory, so its object goes before the directory is
    // removed.
    m_server.reset();
    m_directory.reset();
}

// True needs an end within 60 seconds, a normal exit and exit code 0, asked in that order. A
// program that could not be started also gives false, as waitForFinished() then fails.
bool SharedSeatsTest::cli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", m_directory->path() } + arguments);
    const bool done
        = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!done)
        qWarning("corvane-cli %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
            process.readAllStandardError().constData());
    return done;
}

// Gives a visible window, or null when startUp() fails, so callers check the result. The window
// gets a pointer to the dialogs: a test declares them before the window, so that they are
// destroyed after it.
std::unique_ptr<frmCorvane> SharedSeatsTest::startSeat(ScriptedDialogs &dialogs)
{
    auto window = std::make_unique<frmCorvane>(m_directory->path(), &dialogs);
    if (!window->startUp())
        return nullptr;
    window->show();
    return window;
}

// Both steps report through the same error text, so the warning tells which one failed.
bool SharedSeatsTest::openDatabase(SetupDatabase &database)
{
    DatabaseLocation location;
    QString error;
    if (DatabaseLocation::choose(QString(), m_server->url(), m_directory->path(), location, error)
        && database.open(location, error))
        return true;
    qWarning("%s", qPrintable(error));
    return false;
}

// A database that cannot be opened gives an invalid QVariant, which reads as 0 or as an empty
// string.
QVariant SharedSeatsTest::value(const QString &statement)
{
    SetupDatabase database;
    return openDatabase(database) ? TestSql::value(database.connection(), statement) : QVariant();
}

bool SharedSeatsTest::exec(const QString &statement)
{
    SetupDatabase database;
    return openDatabase(database) && TestSql::exec(database.connection(), statement);
}

void SharedSeatsTest::everyChangeIsCounted_data()
{
    // What the other seat does to setup 1 while this seat's window shows it and its name is
    // being edited: corvane-cli commands, or the other seat's register editor ("editor").
    QTest::addColumn<QStringList>("change");
    // Qt Test calls this function before init() has made the directory, so paths are written with
    // DIR/ and completed in the test.
    QTest::newRow("import") << QStringList { "import", "--setup", "1", "--in", "DIR/image.bin" };
    QTest::newRow("import-setup") << QStringList { "import-setup", "--in", "DIR/setup.json", "--setup", "1" };
    QTest::newRow("channels --in") << QStringList { "channels", "--setup", "1", "--in", "DIR/channels.csv" };
    QTest::newRow("set") << QStringList { "set", "--setup", "1", "Channels.1.Rx=146050", "Channels.1.Tx=146050" };
    // Reads radio.sim, which the test has filled by a write before the change is made.
    QTest::newRow("read into the setup") << QStringList { "--yes", "read", "--setup", "1", "--port",
        "sim:DIR/radio.sim", "--pulse", "100" };
    QTest::newRow("build adding the scan row") << QStringList { "build", "--setup", "1", "--out", "DIR/again.bin" };
    QTest::newRow("editor") << QStringList { "editor" };
}

// First makes the files that the changes read, then starts the seat and edits its name, and only
// then lets the other side change setup 1. That order gives the window a stored state that is out
// of date when it saves.
void SharedSeatsTest::everyChangeIsCounted()
{
    QFETCH(QStringList, change);
    // What the changes read, made before this seat shows the setup.
    const QString dir = m_directory->path();
    // The image, the files and the radio are made while the scan row still exists; it is deleted
    // after them.
    QVERIFY(cli({ "build", "--setup", "1", "--out", dir + "/image.bin" }));
    QVERIFY(cli({ "export", "--setup", "1", "--out", dir + "/setup.json" }));
    QVERIFY(cli({ "channels", "--setup", "1", "--out", dir + "/channels.csv" }));
    QVERIFY(cli({ "write", "--setup", "1", "--port", "sim:" + dir + "/radio.sim", "--pulse", "100" }));
    // A setup without scan parameters, which the build adds.
    QVERIFY(exec(QStringLiteral("DELETE FROM Scan")));

    ScriptedDialogs dialogs;
    std::unique_ptr<frmCorvane> seat = startSeat(dialogs);
    QVERIFY(seat);
    auto *name = seat->findChild<QLineEdit *>(QStringLiteral("tLName"));
    QCOMPARE(name->text(), QStringLiteral("Fire"));
    name->setFocus();
    // Moves the cursor to the end and drops any selection, so that the x is appended and "Fire"
    // becomes "Firex".
    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    // Taken after the preparations, so only the change under test can raise it.
    const int counted = value(QStringLiteral("SELECT ChangeCount FROM List WHERE ID = 1")).toInt();

    // This word is no command of corvane-cli; it selects the second window instead.
    if (change == QStringList { "editor" }) {
        ScriptedDialogs otherDialogs;
        std::unique_ptr<frmCorvane> other = startSeat(otherDialogs);
        QVERIFY(other);
        QTest::mouseClick(other->findChild<QPushButton *>(QStringLiteral("cmdRegister")), Qt::LeftButton);
        QWidget *editor = other->findChild<QWidget *>(QStringLiteral("frmRegister"));
        QVERIFY(editor && editor->isVisible());
        auto *timeOut = editor->findChild<QLineEdit *>(QStringLiteral("mskTxKeyOff"));
        timeOut->clear();
        QTest::keyClicks(timeOut, QStringLiteral("99"));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("cmdSave")), Qt::LeftButton);
        // An open editor can hold the write lock, so it is closed before this seat tries to save.
        editor->close();
        other->close();
    } else {
        QStringList arguments;
        // Each argument is copied because replace() works in place. With the directory /tmp/a,
        // "sim:DIR/radio.sim" becomes "sim:/tmp/a/radio.sim".
        for (const QString &a : change)
            arguments.append(QString(a).replace(QStringLiteral("DIR/"), dir + QLatin1Char('/')));
        QVERIFY(cli(arguments));
    }
    // Greater, not exactly one more: a change may be counted in several steps.
    QVERIFY(value(QStringLiteral("SELECT ChangeCount FROM List WHERE ID = 1")).toInt() > counted);

    // This seat's save asks first, and No keeps the other seat's change and this seat's text.
    dialogs.clear();
    dialogs.answerNext(UserDialogs::Yes); // Commit Changes?
    dialogs.answerNext(UserDialogs::No);
    QTest::mouseClick(seat->findChild<QPushButton *>(QStringLiteral("cUpdate")), Qt::LeftButton);
    QCOMPARE(dialogs.lines(),
        (QStringList { "Corvane: Commit Changes?", "Corvane: This setup was changed on another seat. Reload it?" }));
    QCOMPARE(name->text(), QStringLiteral("Firex"));
    // The answer No must leave the stored name as it was, while the box above still shows the
    // typed one.
    QCOMPARE(value(QStringLiteral("SELECT LastName FROM List WHERE ID = 1")).toString(), QStringLiteral("Fire"));
}

// The seat's own radio write counts a change (its build adds the missing scan row): the window
// shows the setup as stored after it, so that its next Save is not taken for another seat's.
void SharedSeatsTest::ownCommandsLeaveTheSaveUnasked()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM Scan")));
    ScriptedDialogs dialogs;
    std::unique_ptr<frmCorvane> seat = startSeat(dialogs);
    QVERIFY(seat);
    RadioFeature *radio = RadioFeature::of(*seat);
    // Short times, so that the write does not wait as long as it would for a real radio.
    RadioFeature::Timings quick;
    quick.radio.pulsePhaseCapMs = 10;
    quick.radio.powerOnSettleMs = 1;
    quick.radio.offOnPauseMs = 1;
    quick.radio.readBackPauseMs = 1;
    quick.powerOnCheckMs = 10;
    radio->setTimings(quick);
    // The factory ignores the port name and gives a simulated radio, so no serial port is opened.
    radio->setLineFactory(
        [](const QString &) { return std::make_unique<SimulatedRadio>(SimulatedRadio::Delivery::AtOnce); });
    radio->setPortOverride(QStringLiteral("sim"));
    const int counted = value(QStringLiteral("SELECT ChangeCount FROM List WHERE ID = 1")).toInt();
    QTest::mouseClick(seat->findChild<QPushButton *>(QStringLiteral("cmdTarget")), Qt::LeftButton);
    QTest::mouseClick(seat->findChild<QPushButton *>(QStringLiteral("cmdWrite")), Qt::LeftButton);
    // If the write had not counted a change, the missing question below would prove nothing. The
    // dialog lines are printed to show why a write failed.
    QVERIFY2(value(QStringLiteral("SELECT ChangeCount FROM List WHERE ID = 1")).toInt() > counted,
        qPrintable(dialogs.lines().join('\n')));

    auto *name = seat->findChild<QLineEdit *>(QStringLiteral("tLName"));
    name->setFocus();
    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    dialogs.clear();
    // One answer is enough here: a question about another seat would show up as a second line.
    dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(seat->findChild<QPushButton *>(QStringLiteral("cUpdate")), Qt::LeftButton);
    QCOMPARE(dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
    QCOMPARE(value(QStringLiteral("SELECT LastName FROM List WHERE ID = 1")).toString(), QStringLiteral("Firex"));
}

void SharedSeatsTest::saveWaitsForAnotherSeatsEditor_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("the other seat closes its editor") << false;
    QTest::newRow("this seat gives up") << true;
}

// Another seat's open editor holds the write lock: this seat's Save waits for it with its
// windows alive, showing who holds it, and either saves once the editor is closed or, given
// up, keeps the user's text to be saved later.
void SharedSeatsTest::saveWaitsForAnotherSeatsEditor()
{
    QFETCH(bool, cancelled);
    ScriptedDialogs dialogs;
    std::unique_ptr<frmCorvane> seat = startSeat(dialogs);
    ScriptedDialogs otherDialogs;
    std::unique_ptr<frmCorvane> other = startSeat(otherDialogs);
    QVERIFY(seat && other);
    QTest::mouseClick(other->findChild<QPushButton *>(QStringLiteral("cmdRegister")), Qt::LeftButton);
    // A QPointer, because the editor is closed during the test and may be deleted before it is
    // used again.
    QPointer<QWidget> editor = other->findChild<QWidget *>(QStringLiteral("frmRegister"));
    QVERIFY(editor && editor->isVisible());

    auto *name = seat->findChild<QLineEdit *>(QStringLiteral("tLName"));
    name->setFocus();
    name->end(false);
    QTest::keyClick(name, Qt::Key_X);
    QString waitText;
    QTimer poll;
    // The click on cUpdate does not return while the save waits, so what happens meanwhile has to
    // come from a timer. The lambda refers to locals that live until the test function ends.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *wait = seat->findChild<QDialog *>(QStringLiteral("LockWaitDialog"));
        // Before the wait dialog is on the screen the timer simply tries again after 20 ms.
        if (!wait || !wait->isVisible())
            return;
        // Stopped at the first sight of the dialog, so that only one click or close is scheduled.
        poll.stop();
        waitText = wait->findChild<QLabel *>(QStringLiteral("lblLockWait"))->text();
        if (cancelled)
            QTimer::singleShot(200, wait->findChild<QPushButton *>(QStringLiteral("cmdCancel")), &QPushButton::click);
        else
            QTimer::singleShot(200, editor, &QWidget::close);
    });
    poll.start(20);
    dialogs.clear();
    dialogs.answerNext(UserDialogs::Yes); // Commit Changes?
    // Returns once the save has gone through or was given up; waitText is filled by then, or still
    // empty if no dialog came, which fails the checks below.
    QTest::mouseClick(seat->findChild<QPushButton *>(QStringLiteral("cUpdate")), Qt::LeftButton);

    // Matches a text such as "another seat's editor (anna, desk2, since 09:30)": two parts without
    // commas and a time. The dialog starts with a capital letter, so its text is lowered before
    // the comparison; the refusal has the phrase in small letters already.
    const QRegularExpression holder(QStringLiteral("another seat's editor \\([^,]+, [^,]+, since \\d\\d:\\d\\d\\)"));
    QVERIFY2(waitText.contains(QRegularExpression(QStringLiteral("^Another seat's editor \\(.*\\) holds the database; "
                                                                 "waiting \\d+ s\\.\\.\\.$"))),
        qPrintable(waitText));
    QVERIFY2(waitText.toLower().contains(holder), qPrintable(waitText));
    // The dialog is still found by name after the wait; it is hidden, not gone.
    QVERIFY(!seat->findChild<QDialog *>(QStringLiteral("LockWaitDialog"))->isVisible());
    if (cancelled) {
        QCOMPARE(dialogs.lines().size(), 2);
        const QString refused = dialogs.lines().at(1);
        QVERIFY2(refused.startsWith(QStringLiteral("SaveRecord: database is locked: another seat's editor ("))
                && refused.endsWith(QStringLiteral(") holds it")) && refused.contains(holder),
            qPrintable(refused));
        QCOMPARE(name->text(), QStringLiteral("Firex"));
        // The button must stay usable, since the unsaved name can be stored later.
        QVERIFY(seat->findChild<QPushButton *>(QStringLiteral("cUpdate"))->isEnabled());
        QCOMPARE(value(QStringLiteral("SELECT LastName FROM List WHERE ID = 1")).toString(), QStringLiteral("Fire"));
        editor->close();
    } else {
        // The other editor closed without an edit, so the save has no reason to ask about a
        // reload.
        QCOMPARE(dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
        QCOMPARE(value(QStringLiteral("SELECT LastName FROM List WHERE ID = 1")).toString(), QStringLiteral("Firex"));
    }
}

QTEST_MAIN(SharedSeatsTest)
#include "tst_sharedseats.moc"
