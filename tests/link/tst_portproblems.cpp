// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortProblems.h"
#include "PortTexts.h"
#include "PseudoTerminal.h"
#include "Rfc2217Line.h"
#include "SerialPortLine.h"
#include "SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using PortProblems::DeviceFile;
using PortProblems::Problem;

// QTest keeps the cells of a table by meta type, so a type used in addColumn() and QFETCH() is
// declared here first. This one serves the file column of advice_data().
Q_DECLARE_METATYPE(DeviceFile)

Q_DECLARE_METATYPE(QSerialPort::SerialPortError)

namespace {

// Makes a port with nothing but a name and, for a USB adapter, the two ids. The other fields keep
// their defaults, so the ordering under test has no description or maker to go by.
SerialPortEntry entry(const QString &device, bool usb)
{
    SerialPortEntry port;
    port.device = device;
    if (usb) {
        // Any entry with ids counts as a USB adapter in these tests. Without them the port ranks
        // as a built-in serial port.
        port.vendorId = 0x0403;
        port.productId = 0x6001;
    }
    return port;
}

// Reduces the ports to their names in list order, so that one comparison with a string list checks
// both the content and the order.
QStringList devices(const QList<SerialPortEntry> &ports)
{
    QStringList names;
    for (const SerialPortEntry &port : ports)
        names << port.device;
    return names;
}

// Builds the description of a device file without touching the file system, so that the tables can
// hold states that are hard to produce on a real machine, such as a file of the group root. The
// owner is the same in every row.
DeviceFile deviceFile(bool exists, bool usable, const QString &group, bool groupMayUse)
{
    DeviceFile file;
    file.exists = exists;
    file.usable = usable;
    file.owner = QStringLiteral("root");
    file.group = group;
    file.groupMayUse = groupMayUse;
    return file;
}

} // namespace

// The tables for order, classify and advice work on made-up values. The tests of links, latency
// and permissions use plain files in a temporary folder. The last four open real lines: a missing
// device, a pseudo terminal held twice, and a network port without a listener.
class TestPortProblems : public QObject {
    Q_OBJECT

private slots:
    void usbAdaptersComeFirst_data();
    void usbAdaptersComeFirst();
    void stableNamesLeadToTheDevice();
    void latencyOfAnAdapter();
    void deviceFileTellsWhoMayUseIt();
    void classify_data();
    void classify();
    void advice_data();
    void advice();
    void missingDeviceListsThePorts();
    void portHeldByAnotherIsBusy();
    void portHeldUnderAnotherNameIsBusy();
    void networkErrorNamesTheAddressOnce();
};

void TestPortProblems::usbAdaptersComeFirst_data()
{
    QTest::addColumn<QList<SerialPortEntry>>("ports");
    QTest::addColumn<QStringList>("ordered");
    QTest::addColumn<QString>("defaultPort");
    // The expected answer when no USB adapter is there. It is a fixed name and need not be in the
    // list: the row with only ttyS3 and ttyS0 expects ttyS1 too.
    const QString ttyS1 = QStringLiteral("/dev/ttyS1");
    QTest::newRow("no port") << QList<SerialPortEntry> {} << QStringList {} << ttyS1;
    QTest::newRow("serial ports only") << QList { entry("/dev/ttyS3", false), entry("/dev/ttyS0", false) }
                                       << QStringList { "/dev/ttyS0", "/dev/ttyS3" } << ttyS1;
    // Two rules at once: adapters go before serial ports, and names sort within each kind. The
    // input S0, USB1, ACM0, S1 becomes ACM0, USB1, S0, S1, and the default is the first of these.
    QTest::newRow("USB adapters before serial ports")
        << QList { entry("/dev/ttyS0", false), entry("/dev/ttyUSB1", true), entry("/dev/ttyACM0", true),
               entry("/dev/ttyS1", false) }
        << QStringList { "/dev/ttyACM0", "/dev/ttyUSB1", "/dev/ttyS0", "/dev/ttyS1" } << "/dev/ttyACM0";
}

void TestPortProblems::usbAdaptersComeFirst()
{
    QFETCH(QList<SerialPortEntry>, ports);
    QFETCH(QStringList, ordered);
    QFETCH(QString, defaultPort);
    // Sorts the fetched list in place, so the default port below is asked of the ordered list.
    SerialPorts::order(ports);
    QCOMPARE(devices(ports), ordered);
    QCOMPARE(SerialPorts::defaultPort(ports), defaultPort);
}

