// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"
#include "DataDirectory.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    return runCommandLine(QCoreApplication::arguments().mid(1));
}
