// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetWindow.h"
#include "MessageBoxDialogs.h"
#include "RadioLog.h"
#include "RadioLogWindow.h"
#include "SetupFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

// The window Fleet on a plan of simulated radios, run by corvane-cli children as the fleet
// command runs them, and the radio log window that shows what they did.
class TestFleetWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void rowsAddedAndRun();
    void planOpenedWithAnError();
    void rowsAddedAfterARun();
    void childrenUseTheWindowsDatabase_data();
    void childrenUseTheWindowsDatabase();
    void radioLogReadsNewestFirst();
    void radioChangeIsAskedOverTheWindow();
    void keys();
    void stopEndsRowsAsCancelDoes_data();
    void stopEndsRowsAsCancelDoes();
    void closingDuringARunAsksFirst();
    void windowGoneDuringARunEndsItsRows();
    void planNamingOnePortTwiceIsRefused();

private:
    FleetWindow::Context context() { return { f->dialogs, f->database, f->dir.path(), CORVANE_CLI, { "sim" }, 100 }; }
    QString cell(FleetWindow &window, int row, int column)
    {
        return window.findChild<QTableWidget *>("grdFleet")->item(row, column)->text();
    }
    QString state(FleetWindow &window, int row) { return cell(window, row, FleetWindow::StateColumn); }
    void addRow(FleetWindow &window, const QString &port, const QString &label);
    bool run(FleetWindow &window);
    QString writePlan(const QString &name, int rows, qint64 setupId);
    // A radio on a sim: port that holds 512 bytes of 0x33 before the run.
    QString radioPort(const QString &name);
    QByteArray radioBytes(const QString &name);
    // Starts the window's plan with power pulses and waits until the row's state shows the step in
    // a record from the third on; false when it does not come.
    bool startUntil(FleetWindow &window, const QString &step);

    std::unique_ptr<SetupFixture> f;
};

void TestFleetWindow::init() { f = std::make_unique<SetupFixture>(); }

void TestFleetWindow::addRow(FleetWindow &window, const QString &port, const QString &label)
{
    window.findChild<QComboBox *>("cboPort")->setEditText(port);
    window.findChild<QLineEdit *>("txtLabel")->setText(label);
    window.findChild<QPushButton *>("cmdAddRow")->click();
}

// Starts the window's plan without power control and waits for its end.
bool TestFleetWindow::run(FleetWindow &window)
{
    QSignalSpy finished(&window, &FleetWindow::runFinished);
    window.findChild<QCheckBox *>("chkNoPower")->setChecked(true);
    window.findChild<QPushButton *>("cmdStart")->click();
    return finished.wait(60000);
}

QString TestFleetWindow::writePlan(const QString &name, int rows, qint64 setupId)
{
    QFile plan(f->dir.filePath(name));
    if (!plan.open(QIODevice::WriteOnly))
        return {};
    plan.write("port,setup\n");
    for (int r = 0; r < rows; ++r)
        plan.write(
            QStringLiteral("sim:%1,%2\n").arg(f->dir.filePath(QStringLiteral("p%1.sim").arg(r))).arg(setupId).toUtf8());
    return plan.fileName();
}

QString TestFleetWindow::radioPort(const QString &name)
{
    QFile radio(f->dir.filePath(name));
    if (radio.open(QIODevice::WriteOnly))
        radio.write(QByteArray(512, char(0x33)));
    return QStringLiteral("sim:") + radio.fileName();
}

QByteArray TestFleetWindow::radioBytes(const QString &name)
{
    QFile radio(f->dir.filePath(name));
    return radio.open(QIODevice::ReadOnly) ? radio.read(512) : QByteArray();
}

bool TestFleetWindow::startUntil(FleetWindow &window, const QString &step)
{
    const QRegularExpression inRecord("^" + step + " ([0-9]+) of 32$");
    window.findChild<QPushButton *>("cmdStart")->click();
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && window.isRunning()) {
        const QRegularExpressionMatch match = inRecord.match(state(window, 0));
        if (match.hasMatch() && match.captured(1).toInt() >= 3)
            return true;
        QTest::qWait(1);
    }
    qWarning("%s", qPrintable(state(window, 0)));
    return false;
}

