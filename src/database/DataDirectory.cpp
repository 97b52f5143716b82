// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataDirectory::locate(const QString &given)
{
    if (!given.isEmpty())
        return given;
    const QString fromEnvironment = qEnvironmentVariable(EnvironmentVariable);
    // A variable that is set but empty counts as not set.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool DataDirectory::resolve(const QString &given, QString &path, QString &error)
{
    const QString located = locate(given);
    if (located.isEmpty()) {
        error = QStringLiteral("no data directory: the platform names no application data folder");
        return false;
    }
    // mkpath makes missing parent folders too and succeeds when the folder already exists.
    if (!QDir().mkpath(located) || !QFileInfo(located).isDir()) {
        error = QStringLiteral("cannot create the data directory %1").arg(located);
        return false;
    }
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move it. The caller's path is written only on success.
    path = QDir(located).absolutePath();
    return true;
}