void TestPortProblems::stableNamesLeadToTheDevice()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Ordinary empty files stand for the devices. Looking up names needs paths and links, not a
    // terminal behind them.
    const QString device = dir.filePath(QStringLiteral("ttyUSB0"));
    const QString other = dir.filePath(QStringLiteral("ttyUSB1"));
    for (const QString &path : { device, other }) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("by-id"))));
    const QString byId = dir.filePath(QStringLiteral("by-id"));
    const QString a = byId + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    const QString b = byId + QStringLiteral("/usb-Prolific_PL2303-if00-port0");
    // The target is relative, so it is resolved from the folder of the link: by-id/../ttyUSB0 is
    // the file made above, whatever the current directory of the test is.
    QVERIFY(QFile::link(QStringLiteral("../ttyUSB0"), a));
    QVERIFY(QFile::link(QStringLiteral("../ttyUSB1"), b));
    // The answer holds the full path of the link, and the link to the other device is left out.
    QCOMPARE(SerialPorts::stableNamesOf(device, byId), QStringList { a });
    // A device that does not exist and a folder that does not exist both give an empty list, not a
    // failure.
    QCOMPARE(SerialPorts::stableNamesOf(dir.filePath(QStringLiteral("ttyUSB9")), byId), QStringList {});
    QCOMPARE(SerialPorts::stableNamesOf(device, dir.filePath(QStringLiteral("no-folder"))), QStringList {});
}

// The kernel tells an FTDI adapter's latency timer beside the device; other devices have none.
void TestPortProblems::latencyOfAnAdapter()
{
    QTemporaryDir dir;
    for (const char *name : { "ttyUSB0", "ttyS0" }) {
        QFile device(dir.filePath(QLatin1String(name)));
        QVERIFY(device.open(QIODevice::WriteOnly));
    }
    // This folder takes the place of the kernel's tree, with one subfolder for each device name.
    const QString tty = dir.filePath(QStringLiteral("sys"));
    // Both devices get a device folder, so ttyS0 differs from ttyUSB0 only by the absent timer
    // file.
    QVERIFY(
        QDir().mkpath(tty + QStringLiteral("/ttyUSB0/device")) && QDir().mkpath(tty + QStringLiteral("/ttyS0/device")));
    QFile timer(tty + QStringLiteral("/ttyUSB0/device/latency_timer"));
    // The value is text with a line feed, three bytes in all, from which the number 16 must be
    // read.
    QVERIFY(timer.open(QIODevice::WriteOnly) && timer.write("16\n") == 3);
    // Closing writes the buffered text to disk. Before that latencyOf() could find an empty file.
    timer.close();
    const QString stable = dir.filePath(QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("ttyUSB0")), stable));

    QCOMPARE(SerialPorts::latencyOf(dir.filePath(QStringLiteral("ttyUSB0")), tty), 16);
    // The tree has no folder with the name of the link, so the 16 is found only if the link is
    // followed to ttyUSB0 first.
    QCOMPARE(SerialPorts::latencyOf(stable, tty), 16);
    // No value is told apart from a number: a missing timer gives nullopt, not zero. The same
    // holds below for a device that is not there at all.
    QCOMPARE(SerialPorts::latencyOf(dir.filePath(QStringLiteral("ttyS0")), tty), std::nullopt);
    QCOMPARE(SerialPorts::latencyOf(dir.filePath(QStringLiteral("ttyUSB9")), tty), std::nullopt);
}

