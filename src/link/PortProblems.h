// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSerialPort>
#include <QString>
#include <QStringList>

class SerialLine;

// Why a serial port did not open, told in words a user can act on.
namespace PortProblems {

enum class Problem { None, NotPermitted, NoSuchPort, Busy };

// What the device file says about who may use it.
struct DeviceFile {
    bool exists = false;
    bool usable = false; // this user may read and write it
    QString owner;
    QString group;
    bool groupMayUse = false; // the group has read and write permission

    static DeviceFile of(const QString &path);
};

// QSerialPort reports a device that another process locked as a permission error too; the
// device file tells the two apart.
Problem classify(QSerialPort::SerialPortError error, const DeviceFile &file);

// The advice for a problem with the port; existingPorts for a port that does not exist.
QString advice(Problem problem, const QString &port, const DeviceFile &file, const QStringList &existingPorts);

// The advice after a failed open of the line (empty when there is none to give): for a port
// that another process holds, and for a serial device from its error and its device file;
// other lines name their problem themselves.
QString adviceAfterOpen(const SerialLine &line);

// "PORT: REASON", the line's error text with its port named once (a network line names itself
// in its texts already); reason stands for an empty error text.
QString namedError(const SerialLine &line, const QString &reason = QString());

// The port's error text followed by the advice, on its own line, as the window shows it.
QString openFailureText(const SerialLine &line);

} // namespace PortProblems