// Two rows put together from the port and the record lists; one radio is the wrong one. The
// run ends with each row's state and the summary, the run is kept and listed with its counts,
// and the log window lists both rows and says how big the log is.
void TestFleetWindow::rowsAddedAndRun()
{
    const qint64 id = f->addSetup();
    QFile wrong(f->dir.filePath("b.sim"));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    wrong.write(QByteArray(11, char(0xFF)) + "SN000002" + QByteArray(512 - 19, char(0xFF)));
    wrong.close();

    FleetWindow window(context());
    auto *port = window.findChild<QComboBox *>("cboPort");
    auto *setup = window.findChild<QComboBox *>("cboSetup");
    QCOMPARE(setup->count(), 1);
    QCOMPARE(setup->currentData().toLongLong(), id);
    auto *start = window.findChild<QPushButton *>("cmdStart");
    QVERIFY(!start->isEnabled());
    for (const auto &[file, expect] : { std::pair { "a.sim", "" }, std::pair { "b.sim", "SN000007" } }) {
        port->setEditText(QStringLiteral("sim:") + f->dir.filePath(file));
        window.findChild<QLineEdit *>("txtExpect")->setText(expect);
        window.findChild<QLineEdit *>("txtLabel")->setText(file);
        window.findChild<QPushButton *>("cmdAddRow")->click();
    }
    QCOMPARE(window.rows().size(), 2);
    QCOMPARE(state(window, 0), QStringLiteral("waiting"));

    QSignalSpy finished(&window, &FleetWindow::runFinished);
    window.findChild<QCheckBox *>("chkNoPower")->setChecked(true);
    start->click();
    QVERIFY(window.isRunning());
    QCOMPARE(state(window, 0), QStringLiteral("starting")); // until its child reports
    QVERIFY(window.findChild<QPushButton *>("cmdStop")->isEnabled());
    QVERIFY(finished.wait(60000));
    QCOMPARE(state(window, 0), QStringLiteral("passed"));
    QCOMPARE(state(window, 1), QStringLiteral("skipped: wrong radio: it holds 'SN000002', not 'SN000007'"));
    QCOMPARE(window.findChild<QLabel *>("lblSummary")->text(), QStringLiteral("2 rows: 1 passed, 0 failed, 1 skipped"));
    QVERIFY(start->isEnabled());
    auto *runs = window.findChild<QTableWidget *>("grdRuns");
    QCOMPARE(runs->rowCount(), 1);
    QStringList counts;
    for (int c = 4; c < runs->columnCount(); ++c)
        counts << runs->horizontalHeaderItem(c)->text() + "=" + runs->item(0, c)->text();
    QCOMPARE(counts,
        (QStringList {
            "Rows=2", "Passed=1", "Failed=0", "Skipped=1", "Interrupted=0", "Not run=0", "Running=0", "Note=" }));
    QVERIFY(!runs->item(0, 3)->text().isEmpty()); // ended

    RadioLogWindow log(f->database, f->dialogs);
    auto *grid = log.findChild<QTableWidget *>("grdRadioLog");
    QCOMPARE(grid->rowCount(), 2);
    QStringList radios;
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(grid->item(r, 1)->text(), QStringLiteral("fleet"));
        radios << grid->item(r, 3)->text();
    }
    // The skipped radio by what it holds; the written one by its setup's names.
    radios.sort();
    QCOMPARE(radios, (QStringList { "- / SN000002 / -", "CORVANE1 / SN004711 / 12345" }));
    const QString size = log.findChild<QLabel *>("lblLogSize")->text();
    QVERIFY2(size.startsWith("2 rows, about "), qPrintable(size));
}

void TestFleetWindow::planOpenedWithAnError()
{
    QFile plan(f->dir.filePath("plan.csv"));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write("port,setup\nsim,abc\n");
    plan.close();
    FleetWindow window(context());
    QVERIFY(!window.openPlan(plan.fileName()));
    QCOMPARE(f->dialogs.lines(),
        QStringList {
            "Fleet: The plan was not opened: " + plan.fileName() + ": line 2, column 2: 'abc' is no setup ID" });
    QVERIFY(window.rows().isEmpty());
}

