// The database side of record management: the start-up repair and compaction of the file, and
// the editors' transaction.
#include "AppFixture.h"

#include "RecordManager.h"

#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

class RecordManagerTest : public QObject {
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void compactionKeepsTheFileAsBackup();
    void compactionReplacesLeftovers();
    void damagedFileIsLeftAlone_data();
    void damagedFileIsLeftAlone();
    void readOnlyFileStillOpens();
    void fileInUseIsNotSwapped();
    void missingFileIsCreated();
    void commitChange_data();
    void commitChange();
    void commitChangeWithoutTransaction();

private:
    // A database with setups and the free pages that deleted rows leave behind.
    void fillWithFreeSpace();
    QString file(const char *name) const { return m_fixture->filePath(QLatin1String(name)); }
    std::unique_ptr<AppFixture> m_fixture;
};

void RecordManagerTest::fillWithFreeSpace()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->addSetup(QStringLiteral("Bravo"), QStringLiteral("two"));
    for (int i = 0; i < 400; ++i)
        QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO Channels (id, Channel, TxInhabit) VALUES (999, ?, ?)"),
            { i, QString(200, QLatin1Char('x')) }));
    QVERIFY(m_fixture->exec(QStringLiteral("DELETE FROM Channels WHERE id = 999")));
}

void RecordManagerTest::compactionKeepsTheFileAsBackup()
{
    fillWithFreeSpace();
    frmCorvane *w = m_fixture->start(); // closes the fixture's own connection first
    QVERIFY(w);
    QCOMPARE(w->records().lastCompaction(), RecordManager::Compaction::Compacted);
    m_fixture->closeWindow();

    const QByteArray backup = contents(file("QX40.BAK"));
    QVERIFY(!backup.isEmpty());
    QVERIFY(RecordManager::passesIntegrityCheck(file("QX40.BAK")));
    QVERIFY(RecordManager::passesIntegrityCheck(m_fixture->databasePath()));
    QVERIFY(contents(m_fixture->databasePath()).size() < backup.size());
    QVERIFY(!QFile::exists(file("QXNEW.MDB")));
    // The compacted file holds what the backup holds.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT group_concat(LastName) FROM List")).toString(),
        QStringLiteral("Alpha,Bravo"));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM Channels")).toInt(), 2);
}

void RecordManagerTest::compactionReplacesLeftovers()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->closeWindow();
    QVERIFY(writeFile(file("QXNEW.MDB"), "half a copy of an interrupted start"));
    QVERIFY(writeFile(file("QX40.BAK"), "an old backup"));
    QVERIFY(writeFile(file("qxnew.bak"), "a backup of earlier versions"));
    QVERIFY(m_fixture->start());
    m_fixture->closeWindow();
    QVERIFY(RecordManager::passesIntegrityCheck(file("QX40.BAK")));
    QVERIFY(!QFile::exists(file("QXNEW.MDB")));
    QVERIFY(!QFile::exists(file("qxnew.bak")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List")).toString(), QStringLiteral("Alpha"));
}

void RecordManagerTest::damagedFileIsLeftAlone_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("text") << 0;
    QTest::newRow("truncated database") << 1;
    QTest::newRow("overwritten pages") << 2;
}

void RecordManagerTest::damagedFileIsLeftAlone()
{
    QFETCH(int, kind);
    fillWithFreeSpace();
    m_fixture->addSetup(QStringLiteral("Charlie"), QStringLiteral("three"));
    m_fixture->start();
    m_fixture->closeWindow();
    QFile::remove(file("QX40.BAK"));
    QByteArray bytes = contents(m_fixture->databasePath());
    switch (kind) {
    case 0:
        bytes = QByteArray("Not a database at all.\n").repeated(100);
        break;
    case 1:
        bytes.truncate(bytes.size() / 2);
        break;
    default:
        for (int i = 4096; i < bytes.size(); i += 97)
            bytes[i] = char(0xA5);
        break;
    }
    QVERIFY(writeFile(m_fixture->databasePath(), bytes));

    QCOMPARE(RecordManager::compactDatabaseFile(m_fixture->databasePath()), RecordManager::Compaction::Damaged);
    QCOMPARE(contents(m_fixture->databasePath()), bytes);
    QVERIFY(!QFile::exists(file("QX40.BAK")));
    QVERIFY(!QFile::exists(file("QXNEW.MDB")));
}

