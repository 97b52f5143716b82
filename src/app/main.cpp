#include "DataDirectory.h"
#include "frmCorvane.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    QApplication::setApplicationVersion(QStringLiteral("3.11"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Programs QX40 and QX50 radios."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
        QStringLiteral("The folder of the database and the INI file."), QStringLiteral("DIR"));
    const QCommandLineOption demo(
        QStringLiteral("demo"), QStringLiteral("Fill a database that does not exist yet with demo setups."));
    parser.addOption(dataDir);
    parser.addOption(demo);
    parser.process(app);

    QString directory;
    QString error;
    if (!DataDirectory::resolve(parser.value(dataDir), directory, error)) {
        QMessageBox::critical(nullptr, QLatin1String(DataDirectory::ApplicationName), error);
        return 1;
    }

    frmCorvane window(directory);
    if (!window.startUp(parser.isSet(demo)))
        return 1;
    window.show();
    return app.exec();
}
