// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace NamedFile {

namespace {

bool isStandardStream(const QString &path) { return path == QLatin1String(StandardStream); }

// A file that is written into where it is: anything that exists and is not a regular file.
bool isWrittenInPlace(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

bool writeAll(QIODevice &device, const QByteArray &bytes) { return device.write(bytes) == bytes.size(); }

} // namespace

bool read(const QString &path, qint64 limit, QByteArray &bytes, QString &error)
{
    QFile file;
    const bool opened = isStandardStream(path) ? file.open(stdin, QIODevice::ReadOnly)
                                               : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        error = file.errorString();
        return false;
    }
    bytes.clear();
    // A pipe or a terminal has no size: read until its end, or one byte beyond the limit.
    while (bytes.size() <= limit) {
        const QByteArray chunk = file.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool write(const QString &path, const QByteArray &bytes, QString &error)
{
    if (isStandardStream(path) || isWrittenInPlace(path)) {
        QFile file;
        const bool opened = isStandardStream(path) ? file.open(stdout, QIODevice::WriteOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::WriteOnly));
        if (!opened || !writeAll(file, bytes) || !file.flush()) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeAll(file, bytes) || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace NamedFile
