// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program's start-up file handling on a data directory and ends: startup DIR.
// As the program does, it compacts the database only while it holds the directory's instance
// lock, and lists the setups while the compaction runs. Messages go to standard error as corvane-cli prints them; the
// exit status is 0 when the database opened and its setups could be listed.
#include "CliDialogs.h"
#include "DataDirectory.h"
#include "DatabaseOpening.h"
#include "EepromImages.h"
#include "InstanceLock.h"
#include "RecordManager.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString directory = QString::fromLocal8Bit(argv[1]);
    InstanceLock lock(directory);
    const bool alone = lock.tryLock();

    SetupDatabase database;
    EepromImages images;
    CliDialogs dialogs(CliDialogs::Answers::No);
    DatabaseOpening opening(database, dialogs);
    RecordManager records(database, images, dialogs);
    QString error;
    if (!opening.OpenDatabase(QDir(directory).filePath(QLatin1String(DataDirectory::DatabaseFileName)), alone, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const bool listed = records.listSetups().has_value();
    opening.finishCompaction();
    return listed ? 0 : 1;
}
