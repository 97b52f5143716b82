// SPDX-License-Identifier: GPL-3.0-or-later
// The shared database when its server misbehaves: a listener that takes connections and never
// answers (corvane-cli and the program's start-up), and a PostgreSQL server of the test's own
// that stops at once and starts again under an open window and under a corvane-cli command.
#include "BuildingSetup.h"
#include "RecordAccess.h"
#include "ScriptedDialogs.h"
#include "frmCorvane.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <unistd.h>

namespace {

// What one finished corvane-cli process left behind. An exit code of -1 stands for a process that
// crashed, so it matches neither the 0 nor the 1 the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QStringList errors; // the lines of standard error
};

// Without a process it starts corvane-cli with the arguments and waits for it. With one, the
// arguments are ignored and the process, already started by the caller, is only waited for and
// read out.
Run cli(const QStringList &arguments, QProcess *process = nullptr)
{
    QProcess own;
    QProcess &p = process ? *process : own;
    if (!process)
        p.start(QStringLiteral(CORVANE_CLI), arguments);
    p.waitForFinished(120000);
    // Only output not yet read from the process arrives here; a caller that read part of it
    // earlier must join the two. Dropping empty parts keeps the final newline from adding an empty
    // entry, so one message gives a list of one.
    Run run { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
        QString::fromLocal8Bit(p.readAllStandardOutput()),
        QString::fromLocal8Bit(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) };
    return run;
}

// A PostgreSQL server of the test's own (scripts/pg-test-server), with the database "corvane".
class PrivateServer {
public:
    // Starts the server in a folder named after the process id, so test processes running side by
    // side do not share one. The script prints a maintenance URL; if it prints nothing, or the
    // database cannot be created, m_url stays empty, which is how callers learn of the failure.
    PrivateServer() : m_folder(QStringLiteral("/tmp/corvane-pgf-%1").arg(::getpid()))
    {
        const QString maintenance = script("start").trimmed();
        if (maintenance.isEmpty())
            return;
        QUrl url(maintenance);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("maintenance"));
            // A host name that is a folder path makes the PostgreSQL client connect through the
            // Unix socket in that folder instead of over TCP.
            db.setHostName(m_folder);
            db.setUserName(url.userName());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open() && QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE corvane"))) {
                // Only the path is replaced, so the user and the other parts of the maintenance
                // URL carry over to the one the tests use.
                url.setPath(QStringLiteral("/corvane"));
                m_url = url.toString();
            }
            db.close();
        }
        // Must come after the block above: Qt wants no QSqlDatabase object to hold the connection
        // any more when its name is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("maintenance"));
    }
    ~PrivateServer() { script("stop"); }
    // The destructor stops the server, so a copy going out of scope would stop it under the other
    // owner.
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    QString url() const { return m_url; }
    bool crash() { return run("crash"); }
    bool resume() { return run("resume"); }

private:
    // Runs one action of the server script on the folder, waits up to 60 s, and returns what it
    // printed. Success goes into m_ok, which each call overwrites, so run() reads it directly
    // afterwards.
    QString script(const char *action)
    {
        QProcess p;
        p.start(QStringLiteral(PG_TEST_SERVER), { QLatin1String(action), m_folder });
        p.waitForFinished(60000);
        m_ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    bool run(const char *action)
    {
        script(action);
        return m_ok;
    }

    QString m_folder;
    QString m_url;
    bool m_ok = false;
};

// Clicks a button of a top-level window once it is visible, looking every few milliseconds.
void clickWhenShown(const char *window, const char *button)
{
    // On the heap because the function returns before the first tick; the timer deletes itself
    // once the button is found. The two names are captured as bare pointers and must outlive the
    // polling, as string literals do.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, window, button] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *b = w->objectName() == QLatin1String(window) ? w->findChild<QPushButton *>(QLatin1String(button))
                                                               : nullptr;
            if (b && b->isVisible()) {
                poll->stop();
                // Deletion is deferred because this code runs inside the timer's own timeout
                // signal.
                poll->deleteLater();
                // The button is the context object, so the click is dropped if the window is
                // destroyed within the 300 ms.
                QTimer::singleShot(300, b, &QPushButton::click);
                return;
            }
        }
    });
    poll->start(20);
}

} // namespace

