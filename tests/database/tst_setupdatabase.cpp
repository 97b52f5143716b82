// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldValues.h"
#include "RecordAccess.h"
#include "ScriptedDialogs.h"
#include "SetupBuild.h"
#include "SetupDatabase.h"
#include "SetupEdit.h"
#include "SetupFixture.h"
#include "SetupRecords.h"
#include "SqlDialect.h"

#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

// The database file, its schema, the record list, new setups, and the tolerant reading of
// numbers and flags.
class TestSetupDatabase : public QObject {
    Q_OBJECT

private slots:
    void newFileHasTheSchema();
    void keysAreNeverReused();
    void fileThatIsNotADatabase();
    void missingTablesAndFieldsAreAdded();
    void twoDatabasesAtOnce();
    void recordListOrder();
    void createSetup();
    void createSetupNeedsNameAndDescription_data();
    void createSetupNeedsNameAndDescription();
    void nestedTransactions_data();
    void nestedTransactions();
    void writeTransactionLocksAtOnce();
    void writersQueueForTheWriteLock();
    void lockOfAnotherDatabaseHoldsNothingHere();
    void readOnlySeatBuildsWithScanDefaults();
    void refusalsAreSaidInWords();
    void emptyTextsAndTruthValues();
    void parseNumber_data();
    void parseNumber();
    void flags_data();
    void flags();
};

