// SPDX-License-Identifier: GPL-3.0-or-later
// The database side of record management: the start-up repair, compaction and recovery of the
// file, and the editors' transaction.
#include "AppFixture.h"

#include "DatabaseOpening.h"
#include "EditorTransaction.h"
#include "RecordManager.h"
#include "SetupRecords.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <thread>

namespace {

// A missing or unreadable file gives an empty array, the same as an empty file. Comparisons before
// and after a step therefore also work for files that were absent, but existence has to be checked
// separately.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A write that stores fewer bytes than given counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A database file at path with one setup of each name.
bool makeDatabase(const QString &path, const QStringList &names)
{
    SetupDatabase database;
    QString error;
    if (!database.open(path, error))
        return false;
    // Takes any message of the record code, so that it does not land in the fixture's dialogs,
    // whose number and text the tests check. An empty list of names leaves a database without
    // setups and still succeeds.
    ScriptedDialogs quiet;
    for (const QString &name : names) {
        if (!SetupRecords(database, quiet).createSetup(name, QStringLiteral("desc")))
            return false;
    }
    return true;
}

// The names of the setups of the database file at path, in the record list's order.
QStringList setupNames(const QString &path)
{
    // A file that cannot be opened or listed gives an empty list, just like a database without
    // setups. Tests for lost content therefore compare with names they know to have been stored.
    SetupDatabase database;
    QString error;
    ScriptedDialogs quiet;
    QStringList names;
    if (database.open(path, error)) {
        for (const SetupSummary &setup : SetupRecords(database, quiet).listSetups().value_or(QList<SetupSummary>()))
            names.append(setup.lastName);
    }
    return names;
}

// Has to come after the last write to the file, since writing sets the time again. ReadWrite opens
// the file for the change of its time without cutting off its content.
bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// A connection of another program that holds the file's write lock until it commits.
class OtherWriter {
public:
    // The short busy timeout lets a statement that meets a lock fail after 100 ms, where the
    // driver would otherwise wait for seconds. Qt ties a connection to the thread that opened it,
    // so the object must be made, used and destroyed in one thread.
    explicit OtherWriter(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        db.open();
    }
    ~OtherWriter()
    {
        // The false keeps database() from opening the connection again. Its handle is gone by the
        // end of the statement, as removeDatabase() needs. A transaction still open at this point
        // is rolled back, so a test that wants its rows kept must commit first.
        QSqlDatabase::database(Name, false).close();
        QSqlDatabase::removeDatabase(Name);
    }
    bool exec(const QString &statement)
    {
        QSqlQuery query(QSqlDatabase::database(Name));
        if (query.exec(statement))
            return true;
        error = query.lastError().text();
        return false;
    }
    // The text of the last statement that failed; a later success does not clear it.
    QString error;

private:
    // One name for all objects of the class, so only one may exist at a time.
    static constexpr const char *Name = "other-program";
};

// 2300 bytes of text: more than the header of an SQLite file is long, but without the signature
// such a file begins with.
const QByteArray NotADatabase = QByteArray("Not a database at all.\n").repeated(100);

} // namespace

class RecordManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each row of a data-driven test as well, so every row starts with a fixture of
    // its own.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void compactionKeepsACopyAsBackup();
    void compactionReplacesLeftovers();
    void damagedFileIsLeftAlone_data();
    void damagedFileIsLeftAlone();
    void readOnlyFileStillOpens();
    void fileInUseIsNotCompacted();
    void compactionWaitsForAWriter();
    void emptyFileKeepsTheBackupOfSetups();
    void linkedFileStaysALink();
    void missingFileIsCreated();
    void missingFileIsRecovered_data();
    void missingFileIsRecovered();
    void startRecoversTheMissingFile();
    void startWithoutSoundBackupChangesNothing();
    void databasesInOneFolderKeepTheirOwnBackups();
    void commitChange_data();
    void commitChange();
    void commitChangeWithoutTransaction();
    void editorTransactionHoldsTheWriteLock();

private:
    // A database with setups and the free pages that deleted rows leave behind.
    void fillWithFreeSpace();
    // Rows written and deleted: more than a quarter of the file's pages are free.
    void makeFreeSpace();
    QString file(const char *name) const { return m_fixture->filePath(QLatin1String(name)); }
    std::unique_ptr<AppFixture> m_fixture;
};

