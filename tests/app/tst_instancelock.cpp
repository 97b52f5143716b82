// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that tells a second instance of the program that one already runs.
#include "InstanceLock.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class InstanceLockTest : public QObject {
    Q_OBJECT

private slots:
    void secondLockInTheSameProcessFails();
    void lockOfARunningProcessBlocks();
    void lockOfAKilledProcessIsTakenOver();
    void halfWrittenLockFileIsTakenOver();
    void unlockFreesTheLock();

private:
    // Starts the helper that holds the lock of dir; its first line of output.
    QString startHolder(QProcess &holder, const QString &dir);
};

QString InstanceLockTest::startHolder(QProcess &holder, const QString &dir)
{
    holder.start(QStringLiteral(LOCKHOLDER), { dir });
    if (!holder.waitForStarted() || !holder.waitForReadyRead(30000))
        return QString();
    return QString::fromLatin1(holder.readLine()).trimmed();
}

void InstanceLockTest::secondLockInTheSameProcessFails()
{
    QTemporaryDir dir;
    InstanceLock first(dir.path());
    InstanceLock second(dir.path());
    QVERIFY(first.tryLock());
    QVERIFY(first.tryLock()); // holding it already
    QVERIFY(!second.tryLock());
    QTemporaryDir other;
    QVERIFY(InstanceLock(other.path()).tryLock()); // another data directory is another program's
}

void InstanceLockTest::lockOfARunningProcessBlocks()
{
    QTemporaryDir dir;
    QProcess holder;
    QCOMPARE(startHolder(holder, dir.path()), QStringLiteral("locked"));
    InstanceLock lock(dir.path());
    QVERIFY(!lock.tryLock());

    QProcess second;
    QCOMPARE(startHolder(second, dir.path()), QStringLiteral("busy"));
    QVERIFY(second.waitForFinished());
    holder.kill();
    holder.waitForFinished();
}

void InstanceLockTest::lockOfAKilledProcessIsTakenOver()
{
    QTemporaryDir dir;
    QProcess holder;
    QCOMPARE(startHolder(holder, dir.path()), QStringLiteral("locked"));
    holder.kill(); // no chance to remove its lock file
    QVERIFY(holder.waitForFinished());
    InstanceLock lock(dir.path());
    QVERIFY(QFile::exists(lock.path()));
    QVERIFY(lock.tryLock());
    QVERIFY(lock.isLocked());
}

void InstanceLockTest::halfWrittenLockFileIsTakenOver()
{
    QTemporaryDir dir;
    InstanceLock lock(dir.path());
    {
        QFile file(lock.path());
        QVERIFY(file.open(QIODevice::WriteOnly)); // created, but the process ended before writing
    }
    QVERIFY(lock.tryLock());
}

void InstanceLockTest::unlockFreesTheLock()
{
    QTemporaryDir dir;
    InstanceLock first(dir.path());
    QVERIFY(first.tryLock());
    first.unlock();
    QVERIFY(!QFile::exists(first.path()));
    QVERIFY(InstanceLock(dir.path()).tryLock());
}

QTEST_GUILESS_MAIN(InstanceLockTest)
#include "tst_instancelock.moc"