// After a run the window takes more rows and other plans; the rows the run never had wait, and
// the rows of a run keep their result until another plan replaces them.
void TestFleetWindow::rowsAddedAfterARun()
{
    const qint64 id = f->addSetup();
    FleetWindow window(context());
    addRow(window, QStringLiteral("sim:") + f->dir.filePath("a.sim"), "first");
    QVERIFY(run(window));
    QCOMPARE(state(window, 0), QStringLiteral("passed"));
    QCOMPARE(window.findChild<QLabel *>("lblSummary")->text(), QStringLiteral("1 row: 1 passed, 0 failed, 0 skipped"));
    QCOMPARE(cell(window, 0, FleetWindow::SetupColumn), QStringLiteral("%1 O'Brien, Fleet 'A'").arg(id));

    addRow(window, QStringLiteral("sim:") + f->dir.filePath("b.sim"), "second");
    QCOMPARE(window.rows().size(), 2);
    QCOMPARE(state(window, 0), QStringLiteral("passed"));
    QCOMPARE(state(window, 1), QStringLiteral("waiting"));

    QVERIFY(window.openPlan(writePlan("two.csv", 2, id)));
    QVERIFY(run(window));
    QVERIFY(window.openPlan(writePlan("four.csv", 4, id)));
    QCOMPARE(window.rows().size(), 4);
    for (int r = 0; r < 4; ++r)
        QCOMPARE(state(window, r), QStringLiteral("waiting"));
    QVERIFY(window.findChild<QLabel *>("lblSummary")->text().isEmpty());
}

void TestFleetWindow::childrenUseTheWindowsDatabase_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("backup before the write") << true;
    QTest::newRow("no backup") << false;
}

// The window works on a database other than the data directory's qx40.mdb (another file, or
// PostgreSQL), and that qx40.mdb holds a setup of the same ID for another radio. Every row's
// child writes the window's setup, logs its row and keeps its backup in the window's database,
// with the window's backup switch, and leaves qx40.mdb alone.
void TestFleetWindow::childrenUseTheWindowsDatabase()
{
    QFETCH(bool, backup);
    const qint64 id = f->addSetup();
    QTemporaryDir dataDir;
    const QString cli = QStringLiteral(CORVANE_CLI);
    // The decoy: a copy of the window's database (keys kept), its setup changed.
    QCOMPARE(QProcess::execute(cli,
                 { "--data-dir", dataDir.path(), "--database", f->database.location().argument(), "migrate", "--to",
                     dataDir.filePath("qx40.mdb") }),
        0);
    const QString decoyId = QString::number(id);
    QCOMPARE(
        QProcess::execute(cli, { "--data-dir", dataDir.path(), "set", "--setup", decoyId, "CustomName=DECOY" }), 0);

    FleetWindow::Context other = context();
    other.dataDirectory = dataDir.path();
    other.backupBeforeWrite = backup;
    FleetWindow window(other);
    const QString radio = f->dir.filePath("radio.sim");
    addRow(window, QStringLiteral("sim:") + radio, "one");
    QVERIFY(run(window));
    QCOMPARE(state(window, 0), QStringLiteral("passed"));

    QFile written(radio);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(11).mid(3), QByteArray("CORVANE1"));
    QCOMPARE(f->value("SELECT COUNT(*) FROM RadioLog WHERE Operation = 'fleet' AND SetupId = ?", { id }).toInt(), 1);
    QCOMPARE(f->value("SELECT COUNT(*) FROM RadioImages WHERE Operation = 'before-write'").toInt(), backup ? 1 : 0);

    SetupDatabase decoy;
    QString error;
    QVERIFY2(decoy.open(DatabaseLocation::sqliteFile(dataDir.filePath("qx40.mdb")), error), qPrintable(error));
    QSqlQuery rows(decoy.connection());
    QVERIFY(rows.exec("SELECT (SELECT COUNT(*) FROM RadioLog) + (SELECT COUNT(*) FROM RadioImages)"));
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toInt(), 0);
}

