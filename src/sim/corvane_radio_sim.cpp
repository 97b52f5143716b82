// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the simulated radio over TCP on 127.0.0.1, as a radio behind a serial device server
// would be reached: the bytes of each connection go to the radio and its answers come back.
// With --pty it serves one radio on a pseudo-terminal instead, so that the kernel's tty queues
// lie between the program and the radio as on a serial device: what the program clears before
// the radio has read it is lost there too. Neither carries modem lines, so the radio is always
// on (programs use --no-power).
//
//   corvane-radio-sim [--port N | --pty [--link PATH]] [--file FILE] [--baud N]
//                     [--fault NAME [--record N] [--transfers N]]
//   corvane-radio-sim --help | --version
//
// Prints the TCP port it listens on, or the pseudo-terminal's device, as the first line of
// standard output; --link PATH makes a symbolic link to that device too. Then it prints a line
// for every transfer as it ends: "1 completed", or "2 cut in record 7: no data in time" for one
// the radio gave up (an ESC in a read, a wrong or missing acknowledgement, a write's bytes that
// stopped). With --file the radio keeps its EEPROM contents in FILE between connections, as the
// port name sim:FILE does. --baud paces the radio's bytes, both ways, at N baud (8N1), as the
// line would; without it they arrive at once. With --fault the radio misbehaves in record N
// (default 1) of every transfer, or of its first --transfers transfers; a line-closed fault
// ends the connection (or hangs up the pseudo-terminal).

#include "SimulatedRadio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Fault = SimulatedRadio::Fault;

struct FaultName {
    const char *name;
    Fault fault;
};

constexpr FaultName FaultNames[] = {
    { "no-echo", Fault::NoEcho },
    { "noise", Fault::NoiseBeforeEcho },
    { "stall", Fault::StallInRecord },
    { "wrong-ack", Fault::WrongAck },
    { "drop-byte", Fault::DropByte },
    { "extra-byte", Fault::ExtraByte },
    { "flip-bit", Fault::FlipBit },
    { "power-lost", Fault::PowerLost },
    { "write-refused", Fault::WriteRefused },
    { "line-closed", Fault::LineClosed },
};

struct FaultChoice {
    Fault fault = Fault::None;
    int record = 1;
    int transfers = SimulatedRadio::EveryTransfer;
};

// The radio of one connection, or of the pseudo-terminal.
struct RadioChoice {
    QString portName;
    FaultChoice fault;
    int baud = 0; // 0: bytes arrive at once
};

std::optional<Fault> faultNamed(const QString &name)
{
    for (const FaultName &f : FaultNames) {
        if (name == QLatin1String(f.name))
            return f.fault;
    }
    return std::nullopt;
}

QString faultNameList()
{
    QStringList names;
    for (const FaultName &f : FaultNames)
        names << QLatin1String(f.name);
    return names.join(QStringLiteral(", "));
}

void printLine(const QString &line) { QTextStream(stdout) << line << Qt::endl; }

// A radio that is on, its power-on output gone, telling how each of its transfers ends.
SimulatedRadio *newRadio(const RadioChoice &choice, QObject *parent)
{
    auto *radio = new SimulatedRadio(
        choice.portName, choice.baud > 0 ? SimulatedRadio::Delivery::Paced : SimulatedRadio::Delivery::AtOnce, parent);
    SerialLine::Settings settings;
    if (choice.baud > 0)
        settings.baud = choice.baud;
    if (!radio->open(settings)) {
        QTextStream(stderr) << "corvane-radio-sim: " << radio->errorString() << '\n';
        return nullptr;
    }
    radio->setPoweredOn(true);
    radio->read(radio->bytesAvailable());
    radio->setFault(choice.fault.fault, choice.fault.record, choice.fault.transfers);
    QObject::connect(radio, &SimulatedRadio::transferEnded, radio, printLine);
    return radio;
}

// One client: a radio of its own, its bytes relayed both ways until the client goes.
void serve(QTcpSocket *socket, const RadioChoice &choice)
{
    SimulatedRadio *radio = newRadio(choice, socket);
    if (!radio) {
        socket->disconnectFromHost();
        return;
    }
    QObject::connect(radio, &SerialLine::errorOccurred, socket, &QTcpSocket::disconnectFromHost);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(socket, &QTcpSocket::readyRead, radio, [socket, radio] { radio->write(socket->readAll()); });
    QObject::connect(radio, &SerialLine::readyRead, socket,
        [socket, radio] { socket->write(radio->read(radio->bytesAvailable())); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, radio] {
        radio->close();
        socket->deleteLater();
    });
}

// The master end of a pseudo-terminal with the radio behind it. The radio holds the slave end
// open too (in raw mode, so that the terminal passes every byte unchanged), so that the line
// stays up between the programs that open it one after the other.
class PtyRadio : public QObject {
public:
    bool start(const RadioChoice &choice, const QString &link);

private:
    void readFromProgram();
    void writeToProgram();
    void hangUp();

    int m_master = -1;
    int m_slave = -1;
    SimulatedRadio *m_radio = nullptr;
    QByteArray m_pending; // the radio's bytes that the terminal did not take yet
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
};