// The owner, the group and the group's permission come from the device file itself.
void TestPortProblems::deviceFileTellsWhoMayUseIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Owner and group are taken from Qt's own view of the file, because the test can run under any
    // account.
    const QFileInfo info(path);

    // Mode 000: nobody has a permission bit, so the group may not use the file even though its
    // name is still reported.
    QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    DeviceFile file = DeviceFile::of(path);
    QVERIFY(file.exists);
    QCOMPARE(file.group, info.group());
    QCOMPARE(file.owner, info.owner());
    QVERIFY(!file.groupMayUse);
    // The expected value depends on the account, so that the test also passes where it runs as
    // root.
    QCOMPARE(file.usable, ::geteuid() == 0); // mode 000 stops everybody but root

    // Mode 660: the group needs both reading and writing to count as able to use the port, and
    // here it has both.
    QVERIFY(f.setPermissions(
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    // The description is a snapshot, so it must be taken again after the mode has changed.
    file = DeviceFile::of(path);
    QVERIFY(file.groupMayUse);
    QVERIFY(file.usable);

    QVERIFY(!DeviceFile::of(dir.filePath(QStringLiteral("ttyUSB9"))).exists);
}

// The error code alone does not decide. PermissionError appears in three rows with three results,
// told apart by whether the file exists and whether it is usable.
void TestPortProblems::classify_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<Problem>("problem");
    QTest::newRow("opened") << QSerialPort::NoError << true << true << Problem::None;
    QTest::newRow("not found") << QSerialPort::DeviceNotFoundError << false << false << Problem::NoSuchPort;
    // Existence is looked at before usability: an adapter unplugged just after a refusal is a
    // missing port, not a matter of permission.
    QTest::newRow("gone between the error and the look")
        << QSerialPort::PermissionError << false << false << Problem::NoSuchPort;
    QTest::newRow("not permitted") << QSerialPort::PermissionError << true << false << Problem::NotPermitted;
    QTest::newRow("locked by another process") << QSerialPort::PermissionError << true << true << Problem::Busy;
    QTest::newRow("open refused though permitted") << QSerialPort::OpenError << true << true << Problem::Busy;
    // None also stands for an error that has no advice, so it must not be read as a successful
    // open.
    QTest::newRow("other error") << QSerialPort::UnsupportedOperationError << true << true << Problem::None;
}

void TestPortProblems::classify()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(bool, exists);
    QFETCH(bool, usable);
    QFETCH(Problem, problem);
    // Group and group permission are the same for all rows. They matter for the wording of the
    // advice, which is tested on its own.
    QCOMPARE(PortProblems::classify(error, deviceFile(exists, usable, QStringLiteral("dialout"), true)), problem);
}

void TestPortProblems::advice_data()
{
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<DeviceFile>("file");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("advice");
    const QStringList none;
    QTest::newRow("not in the group")
        << Problem::NotPermitted << deviceFile(true, false, "dialout", true) << none
        << "You may not use /dev/ttyUSB0: it belongs to the group dialout, and you are not in it. Add yourself "
           "with 'sudo usermod -aG dialout $USER', then log out and log in again.";
    // The group of the file appears twice in the text, in the explanation and in the command. A
    // fixed dialout in either place would fail this row.
    QTest::newRow("another group") << Problem::NotPermitted << deviceFile(true, false, "uucp", true) << none
                                   << "You may not use /dev/ttyUSB0: it belongs to the group uucp, and you are not "
                                      "in it. Add yourself with 'sudo usermod -aG uucp $USER', then log out and log "
                                      "in again.";
    // Joining the group would not help when the group itself has no permission, so the text asks
    // for a rule instead.
    QTest::newRow("the group may not use it")
        << Problem::NotPermitted << deviceFile(true, false, "dialout", false) << none
        << "Only root may use /dev/ttyUSB0. Let the group dialout use it (a udev rule), or run the program as root.";
    // The group root has permission here, yet the text does not suggest joining it. It gives the
    // same advice as the row above and names dialout in place of root.
    QTest::newRow("owned by root's group") << Problem::NotPermitted << deviceFile(true, false, "root", true) << none
                                           << "Only root may use /dev/ttyUSB0. Let the group dialout use it (a udev "
                                              "rule), or run the program as root.";
    // The file is default-made because a missing port has none to describe. The existing ports are
    // joined by commas in the order given.
    QTest::newRow("no such port")
        << Problem::NoSuchPort << DeviceFile() << QStringList { "/dev/ttyUSB1 (FT232R USB UART, FTDI)", "/dev/ttyS0" }
        << "There is no port /dev/ttyUSB0. The serial ports of this computer: /dev/ttyUSB1 (FT232R USB UART, FTDI), "
           "/dev/ttyS0.";
    QTest::newRow("no port at all") << Problem::NoSuchPort << DeviceFile() << none
                                    << "There is no port /dev/ttyUSB0, and this computer has no serial port. Is the "
                                       "USB adapter plugged in?";
    QTest::newRow("busy") << Problem::Busy << deviceFile(true, true, "dialout", true) << none
                          << "/dev/ttyUSB0 is in use by another program (a terminal program, a modem manager or "
                             "another Corvane). Close it and try again.";
    QTest::newRow("no problem") << Problem::None << deviceFile(true, true, "dialout", true) << none << "";
}

