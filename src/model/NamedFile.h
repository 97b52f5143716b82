// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// A file as a user names it on a command line or in a file dialog. "-" is standard input to
// read and standard output to write. A regular file, or a name that is none yet, is replaced
// whole or not at all: the bytes go into a temporary file beside it, which then takes its name.
// Anything else (a FIFO, a terminal, a device such as /dev/null) is opened and written into as
// it is, never replaced. The error texts name no file; the caller puts its name in front.
namespace NamedFile {

constexpr const char *StandardStream = "-";

// At most limit bytes; a file with more gives limit + 1 of them, for the caller to refuse.
bool read(const QString &path, qint64 limit, QByteArray &bytes, QString &error);
bool write(const QString &path, const QByteArray &bytes, QString &error);

} // namespace NamedFile
