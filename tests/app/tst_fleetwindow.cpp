// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetWindow.h"
#include "RadioLogWindow.h"
#include "SetupFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

// The window Fleet on a plan of simulated radios, run by corvane-cli children as the fleet
// command runs them, and the radio log window that shows what they did.
class TestFleetWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void rowsAddedAndRun();
    void planOpenedWithAnError();

private:
    FleetWindow::Context context() { return { f->dialogs, f->database, f->dir.path(), CORVANE_CLI, { "sim" }, 100 }; }
    QString state(FleetWindow &window, int row)
    {
        return window.findChild<QTableWidget *>("grdFleet")->item(row, FleetWindow::StateColumn)->text();
    }

    std::unique_ptr<SetupFixture> f;
};

void TestFleetWindow::init() { f = std::make_unique<SetupFixture>(); }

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
    for (int r = 0; r < 2; ++r)
        QCOMPARE(grid->item(r, 4)->text(), QStringLiteral("fleet"));
    const QString size = log.findChild<QLabel *>("lblLogSize")->text();
    QVERIFY2(size.startsWith("2 rows, about ") && size.endsWith(" UTC"), qPrintable(size));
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

QTEST_MAIN(TestFleetWindow)
#include "tst_fleetwindow.moc"