// Tests that call this expect exactly the setups Alpha and Bravo afterwards. A QVERIFY that fails
// in a helper returns only from the helper: the test is marked as failed, but its next lines still
// run.
void RecordManagerTest::fillWithFreeSpace()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->addSetup(QStringLiteral("Bravo"), QStringLiteral("two"));
    makeFreeSpace();
}

void RecordManagerTest::makeFreeSpace()
{
    // 400 rows of 200 characters make 80,000 bytes of text, far more than the few setups take. The
    // id 999 sets the rows apart, so that the DELETE below removes them and leaves the channels of
    // the setups alone.
    for (int i = 0; i < 400; ++i)
        QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO Channels (id, Channel, TxInhabit) VALUES (999, ?, ?)"),
            { i, QString(200, QLatin1Char('x')) }));
    QVERIFY(m_fixture->exec(QStringLiteral("DELETE FROM Channels WHERE id = 999")));
}

void RecordManagerTest::compactionKeepsACopyAsBackup()
{
    fillWithFreeSpace();
    m_fixture->closeWindow();
    // Measured while the free pages are still in the file, as the mark that both the compacted
    // file and the backup must stay below.
    const qint64 sizeBefore = QFileInfo(m_fixture->databasePath()).size();
    frmCorvane *w = m_fixture->start(); // closes the fixture's own connection first
    QVERIFY(w);
    QCOMPARE(w->databaseOpening().lastCompaction(), DatabaseFiles::Compaction::Compacted);
    m_fixture->closeWindow();

    QVERIFY(DatabaseFiles::passesIntegrityCheck(file("QX40.BAK")));
    QVERIFY(DatabaseFiles::passesIntegrityCheck(m_fixture->databasePath()));
    QVERIFY(QFileInfo(m_fixture->databasePath()).size() < sizeBefore);
    // A plain byte copy would be as large as the file was before, so this also shows that the
    // backup was written without the free pages.
    QVERIFY(QFileInfo(file("QX40.BAK")).size() < sizeBefore);
    QVERIFY(!QFile::exists(file("QXNEW.MDB")));
    // The compacted file and the backup hold what the file held.
    QCOMPARE(setupNames(file("QX40.BAK")), QStringList({ "Alpha", "Bravo" }));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT group_concat(LastName) FROM List")).toString(),
        QStringLiteral("Alpha,Bravo"));
    // The two rows that belong to the setups; the 400 written and deleted ones must not come back.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM Channels")).toInt(), 2);
}