// The tests against the silent listener share m_silent, opened once in initTestCase(). Each
// restart test instead owns a fresh PrivateServer, which is stopped when the test function ends,
// also when a failed check returns early. The window tests and the plain command tests share
// m_directory as data folder; the fleet test uses a folder of its own because it writes its own
// settings there.
class ServerFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cliGivesUpOnAServerThatNeverAnswers_data();
    void cliGivesUpOnAServerThatNeverAnswers();
    void startupWaitsWithCancel();
    void startupGivesUpAfterTheTimeout();
    void windowOutlivesAServerRestart();
    void cliCommandOutlivesAServerRestart_data();
    void cliCommandOutlivesAServerRestart();

private:
    // A listener on 127.0.0.1 that takes every connection and never says a word.
    QString silentServerUrl(const QString &query = QString());
    std::unique_ptr<PrivateServer> privateServer();

    QTcpServer m_silent;
    QTemporaryDir m_directory;
};

void ServerFailuresTest::initTestCase()
{
    // A skip in initTestCase() skips the whole class, so the tests below can rely on the driver.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        QSKIP("no PostgreSQL driver");
    // The system picks a free port, read back through serverPort(). It also completes incoming
    // connections while the test process is blocked in cli(), so a client gets through and then
    // waits for a reply.
    QVERIFY(m_silent.listen(QHostAddress::LocalHost));
}

QString ServerFailuresTest::silentServerUrl(const QString &query)
{
    // The query is appended as it stands and must bring its own question mark:
    // "?connect_timeout=2" gives a URL ending in /corvane?connect_timeout=2.
    return QStringLiteral("postgresql://seat@127.0.0.1:%1/corvane%2").arg(m_silent.serverPort()).arg(query);
}

// Returns null when the build defines no server script or the server did not come up with its
// database; callers then skip. Otherwise the caller owns the running server.
std::unique_ptr<PrivateServer> ServerFailuresTest::privateServer()
{
#ifdef PG_TEST_SERVER
    auto server = std::make_unique<PrivateServer>();
    if (server->url().isEmpty())
        return nullptr;
    return server;
#else
    return nullptr;
#endif
}

void ServerFailuresTest::cliGivesUpOnAServerThatNeverAnswers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("seconds");
    QTest::newRow("the URL's timeout") << "?connect_timeout=2" << 2;
    QTest::newRow("the default timeout") << "" << 10;
}

void ServerFailuresTest::cliGivesUpOnAServerThatNeverAnswers()
{
    QFETCH(QString, query);
    QFETCH(int, seconds);
    QElapsedTimer clock;
    clock.start();
    const Run run = cli({ "--data-dir", m_directory.path(), "--database", silentServerUrl(query), "list" });
    QCOMPARE(run.exitCode, 1);
    // The 20 s on top allow for starting the process: the row with 2 must end within 22000 ms, the
    // default row within 30000 ms.
    QVERIFY(clock.elapsed() < (seconds + 20) * 1000);
    // The expected URL is built without the query, so the message must leave out the
    // connect_timeout part. Comparing the whole list also rules out further error lines.
    QCOMPARE(run.errors,
        QStringList { QStringLiteral("corvane-cli: %1: the database server at 127.0.0.1:%2 did not answer within %3 s")
                          .arg(silentServerUrl())
                          .arg(m_silent.serverPort())
                          .arg(seconds) });
}

void ServerFailuresTest::startupWaitsWithCancel()
{
    ScriptedDialogs dialogs;
    frmCorvane window(m_directory.path(), &dialogs);
    window.setDatabaseOverride(silentServerUrl());
    // Has to be set up before startUp(), which does not return until the start is cancelled or
    // fails. The timer ticks only if startUp() keeps processing events.
    clickWhenShown("INITFORM", "cmdCancel");
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!window.startUp());
    // The URL names no timeout, so the default of 10 s applies; ending below 9 s shows that the
    // click ended the wait.
    QVERIFY2(clock.elapsed() < 9000, "the start waited for the timeout, not for Cancel");
    QCOMPARE(dialogs.lines(), QStringList());
}

void ServerFailuresTest::startupGivesUpAfterTheTimeout()
{
    ScriptedDialogs dialogs;
    frmCorvane window(m_directory.path(), &dialogs);
    window.setDatabaseOverride(silentServerUrl(QStringLiteral("?connect_timeout=1")));
    QVERIFY(!window.startUp());
    QCOMPARE(dialogs.lines().size(), 1);
    QVERIFY2(
        dialogs.lines().first().endsWith(
            QStringLiteral("the database server at 127.0.0.1:%1 did not answer within 1 s").arg(m_silent.serverPort())),
        qPrintable(dialogs.lines().first()));
}

