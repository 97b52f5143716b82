// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortProblems.h"

#include "Latin.h"
#include "PortTexts.h"
#include "SerialPortLine.h"
#include "SerialPorts.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace PortProblems {

namespace {

// Turns a failed open of a port into advice for the user. adviceAfterOpen() drives the work:
// DeviceFile::of() looks at the device file, classify() weighs that against the port's error, and
// advice() picks and fills the text. A line held elsewhere is answered before any of this, and a
// line that is no SerialPortLine gets no advice from its device file. Nothing is cached, so the
// device file is looked at afresh for each failure.
bool mayReadAndWrite(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
#else
    const QFileInfo info(path);
    return info.isReadable() && info.isWritable();
#endif
}

} // namespace

DeviceFile DeviceFile::of(const QString &path)
{
    DeviceFile file;
    const QFileInfo info(path);
    file.exists = info.exists();
    // A missing file keeps the defaults: no owner, no group and no permission. classify()
    // therefore has to test exists before usable.
    if (!file.exists)
        return file;
    file.usable = mayReadAndWrite(path);
    file.owner = info.owner();
    file.group = info.group();
    file.groupMayUse = info.permission(QFileDevice::ReadGroup) && info.permission(QFileDevice::WriteGroup);
    return file;
}

Problem classify(QSerialPort::SerialPortError error, const DeviceFile &file)
{
    if (error == QSerialPort::NoError)
        return Problem::None;
    if (error == QSerialPort::DeviceNotFoundError || !file.exists)
        return Problem::NoSuchPort;
    if (!file.usable)
        return Problem::NotPermitted;
    // A lock and a lack of permission can give the same error, so Busy is the answer only once the
    // file is known to exist and to be usable by this user.
    if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError)
        return Problem::Busy;
    return Problem::None;
}

QString advice(Problem problem, const QString &port, const DeviceFile &file, const QStringList &existingPorts)
{
    switch (problem) {
    case Problem::NotPermitted:
        // Joining the group helps only if the group may read and write, has a name and is not
        // root. A device root:dialout with mode 0660 goes on to NotInGroup; root:root with the
        // same mode ends here.
        if (!file.groupMayUse || file.group.isEmpty() || file.group == QLatin1String("root"))
            return latin(PortTexts::OwnerOnly).arg(port, file.owner);
        return latin(PortTexts::NotInGroup).arg(port, file.group, latin(PortTexts::AddToGroup).arg(file.group));
    case Problem::NoSuchPort:
        if (existingPorts.isEmpty())
            return latin(PortTexts::NoPortAtAll).arg(port);
        return latin(PortTexts::NoSuchPort).arg(port, existingPorts.join(QStringLiteral(", ")));
    case Problem::Busy:
        return latin(PortTexts::Busy).arg(port);
    case Problem::None:
        break;
    }
    return {};
}

QString adviceAfterOpen(const SerialLine &line)
{
    if (line.heldElsewhere())
        return latin(PortTexts::Busy).arg(line.portName());
    const auto *serial = qobject_cast<const SerialPortLine *>(&line);
    if (!serial)
        return {};
    const DeviceFile file = DeviceFile::of(serial->portName());
    const Problem problem = classify(serial->openError(), file);
    QStringList existing;
    // The ports are listed for this problem alone, as no other advice names them.
    if (problem == Problem::NoSuchPort) {
        for (const SerialPortEntry &port : SerialPorts::list()) {
            const QString about = port.about();
            existing << (about.isEmpty() ? port.device : port.device + QStringLiteral(" (") + about + QLatin1Char(')'));
        }
    }
    return advice(problem, serial->portName(), file, existing);
}

QString namedError(const SerialLine &line, const QString &reason)
{
    const QString port = line.portName();
    const QString error = line.errorString().isEmpty() ? reason : line.errorString();
    if (error.isEmpty())
        return port;
    // Port "ttyS0" with the error "No access" gives "ttyS0: No access"; an error that begins with
    // "ttyS0" stays as it is.
    return error.startsWith(port) ? error : port + QStringLiteral(": ") + error;
}

QString openFailureText(const SerialLine &line)
{
    const QString error = line.errorString().isEmpty() ? line.portName() : line.errorString();
    const QString more = adviceAfterOpen(line);
    return more.isEmpty() ? error : error + QLatin1Char('\n') + more;
}

} // namespace PortProblems
