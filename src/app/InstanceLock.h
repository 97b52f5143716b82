// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QString>

// Tells whether another instance of the program works on the same data directory: a lock file
// there, held for the whole run. A lock left behind by an instance that ended without removing
// it (a crash, a kill) belongs to a process that no longer runs and is taken over.
class InstanceLock {
public:
    static constexpr const char *FileName = "corvane.lock";

    explicit InstanceLock(const QString &dataDirectory);

    // True when this instance now holds the lock (or already held it).
    bool tryLock();
    bool isLocked() const { return m_lock.isLocked(); }
    void unlock() { m_lock.unlock(); }

    QString path() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};
