// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the instance lock of a data directory until it is killed: lockholder DIR.
// Prints "locked" once it holds the lock, "busy" when another instance holds it.
#include "InstanceLock.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    InstanceLock lock(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    if (!lock.tryLock()) {
        out << "busy\n";
        return 1;
    }
    out << "locked\n";
    out.flush();
    return app.exec();
}