void RecordManagerTest::readOnlyFileStillOpens()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->start();
    m_fixture->closeWindow();
    QFile::remove(file("QX40.BAK"));
    const QByteArray before = contents(m_fixture->databasePath());
    QVERIFY(QFile::setPermissions(m_fixture->databasePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QCOMPARE(w->records().lastCompaction(), RecordManager::Compaction::NotWritable);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tLName"))->text(), QStringLiteral("Alpha"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    m_fixture->closeWindow();
    QCOMPARE(contents(m_fixture->databasePath()), before);
    QVERIFY(!QFile::exists(file("QX40.BAK")));
    QFile::setPermissions(m_fixture->databasePath(), QFile::ReadOwner | QFile::WriteOwner);
}

void RecordManagerTest::fileInUseIsNotSwapped()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->start();
    m_fixture->closeWindow();
    QFile::remove(file("QX40.BAK"));
    {
        // Another program writes to the file while the window starts.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(m_fixture->databasePath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO List (LastName, FirstName) VALUES ('Written', 'meanwhile')")));

        frmCorvane *w = m_fixture->start();
        QVERIFY(w);
        QCOMPARE(w->records().lastCompaction(), RecordManager::Compaction::InUse);
        QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tLName"))->text(), QStringLiteral("Alpha"));
        QVERIFY(!QFile::exists(file("QX40.BAK")));
        QVERIFY(!QFile::exists(file("QXNEW.MDB")));
        QVERIFY(query.exec(QStringLiteral("COMMIT")));
        m_fixture->closeWindow();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    // What the other program wrote is in the database, not in a backup.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List WHERE LastName = 'Written'")).toInt(), 1);
}

void RecordManagerTest::missingFileIsCreated()
{
    QCOMPARE(RecordManager::compactDatabaseFile(m_fixture->databasePath()), RecordManager::Compaction::Missing);
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QVERIFY(QFile::exists(m_fixture->databasePath()));
    QVERIFY(!QFile::exists(file("QX40.BAK")));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void RecordManagerTest::commitChange_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("stored");
    QTest::newRow("unchanged commits") << false << int(UserDialogs::No) << false << "edited";
    QTest::newRow("changed, yes commits") << true << int(UserDialogs::Yes) << true << "edited";
    QTest::newRow("changed, no rolls back") << true << int(UserDialogs::No) << true << "one";
}

void RecordManagerTest::commitChange()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(QString, stored);
    const qint64 id = m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    RecordManager &records = w->records();
    QVERIFY(records.beginEditorTransaction());
    QSqlQuery edit(w->database().connection());
    QVERIFY(edit.exec(QStringLiteral("UPDATE List SET FirstName = 'edited' WHERE ID = %1").arg(id)));

    m_fixture->dialogs.answerNext(UserDialogs::Button(answer));
    bool flag = changed;
    records.CommitChange(flag);
    QVERIFY(!flag);
    QVERIFY(!records.hasEditorTransaction());
    QCOMPARE(m_fixture->dialogs.lines(), asked ? QStringList { "Corvane: Save Change ?" } : QStringList());
    if (asked)
        QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Question);
    m_fixture->closeWindow();
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT FirstName FROM List WHERE ID = ?"), { id }).toString(), stored);
}

void RecordManagerTest::commitChangeWithoutTransaction()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    bool flag = true;
    w->records().CommitChange(flag);
    QVERIFY(!flag);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

QTEST_MAIN(RecordManagerTest)
#include "tst_recordmanager.moc"