namespace {

QStringList fieldsOf(SetupDatabase &database, const QString &table)
{
    QStringList names;
    QSqlQuery query(database.connection());
    query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (query.next())
        names.append(query.value(1).toString());
    return names;
}

// A seat that may read the fixture's database but not write it: the file made read-only, or a
// PostgreSQL user with SELECT rights only (named in user).
class ReadOnlySeat {
public:
    // Takes the right to write away first and opens the connection afterwards. The tables and rows
    // a test needs must be there before the seat is made, because the fixture's own file becomes
    // read-only too.
    explicit ReadOnlySeat(SetupFixture &f) : m_fixture(f)
    {
        QString error;
        DatabaseLocation location = f.database.location();
        if (location.isSqlite()) {
            QFile::setPermissions(location.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        } else {
            // Roles belong to the whole PostgreSQL server, not to one database. The process number
            // and the counter keep tests that run side by side, or two seats in one test, from
            // asking for the same name.
            static int count = 0;
            user = QStringLiteral("corvane_reader_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
            f.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(user));
            // This grant covers the tables that exist at this moment; one created later would not
            // be readable for the seat.
            f.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1").arg(user));
            // The user is appended with "&", so the server's URL must already have a query part.
            DatabaseLocation::parse(f.server.url() + QStringLiteral("&user=") + user, location, error);
        }
        // A failed open leaves a warning in the test log and nothing more; the constructor does
        // not end the test.
        if (!database.open(location, error))
            qWarning("the read-only seat cannot open the database: %s", qPrintable(error));
    }
    // Gives the fixture its right to write back, which tests rely on when they go on with it after
    // the seat's block. The seat's own connection is closed first.
    ~ReadOnlySeat()
    {
        database.close();
        if (user.isEmpty()) {
            QFile::setPermissions(m_fixture.database.path(), QFile::ReadOwner | QFile::WriteOwner);
        } else {
            // PostgreSQL refuses to drop a role that still holds rights, so the grants have to go
            // before the role.
            m_fixture.exec(QStringLiteral("DROP OWNED BY %1").arg(user));
            m_fixture.exec(QStringLiteral("DROP ROLE %1").arg(user));
        }
    }
    // A copy would end the seat a second time, dropping the role or resetting the file under the
    // first one.
    ReadOnlySeat(const ReadOnlySeat &) = delete;
    ReadOnlySeat &operator=(const ReadOnlySeat &) = delete;

    SetupDatabase database;
    // Stays empty on SQLite. The destructor and the tests use that to tell the engines apart and
    // to choose the expected message.
    QString user;

private:
    // The destructor works through this reference, so the fixture must outlive the seat: declare
    // it first.
    SetupFixture &m_fixture;
};

} // namespace

void TestSetupDatabase::newFileHasTheSchema()
{
    SQLITE_ONLY();
    SetupFixture f;
    QVERIFY(f.database.isOpen());
    QVERIFY(QFile::exists(f.dir.filePath(QStringLiteral("qx40.mdb"))));
    struct Expected {
        const char *table;
        int fieldCount;
        QStringList someFields; // names that are easy to misspell
    };
    // The counts are exact, so a field added to the schema must be added here too. The odd
    // spellings are the real column names; correcting one would no longer match the database.
    const Expected tables[] = {
        { "List", 96, { "ID", "ChkCallIdPause2", "Rx3Dsp8", "RegTimelagEnc", "ZVEIMax", "Rx2EnaCallForward" } },
        { "Tx", 52, { "id", "TXNonePTTHM", "Tx1NoOftones", "Tx2NoOfTones", "Tx33Pause", "Choice", "Chocie3" } },
        { "Dial", 42, { "id", "Name", "Dial9lt", "Dial0H", "Dial9L" } },
        { "Channels", 10, { "id", "Channel", "Rx", "TxInhabit", "Dub", "RxBn", "ChExt", "Scn" } },
        { "RxExt", 23, { "Ch", "Type", "UseStandard", "RingLev", "EnaCallForward", "RxDsp8" } },
        { "TxExt", 23, { "Ptt", "RepTlg", "IdPause", "Ext8", "RingNo", "Chocie" } },
        { "Scan", 9, { "ChNo", "List", "LockTime", "RssiLevel", "AutoScn" } },
    };
    for (const Expected &t : tables) {
        const QStringList fields = fieldsOf(f.database, QLatin1String(t.table));
        QCOMPARE(fields.size(), t.fieldCount);
        for (const QString &name : t.someFields)
            QVERIFY2(fields.contains(name), qPrintable(QLatin1String(t.table) + QLatin1Char('.') + name));
        // The other tables hold rows that belong to a setup through id, so a search by id must use
        // an index and not read the whole table. Column 3 of the plan is its description in words.
        if (qstrcmp(t.table, "List") != 0) {
            QSqlQuery query(f.database.connection());
            query.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE id = 1").arg(QLatin1String(t.table)));
            QVERIFY(query.next());
            const QString plan = query.value(3).toString();
            QVERIFY2(plan.contains(QLatin1String("USING INDEX")), qPrintable(plan));
        }
    }
    // A new flag is false (0), not empty.
    QVERIFY(f.insert("Channels", { { "id", 1 }, { "Channel", 0 } }));
    // quote() writes a NULL as NULL and a text in quotes, so three bare zeros prove that the flags
    // are stored as the number 0.
    QCOMPARE(f.value(QStringLiteral("SELECT quote(Dub) || quote(ChExt) || quote(Scn) FROM Channels")).toString(),
        QStringLiteral("000"));
}

// Deleting the newest setup is the hard case: by default SQLite gives a new row the highest key
// plus one, which would be the deleted key again. Rows left in the other tables would then seem to
// belong to the new setup.
void TestSetupDatabase::keysAreNeverReused()
{
    SetupFixture f;
    SetupRecords records(f.database, f.dialogs);
    const auto first = records.createSetup(QStringLiteral("A"), QStringLiteral("a"));
    const auto second = records.createSetup(QStringLiteral("B"), QStringLiteral("b"));
    QVERIFY(first && second && *second > *first);
    QVERIFY(f.exec(QStringLiteral("DELETE FROM List WHERE ID = ?"), { *second }));
    const auto third = records.createSetup(QStringLiteral("C"), QStringLiteral("c"));
    QVERIFY(third && *third > *second);
}

void TestSetupDatabase::fileThatIsNotADatabase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qx40.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 bytes of x have no SQLite header. The open must fail with the path in front of the
    // reason, and must not replace the file with a new database, as the last comparison checks.
    file.write(QByteArray(4096, 'x'));
    file.close();
    SetupDatabase database;
    QString error;
    QVERIFY(!database.open(path, error));
    QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("file is not a database")), qPrintable(error));
    QVERIFY(!database.isOpen());
    QFile unchanged(path);
    QVERIFY(unchanged.open(QIODevice::ReadOnly));
    QCOMPARE(unchanged.readAll(), QByteArray(4096, 'x'));
}

