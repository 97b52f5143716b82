// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetPlan.h"
#include "RadioImage.h"

#include <QtTest>

// The plan of a fleet run as the user writes it, and the identity a radio is recognised by.
class TestFleetPlan : public QObject {
    Q_OBJECT

private slots:
    void readsRows();
    void errors_data();
    void errors();
    void identity_data();
    void identity();
};

void TestFleetPlan::readsRows()
{
    QString error;
    // One text covers the forms a spreadsheet may save: a byte order mark, capitals in the header,
    // both kinds of line end, a comma and doubled quotes inside a quoted field, a blank line,
    // blanks round a field and an empty last field.
    const auto plan = FleetPlan::parse(QString::fromUtf8("\xEF\xBB\xBFLabel,Port,Setup,Expect\r\n"
                                                         "\"Engine 1, front\",/dev/ttyUSB0,3,SN0001\r\n"
                                                         "\r\n"
                                                         "\"say \"\"hi\"\"\", sim:b.sim , 12,\n"),
        error);
    QVERIFY2(plan, qPrintable(error));
    QCOMPARE(plan->rows.size(), 2);
    const FleetPlanRow &first = plan->rows[0];
    QCOMPARE(first.line, 2);
    QCOMPARE(first.label, QStringLiteral("Engine 1, front"));
    QCOMPARE(first.port, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(first.setupId, 3);
    QCOMPARE(first.expect, QStringLiteral("SN0001"));
    const FleetPlanRow &second = plan->rows[1];
    QCOMPARE(second.line, 4);
    QCOMPARE(second.label, QStringLiteral("say \"hi\""));
    QCOMPARE(second.port, QStringLiteral("sim:b.sim"));
    QCOMPARE(second.setupId, 12);
    QVERIFY(second.expect.isEmpty());
    QCOMPARE(plan->ports(), (QStringList { "/dev/ttyUSB0", "sim:b.sim" }));
}

void TestFleetPlan::errors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << ""
                           << "line 1: the header row is missing";
    QTest::newRow("header after a blank line") << "\nport,setup\n"
                                               << "line 1: the header row is missing";
    QTest::newRow("no setup column") << "port,label\nsim,x\n"
                                     << "line 1: the column 'setup' is missing";
    QTest::newRow("unknown column") << "port,setup,colour\n"
                                    << "line 1, column 3: unknown column 'colour' (port, setup, expect, label)";
    // Column names are compared without regard to case, so Port repeats port.
    QTest::newRow("column twice") << "port,setup,Port\n"
                                  << "line 1, column 3: the column 'port' is named twice";
    QTest::newRow("too few fields") << "port,setup,label\nsim,1,a\nsim,2\n"
                                    << "line 3: 2 fields, but the header names 3";
    // The column number follows the order in this file; port is named second here.
    QTest::newRow("empty port") << "setup,port\n1,\n"
                                << "line 2, column 2: the port is empty";
    QTest::newRow("setup not a number") << "port,setup\nsim,one\n"
                                        << "line 2, column 2: 'one' is no setup ID";
    // It is a number, yet refused: setup IDs start above 0.
    QTest::newRow("setup zero") << "port,setup\nsim,0\n"
                                << "line 2, column 2: '0' is no setup ID";
    QTest::newRow("quote not closed") << "port,setup,label\nsim,1,\"open\n"
                                      << "line 2: a quote is not closed";
}

void TestFleetPlan::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QString got;
    // A failed parse gives no plan and leaves its reason in got.
    QVERIFY(!FleetPlan::parse(text, got));
    QCOMPARE(got, error);
}

void TestFleetPlan::identity_data()
{
    QTest::addColumn<QByteArray>("serial"); // 8 bytes at the serial number, FF-filled
    QTest::addColumn<QByteArray>("name"); // 8 bytes at the custom name
    QTest::addColumn<QString>("expect");
    QTest::addColumn<bool>("matches");
    // Case and surrounding blanks do not matter, neither in the expectation nor, as the next row
    // shows, in the blanks that pad the name.
    QTest::newRow("serial number") << QByteArray("SN000042") << QByteArray("TAXI 7  ") << " sn000042 " << true;
    QTest::newRow("custom name") << QByteArray("SN000042") << QByteArray("TAXI 7  ") << "Taxi 7" << true;
    QTest::newRow("another radio") << QByteArray("SN000042") << QByteArray("TAXI 7  ") << "SN000043" << false;
    QTest::newRow("erased radio") << QByteArray(8, char(0xFF)) << QByteArray(8, char(0xFF)) << "SN000042" << false;
    // The erased name holds no text, just like this expectation. The two must still not match, or
    // a plan without an expected radio would seem to recognise one.
    QTest::newRow("empty expectation") << QByteArray("SN000042") << QByteArray(8, char(0xFF)) << "  " << false;
}

void TestFleetPlan::identity()
{
    QFETCH(QByteArray, serial);
    QFETCH(QByteArray, name);
    QFETCH(QString, expect);
    QFETCH(bool, matches);
    EepromImages::Bytes image;
    // Everything but the two copied fields stays erased, so a match can come only from them. Each
    // field must be exactly 8 bytes, since std::copy writes as many as it is given.
    image.fill(0xFF);
    std::copy(serial.begin(), serial.end(), image.begin() + Eep::SerialNumber);
    std::copy(name.begin(), name.end(), image.begin() + Eep::CustomName);
    const RadioIdentity identity = RadioIdentity::of(image, false);
    QCOMPARE(identity.matches(expect), matches);
}

QTEST_GUILESS_MAIN(TestFleetPlan)
#include "tst_fleetplan.moc"
