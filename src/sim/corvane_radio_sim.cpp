// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the simulated radio over TCP on 127.0.0.1, as a radio behind a serial device server
// would be reached: the bytes of each connection go to the radio and its answers come back.
// TCP carries no modem lines, so the radio is always on (programs use --no-power).
//
//   corvane-radio-sim [--port N] [--file FILE] [--fault NAME [--record N] [--transfers N]]
//   corvane-radio-sim --help | --version
//
// Prints the TCP port it listens on as the first line of standard output. With --file the
// radio keeps its EEPROM contents in FILE between connections, as the port name sim:FILE does.
// With --fault the radio of each connection misbehaves in record N (default 1) of every
// transfer, or of its first --transfers transfers; a line-closed fault ends the connection.

#include "SimulatedRadio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <optional>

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

// One client: a radio of its own, its bytes relayed both ways until the client goes.
void serve(QTcpSocket *socket, const QString &portName, const FaultChoice &fault)
{
    auto *radio = new SimulatedRadio(portName, SimulatedRadio::Delivery::AtOnce, socket);
    radio->open(SerialLine::Settings());
    radio->setPoweredOn(true);
    radio->setFault(fault.fault, fault.record, fault.transfers);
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
    parser.addOptions({ portOption, fileOption, faultOption, recordOption, transfersOption });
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
    const QString portName = parser.isSet(fileOption)
        ? QLatin1String(SimulatedRadio::FilePrefix) + parser.value(fileOption)
        : QLatin1String(SimulatedRadio::Name);

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        QTextStream(stderr) << "corvane-radio-sim: " << server.errorString() << '\n';
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, portName, fault] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket, portName, fault);
    });
    QTextStream(stdout) << server.serverPort() << Qt::endl;
    return app.exec();
}
