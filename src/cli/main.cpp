// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "DataDirectory.h"
#include "SetupSheet.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char *argv[])
{
    // A printable sheet is laid out with fonts, which a GUI application has; it shows no window.
    bool sheet = false;
    for (int i = 1; i < argc; ++i)
        sheet = sheet || SetupSheet::isPdfName(QString::fromLocal8Bit(argv[i]));
    if (sheet)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app
        = sheet ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    return runCommandLine(QCoreApplication::arguments().mid(1));
}