// Starts from a file with one table of two fields and one row. Opening it must add the tables and
// fields that are missing and leave the row as it was.
void TestSetupDatabase::missingTablesAndFieldsAreAdded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qx40.mdb"));
    {
        // The handle and the query live in this block because removeDatabase() wants no user of
        // the connection left; both are gone when it is called.
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE List (ID INTEGER PRIMARY KEY, LastName TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO List (LastName) VALUES ('Kept')")));
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    SetupDatabase database;
    QString error;
    QVERIFY2(database.open(path, error), qPrintable(error));
    QCOMPARE(fieldsOf(database, QStringLiteral("List")).size(), 96);
    QCOMPARE(fieldsOf(database, QStringLiteral("Scan")).size(), 9);
    ScriptedDialogs dialogs;
    const auto setups = SetupRecords(database, dialogs).listSetups();
    QVERIFY(setups);
    QCOMPARE(setups->size(), 1);
    QCOMPARE(setups->first().lastName, QStringLiteral("Kept"));
}

// Two open databases must not share a connection: each lists its own setup, and closing the first
// leaves the second usable.
void TestSetupDatabase::twoDatabasesAtOnce()
{
    SetupFixture one;
    SetupFixture two;
    QVERIFY(one.addSetup() > 0);
    QVERIFY(SetupRecords(two.database, two.dialogs).createSetup(QStringLiteral("Second"), QStringLiteral("file")));
    const auto first = SetupRecords(one.database, one.dialogs).listSetups();
    const auto second = SetupRecords(two.database, two.dialogs).listSetups();
    QVERIFY(first && second);
    QCOMPARE(first->size(), 1);
    QCOMPARE(first->first().lastName, QStringLiteral("O'Brien"));
    QCOMPARE(second->size(), 1);
    QCOMPARE(second->first().lastName, QStringLiteral("Second"));
    one.database.close();
    QVERIFY(SetupRecords(two.database, two.dialogs).listSetups());
}

void TestSetupDatabase::recordListOrder()
{
    SetupFixture f;
    SetupRecords records(f.database, f.dialogs);
    QList<qint64> ids;
    // The setups are created out of order, with two equal pairs of name and description, so that
    // the list cannot come out right by the order of creation.
    for (const auto &[name, description] :
        std::initializer_list<std::pair<const char *, const char *>> { { "beta", "x" }, { "Alpha", "y" },
            { "alpha", "x" }, { "10 m", "z" }, { "alpha", "x" }, { "O'Hara", "it's" } })
        ids.append(*records.createSetup(QLatin1String(name), QLatin1String(description)));
    QVERIFY(f.exec(QStringLiteral("UPDATE List SET RadioType = 'UHF', ToneSystem = 'CCIR' WHERE ID = ?"), { ids[1] }));
    const auto setups = records.listSetups();
    QVERIFY(setups);
    QStringList order;
    for (const SetupSummary &s : *setups)
        order.append(
            QStringLiteral("%1 %2,%3 %4 %5").arg(s.id).arg(s.lastName, s.firstName, s.radioType, s.toneSystem));
    // Builds an expected line from the real key, since the keys are not known beforehand. The
    // blanks at the end of most lines stand for an empty radio type and tone system.
    const auto line
        = [&](int k, const char *rest) { return QStringLiteral("%1 %2").arg(ids[k]).arg(QLatin1String(rest)); };
    // Names are sorted without regard to case, then by description, then by key: both "alpha,x"
    // come before "Alpha,y", the older one first. A sort by character codes would put the capital
    // A in front.
    QCOMPARE(order,
        (QStringList { line(3, "10 m,z  "), line(2, "alpha,x  "), line(4, "alpha,x  "), line(1, "Alpha,y UHF CCIR"),
            line(0, "beta,x  "), line(5, "O'Hara,it's  ") }));
    QVERIFY(records.setupExists(ids[5]));
    QVERIFY(!records.setupExists(ids[5] + 1));
}

void TestSetupDatabase::createSetup()
{
    // The queries below put count(*) beside plain columns, which SQLite accepts and PostgreSQL
    // refuses.
    SQLITE_ONLY();
    SetupFixture f;
    const auto id
        = SetupRecords(f.database, f.dialogs).createSetup(QStringLiteral(" O'Neil "), QStringLiteral("Van 'B'"));
    QVERIFY(id);
    QCOMPARE(f.dialogs.lines(), QStringList());
    // The List row keeps the name as typed, with its blanks, while Tx and Dial get it trimmed. The
    // quotes in both texts must come through unchanged.
    QCOMPARE(f.value(QStringLiteral("SELECT LastName || '|' || FirstName FROM List WHERE ID = ?"), { *id }).toString(),
        QStringLiteral(" O'Neil |Van 'B'"));
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) || '|' || Name FROM Tx WHERE id = ?"), { *id }).toString(),
        QStringLiteral("1|O'Neil"));
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) || '|' || Name FROM Dial WHERE id = ?"), { *id }).toString(),
        QStringLiteral("1|O'Neil"));
    // The six zeros are Channel, Rx, Tx, Dub, TxBn and RxBn of the single first channel. A NULL
    // among them would empty the whole text.
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) || '|' || Channel || Rx || Tx || Dub || TxBn || RxBn || '|'"
                                    " || TxInhabit FROM Channels WHERE id = ?"),
                  { *id })
                 .toString(),
        QStringLiteral("1|000000|NONE"));
    // A new setup gets no scan row; the standard build adds one when it finds none.
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM Scan")).toInt(), 0);
}

