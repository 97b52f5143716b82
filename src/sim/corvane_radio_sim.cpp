// Serves the simulated radio over TCP on 127.0.0.1, as a radio behind a serial device server
// would be reached: the bytes of each connection go to the radio and its answers come back.
// TCP carries no modem lines, so the radio is always on (programs use --no-power).
//
//   corvane-radio-sim [--port N] [--file FILE]
//
// Prints the TCP port it listens on as the first line of standard output. With --file the
// radio keeps its EEPROM contents in FILE between connections, as the port name sim:FILE does.

#include "SimulatedRadio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <memory>

namespace {

// One client: a radio of its own, its bytes relayed both ways until the client goes.
void serve(QTcpSocket *socket, const QString &portName)
{
    auto *radio = new SimulatedRadio(portName, SimulatedRadio::Delivery::AtOnce, socket);
    radio->open(SerialLine::Settings());
    radio->setPoweredOn(true);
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
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)"),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fileOption(QStringLiteral("file"), QStringLiteral("keep the EEPROMs in FILE"),
                                        QStringLiteral("FILE"));
    parser.addOption(portOption);
    parser.addOption(fileOption);
    parser.process(app);

    bool ok = false;
    const quint16 port = parser.value(portOption).toUShort(&ok);
    if (!ok) {
        QTextStream(stderr) << "corvane-radio-sim: --port needs a number from 0 to 65535\n";
        return 2;
    }
    const QString portName = parser.isSet(fileOption)
                                 ? QLatin1String(SimulatedRadio::FilePrefix) + parser.value(fileOption)
                                 : QLatin1String(SimulatedRadio::Name);

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        QTextStream(stderr) << "corvane-radio-sim: " << server.errorString() << '\n';
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, portName] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket, portName);
    });
    QTextStream(stdout) << server.serverPort() << Qt::endl;
    return app.exec();
}