// The log window lists the newest command first, at local time, every column wide enough for its
// text up to a limit (the tip shows all of it), and fits the screen.
void TestFleetWindow::radioLogReadsNewestFirst()
{
    const qint64 id = f->addSetup();
    RadioLog log(f->database);
    QString error;
    const QString longResult = QStringLiteral("RadioWrite: ") + QString(200, QLatin1Char('x'));
    for (const auto &[time, result, ms] : { std::tuple { "2027-01-04T08:00:00Z", QStringLiteral("ok"), 1500 },
             std::tuple { "2027-01-04T09:30:05Z", longResult, 250 } }) {
        RadioLogEntry e;
        e.time = QDateTime::fromString(QLatin1String(time), Qt::ISODate);
        e.operation = QStringLiteral("write");
        e.port = QStringLiteral("sim");
        e.setupId = id;
        e.identity = QStringLiteral("CORVANE1 / SN004711 / 12345");
        e.result = result;
        e.durationMs = ms;
        QVERIFY2(log.append(e, error), qPrintable(error));
    }
    RadioLogWindow window(f->database, f->dialogs);
    window.show();
    auto *grid = window.findChild<QTableWidget *>("grdRadioLog");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("2027-01-04 10:30:05")); // TZ=CET-1, as CTest runs it
    QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("%1 O'Brien").arg(id));
    QCOMPARE(grid->item(0, 4)->toolTip(), longResult);
    QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("0.3 s"));
    QCOMPARE(grid->item(1, 5)->text(), QStringLiteral("1.5 s"));
    for (const int column : { 0, 1, 2, 3, 5 }) {
        const QString text = grid->item(0, column)->text();
        QVERIFY2(grid->columnWidth(column) >= grid->fontMetrics().horizontalAdvance(text), qPrintable(text));
    }
    QVERIFY(grid->columnWidth(4) < grid->fontMetrics().horizontalAdvance(longResult));
    QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

// The program's question to change the radio on a cable belongs to the Fleet window (centred on
// it, the focus back on it afterwards), not to the main window behind it.
void TestFleetWindow::radioChangeIsAskedOverTheWindow()
{
    f->addSetup();
    QWidget mainWindow;
    mainWindow.show();
    MessageBoxDialogs boxes(
        &mainWindow, [](const QString &) {}, [] {});
    FleetWindow window({ boxes, f->database, f->dir.path(), CORVANE_CLI, { "sim" }, 100 });
    window.show();
    QApplication::setActiveWindow(&window);
    for (const char *label : { "first", "second" })
        addRow(window, QStringLiteral("sim:") + f->dir.filePath("cable.sim"), label);
    QWidget *owner = nullptr;
    QString asked;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            owner = box->parentWidget();
            asked = box->text();
            box->button(QMessageBox::Cancel)->click();
        }
    });
    poll.start(20);
    QVERIFY(run(window));
    QVERIFY2(asked.contains(QStringLiteral("put the next radio on the cable")), qPrintable(asked));
    QCOMPARE(owner, &window);
}

// The fields have keys, Tab leaves the table, Escape closes the window; it fits the screen.
void TestFleetWindow::keys()
{
    f->addSetup();
    FleetWindow window(context());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
    for (const auto &[key, field] : { std::pair { Qt::Key_P, "cboPort" }, std::pair { Qt::Key_E, "cboSetup" },
             std::pair { Qt::Key_X, "txtExpect" }, std::pair { Qt::Key_L, "txtLabel" } }) {
        QTest::keyClick(&window, key, Qt::AltModifier);
        QVERIFY2(window.findChild<QWidget *>(field)->hasFocus(), field);
    }
    auto *grid = window.findChild<QTableWidget *>("grdFleet");
    addRow(window, QStringLiteral("sim"), "one");
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Tab);
    QVERIFY(!grid->hasFocus());
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
}