void TestSetupDatabase::createSetupNeedsNameAndDescription_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("no name") << QString() << QStringLiteral("d");
    QTest::newRow("blank description") << QStringLiteral("n") << QStringLiteral("  ");
}

// Refusing must leave nothing behind, so the four tables that createSetup() fills are checked as
// well as the message. A description of blanks counts as no description.
void TestSetupDatabase::createSetupNeedsNameAndDescription()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    SetupFixture f;
    QVERIFY(!SetupRecords(f.database, f.dialogs).createSetup(name, description));
    QCOMPARE(f.dialogs.lines(), QStringList { QStringLiteral("Name and Desc. must have a value") });
    for (const char *table : { "List", "Tx", "Dial", "Channels" })
        QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0);
}

void TestSetupDatabase::nestedTransactions_data()
{
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    QTest::addColumn<QString>("stored");
    QTest::newRow("both commit") << true << true << "inner,outer";
    // The inner commit is not final: when the outer transaction rolls back, the inner row goes
    // with it and nothing is stored.
    QTest::newRow("the inner one rolls back") << false << true << "outer";
    QTest::newRow("the outer one rolls back") << true << false << "";
}

// A routine that keeps its own work whole can be part of a bigger whole: a transaction begun
// inside another is a savepoint of it.
void TestSetupDatabase::nestedTransactions()
{
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(QString, stored);
    SetupFixture f;
    // The records share the connection with the transactions, so an insert belongs to whichever
    // transaction was begun last and is still open.
    const RecordAccess records(f.database.connection());
    {
        // A Transaction that ends its block without commit() rolls back. The blocks are nested so
        // that the inner one has ended before the outer one is decided.
        Transaction outer(f.database.connection());
        records.insert("List", { { QStringLiteral("LastName"), QStringLiteral("outer") } });
        {
            Transaction inner(f.database.connection());
            records.insert("List", { { QStringLiteral("LastName"), QStringLiteral("inner") } });
            if (innerCommits)
                inner.commit();
        }
        if (outerCommits)
            outer.commit();
    }
    // What another connection finds in the file.
    SetupDatabase other;
    QString error;
    QVERIFY(other.open(f.database.location(), error));
    QSqlQuery query(other.connection());
    // The names are sorted before they are joined, so "inner" comes first whatever the storage
    // order. With no rows the result is NULL, which reads as the empty text expected when the
    // outer one rolls back.
    QVERIFY(
        query.exec(QStringLiteral("SELECT group_concat(LastName) FROM (SELECT LastName FROM List ORDER BY 1) AS t")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), stored);
    query.finish();
    // The connection has no transaction left open.
    Transaction next(f.database.connection());
    next.commit();
}