bool PtyRadio::start(const RadioChoice &choice, const QString &link)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return false;
    const QString device = QString::fromLocal8Bit(ptsname(m_master));
    m_slave = ::open(ptsname(m_master), O_RDWR | O_NOCTTY);
    termios raw {};
    if (m_slave < 0 || tcgetattr(m_slave, &raw) != 0)
        return false;
    cfmakeraw(&raw);
    if (tcsetattr(m_slave, TCSANOW, &raw) != 0)
        return false;
    if (!link.isEmpty() && ((QFile::exists(link) && !QFile::remove(link)) || !QFile::link(device, link)))
        return false;
    m_radio = newRadio(choice, this);
    if (!m_radio)
        return false;
    connect(m_radio, &SerialLine::readyRead, this, [this] {
        m_pending += m_radio->read(m_radio->bytesAvailable());
        writeToProgram();
    });
    connect(m_radio, &SerialLine::errorOccurred, this, &PtyRadio::hangUp);
    m_readable = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &PtyRadio::readFromProgram);
    m_writable = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    m_writable->setEnabled(false);
    connect(m_writable.get(), &QSocketNotifier::activated, this, &PtyRadio::writeToProgram);
    printLine(device);
    return true;
}

void PtyRadio::readFromProgram()
{
    char buffer[512];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        m_radio->write(QByteArray(buffer, int(n)));
}

void PtyRadio::writeToProgram()
{
    const ssize_t n = m_pending.isEmpty() ? 0 : ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
    if (n > 0)
        m_pending.remove(0, n);
    m_writable->setEnabled(!m_pending.isEmpty() && (n > 0 || errno == EAGAIN));
}

// The far end goes away, as a pulled adapter does; the program's next read fails.
void PtyRadio::hangUp()
{
    m_readable.reset();
    m_writable.reset();
    ::close(m_master);
    ::close(m_slave);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)"), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"), QStringLiteral("keep the EEPROMs in FILE"), QStringLiteral("FILE"));
    const QCommandLineOption faultOption(
        QStringLiteral("fault"), QStringLiteral("misbehave: %1").arg(faultNameList()), QStringLiteral("NAME"));
    const QCommandLineOption recordOption(
        QStringLiteral("record"), QStringLiteral("the record the fault hits (1 to 32)"), QStringLiteral("N"), "1");
    const QCommandLineOption transfersOption(QStringLiteral("transfers"),
        QStringLiteral("how many transfers the fault hits (default: every one)"), QStringLiteral("N"));
    const QCommandLineOption ptyOption(
        QStringLiteral("pty"), QStringLiteral("serve the radio on a pseudo-terminal instead of TCP"));
    const QCommandLineOption linkOption(QStringLiteral("link"),
        QStringLiteral("with --pty: make PATH a symbolic link to the device"), QStringLiteral("PATH"));
    const QCommandLineOption baudOption(QStringLiteral("baud"),
        QStringLiteral("pace the bytes at N baud (default: they arrive at once)"), QStringLiteral("N"));
    parser.addOptions(
        { portOption, ptyOption, linkOption, fileOption, baudOption, faultOption, recordOption, transfersOption });
    // A wrong command line ends with status 2; --help and --version print and end with 0.
    if (!parser.parse(QCoreApplication::arguments())) {
        QTextStream(stderr) << "corvane-radio-sim: " << parser.errorText() << '\n';
        return 2;
    }
    parser.process(app);

    bool ok = false;
    const quint16 port = parser.value(portOption).toUShort(&ok);
    if (!ok) {
        QTextStream(stderr) << "corvane-radio-sim: --port needs a number from 0 to 65535\n";
        return 2;
    }
    FaultChoice fault;
    if (parser.isSet(faultOption)) {
        const std::optional<Fault> named = faultNamed(parser.value(faultOption));
        fault.record = parser.value(recordOption).toInt(&ok);
        if (!named || !ok || fault.record < 1 || fault.record > 32) {
            QTextStream(stderr) << "corvane-radio-sim: --fault needs one of " << faultNameList()
                                << ", and --record a number from 1 to 32\n";
            return 2;
        }
        fault.fault = *named;
        if (parser.isSet(transfersOption)) {
            fault.transfers = parser.value(transfersOption).toInt(&ok);
            if (!ok || fault.transfers < 1) {
                QTextStream(stderr) << "corvane-radio-sim: --transfers needs a number above 0\n";
                return 2;
            }
        }
    }
    RadioChoice choice { parser.isSet(fileOption) ? QLatin1String(SimulatedRadio::FilePrefix) + parser.value(fileOption)
                                                  : QLatin1String(SimulatedRadio::Name),
        fault };
    if (parser.isSet(baudOption)) {
        choice.baud = parser.value(baudOption).toInt(&ok);
        if (!ok || choice.baud < 1) {
            QTextStream(stderr) << "corvane-radio-sim: --baud needs a number above 0\n";
            return 2;
        }
    }

    if (parser.isSet(ptyOption)) {
        PtyRadio radio;
        if (!radio.start(choice, parser.value(linkOption))) {
            QTextStream(stderr) << "corvane-radio-sim: no pseudo-terminal: " << qt_error_string(errno) << '\n';
            return 1;
        }
        return app.exec();
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        QTextStream(stderr) << "corvane-radio-sim: " << server.errorString() << '\n';
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, choice] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket, choice);
    });
    QTextStream(stdout) << server.serverPort() << Qt::endl;
    return app.exec();
}