// The server stops at once and starts again while the window shows a setup being renamed: a
// Save while it is down names the reason and keeps the text; once it is back the next Save and
// F5 work without a restart of the program.
void ServerFailuresTest::windowOutlivesAServerRestart()
{
    auto server = privateServer();
    if (!server)
        QSKIP("no PostgreSQL server of the test's own");
    const QStringList db { "--data-dir", m_directory.path(), "--database", server->url() };
    for (const char *name : { "Alpha", "Bravo", "Charlie" })
        QCOMPARE(cli(db + QStringList { "new", "--name", QLatin1String(name), "--desc", "one" }).exitCode, 0);

    ScriptedDialogs dialogs;
    frmCorvane window(m_directory.path(), &dialogs);
    window.setDatabaseOverride(server->url());
    QVERIFY(window.startUp());
    window.show();
    auto *name = window.findChild<QLineEdit *>(QStringLiteral("tLName"));
    QCOMPARE(name->text(), QStringLiteral("Alpha"));
    name->setFocus();
    // Moves the cursor to the end without selecting, so the key appends and gives Alpha2 instead
    // of replacing text.
    name->end(false);
    QTest::keyClick(name, Qt::Key_2);

    QVERIFY(server->crash());
    // The answer is queued first because the question comes up while the click is still being
    // handled.
    dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cUpdate")), Qt::LeftButton);
    const QStringList lines = dialogs.lines();
    // The first line is the question, the second the failure.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(1).startsWith(QStringLiteral("SaveRecord: the connection to the database server was lost, and "
                                                   "it could not be made again: ")),
        qPrintable(lines.at(1)));
    QCOMPARE(name->text(), QStringLiteral("Alpha2"));
    QVERIFY(window.findChild<QPushButton *>(QStringLiteral("cUpdate"))->isEnabled());

    QVERIFY(server->resume());
    dialogs.clear();
    dialogs.answerNext(UserDialogs::Yes);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cUpdate")), Qt::LeftButton);
    QCOMPARE(dialogs.lines(), QStringList { "Corvane: Commit Changes?" });
    // A separate process reads the list through its own connection, so the new name must really be
    // stored.
    QVERIFY(cli(db + QStringList { "list" }).out.contains(QStringLiteral("Alpha2")));

    // A restart while the window is idle: F5 reads the whole list again at once, with the setup
    // another seat added meanwhile.
    QVERIFY(server->crash());
    QVERIFY(server->resume());
    QCOMPARE(cli(db + QStringList { "new", "--name", "Delta", "--desc", "one" }).exitCode, 0);
    dialogs.clear();
    auto *list = window.findChild<QTreeView *>(QStringLiteral("Outline1"));
    // Counts the rows one level below the top; the top-level rows themselves are not counted.
    // Three setups from the start and Delta make 4.
    const auto entries = [list] {
        int count = 0;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            count += list->model()->rowCount(list->model()->index(i, 0));
        return count;
    };
    // Qt matches shortcuts against the active window, so the window has to be active before F5 is
    // sent.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(dialogs.lines(), QStringList());
    QCOMPARE(entries(), 4);
    QCOMPARE(name->text(), QStringLiteral("Alpha2"));

    // An editor's transaction open across a restart: what the editor wrote is gone with the
    // server's transaction, and the user is told so when the editor closes.
    EditorTransaction &transaction = window.editorTransaction();
    QVERIFY(transaction.begin());
    // Written through the window's own connection, inside the open transaction, so the crash
    // discards it although the server is back before CommitChange() runs.
    QVERIFY(RecordAccess(window.database().connection()).exec("UPDATE List SET TxOff = 99 WHERE ID = 1", {}) == 1);
    QVERIFY(server->crash());
    QVERIFY(server->resume());
    dialogs.clear();
    dialogs.answerNext(UserDialogs::Yes); // Save Change ?
    bool changed = true;
    transaction.CommitChange(changed);
    QCOMPARE(dialogs.lines(),
        (QStringList { "Corvane: Save Change ?",
            "CommitChange: the connection to the database server was lost; the changes made in the editor were not "
            "stored" }));
    QVERIFY(!cli(db + QStringList { "show", "--setup", "1" }).out.contains(QStringLiteral("99")));

    // While the server is down F5 says why and keeps the list; a delete says why and deletes
    // nothing.
    window.redisplayCurrentRecord();
    QVERIFY(server->crash());
    dialogs.clear();
    QTest::keyClick(list, Qt::Key_F5);
    QCOMPARE(dialogs.lines().size(), 1);
    QVERIFY2(dialogs.lines().first().startsWith(QStringLiteral("RefreshRecordList: the connection to the database "
                                                               "server was lost")),
        qPrintable(dialogs.lines().first()));
    QCOMPARE(entries(), 4);
    dialogs.clear();
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("cDelete")), Qt::LeftButton);
    // A single line means that no confirmation question was recorded besides the failure.
    QVERIFY2(dialogs.lines().size() == 1, qPrintable(dialogs.lines().join(QLatin1Char('\n'))));
    QVERIFY2(dialogs.lines().first().startsWith(
                 QStringLiteral("the connection to the database server was lost, and it could not be made again: ")),
        qPrintable(dialogs.lines().first()));
    QVERIFY(server->resume());
    // One output line per setup: all four are still there after the failed delete.
    QCOMPARE(cli(db + QStringList { "list" }).out.count(QLatin1Char('\n')), 4);
    window.close();
}

