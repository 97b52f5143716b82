// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceLock.h"

#include <QDir>

InstanceLock::InstanceLock(const QString &dataDirectory)
    : m_path(QDir(dataDirectory).filePath(QString::fromLatin1(FileName))), m_lock(m_path)
{
    // A lock is never taken over because of its age: an instance may run for weeks. It is taken
    // over when the process that holds it no longer runs.
    m_lock.setStaleLockTime(0);
}

bool InstanceLock::tryLock()
{
    if (m_lock.isLocked())
        return true;
    if (m_lock.tryLock(0))
        return true;
    // A lock file that names no process (left half-written by a crash) blocks nobody.
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.error() == QLockFile::LockFailedError && !m_lock.getLockInfo(&pid, &host, &application)) {
        m_lock.removeStaleLockFile();
        return m_lock.tryLock(0);
    }
    return false;
}