void TestPortProblems::advice()
{
    QFETCH(Problem, problem);
    QFETCH(DeviceFile, file);
    QFETCH(QStringList, existing);
    QFETCH(QString, advice);
    // The device name is fixed because each expected text that names a device spells out
    // /dev/ttyUSB0.
    QCOMPARE(PortProblems::advice(problem, QStringLiteral("/dev/ttyUSB0"), file, existing), advice);
}

void TestPortProblems::missingDeviceListsThePorts()
{
    const QString device = QStringLiteral("/dev/corvane-no-such-device");
    SerialPortLine line(device);
    QVERIFY(!line.open({}));
    // The advice is drawn from the state the failed open left in the line, so it has to be asked
    // after open().
    const QString advice = PortProblems::adviceAfterOpen(line);
    QVERIFY2(advice.startsWith(QStringLiteral("There is no port ") + device), qPrintable(advice));
    // The ports of the machine that runs the test. Where there are none the loop does nothing, and
    // the check above still holds because both texts for a missing port begin alike.
    for (const SerialPortEntry &port : SerialPorts::list())
        QVERIFY2(advice.contains(port.device), qPrintable(advice));
    const QString text = PortProblems::openFailureText(line);
    // The failure text is two lines: the reason from the system, then the advice.
    QCOMPARE(text, line.errorString() + QLatin1Char('\n') + advice);
    QCOMPARE(PortProblems::namedError(line), device + QStringLiteral(": ") + line.errorString());
}

// QSerialPort locks the device; a second open while the first holds it is refused.
void TestPortProblems::portHeldByAnotherIsBusy()
{
    PseudoTerminal pty;
    // An empty name would mean that no pseudo terminal could be made, and the opens below would
    // then test nothing.
    QVERIFY(!pty.device().isEmpty());
    SerialPortLine first(pty.device());
    QVERIFY2(first.open({}), qPrintable(first.errorString()));
    SerialPortLine second(pty.device());
    QVERIFY(!second.open({}));
    QCOMPARE(PortProblems::adviceAfterOpen(second), QString::fromLatin1(PortTexts::Busy).arg(pty.device()));
    // Releasing the first line frees the device, and the second object can be opened after its
    // earlier failure without being made anew.
    first.close();
    QVERIFY2(second.open({}), qPrintable(second.errorString()));
}

// Another name of the device (a link, as under /dev/serial/by-id) is the same port, also for
// root, whom neither the device file's mode nor the terminal's exclusive mode stops.
void TestPortProblems::portHeldUnderAnotherNameIsBusy()
{
    PseudoTerminal pty;
    QTemporaryDir dir;
    const QString link = dir.filePath("radio");
    QVERIFY(QFile::link(pty.device(), link));
    SerialPortLine first(pty.device());
    QVERIFY2(first.open({}), qPrintable(first.errorString()));
    SerialPortLine second(link);
    QVERIFY(!second.open({}));
    // The advice uses the name the line was made with, the link, not the device it leads to.
    QCOMPARE(PortProblems::adviceAfterOpen(second),
        link
            + " is in use by another program (a terminal program, a modem manager or another Corvane). Close it and "
              "try again.");
    first.close();
    QVERIFY2(second.open({}), qPrintable(second.errorString()));
}

void TestPortProblems::networkErrorNamesTheAddressOnce()
{
    QTcpServer closed; // a port that was free a moment ago: nobody listens on it
    // Without a port number the system picks a free one, so the test does not depend on a certain
    // port.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // The number must be read before close(), after which the server no longer reports it.
    const QString address = QStringLiteral("rfc2217://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    Rfc2217Line line(address);
    QVERIFY(!line.open({}));
    const QString named = PortProblems::namedError(line);
    // The address must stand at the start and must not be repeated by the error text that follows
    // it.
    QCOMPARE(named.count(address), 1);
    QVERIFY(named.startsWith(address));
    // Advice is about device files, so a network line gets none.
    QCOMPARE(PortProblems::adviceAfterOpen(line), QString());
}

// Runs the tests with a core application: an event loop is there, but no display is needed.
QTEST_GUILESS_MAIN(TestPortProblems)
#include "tst_portproblems.moc"