void ServerFailuresTest::cliCommandOutlivesAServerRestart_data()
{
    QTest::addColumn<bool>("serverBack");
    QTest::newRow("the server is back") << true;
    QTest::newRow("the server stays down") << false;
}

// A fleet run waits for Enter between two radios of one cable with its connection open; the
// server stops and starts meanwhile. Its next write makes the connection again, or names the
// reason when the server stays down.
void ServerFailuresTest::cliCommandOutlivesAServerRestart()
{
    QFETCH(bool, serverBack);
    auto server = privateServer();
    if (!server)
        QSKIP("no PostgreSQL server of the test's own");
    QTemporaryDir data;
    {
        QFile ini(data.filePath(QStringLiteral("ostrand.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The commands below get no --database argument; they find the server through this entry
        // in their data folder.
        ini.write("[QX40]\nsDatabase=" + server->url().toUtf8() + "\n");
    }
    const QStringList dir { "--data-dir", data.path() };
    QCOMPARE(cli(dir + QStringList { "new", "--name", "Fire", "--desc", "Engine" }).exitCode, 0);
    QCOMPARE(cli(dir + QStringList { "set", "--setup", "1" } + BuildingSetupFields).exitCode, 0);
    const QString plan = data.filePath(QStringLiteral("plan.csv"));
    {
        QFile file(plan);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both plan rows name this same simulated port, which makes the run stop for Enter between
        // them.
        const QByteArray port = "sim:" + data.filePath(QStringLiteral("radio.sim")).toUtf8();
        file.write("port,setup\n" + port + ",1\n" + port + ",1\n");
    }

    QProcess fleet;
    fleet.start(QStringLiteral(CORVANE_CLI), dir + QStringList { "fleet", "--plan", plan, "--pulse", "100" });
    QString errors;
    // The expression is evaluated again on each try, and each read empties the pipe, so the pieces
    // are collected in errors.
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += QString::fromLocal8Bit(fleet.readAllStandardError())).contains(QStringLiteral("press Enter")),
        60000);
    QVERIFY(server->crash());
    if (serverBack)
        QVERIFY(server->resume());
    // The newline is the Enter the run waits for; closing the channel then gives any later read an
    // end of input.
    fleet.write("\n");
    fleet.closeWriteChannel();
    const Run run = cli({}, &fleet);
    // Joins the part read while waiting for the prompt with what cli() read at the end.
    const QString stderrText = errors + run.errors.join(QLatin1Char('\n'));
    if (serverBack) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + stderrText));
        QVERIFY2(!stderrText.contains(QStringLiteral("was not kept")), qPrintable(stderrText));
        // One passed entry for each of the two plan rows, so the radio after the restart was
        // recorded too.
        QCOMPARE(run.out.count(QStringLiteral("\tpassed\t")), 2);
    } else {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(stderrText.contains(QStringLiteral(
                     "was not kept: the connection to the database server was lost, and it could not be made again: ")),
            qPrintable(stderrText));
        // The row that could not open the database says why.
        QVERIFY2(run.out.contains(QStringLiteral("failed: %1: connection to server on socket").arg(server->url())),
            qPrintable(run.out));
        QVERIFY(server->resume());
    }
}

QTEST_MAIN(ServerFailuresTest)
#include "tst_serverfailures.moc"