void TestFleetWindow::stopEndsRowsAsCancelDoes_data()
{
    QTest::addColumn<QString>("step"); // where Stop comes
    QTest::addColumn<int>("answer"); // to the offer to write the image back; 0: none is offered
    QTest::addColumn<QString>("cut"); // the row's message, N standing for the record, K for the image
    QTest::addColumn<QString>("holds"); // "before", "partly" (the records before N written)
    QTest::newRow("in the backup read") << "backing up" << 0
                                        << "cut in record N of 32 of the read before the write; nothing was written"
                                        << "before";
    QTest::newRow("in the write, written back") << "writing" << int(UserDialogs::Yes)
                                                << "cut in record N of 32 of the write; image K kept before it; "
                                                   "image K written back"
                                                << "before";
    QTest::newRow("in the write, left so")
        << "writing" << int(UserDialogs::No) << "cut in record N of 32 of the write; image K kept before it"
        << "partly";
}

// Stop ends the row as Cancel ends a write: the radio sent ESC and switched off, the row kept as
// interrupted with where it was cut, its radio-log row; a radio cut in its write is offered the
// image kept before it back, and gets it when the user says so.
void TestFleetWindow::stopEndsRowsAsCancelDoes()
{
    QFETCH(QString, step);
    QFETCH(int, answer);
    QFETCH(QString, cut);
    QFETCH(QString, holds);
    const qint64 id = f->addSetup();
    QVERIFY(f->build(id));
    const QByteArray image(reinterpret_cast<const char *>(f->images.EepStaging.data()), 512);
    FleetWindow window(context());
    const QString port = radioPort("a.sim");
    addRow(window, port, "one");
    QSignalSpy finished(&window, &FleetWindow::runFinished);
    if (answer)
        f->dialogs.answerNext(UserDialogs::Button(answer));
    QVERIFY(startUntil(window, step));
    window.findChild<QPushButton *>("cmdStop")->click();
    QVERIFY(!window.findChild<QPushButton *>("cmdStop")->isEnabled());
    QVERIFY(finished.wait(30000));
    QCOMPARE(window.findChild<QLabel *>("lblSummary")->text(),
        QStringLiteral("1 row: 0 passed, 0 failed, 0 skipped, 1 interrupted"));

    const QString before = f->value("SELECT MAX(ID) FROM RadioImages WHERE Operation = 'before-write'").toString();
    QString pattern = "^interrupted: " + QRegularExpression::escape(cut) + "$";
    pattern.replace("N", "([0-9]+)").replace("K", before);
    QRegularExpressionMatch match;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (match = QRegularExpression(pattern).match(state(window, 0))).hasMatch(), qPrintable(state(window, 0)), 60000);
    const int record = match.captured(1).toInt();
    QVERIFY(!window.isBusy());
    const QString offer = "Corvane: " + port
        + " (one): WARNING: The radio now holds a partly written EEPROM. Write it again before it is used. The "
          "EEPROM as it was before the write is kept as radio image "
        + before + "; restoring that image writes it back.\n\nWrite radio image " + before
        + " back into the radio now?";
    QCOMPARE(f->dialogs.lines(), answer ? QStringList { offer } : QStringList {});
    QCOMPARE(f->value("SELECT Result || ': ' || Message FROM FleetResults").toString(),
        state(window, 0).section("; image " + before + " written back", 0, 0));

    // The row's log row says how the radio was left; the restore has its own.
    const QString logged = f->value("SELECT Result FROM RadioLog WHERE Operation = 'fleet'").toString();
    QVERIFY2(logged.endsWith("SIGINT: the radio is switched off | ended by SIGINT"), qPrintable(logged));
    QCOMPARE(f->value("SELECT COUNT(*) FROM RadioLog WHERE Operation = 'restore' AND Result = 'ok'").toInt(),
        answer == UserDialogs::Yes ? 1 : 0);
    const QByteArray bytes = radioBytes("a.sim");
    if (holds == "before") {
        QCOMPARE(bytes, QByteArray(512, char(0x33)));
    } else {
        QCOMPARE(bytes.left((record - 1) * 16), image.left((record - 1) * 16));
        QCOMPARE(bytes.mid(record * 16), QByteArray(512 - record * 16, char(0x33)));
    }
}