// A write transaction holds the file's write lock from its start, before it has written, so a
// writer that must wait waits at its beginning.
void TestSetupDatabase::writeTransactionLocksAtOnce()
{
    SQLITE_ONLY();
    SetupFixture f;
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
    other.setDatabaseName(f.dir.filePath(QStringLiteral("qx40.mdb")));
    // Waits 100 ms for a lock, so the expected refusal comes quickly.
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    QVERIFY(other.open());
    {
        QSqlQuery query(other);
        {
            Transaction transaction(f.database.connection());
            // The transaction has written nothing yet, but the other connection is already
            // refused. Once the block has ended, the same statement succeeds.
            QVERIFY(!query.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY2(query.lastError().text().contains(QStringLiteral("database is locked")),
                qPrintable(query.lastError().text()));
            transaction.commit();
        }
        QVERIFY(query.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(query.exec(QStringLiteral("COMMIT")));
    }
    other.close();
    // The variable itself still refers to the connection; emptying it lets removeDatabase() drop
    // the connection without a warning that it is in use.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// An invalid variant means that the text is not a number. A single comma is taken as a decimal
// mark, but two commas, or a comma with a point, are refused and not guessed at.
void TestSetupDatabase::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("number");
    QTest::newRow("blank in front") << QStringLiteral(" 146") << QVariant(146.0);
    QTest::newRow("decimal point") << QStringLiteral("12.5") << QVariant(12.5);
    QTest::newRow("decimal comma") << QStringLiteral("12,5") << QVariant(12.5);
    QTest::newRow("negative") << QStringLiteral("-3") << QVariant(-3.0);
    QTest::newRow("two commas") << QStringLiteral("1,2,5") << QVariant();
    QTest::newRow("comma and point") << QStringLiteral("1,2.5") << QVariant();
    QTest::newRow("word") << QStringLiteral("abc") << QVariant();
    QTest::newRow("unit") << QStringLiteral("12 kHz") << QVariant();
    QTest::newRow("empty") << QString() << QVariant();
    // Qt's own conversion accepts "inf", so parseNumber() has to refuse it explicitly.
    QTest::newRow("infinite") << QStringLiteral("inf") << QVariant();
}

void TestSetupDatabase::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(QVariant, number);
    // The leading :: is needed: inside the class the plain name means this test slot.
    const auto parsed = ::parseNumber(text);
    QCOMPARE(parsed.has_value(), number.isValid());
    if (parsed)
        QCOMPARE(*parsed, number.toDouble());
}

// A set flag reads as -1 and a clear one as 0, whatever was stored, so a stored 1 also gives -1.
// That leaves 1 free to mark the row whose reading must throw.
void TestSetupDatabase::flags_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("flag"); // 1 = FieldError
    QTest::newRow("-1") << QVariant(-1) << -1;
    QTest::newRow("1") << QVariant(1) << -1;
    QTest::newRow("0") << QVariant(0) << 0;
    QTest::newRow("NULL") << QVariant() << 0;
    QTest::newRow("empty text") << QVariant(QString()) << 0;
    QTest::newRow("True") << QVariant(QStringLiteral("True")) << -1;
    QTest::newRow("no") << QVariant(QStringLiteral("no")) << 0;
    QTest::newRow("text -1") << QVariant(QStringLiteral(" -1")) << -1;
    QTest::newRow("unreadable") << QVariant(QStringLiteral("maybe")) << 1;
}

void TestSetupDatabase::flags()
{
    QFETCH(QVariant, stored);
    QFETCH(int, flag);
    // The record is put together by hand, so any stored value can be tried without a database. The
    // table name given to FieldValues appears in the error message.
    QSqlRecord record;
    QSqlField field(QStringLiteral("Dub"), QMetaType(QMetaType::QString));
    field.setValue(stored);
    record.append(field);
    const FieldValues row("Channels", record);
    if (flag == 1) {
        try {
            row.flag(QStringLiteral("Dub"));
            QFAIL("an unreadable flag was read");
        } catch (const FieldError &e) {
            QCOMPARE(e.message(), QStringLiteral("ERROR: Channels.Dub is not a number: \"maybe\""));
        }
    } else {
        QCOMPARE(row.flag(QStringLiteral("Dub")), flag);
    }
}

