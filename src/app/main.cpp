// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"
#include "RadioFeature.h"
#include "frmCorvane.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>

namespace {

struct ProgramOptions {
    const QCommandLineOption dataDir { QStringLiteral("data-dir"),
        QStringLiteral("The folder of the database and the INI file."), QStringLiteral("DIR") };
    const QCommandLineOption demo { QStringLiteral("demo"),
        QStringLiteral("Fill a database that does not exist yet with demo setups.") };
    const QCommandLineOption port { QStringLiteral("port"),
        QStringLiteral("The port to open for this run instead of the one of ostrand.ini: a serial device, sim, "
                       "sim:FILE or rfc2217://HOST:PORT."),
        QStringLiteral("PORT") };
    const QCommandLineOption database { QStringLiteral("database"),
        QStringLiteral("The database for this run instead of qx40.mdb or sDatabase of ostrand.ini: "
                       "postgresql://[USER@][HOST][:PORT]/DBNAME[?host=SOCKETDIR], or an SQLite file."),
        QStringLiteral("URL") };

    void addTo(QCommandLineParser &parser) const
    {
        parser.setApplicationDescription(QStringLiteral("Programs QX40 and QX50 radios."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({ dataDir, database, demo, port });
    }
};

// A command line that asks only for --help or --version: it needs no window system, so that it
// is answered without a display too. (--help-all lists the window system's options as well.)
bool onlyPrints(int argc, char *argv[])
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    ProgramOptions().addTo(parser);
    return parser.parse(words) && (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")));
}

// A wrong command line ends the program with status 2; --help and --version print and end it
// with 0.
bool parseCommandLine(QCommandLineParser &parser, const QCoreApplication &app)
{
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "corvane: %s\n", qPrintable(parser.errorText()));
        return false;
    }
    parser.process(app);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    const ProgramOptions options;
    if (onlyPrints(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        options.addTo(parser);
        return parseCommandLine(parser, app) ? 0 : 2;
    }

    QApplication app(argc, argv);
    // The installed desktop entry, whose icon the desktop shows for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvane.Corvane"));
    QCommandLineParser parser;
    options.addTo(parser);
    if (!parseCommandLine(parser, app))
        return 2;
    for (const QCommandLineOption *named : { &options.dataDir, &options.database, &options.port }) {
        if (parser.isSet(*named) && parser.value(*named).isEmpty()) {
            std::fprintf(stderr, "corvane: option '--%s' cannot be empty\n", qPrintable(named->names().first()));
            return 2;
        }
    }

    QString directory;
    QString error;
    if (!DataDirectory::resolve(parser.value(options.dataDir), directory, error)) {
        QMessageBox::critical(nullptr, QLatin1String(DataDirectory::ApplicationName), error);
        return 1;
    }

    frmCorvane window(directory);
    window.setDatabaseOverride(parser.value(options.database));
    if (parser.isSet(options.port))
        RadioFeature::of(window)->setPortOverride(parser.value(options.port));
    if (!window.startUp(parser.isSet(options.demo)))
        return 1;
    window.show();
    return app.exec();
}
