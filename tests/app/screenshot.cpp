// Saves a picture of the main window with the demo setups: screenshot OUTPUT_FOLDER.
// The window runs on a data directory of its own that is removed afterwards.
#include "DataDirectory.h"
#include "frmCorvane.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: corvane_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir data;
    if (!QDir().mkpath(folder) || !data.isValid()) {
        err << "cannot create " << folder << " or a data directory\n";
        return 1;
    }
    frmCorvane window(data.path());
    if (!window.startUp(true))
        return 1;
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("frmCorvane.png"));
    if (!window.grab().save(file)) {
        err << "cannot write " << file << "\n";
        return 1;
    }
    QTextStream(stdout) << file << "\n";
    return 0;
}