// On either engine a write transaction waits for another one's write lock, and gives up when
// its connection's timeout has passed; readers never wait. A writer that gave up leaves its
// connection usable.
void TestSetupDatabase::writersQueueForTheWriteLock()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    SetupDatabase other;
    QString error;
    QVERIFY2(other.open(f.database.location(), error), qPrintable(error));
    const SqlDialect::Engine engine = SqlDialect::engineOf(other.connection());
    // Shortens the wait of the second connection to 100 ms on either engine, so that the refusal
    // below comes soon.
    QSqlQuery(other.connection())
        .exec(QLatin1String(
            engine == SqlDialect::Engine::PostgreSQL ? "SET lock_timeout = 100" : "PRAGMA busy_timeout = 100"));
    const RecordAccess reader(other.connection());
    {
        Transaction first(f.database.connection());
        RecordAccess(f.database.connection()).exec(SetupQueries::UpdateRaster, { 25, id });
        try {
            // The lock is asked for in the constructor, so the refusal is thrown here and no
            // second transaction exists that would have to be rolled back.
            Transaction second(other.connection());
            QFAIL("a second writer did not wait");
        } catch (const DatabaseError &failure) {
            QCOMPARE(failure.kind, SqlDialect::Failure::Locked);
            QVERIFY2(
                failure.text.startsWith(QStringLiteral("database is locked: another seat")), qPrintable(failure.text));
            // The reason is given in the program's own words; the driver's "Unable to ..." must
            // not be part of it.
            QVERIFY2(!failure.text.contains(QStringLiteral("Unable")), qPrintable(failure.text));
        }
        // The first writer has set 25 but not committed. The reader gets the committed 12.5 at
        // once, without waiting for the lock.
        QCOMPARE(reader.first(SetupQueries::SetupById, { id })->number(QStringLiteral("ChannelRaster"), 0), 12.5);
        first.commit();
    }
    Transaction second(other.connection());
    RecordAccess(other.connection()).exec(SetupQueries::UpdateRaster, { 20, id });
    second.commit();
    // Read through the first connection, to show that the second writer's 20 was stored over the
    // 25 after its earlier refusal.
    QCOMPARE(RecordAccess(f.database.connection())
                 .first(SetupQueries::SetupById, { id })
                 ->number(QStringLiteral("ChannelRaster"), 0),
        20.0);
}

// Several databases on one server each have their own write lock: a writer in one of them is
// not named as the holder of another's.
void TestSetupDatabase::lockOfAnotherDatabaseHoldsNothingHere()
{
    if (!TestDatabase::isPostgres())
        QSKIP("one SQLite file is one database");
    SetupFixture here;
    SetupFixture elsewhere;
    const qint64 id = elsewhere.addSetup();
    Transaction writing(elsewhere.database.connection());
    // Notes a name for the lock held in the other database. Asked from this database, lockHolder()
    // must give the general "another seat" and not that name.
    SetupDatabase::noteHold(elsewhere.database.connection(), QStringLiteral("editor"));
    RecordAccess(elsewhere.database.connection()).exec(SetupQueries::UpdateRaster, { 25, id });
    QCOMPARE(SetupDatabase::lockHolder(here.database.connection()), QStringLiteral("another seat"));
    // The temporary begins a write transaction and commits it in one statement. It would throw if
    // the lock held elsewhere counted here.
    Transaction(here.database.connection()).commit(); // and this database's lock is free
    writing.commit();
    SetupDatabase::noteHold(elsewhere.database.connection(), QString());
}

// What the routines bind reads back the same on both engines: an empty text as empty (NULL on
// PostgreSQL, where a number field cannot hold a text) and a truth value as a set flag.
void TestSetupDatabase::emptyTextsAndTruthValues()
{
    SetupFixture f;
    const qint64 id = f.addSetup();
    const RecordAccess records(f.database.connection());
    // An empty text is bound to a number field, which PostgreSQL would refuse as it stands, so it
    // has to become NULL on the way. The update below does the same with a text of one blank.
    records.exec(SetupQueries::UpdateCallSeqMin, { QString(), id });
    records.update("List", { { QStringLiteral("CCIRNom"), QStringLiteral(" ") }, { QStringLiteral("Rx1Dsp2"), true } },
        SetupQueries::WhereSetupKey, { id });
    records.exec(SetupQueries::UpdateBand, { QVariant(), QVariant(), 174, id });
    const auto row = records.first(SetupQueries::SetupById, { id });
    QVERIFY(row);
    for (const char *field : { "RegCallSeqMin", "CCIRNom", "RadioType", "ChannelRangeMin" })
        QVERIFY2(row->isEmpty(QLatin1String(field)), field);
    // The bound true must read as -1, the value of a set flag on both engines.
    QCOMPARE(row->flag(QStringLiteral("Rx1Dsp2")), -1);
    QCOMPARE(row->number(QStringLiteral("ChannelRangeMax"), 0), 174.0);
}

