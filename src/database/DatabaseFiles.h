// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QString>

// The care of the database file outside the connections that use it: its integrity check, the
// compaction and backup at a program's start, and the recovery of a missing file from its
// backups at the start of the program and of corvane-cli.
//
// The file itself is never renamed, removed or replaced while it exists: the compaction rewrites
// it in place under SQLite's own locking, so any number of processes may use it meanwhile, and
// a symbolic link that names it stays a link. Its backup is at every moment a whole, sound file
// (or absent): a new one is made under another name, checked, and renamed over the old one.
//
// Each database file has backups of its own, beside it: qx40.mdb keeps QXNEW.MDB and QX40.BAK,
// any other file NAME keeps NAME.new and NAME.bak, so that databases in one folder never share
// a backup and a missing one is recovered only from its own.
class DatabaseFiles {
public:
    // The names of the files that belong to one database file, beside it.
    struct BackupNames {
        QString compacted; // the compacted copy, which becomes the backup once it passes its check
        QString backup;
        QString recovery; // the copy of a backup that becomes the missing file
        QString earlier; // a backup name of earlier versions, removed by every compaction; may be empty
    };
    static BackupNames backupNames(const QString &path);

    enum class Compaction {
        Compacted, // QX40.BAK is a compacted copy of the file, and the file is compacted in place
        BackedUp, // the same, but the file has too few free pages to be worth compacting in place
        Missing, // there is no file yet
        NotWritable, // the file or its folder is read-only
        InUse, // another connection held its lock on the file for longer than the busy timeout
        Damaged, // the file is no database, or a table of it cannot be read
        Failed, // the copy could not be made or checked, or the file not compacted; it is as it was
    };

    // True when the file at path may be written: by this process and by its mode bits, so that a
    // file its owner made read-only is left alone even by a process that could write it anyway.
    static bool isWritableFile(const QString &path);

    // True when the file at path is an SQLite database that passes its integrity check.
    static bool passesIntegrityCheck(const QString &path);

    // The repair and compaction of the database file at path: the file is copied compacted into
    // its compacted copy (which fails on a damaged table), the copy passes its quick check and
    // replaces the backup, and then, when at least a quarter of its pages are free, the file is compacted in
    // place, waiting busyTimeoutMs for the lock of a writer. Whatever fails, the file stays as
    // usable as it was. A file without setups does not replace a backup that holds some. Other
    // connections may use the file meanwhile, in this process or another.
    static Compaction compact(const QString &path, int busyTimeoutMs = SetupDatabase::BusyTimeoutMs);

    // A missing file at path beside its compacted copy or its backup is recovered from the newest
    // of them that passes its integrity check (a checked copy of it is renamed into place; the backups
    // stay), and dialogs is told so. True when the file is there now, or when there is no backup
    // either, so that an empty database may be made; false, with the reason in error, when the
    // file is missing and could not be recovered: nothing was changed then.
    static bool recover(const QString &path, UserDialogs &dialogs, QString &error);
};