// Closing the window while its plan runs asks first: No goes on with the run, Yes stops it as
// Stop does and the window goes once its rows have ended.
void TestFleetWindow::closingDuringARunAsksFirst()
{
    f->addSetup();
    FleetWindow window(context());
    addRow(window, radioPort("a.sim"), "one");
    window.show();
    QSignalSpy finished(&window, &FleetWindow::runFinished);
    QVERIFY(startUntil(window, "backing up"));
    f->dialogs.answerNext(UserDialogs::No);
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(window.isRunning());
    const QString asked
        = "Fleet: The plan is still running. Stop it (each radio that runs is switched off) and close the window?";
    QCOMPARE(f->dialogs.lines(), QStringList { asked });
    f->dialogs.answerNext(UserDialogs::Yes);
    QVERIFY(!window.close()); // not before its row has ended
    QVERIFY(window.isVisible());
    QCOMPARE(f->dialogs.lines(), (QStringList { asked, asked }));
    QVERIFY(finished.wait(30000));
    QTRY_VERIFY(!window.isVisible());
    QVERIFY2(state(window, 0).startsWith("interrupted: cut in record "), qPrintable(state(window, 0)));
    const QString logged = f->value("SELECT Result FROM RadioLog WHERE Operation = 'fleet'").toString();
    QVERIFY2(logged.endsWith("SIGINT: the radio is switched off | ended by SIGINT"), qPrintable(logged));
}

// The program ends with the window in a run (its windows are destroyed, nothing asks): the rows
// still end their radios as Stop does, and each keeps its own result.
void TestFleetWindow::windowGoneDuringARunEndsItsRows()
{
    f->addSetup();
    auto window = std::make_unique<FleetWindow>(context());
    addRow(*window, radioPort("a.sim"), "one");
    QVERIFY(startUntil(*window, "writing"));
    window.reset();
    const QString before = f->value("SELECT MAX(ID) FROM RadioImages WHERE Operation = 'before-write'").toString();
    const QString kept = f->value("SELECT Result || ': ' || Message FROM FleetResults").toString();
    QVERIFY2(QRegularExpression(
                 "^interrupted: cut in record [0-9]+ of 32 of the write; image " + before + " kept before it$")
                 .match(kept)
                 .hasMatch(),
        qPrintable(kept));
    const QString logged = f->value("SELECT Result FROM RadioLog WHERE Operation = 'fleet'").toString();
    QVERIFY2(logged.endsWith("SIGINT: the radio is switched off | ended by SIGINT"), qPrintable(logged));
}

// As the fleet command, the window refuses a plan that names one port in two ways (its rows would
// run at once on one line), whether opened from a file or put together row by row.
void TestFleetWindow::planNamingOnePortTwiceIsRefused()
{
    const qint64 id = f->addSetup();
    const QString port = QStringLiteral("sim:") + f->dir.filePath("a.sim");
    const QString other = QStringLiteral("sim:") + f->dir.path() + "/./a.sim";
    QFile plan(f->dir.filePath("plan.csv"));
    QVERIFY(plan.open(QIODevice::WriteOnly));
    plan.write(QStringLiteral("port,setup\n%1,%3\n%2,%3\n").arg(port, other).arg(id).toUtf8());
    plan.close();
    const QString twice = "line 2 (" + port + ") and line 3 (" + other
        + ") are the same port under two names; name it alike, so that its rows run one after the other";

    FleetWindow window(context());
    QVERIFY(!window.openPlan(plan.fileName()));
    QVERIFY(window.rows().isEmpty());
    addRow(window, port, "one");
    addRow(window, other, "two");
    window.findChild<QPushButton *>("cmdStart")->click();
    QVERIFY(!window.isRunning());
    QCOMPARE(f->dialogs.lines(),
        (QStringList { "Fleet: The plan was not opened: " + plan.fileName() + ": " + twice,
            "Fleet: The plan was not started: " + twice }));
    QCOMPARE(f->value("SELECT COUNT(*) FROM FleetRuns").toInt(), 0);
}

QTEST_MAIN(TestFleetWindow)
#include "tst_fleetwindow.moc"