// A setup without scan parameters builds where the database cannot be written: the image gets
// the parameters a stored row would have, nothing is stored, and the build says so.
void TestSetupDatabase::readOnlySeatBuildsWithScanDefaults()
{
    SetupFixture f;
    const qint64 id = f.addExtendedSetup();
    QVERIFY(f.exec(QStringLiteral("DELETE FROM Scan WHERE id = ?"), { id }));
    // A channel row without a number, which the extended build removes where it can.
    QVERIFY(f.insert("Channels", { { "id", id }, { "Rx", 146000 }, { "Tx", 146000 }, { "TxInhabit", "NONE" } }));
    // Both images are declared outside the block because they are compared after the seat has
    // ended, with images built where writing is allowed.
    EepromImages::Bytes image;
    EepromImages::Bytes extImage;
    {
        ReadOnlySeat seat(f);
        EepromImages images;
        ScriptedDialogs dialogs;
        QVERIFY(SetupBuild(seat.database, images, dialogs, id).EEPDataExt());
        extImage = images.EepExtStaging;
        QVERIFY(SetupBuild(seat.database, images, dialogs, id).EEPromData());
        image = images.EepStaging;
        const QString why = seat.user.isEmpty()
            ? QStringLiteral("qx40.mdb is read-only: nothing can be stored in it")
            : QStringLiteral("the database user %1 may not write the table Scan").arg(seat.user);
        // Two builds ran, yet the list holds one message, about the scan parameters. That the
        // channel row without a number could not be removed is not mentioned.
        QCOMPARE(dialogs.lines(),
            QStringList { "ScnPar: " + why
                + "; the setup has no scan parameters, so the image gets their defaults without storing them" });
        QCOMPARE(dialogs.shown.first().icon, UserDialogs::Icon::Warning);
    }
    // Nothing was written through the seat: there is still no scan row, and the channel without a
    // number is still there.
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM Scan WHERE id = ?"), { id }).toInt(), 0);
    QCOMPARE(
        f.value(QStringLiteral("SELECT count(*) FROM Channels WHERE id = ? AND Channel IS NULL"), { id }).toInt(), 1);
    // The same images as where the rows are added and removed.
    QVERIFY(f.buildExt(id));
    // With the right to write back, the extended build removes the row without a number. The equal
    // images show that the row had no effect on the read-only build either.
    QCOMPARE(
        f.value(QStringLiteral("SELECT count(*) FROM Channels WHERE id = ? AND Channel IS NULL"), { id }).toInt(), 0);
    QCOMPARE(extImage, f.images.EepExtStaging);
    QVERIFY(f.build(id));
    QCOMPARE(f.value(QStringLiteral("SELECT count(*) FROM Scan WHERE id = ?"), { id }).toInt(), 1);
    QCOMPARE(image, f.images.EepStaging);
}

// What the engines refuse reads in words, without the driver's ("Unable to fetch row") or its
// warnings about statements it could not free.
void TestSetupDatabase::refusalsAreSaidInWords()
{
    // Set before the fixture exists, so that a matching warning from any later step makes this
    // test fail.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Unable to free statement")));
    SetupFixture f;
    const qint64 id = f.addSetup();
    ReadOnlySeat seat(f);
    QString error;
    // The path reads table, channel, field. 146050 is a valid frequency, four raster steps above
    // 146000, so the refusal can only come from the missing right to write.
    QVERIFY(!SetupEdit(seat.database, id).apply({ QStringLiteral("Channels.3.Rx=146050") }, error));
    QCOMPARE(error,
        seat.user.isEmpty() ? QStringLiteral("qx40.mdb is read-only: nothing can be stored in it")
                            : QStringLiteral("the database user %1 may not write the table Channels").arg(seat.user));
    // The seat's connection stays usable.
    QVERIFY(RecordAccess(seat.database.connection()).first(SetupQueries::SetupById, { id }));
}

QTEST_GUILESS_MAIN(TestSetupDatabase)
#include "tst_setupdatabase.moc"