void RecordManagerTest::compactionReplacesLeftovers()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    m_fixture->closeWindow();
    // None of the three leftovers is a database. An integrity check that QX40.BAK passes after the
    // start therefore proves that the file was replaced and not merely kept.
    QVERIFY(writeFile(file("QXNEW.MDB"), "half a copy of an interrupted start"));
    QVERIFY(writeFile(file("QX40.BAK"), "an old backup"));
    QVERIFY(writeFile(file("qxnew.bak"), "a backup of earlier versions"));
    QVERIFY(m_fixture->start());
    m_fixture->closeWindow();
    QVERIFY(DatabaseFiles::passesIntegrityCheck(file("QX40.BAK")));
    QVERIFY(!QFile::exists(file("QXNEW.MDB")));
    QVERIFY(!QFile::exists(file("qxnew.bak")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT LastName FROM List")).toString(), QStringLiteral("Alpha"));
}

void RecordManagerTest::damagedFileIsLeftAlone_data()
{
    // The number picks the case of the switch in the test; 2 goes to its default branch.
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
    // The start before this may have left a backup. With it gone, a QX40.BAK found at the end
    // could only come from the attempt on the damaged file.
    QFile::remove(file("QX40.BAK"));
    QByteArray bytes = contents(m_fixture->databasePath());
    switch (kind) {
    case 0:
        bytes = QByteArray("Not a database at all.\n").repeated(100);
        break;
    case 1:
        // The first half still begins with a proper header, so the signature alone does not give
        // the damage away.
        bytes.truncate(bytes.size() / 2);
        break;
    default:
        // Overwrites every 97th byte from 4096 on, that is 4096, 4193, 4290 and so forth. The
        // bytes before stay whole, so the file still looks like a database at its start and the
        // damage lies in what follows.
        for (int i = 4096; i < bytes.size(); i += 97)
            bytes[i] = char(0xA5);
        break;
    }
    QVERIFY(writeFile(m_fixture->databasePath(), bytes));

    // Called without a window, so that only the compaction touches the file and the comparison of
    // its bytes below judges that alone.
    QCOMPARE(DatabaseFiles::compact(m_fixture->databasePath()), DatabaseFiles::Compaction::Damaged);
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
    // A file of an earlier version, without the index of the record list.
    QVERIFY(m_fixture->exec(QStringLiteral("DROP INDEX List_order")));
    // Taken after the index was dropped. The comparison at the end thus also shows that the start
    // did not try to put the index back into a file it may not write.
    const QByteArray before = contents(m_fixture->databasePath());
    QVERIFY(QFile::setPermissions(m_fixture->databasePath(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // A file that cannot be written is an outcome of its own and not a failure: the window opens,
    // shows the setup and reports nothing.
    QCOMPARE(w->databaseOpening().lastCompaction(), DatabaseFiles::Compaction::NotWritable);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tLName"))->text(), QStringLiteral("Alpha"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    m_fixture->closeWindow();
    QCOMPARE(contents(m_fixture->databasePath()), before);
    QVERIFY(!QFile::exists(file("QX40.BAK")));
    // Gives the write permission back once the checks are done, since Windows refuses to delete a
    // read-only file.
    QFile::setPermissions(m_fixture->databasePath(), QFile::ReadOwner | QFile::WriteOwner);
}

void RecordManagerTest::fileInUseIsNotCompacted()
{
    fillWithFreeSpace();
    m_fixture->start();
    m_fixture->closeWindow();
    // The start above may already have used up the first free space. Without new free pages the
    // last start of this test would only back the file up and not report Compacted.
    makeFreeSpace();
    QFile::remove(file("QX40.BAK"));
    const QByteArray before = contents(m_fixture->databasePath());
    {
        // Another program writes to the file for longer than the compaction waits.
        OtherWriter other(m_fixture->databasePath());
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only with the first
        // write.
        QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(other.exec(QStringLiteral("INSERT INTO List (LastName, FirstName) VALUES ('Written', 'meanwhile')")));
        // The limit of 200 replaces the default wait, so the test need not sit through the whole
        // of it while the lock is held.
        QCOMPARE(DatabaseFiles::compact(m_fixture->databasePath(), 200), DatabaseFiles::Compaction::InUse);
        // The inserted row is not committed, so it must not be in the file yet, and the failed
        // attempt must not have altered a byte either.
        QCOMPARE(contents(m_fixture->databasePath()), before);
        QVERIFY(!QFile::exists(file("QXNEW.MDB")));
        // A backup made meanwhile is a sound copy of what was committed.
        if (QFile::exists(file("QX40.BAK")))
            QCOMPARE(setupNames(file("QX40.BAK")), QStringList({ "Alpha", "Bravo" }));
        // Committed before the block ends, because the destructor closes the connection and an
        // open transaction would be lost with the row that is checked below.
        QVERIFY(other.exec(QStringLiteral("COMMIT")));
    }
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QCOMPARE(w->databaseOpening().lastCompaction(), DatabaseFiles::Compaction::Compacted);
    m_fixture->closeWindow();
    // What the other program wrote is in the compacted database.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List WHERE LastName = 'Written'")).toInt(), 1);
}

void RecordManagerTest::compactionWaitsForAWriter()
{
    fillWithFreeSpace();
    m_fixture->closeWindow();
    // Fetched before the thread starts, so that the thread uses this string and does not call into
    // the fixture, which belongs to the main thread.
    const QString path = m_fixture->databasePath();
    // Another program holds the write lock when the window starts, and commits when told.
    QSemaphore writing;
    // Both semaphores start at zero, so each acquire() waits for the other side: writing tells
    // that the lock is held, commit that the writer may finish.
    QSemaphore commit;
    std::thread other([&] {
        // Constructed inside the thread, since its connection may be used only where it was
        // opened.
        OtherWriter writer(path);
        const bool began = writer.exec(QStringLiteral("BEGIN IMMEDIATE"))
            && writer.exec(QStringLiteral("INSERT INTO List (LastName, FirstName) VALUES ('Written', 'meanwhile')"));
        // Released even when the statements failed; otherwise the main thread would wait for ever.
        // Whether they worked shows later, when the row is counted.
        writing.release();
        commit.acquire();
        if (began)
            writer.exec(QStringLiteral("COMMIT"));
    });
    // The window may start only once the lock is held, or the compaction could be over before the
    // writer gets in its way.
    writing.acquire();
    frmCorvane *w = m_fixture->start();
    // The window is shown while the compaction waits for the writer.
    const bool compacting = w && w->databaseOpening().isCompacting();
    // The state was read into compacting before this, because from here on the writer may commit
    // and the compaction can end at any moment.
    commit.release();
    QVERIFY(w);
    QVERIFY(compacting);
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tLName"))->text(), QStringLiteral("Alpha"));
    // A command waits for the compaction to end before it runs.
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cNew")), Qt::LeftButton);
    // No waiting is needed here: the click returns only after the compaction has ended.
    QVERIFY(!w->databaseOpening().isCompacting());
    other.join();
    QCOMPARE(w->databaseOpening().lastCompaction(), DatabaseFiles::Compaction::Compacted);
    m_fixture->closeWindow();
    // Exactly one row: the commit made during the wait is neither lost in the compacted file nor
    // stored twice.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List WHERE LastName = 'Written'")).toInt(), 1);
}

void RecordManagerTest::emptyFileKeepsTheBackupOfSetups()
{
    // An empty database where the user's file was, beside the backups that hold the setups.
    QVERIFY(makeDatabase(m_fixture->databasePath(), {}));
    QVERIFY(makeDatabase(file("QX40.BAK"), { "Alpha", "Bravo" }));
    QVERIFY(makeDatabase(file("QXNEW.MDB"), { "Alpha" }));
    // The bytes are kept, not just the names, so that a backup rewritten with the same setups
    // would be noticed too.
    const QByteArray backup = contents(file("QX40.BAK"));
    const QByteArray compacted = contents(file("QXNEW.MDB"));
    QVERIFY(m_fixture->start());
    m_fixture->closeWindow();
    QCOMPARE(contents(file("QX40.BAK")), backup);
    // Other starts remove QXNEW.MDB as a leftover. Beside an empty database it has to stay, since
    // it may hold the only copy of some setups.
    QCOMPARE(contents(file("QXNEW.MDB")), compacted);
}

void RecordManagerTest::linkedFileStaysALink()
{
    // qx40.mdb names a file kept elsewhere, say on a disk that is backed up.
    const QString store = m_fixture->filePath(QStringLiteral("store"));
    QVERIFY(QDir().mkpath(store));
    const QString target = store + QStringLiteral("/setups.db");
    fillWithFreeSpace();
    m_fixture->closeWindow();
    QVERIFY(QFile::rename(m_fixture->databasePath(), target));
    // The relative target is resolved from the folder of the link, not from the working directory.
    QVERIFY(QFile::link(QStringLiteral("store/setups.db"), m_fixture->databasePath()));
    const qint64 sizeBefore = QFileInfo(target).size();

    // Two starts cover both ways a start can end here: the first compacts the file, the second
    // only backs it up. Neither may put a plain file in place of the link.
    for (int start = 0; start < 2; ++start) {
        frmCorvane *w = m_fixture->start();
        QVERIFY(w);
        // The second start finds too few free pages to compact the file again.
        QCOMPARE(w->databaseOpening().lastCompaction(),
            start == 0 ? DatabaseFiles::Compaction::Compacted : DatabaseFiles::Compaction::BackedUp);
        m_fixture->closeWindow();
        const QFileInfo link(m_fixture->databasePath());
        QVERIFY(link.isSymLink());
        // symLinkTarget() gives an absolute path even for a relative link, so it can be compared
        // with target directly.
        QCOMPARE(link.symLinkTarget(), target);
    }
    QVERIFY(QFileInfo(target).size() < sizeBefore);
    QCOMPARE(setupNames(target), QStringList({ "Alpha", "Bravo" }));
    QCOMPARE(setupNames(file("QX40.BAK")), QStringList({ "Alpha", "Bravo" }));
    // The backup lies beside the link, as the line above shows. The folder of the target must hold
    // the database alone, with no working copy left in it.
    QCOMPARE(QDir(store).entryList(QDir::Files), QStringList { "setups.db" });

    // A file lost behind the link is recovered where the link points.
    QVERIFY(QFile::remove(target));
    QVERIFY(m_fixture->start());
    m_fixture->closeWindow();
    // The one message is that of the recovery; the two starts before it showed none.
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    QVERIFY(QFileInfo(m_fixture->databasePath()).isSymLink());
    QCOMPARE(setupNames(target), QStringList({ "Alpha", "Bravo" }));
}

void RecordManagerTest::missingFileIsCreated()
{
    // compact() only reports the missing file. It is the start below that creates it, without a
    // message and without a backup, as there is nothing to keep yet.
    QCOMPARE(DatabaseFiles::compact(m_fixture->databasePath()), DatabaseFiles::Compaction::Missing);
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QVERIFY(QFile::exists(m_fixture->databasePath()));
    QVERIFY(!QFile::exists(file("QX40.BAK")));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void RecordManagerTest::missingFileIsRecovered_data()
{
    // The files beside the missing qx40.mdb: the setups of each database, none for a damaged
    // file; the later one is the newer.
    QTest::addColumn<QStringList>("compacted"); // QXNEW.MDB
    QTest::addColumn<QStringList>("backup"); // QX40.BAK
    QTest::addColumn<bool>("compactedIsNewer");
    QTest::addColumn<QString>("from"); // the file recovered from, empty for none
    // The lists differ by Bravo, so the names in the recovered database tell which of the two
    // files it came from.
    const QStringList one { "Alpha" };
    const QStringList two { "Alpha", "Bravo" };
    // A marker and not a setup's name: the test writes NotADatabase for it. An empty list means
    // that the file is not made at all.
    const QStringList damaged { "damaged" };
    const QStringList absent;
    QTest::newRow("both, the copy newer") << one << two << true << "QXNEW.MDB";
    QTest::newRow("both, the backup newer") << one << two << false << "QX40.BAK";
    QTest::newRow("the backup only") << absent << two << false << "QX40.BAK";
    QTest::newRow("the copy only") << one << absent << true << "QXNEW.MDB";
    // The newer file is tried first, but being newer is not enough: QXNEW.MDB fails its check
    // here, so the older QX40.BAK is used.
    QTest::newRow("a damaged newer copy") << damaged << two << true << "QX40.BAK";
    QTest::newRow("a damaged newer backup") << one << damaged << false << "QXNEW.MDB";
    QTest::newRow("both damaged") << damaged << damaged << true << "";
}

void RecordManagerTest::missingFileIsRecovered()
{
    QFETCH(QStringList, compacted);
    QFETCH(QStringList, backup);
    QFETCH(bool, compactedIsNewer);
    QFETCH(QString, from);
    // Fixed times one minute apart, 3600 and 3540 seconds ago. Files written one right after the
    // other could get equal times on a file system with coarse time stamps.
    const QDateTime older = QDateTime::currentDateTime().addSecs(-3600);
    const QDateTime newer = older.addSecs(60);
    // A file that should be absent counts as made, so the checks below hold for each row. The time
    // is set last, because the writing before it would change it.
    const auto make = [&](const char *name, const QStringList &setups, const QDateTime &time) {
        if (setups.isEmpty())
            return true;
        const bool made = setups == QStringList { "damaged" } ? writeFile(file(name), NotADatabase)
                                                              : makeDatabase(file(name), setups);
        return made && setModified(file(name), time);
    };
    QVERIFY(make("QXNEW.MDB", compacted, compactedIsNewer ? newer : older));
    QVERIFY(make("QX40.BAK", backup, compactedIsNewer ? older : newer));
    // For an absent file this is an empty array, and the comparison at the end then expects
    // nothing readable there either.
    const QByteArray compactedBytes = contents(file("QXNEW.MDB"));
    const QByteArray backupBytes = contents(file("QX40.BAK"));

    QString error;
    const bool recovered = DatabaseFiles::recover(m_fixture->databasePath(), m_fixture->dialogs, error);
    if (from.isEmpty()) {
        QVERIFY(!recovered);
        // The message names the files in the order they were tried, newest first: with the copy
        // newer it reads "QXNEW.MDB, QX40.BAK". recover() itself shows no dialog in this case and
        // leaves the text to its caller.
        QCOMPARE(error,
            QStringLiteral("The database qx40.mdb is missing, and none of its backups (%1) passes its integrity "
                           "check. Nothing was changed.")
                .arg(compactedIsNewer ? "QXNEW.MDB, QX40.BAK" : "QX40.BAK, QXNEW.MDB"));
        QVERIFY(m_fixture->dialogs.shown.isEmpty());
        QVERIFY(!QFile::exists(m_fixture->databasePath()));
    } else {
        QVERIFY2(recovered, qPrintable(error));
        QCOMPARE(m_fixture->dialogs.lines(),
            QStringList {
                "Corvane: The database qx40.mdb was missing. It has been recovered from its backup " + from + "." });
        QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Warning);
        // The expected names come from the list of the file named in from, so taking the wrong
        // file fails even if the message is right.
        QCOMPARE(setupNames(m_fixture->databasePath()), from == "QXNEW.MDB" ? compacted : backup);
    }
    // The backups are never changed by a recovery, and no copy is left behind.
    QCOMPARE(contents(file("QXNEW.MDB")), compactedBytes);
    QCOMPARE(contents(file("QX40.BAK")), backupBytes);
    QVERIFY(!QFile::exists(file("QXREC.MDB")));
}

void RecordManagerTest::startRecoversTheMissingFile()
{
    // What a start of earlier versions left when it was killed between its two renames.
    QVERIFY(makeDatabase(file("QX40.BAK"), { "Alpha", "Bravo" }));
    // Both files now have the same content, so either may serve as the source.
    QVERIFY(QFile::copy(file("QX40.BAK"), file("QXNEW.MDB")));
    frmCorvane *w = m_fixture->start(true); // a demo start fills only a new database
    QVERIFY(w);
    // Only the first 50 characters are compared, up to "It has", since the rest names the file
    // that was used. value(0) gives an empty string when no dialog was shown, so the comparison
    // fails cleanly.
    QCOMPARE(m_fixture->dialogs.lines().value(0).left(50),
        QStringLiteral("Corvane: The database qx40.mdb was missing. It has"));
    QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("tLName"))->text(), QStringLiteral("Alpha"));
    m_fixture->closeWindow();
    // The recovered database counts as an existing one: the demo start has added nothing to its
    // two setups.
    QCOMPARE(setupNames(m_fixture->databasePath()), QStringList({ "Alpha", "Bravo" }));

    // The next starts have the file again, and keep it.
    m_fixture->dialogs.clear();
    for (int start = 0; start < 2; ++start) {
        QVERIFY(m_fixture->start());
        m_fixture->closeWindow();
    }
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QCOMPARE(setupNames(m_fixture->databasePath()), QStringList({ "Alpha", "Bravo" }));
    QCOMPARE(setupNames(file("QX40.BAK")), QStringList({ "Alpha", "Bravo" }));
}

void RecordManagerTest::startWithoutSoundBackupChangesNothing()
{
    QVERIFY(writeFile(file("QX40.BAK"), NotADatabase));
    // Without a sound backup the start fails and returns null. A new, empty database in place of
    // the lost one would hide the loss, so none may be created.
    QVERIFY(!m_fixture->start());
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    // Only files that exist are named, so QXNEW.MDB does not appear here.
    QVERIFY(m_fixture->dialogs.shown.first().text.contains(QStringLiteral("none of its backups (QX40.BAK)")));
    QVERIFY(!QFile::exists(m_fixture->databasePath()));
    QCOMPARE(contents(file("QX40.BAK")), NotADatabase);
}

void RecordManagerTest::databasesInOneFolderKeepTheirOwnBackups()
{
    // qx40.mdb, fire.mdb and police.mdb side by side; the program starts on each in turn.
    QVERIFY(makeDatabase(m_fixture->databasePath(), { "Default" }));
    QVERIFY(makeDatabase(file("fire.mdb"), { "Fire" }));
    // Opens a database of any name without a window. opening works on database and is declared
    // after it, so it is destroyed first.
    const auto startOn = [this](const char *name) {
        SetupDatabase database;
        EepromImages images;
        DatabaseOpening opening(database, m_fixture->dialogs);
        QString error;
        const bool opened = opening.OpenDatabase(file(name), true, error);
        opening.lastCompaction();
        return opened && RecordManager(database, images, m_fixture->dialogs).listSetups().has_value();
    };
    QVERIFY(startOn("qx40.mdb"));
    QVERIFY(startOn("fire.mdb"));
    // qx40.mdb has the backup name QX40.BAK; for other databases ".bak" is added to the whole file
    // name, so fire.mdb gets fire.mdb.bak and the names cannot clash.
    QCOMPARE(setupNames(file("QX40.BAK")), QStringList { "Default" });
    QCOMPARE(setupNames(file("fire.mdb.bak")), QStringList { "Fire" });

    // A database that is missing is made new, not filled from the backup of another.
    QVERIFY(startOn("police.mdb"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    QCOMPARE(setupNames(file("police.mdb")), QStringList());
    // Adds Police to the empty database that the start has just created, so that the next start
    // has something to back up.
    QVERIFY(makeDatabase(file("police.mdb"), { "Police" }));
    QVERIFY(startOn("police.mdb"));
    QCOMPARE(setupNames(file("police.mdb.bak")), QStringList { "Police" });
    // Checked again after the work on police.mdb, which must not have touched the backups of its
    // neighbours.
    QCOMPARE(setupNames(file("fire.mdb.bak")), QStringList { "Fire" });
    QCOMPARE(setupNames(file("QX40.BAK")), QStringList { "Default" });

    // A lost fire.mdb comes back from its own backup only.
    QVERIFY(QFile::remove(file("fire.mdb")));
    QVERIFY(startOn("fire.mdb"));
    QCOMPARE(m_fixture->dialogs.lines(),
        QStringList { "Corvane: The database fire.mdb was missing. It has been recovered from its backup "
                      "fire.mdb.bak." });
    QCOMPARE(setupNames(file("fire.mdb")), QStringList { "Fire" });
    // No working file of any of the databases may be left in the shared folder.
    QCOMPARE(QDir(m_fixture->dataDirectory()).entryList({ "*.new", "*.rec", "QXNEW.MDB", "QXREC.MDB" }, QDir::Files),
        QStringList());
}

void RecordManagerTest::commitChange_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("stored");
    // The answer No is queued although no question should come. If one were asked, the edit would
    // be rolled back and "one" stored, so the row would fail.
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
    EditorTransaction &transaction = w->editorTransaction();
    QVERIFY(transaction.begin());
    // Runs on the window's own connection, which makes the edit part of the open transaction.
    // Another connection would stand outside it and be held off by its lock.
    QSqlQuery edit(w->database().connection());
    QVERIFY(edit.exec(QStringLiteral("UPDATE List SET FirstName = 'edited' WHERE ID = %1").arg(id)));

    // Queued in advance, because CommitChange() asks and receives the answer within the one call.
    m_fixture->dialogs.answerNext(UserDialogs::Button(answer));
    // Passed by reference: CommitChange() clears it whether it commits or rolls back, so the
    // editor starts afresh either way.
    bool flag = changed;
    transaction.CommitChange(flag);
    QVERIFY(!flag);
    QVERIFY(!transaction.isOpen());
    QCOMPARE(m_fixture->dialogs.lines(), asked ? QStringList { "Corvane: Save Change ?" } : QStringList());
    if (asked)
        QCOMPARE(m_fixture->dialogs.shown.first().icon, UserDialogs::Icon::Question);
    // The window is closed before the value is read, so the fixture sees what was really stored
    // and not the state of a transaction.
    m_fixture->closeWindow();
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT FirstName FROM List WHERE ID = ?"), { id }).toString(), stored);
}

void RecordManagerTest::commitChangeWithoutTransaction()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // Even a set flag leads to no question when no transaction is open, as there is nothing to
    // save or undo. The flag is cleared all the same.
    bool flag = true;
    w->editorTransaction().CommitChange(flag);
    QVERIFY(!flag);
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void RecordManagerTest::editorTransactionHoldsTheWriteLock()
{
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    OtherWriter other(m_fixture->databasePath());
    QVERIFY(w->editorTransaction().begin());
    // Another program's writer waits while the editor is open, so the editor's writes never do.
    QVERIFY(!other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    // The reason is checked as well, so that a statement failing for something other than the lock
    // does not pass for a success.
    QVERIFY2(other.error.contains(QStringLiteral("database is locked")), qPrintable(other.error));
    // Unchanged, so the transaction ends without a question, for which no answer is queued here.
    // The lock must go with it, which the second attempt of the other program shows.
    bool changed = false;
    w->editorTransaction().CommitChange(changed);
    QVERIFY(other.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QVERIFY(other.exec(QStringLiteral("COMMIT")));
}

QTEST_MAIN(RecordManagerTest)
#include "tst_recordmanager.moc"
