// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"
#include "RadioFeature.h"
#include "frmCorvane.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    QApplication::setApplicationVersion(QStringLiteral("3.11"));
    // The installed desktop entry, whose icon the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programs QX40 and QX50 radios."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("The folder of the database and the INI file."), QStringLiteral("DIR"));
    const QCommandLineOption demo(
        QStringLiteral("demo"), QStringLiteral("Fill a database that does not exist yet with demo setups."));
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("The port to open for this run instead of the one of ostrand.ini: a serial device, sim, "
                       "sim:FILE or rfc2217://HOST:PORT."),
        QStringLiteral("PORT"));
    const QCommandLineOption database(QStringLiteral("database"),
        QStringLiteral("The database for this run instead of qx40.mdb or sDatabase of ostrand.ini: "
                       "postgresql://[USER@][HOST][:PORT]/DBNAME[?host=SOCKETDIR], or an SQLite file."),
        QStringLiteral("URL"));
    parser.addOption(dataDir);
    parser.addOption(database);
    parser.addOption(demo);
    parser.addOption(port);
    parser.process(app);
    for (const QCommandLineOption *named : { &dataDir, &database, &port }) {
        if (parser.isSet(*named) && parser.value(*named).isEmpty()) {
            std::fprintf(stderr, "corvane: option '--%s' cannot be empty\n", qPrintable(named->names().first()));
            return 2;
        }
    }

    QString directory;
    QString error;
    if (!DataDirectory::resolve(parser.value(dataDir), directory, error)) {
        QMessageBox::critical(nullptr, QLatin1String(DataDirectory::ApplicationName), error);
        return 1;
    }

    frmCorvane window(directory);
    window.setDatabaseOverride(parser.value(database));
    if (parser.isSet(port))
        RadioFeature::of(window)->setPortOverride(parser.value(port));
    if (!window.startUp(parser.isSet(demo)))
        return 1;
    window.show();
    return app.exec();
}
