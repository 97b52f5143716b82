// SPDX-License-Identifier: GPL-3.0-or-later
// The setup database when processes are killed and when many write at once. The program's
// start-up file handling and corvane-cli commands are killed at every system call that changes
// a file, or run by the dozen at the same time; afterwards the database is sound and holds every
// write that was reported done, each setup wholly as it was or wholly as it was written.
#include "EepLayout.h"
#include "ImageFile.h"
#include "SetupFixture.h"
#include "TestSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Bytes = ImageFile::Bytes;

// The system calls that change a file.
constexpr const char *FileCalls
    = "write,pwrite64,writev,sendfile,copy_file_range,fsync,fdatasync,ftruncate,chmod,fchmod,fchmodat,rename,renameat,"
      "renameat2,link,linkat,unlink,unlinkat";

// The tables that everything() and setup() read. A table missing here would escape every
// whole-file and per-setup comparison in these tests.
constexpr const char *Tables[] = { "List", "Tx", "Dial", "Channels", "RxExt", "TxExt", "Scan" };

// The outcome of one child process. The defaults stand for a process that gave no result, so ok()
// stays false when run() gives up on it.
struct Run {
    bool killed = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return !killed && exitCode == 0; }
    // The text before the first newline, or the whole output if there is none. "corvane-cli new"
    // prints the new setup's ID there, and the queue test reads it with toLongLong().
    QString firstLine() const { return QString::fromLocal8Bit(out).section(QLatin1Char('\n'), 0, 0); }
};

// A database file read as the sqlite3 shell reads it, without changing it.
class DatabaseFile {
public:
    // Qt registers connections by name for the whole process, and checkAfterKill() holds two of
    // these objects open at once, so each takes its own number.
    explicit DatabaseFile(const QString &path) : m_name(QStringLiteral("safety-%1").arg(++s_count))
    {
        // Only the name is kept in the object. A QSqlDatabase member would still refer to the
        // connection when the destructor removes it, which Qt warns about.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A path that is missing or no regular file leaves m_open false, and rows() then answers
        // with an error row. isFile() follows symbolic links, so the linked database opens as
        // well.
        m_open = QFileInfo(path).isFile() && db.open();
    }
    ~DatabaseFile()
    {
        // The false argument stops Qt from reopening the connection just to close it. The
        // temporary handle is gone at the end of this statement, before removeDatabase() runs.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }

    QString integrity() const
    {
        // SQLite answers a sound file with the single row "ok" and a damaged one with a row for
        // each problem. A file that did not open gives "error: not open", so comparing with "ok"
        // catches that case too.
        const QStringList result = rows(QStringLiteral("PRAGMA integrity_check"));
        return result.join(QLatin1Char(';'));
    }
    QVariant value(const QString &statement, const QVariantList &values = {}) const
    {
        // Only the first row counts, as text. No row gives a null QVariant, whose toInt() is 0,
        // and an error text converts to 0 as well.
        const QStringList result = rows(statement, values);
        return result.isEmpty() ? QVariant() : QVariant(result.first());
    }
    // Every row of every table, whatever order the file keeps them in.
    QStringList everything() const
    {
        QStringList all;
        for (const char *table : Tables)
            all += rows(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        // Sorting removes the storage order but keeps duplicates, so a row stored twice still
        // makes two lists differ.
        all.sort();
        return all;
    }
    // The rows of one setup in every table.
    QStringList setup(qint64 id) const
    {
        QStringList all;
        // A table name cannot be a bound parameter in SQL, so it is put into the text, while the
        // id is bound. SQLite ignores case in column names, so "id" also matches the ID column of
        // List.
        for (const char *table : Tables)
            all += rows(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(QLatin1String(table)), { id });
        all.sort();
        return all;
    }
    QList<qint64> ids() const
    {
        QList<qint64> result;
        // The ascending order matters: checkAfterKill() takes the last ID, the highest, for the
        // copied setup.
        for (const QString &id : rows(QStringLiteral("SELECT ID FROM List ORDER BY ID")))
            result.append(id.toLongLong());
        return result;
    }

private:
    // Each row as its values separated by '|'; a failure as one "error: " row.
    QStringList rows(const QString &statement, const QVariantList &values = {}) const
    {
        // Failures come back as a row and not as an empty list, because an empty list has a
        // meaning of its own: for setup() it says the setup was deleted.
        if (!m_open)
            return { QStringLiteral("error: not open") };
        QSqlQuery query = TestSql::run(QSqlDatabase::database(m_name, false), statement, values);
        if (!query.isActive())
            return { QStringLiteral("error: ") + query.lastError().text() };
        QStringList result;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i)
                fields << query.value(i).toString();
            result << fields.join(QLatin1Char('|'));
        }
        return result;
    }

    // Shared by all instances and only ever counted up, so a connection name is not used twice in
    // one test run.
    static inline int s_count = 0;
    QString m_name;
    bool m_open = false;
};

// The image is taken by value, so the caller's stays as it was. The name must have at least
// Eep::CustomNameLength bytes, because the loop reads that many without checking; the callers pass
// eight, such as "KILLTEST" or "WRITER07".
Bytes withCustomName(Bytes image, const QByteArray &name)
{
    for (int i = 0; i < Eep::CustomNameLength; ++i)
        image[Eep::CustomName + i] = quint8(name.at(i));
    return image;
}

// Ends the processes of a failed test that still run.
void stopAll(std::vector<std::unique_ptr<QProcess>> &processes)
{
    // Called from scope guards, which also run after a test that passed; processes that have ended
    // are skipped, so nothing happens then.
    for (auto &process : processes) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy() does not overwrite, so an earlier target has to go first. The permissions are
    // then set outright, because a copy otherwise takes those of its source.
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// All tests share one temporary directory. Its "work" part is deleted and rebuilt for each run,
// while the reference databases and the images lie beside it and survive. initTestCase() makes
// these references first; a test then prepares a state, runs processes on it and compares what is
// left with the references.
class DatabaseSafetyTest : public QObject {
    Q_OBJECT

public:
    // The first four only rearrange files, so afterwards the rows must equal the pristine ones.
    // The last three change rows, so the state before and the state after are both accepted.
    enum Scenario {
        Compaction, // the program's start-up compacts the file; an older backup is there
        LinkedCompaction, // the same with qx40.mdb a symbolic link to the file
        Recovery, // the program starts beside QX40.BAK and QXNEW.MDB without qx40.mdb
        CliRecovery, // corvane-cli list in that state
        Copy,
        Import,
        Delete,
    };
    Q_ENUM(Scenario)

private slots:
    void initTestCase();
    void killedAtEveryFileCall_data();
    void killedAtEveryFileCall();
    void firstStartsAtOnce();
    void writersQueueInsteadOfFailing();
    void startsRacingWritersLoseNothing();

private:
    // Files directly in the temporary directory, out of reach of the clean-up in prepare().
    QString base(const char *name) const { return m_base.filePath(QLatin1String(name)); }
    // Without a name this is the data directory itself, with a trailing slash, as passed to the
    // programs.
    QString data(const char *name = "") const { return m_base.filePath(QStringLiteral("work/data/")) + name; }
    QString linkTarget() const { return m_base.filePath(QStringLiteral("work/store/setups.db")); }

    void prepare(Scenario scenario);
    // The operation of a scenario, as program and arguments.
    QStringList operation(Scenario scenario) const;
    // What a later start does, then what it must find.
    void checkAfterKill(Scenario scenario, const QString &where);

    Run run(const QStringList &command, bool traced = false) const;
    Run cli(const QStringList &arguments) const;
    Run startup() const;
    // How often the command makes each file-changing call.
    QMap<QString, int> fileCalls(const QStringList &command) const;
    // The command killed when it makes the n-th call of one kind.
    Run killedAt(const QStringList &command, const QString &call, int n) const;
    Bytes build(qint64 id) const;
    QString writeImage(const QString &name, const Bytes &image) const;

    QTemporaryDir m_base;
    QString m_strace;
    QProcessEnvironment m_environment;
    QStringList m_pristine; // every row of the pristine file
    QStringList m_previous; // every row of the older backup
    // The IDs of Alpha, Bravo and Charlie, in that order. Copy and import use the first, delete
    // the second.
    QList<qint64> m_ids;
    Bytes m_built {}; // the first setup's image
    Bytes m_imported {}; // its image after the import of the scenario
};

void DatabaseSafetyTest::initTestCase()
{
    QVERIFY(m_base.isValid());
    m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    QVERIFY2(!m_strace.isEmpty(), "strace is needed (scripts/setup installs it)");
    m_environment = QProcessEnvironment::systemEnvironment();
    // Child processes must not pick up a data directory from the environment of whoever runs the
    // tests, so the variable is dropped and the per-user data location moved into the temporary
    // directory.
    m_environment.remove(QStringLiteral("CORVANE_DATA_DIR"));
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_base.filePath(QStringLiteral("xdg")));

    {
        // Three realistic setups, and the free pages that deleted rows leave behind.
        SetupFixture fixture;
        for (const char *name : { "Alpha", "Bravo", "Charlie" }) {
            const qint64 id = fixture.addSetup();
            QVERIFY(fixture.exec(QStringLiteral("UPDATE List SET LastName = ? WHERE ID = ?"), { name, id }));
            m_ids.append(id);
        }
        // 60 rows of 200 characters make about 12,000 characters, more than one SQLite page of the
        // default 4096 bytes, so deleting them empties whole pages and gives the compaction
        // something to do.
        for (int i = 0; i < 60; ++i)
            QVERIFY(fixture.exec(QStringLiteral("INSERT INTO Channels (id, Channel, TxInhabit) VALUES (999, ?, ?)"),
                { i, QString(200, QLatin1Char('x')) }));
        QVERIFY(fixture.exec(QStringLiteral("DELETE FROM Channels WHERE id = 999")));
        QVERIFY(fixture.build(m_ids[0]));
        // The reference for an unchanged setup: build() must give this same image for the first
        // setup and for each whole copy of it.
        m_built = fixture.images.EepStaging;
        // Closed before copying, so that the copied file does not depend on a connection that is
        // still open.
        fixture.database.close();
        QVERIFY(copyFile(fixture.dir.filePath(QStringLiteral("qx40.mdb")), base("pristine.mdb")));
    }
    {
        SetupFixture older;
        QVERIFY(older.addSetup());
        older.database.close();
        QVERIFY(copyFile(older.dir.filePath(QStringLiteral("qx40.mdb")), base("previous.mdb")));
    }
    m_pristine = DatabaseFile(base("pristine.mdb")).everything();
    m_previous = DatabaseFile(base("previous.mdb")).everything();
    // If both files held the same rows, the check of QX40.BAK could not tell the older backup from
    // a new one.
    QVERIFY(!m_pristine.isEmpty() && m_pristine != m_previous);
    writeImage(QStringLiteral("changed.bin"), withCustomName(m_built, "KILLTEST"));

    // The import runs once undisturbed to learn its finished result. That is read back with
    // build(), the same way checkAfterKill() reads it later, and not taken from changed.bin.
    prepare(Import);
    const Run imported = run(operation(Import));
    QVERIFY2(imported.ok(), imported.err.constData());
    m_imported = build(m_ids[0]);
    // With equal images the import check would accept anything that left the setup alone.
    QVERIFY(m_imported != m_built);
}

void DatabaseSafetyTest::prepare(Scenario scenario)
{
    QDir work(m_base.filePath(QStringLiteral("work")));
    // Removes whatever the killed process left as well, such as journals and temporary files, so
    // that one kill cannot influence the next. A directory that does not exist counts as removed.
    QVERIFY(work.removeRecursively());
    QVERIFY(work.mkpath(QStringLiteral("data")) && work.mkpath(QStringLiteral("store")));
    switch (scenario) {
    case Compaction:
        QVERIFY(copyFile(base("pristine.mdb"), data("qx40.mdb")));
        QVERIFY(copyFile(base("previous.mdb"), data("QX40.BAK")));
        break;
    case LinkedCompaction:
        QVERIFY(copyFile(base("pristine.mdb"), linkTarget()));
        // A relative link is resolved from the directory it lies in: work/data/../store/setups.db
        // is work/store/setups.db, the path linkTarget() gives.
        QVERIFY(QFile::link(QStringLiteral("../store/setups.db"), data("qx40.mdb")));
        QVERIFY(copyFile(base("previous.mdb"), data("QX40.BAK")));
        break;
    case Recovery:
    case CliRecovery:
        // What a start of earlier versions left when it was killed between its two renames.
        QVERIFY(copyFile(base("pristine.mdb"), data("QX40.BAK")));
        // Both files hold the pristine rows, so the same result is expected whichever of them the
        // recovery uses.
        QVERIFY(copyFile(base("pristine.mdb"), data("QXNEW.MDB")));
        break;
    case Copy:
    case Import:
    case Delete:
        // One database and no backup. The two tests with many processes start from this state too,
        // through prepare(Copy).
        QVERIFY(copyFile(base("pristine.mdb"), data("qx40.mdb")));
        break;
    }
}

QStringList DatabaseSafetyTest::operation(Scenario scenario) const
{
    const QStringList cliData { QStringLiteral(CORVANE_CLI), QStringLiteral("--data-dir"), data() };
    switch (scenario) {
    case Compaction:
    case LinkedCompaction:
    case Recovery:
        return { QStringLiteral(CORVANE_STARTUP), data() };
    case CliRecovery:
        return cliData + QStringList { "list" };
    case Copy:
        return cliData + QStringList { "copy", "--setup", QString::number(m_ids[0]) };
    case Import:
        return cliData + QStringList { "import", "--setup", QString::number(m_ids[0]), "--in", base("changed.bin") };
    case Delete:
        return cliData + QStringList { "delete", "--setup", QString::number(m_ids[1]) };
    }
    return {};
}

void DatabaseSafetyTest::checkAfterKill(Scenario scenario, const QString &where)
{
    const QByteArray context = where.toLocal8Bit();
    const bool programStart = scenario == Compaction || scenario == LinkedCompaction || scenario == Recovery;
    // The file is first opened by the same kind of program that was killed, because that later
    // start has to finish or undo what was interrupted. Only then is the file read directly.
    const Run next = programStart ? startup() : cli({ "list" });
    QVERIFY2(next.ok(), (context + ": the next start failed: " + next.err).constData());

    if (scenario == LinkedCompaction) {
        // The link itself must survive: a compaction that renamed its new file over qx40.mdb would
        // leave a regular file there and the old data in the store.
        const QFileInfo link(data("qx40.mdb"));
        QVERIFY2(link.isSymLink() && link.symLinkTarget() == linkTarget(), context.constData());
    }
    const DatabaseFile file(data("qx40.mdb"));
    QVERIFY2(file.integrity() == QLatin1String("ok"), (context + ": " + file.integrity().toLocal8Bit()).constData());

    switch (scenario) {
    case Compaction:
    case LinkedCompaction:
    case Recovery:
    case CliRecovery: {
        QVERIFY2(file.everything() == m_pristine, context.constData());
        // The backup is always a whole, sound file: the one that was there, or the new one.
        const DatabaseFile backup(data("QX40.BAK"));
        QVERIFY2(backup.integrity() == QLatin1String("ok"), context.constData());
        const QStringList rows = backup.everything();
        // After a compaction either backup will do: the older one if the kill came before it was
        // replaced, the pristine rows if after. The recovery states contain no older backup, so
        // only the pristine rows are right there.
        QVERIFY2(rows == m_pristine || (rows == m_previous && scenario != Recovery && scenario != CliRecovery),
            context.constData());
        break;
    }
    case Copy: {
        const QList<qint64> ids = file.ids();
        // Three setups if the kill came before the copy took effect, four if after. The original
        // three must be there in both cases.
        QVERIFY2(ids.size() == m_ids.size() || ids.size() == m_ids.size() + 1, context.constData());
        for (qint64 id : m_ids)
            QVERIFY2(ids.contains(id), context.constData());
        // The extra setup has the highest ID and so comes last. Its image must equal that of the
        // first setup, which a copy lacking some of its rows would not give.
        if (ids.size() > m_ids.size())
            QVERIFY2(build(ids.last()) == m_built, (context + ": the copy is not whole").constData());
        break;
    }
    case Import: {
        // An image mixing old and new values would equal neither reference.
        const Bytes image = build(m_ids[0]);
        QVERIFY2(image == m_built || image == m_imported, (context + ": the import is half done").constData());
        break;
    }
    case Delete: {
        // No rows in any table means deleted; otherwise all rows of the setup must be there. A
        // list left or an error row matches neither.
        const QStringList rows = file.setup(m_ids[1]);
        const DatabaseFile pristine(base("pristine.mdb"));
        QVERIFY2(rows.isEmpty() || rows == pristine.setup(m_ids[1]), (context + ": half deleted").constData());
        // The neighbouring setup must keep its rows whether or not the deletion took effect.
        QCOMPARE(file.setup(m_ids[0]), pristine.setup(m_ids[0]));
        break;
    }
    }
}

void DatabaseSafetyTest::killedAtEveryFileCall_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::newRow("start-up compaction") << Compaction;
    QTest::newRow("start-up compaction of a linked file") << LinkedCompaction;
    QTest::newRow("start-up recovery") << Recovery;
    QTest::newRow("corvane-cli recovery") << CliRecovery;
    QTest::newRow("copy") << Copy;
    QTest::newRow("import") << Import;
    QTest::newRow("delete") << Delete;
}

void DatabaseSafetyTest::killedAtEveryFileCall()
{
    QFETCH(Scenario, scenario);
    prepare(scenario);
    const QStringList command = operation(scenario);
    // This runs the command to its end and changes the data, which is why the state is prepared
    // again before each kill.
    const QMap<QString, int> calls = fileCalls(command);
    QVERIFY(!calls.isEmpty());
    int kills = 0;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        // One run for each counted call: with three fsync and one rename, for example, the command
        // is run four times, killed at fsync 1, 2 and 3 and at rename 1.
        for (int n = 1; n <= it.value(); ++n) {
            prepare(scenario);
            const Run killed = killedAt(command, it.key(), n);
            // A run can end without reaching its n-th call. It then does not count as a kill, but
            // its result is checked all the same.
            kills += killed.killed ? 1 : 0;
            checkAfterKill(scenario, QStringLiteral("killed at %1 #%2").arg(it.key()).arg(n));
            // A failing QVERIFY leaves only the function it stands in, here prepare() or
            // checkAfterKill(), so the loop has to ask and stop by itself.
            if (QTest::currentTestFailed())
                return;
        }
    }
    // Without a single kill the checks above would have looked only at undisturbed runs.
    QVERIFY(kills > 0);
    qInfo("%d kills", kills);
}

// Processes that start together on a data directory without a database agree on one new file.
void DatabaseSafetyTest::firstStartsAtOnce()
{
    constexpr int Starts = 20;
    QDir work(m_base.filePath(QStringLiteral("work")));
    QVERIFY(work.removeRecursively() && work.mkpath(QStringLiteral("data")));
    std::vector<std::unique_ptr<QProcess>> starts;
    // Declared after the vector, so it runs before the vector is destroyed, also when a QVERIFY
    // returns early.
    const auto stop = qScopeGuard([&] { stopAll(starts); });
    // start() does not wait for the program to finish, so the processes overlap. Odd numbers run
    // the program start and even ones "corvane-cli new", ten of each.
    for (int i = 0; i < Starts; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        starts.back()->setProcessEnvironment(m_environment);
        if (i % 2)
            starts.back()->start(QStringLiteral(CORVANE_STARTUP), { data() });
        else
            starts.back()->start(QStringLiteral(CORVANE_CLI),
                { "--data-dir", data(), "new", "--name", "First", "--desc", QString::number(i) });
    }
    for (auto &start : starts) {
        QVERIFY(start->waitForFinished(120000));
        QVERIFY2(start->exitStatus() == QProcess::NormalExit && start->exitCode() == 0,
            start->readAllStandardError().constData());
    }
    const DatabaseFile file(data("qx40.mdb"));
    QCOMPARE(file.integrity(), QStringLiteral("ok"));
    // The ten "new" commands must all be in the one file. A process that replaced the database
    // with its own fresh one would lose setups written before.
    QCOMPARE(file.value("SELECT COUNT(*) FROM List WHERE LastName = 'First'").toInt(), Starts / 2);
}

void DatabaseSafetyTest::writersQueueInsteadOfFailing()
{
    constexpr int Each = 20;
    prepare(Copy);
    QList<qint64> targets;
    for (int i = 0; i < Each; ++i) {
        // Made one after another, before the race, so that each import has a target of its own and
        // its name can be checked without regard to the other writers.
        const Run made = cli({ "new", "--name", "Target", "--desc", QString::number(i) });
        QVERIFY2(made.ok(), made.err.constData());
        targets.append(made.firstLine().toLongLong());
    }

    struct Writer {
        QString kind;
        int index;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Writer> writers;
    const auto stop = qScopeGuard([&] {
        for (Writer &w : writers) {
            if (w.process->state() != QProcess::NotRunning) {
                w.process->kill();
                w.process->waitForFinished();
            }
        }
    });
    const auto start = [&](const QString &kind, int index, const QStringList &arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_environment);
        process->start(QStringLiteral(CORVANE_CLI), QStringList { "--data-dir", data() } + arguments);
        writers.push_back({ kind, index, std::move(process) });
    };
    // Sixty processes in all, twenty of each kind, started without waiting. The number is padded
    // to two digits, so 7 gives WRITER07 and each name has eight characters.
    for (int i = 0; i < Each; ++i) {
        const QString image = writeImage(QStringLiteral("writer%1.bin").arg(i),
            withCustomName(m_built, QStringLiteral("WRITER%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1()));
        start("import", i, { "import", "--setup", QString::number(targets[i]), "--in", image });
        start("new", i, { "new", "--name", QStringLiteral("New %1").arg(i), "--desc", "queued" });
        start("copy", i, { "copy", "--setup", QString::number(m_ids[0]) });
    }

    QList<qint64> copies;
    for (Writer &w : writers) {
        QVERIFY(w.process->waitForFinished(120000));
        const QByteArray err = w.process->readAllStandardError();
        QVERIFY2(w.process->exitStatus() == QProcess::NormalExit && w.process->exitCode() == 0,
            qPrintable(QStringLiteral("%1 %2: %3").arg(w.kind).arg(w.index).arg(QString::fromLocal8Bit(err))));
        // "new" and "copy" print the ID of the setup they made; for an import the number is not
        // used.
        const qint64 printed = QString::fromLocal8Bit(w.process->readAllStandardOutput()).trimmed().toLongLong();
        // Opened afresh for each finished writer while later ones may still be running: a write
        // reported done must be visible at once, not only when all have ended.
        const DatabaseFile file(data("qx40.mdb"));
        if (w.kind == QLatin1String("import"))
            QCOMPARE(file.value("SELECT CustomName FROM List WHERE ID = ?", { targets[w.index] }).toString(),
                QStringLiteral("WRITER%1").arg(w.index, 2, 10, QLatin1Char('0')));
        else if (w.kind == QLatin1String("new"))
            QCOMPARE(file.value("SELECT LastName FROM List WHERE ID = ?", { printed }).toString(),
                QStringLiteral("New %1").arg(w.index));
        else
            copies.append(printed);
    }
    QCOMPARE(DatabaseFile(data("qx40.mdb")).integrity(), QStringLiteral("ok"));
    // Twenty different IDs show that no two copies were given the same one.
    QCOMPARE(QSet<qint64>(copies.cbegin(), copies.cend()).size(), Each);
    for (qint64 copy : copies)
        QVERIFY(build(copy) == m_built);
}

void DatabaseSafetyTest::startsRacingWritersLoseNothing()
{
    constexpr int Writes = 40;
    prepare(Copy);
    // The file name has the plain number, which the shell loop counts, and the content the padded
    // one: race7.bin carries RACE0007.
    for (int i = 1; i <= Writes; ++i)
        writeImage(QStringLiteral("race%1.bin").arg(i),
            withCustomName(m_built, QStringLiteral("RACE%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1()));
    // Two loops of writes, each printing what was reported done.
    const QString cliData = QStringLiteral("\"%1\" --data-dir \"%2\"").arg(QStringLiteral(CORVANE_CLI), data());
    // The echo follows only a successful command, so the output lists exactly the writes reported
    // done. The ID printed by "new" is discarded to keep it out of that list.
    const QString newLoop
        = QStringLiteral("for i in $(seq 1 %1); do %2 new --name W$i --desc race >/dev/null && echo W$i; done")
              .arg(Writes)
              .arg(cliData);
    // All imports go to the same setup, so each overwrites the last. Their own output is not
    // discarded, so the count at the end relies on a successful import printing nothing.
    const QString importLoop
        = QStringLiteral("for i in $(seq 1 %1); do %2 import --setup %3 --in \"%4/race$i.bin\" && echo $i; done")
              .arg(Writes)
              .arg(cliData)
              .arg(m_ids[0])
              .arg(m_base.path());
    std::vector<std::unique_ptr<QProcess>> loops;
    std::vector<std::unique_ptr<QProcess>> wave;
    const auto stop = qScopeGuard([&] {
        stopAll(wave);
        stopAll(loops);
    });
    for (const QString &loop : { newLoop, importLoop }) {
        loops.push_back(std::make_unique<QProcess>());
        loops.back()->setProcessEnvironment(m_environment);
        loops.back()->start(QStringLiteral("sh"), { "-c", loop });
    }
    // These references stay valid because nothing is added to the vector from here on.
    QProcess &news = *loops[0];
    QProcess &imports = *loops[1];

    // Program starts, three at a time, until the writers are done.
    int starts = 0;
    while (news.state() != QProcess::NotRunning || imports.state() != QProcess::NotRunning) {
        // Destroys the processes of the previous wave, all of which have ended by now.
        wave.clear();
        for (int k = 0; k < 3; ++k) {
            wave.push_back(std::make_unique<QProcess>());
            wave.back()->setProcessEnvironment(m_environment);
            wave.back()->start(QStringLiteral(CORVANE_STARTUP), { data() });
        }
        for (auto &start : wave) {
            QVERIFY(start->waitForFinished(120000));
            QVERIFY2(start->exitStatus() == QProcess::NormalExit && start->exitCode() == 0,
                start->readAllStandardError().constData());
            ++starts;
        }
        // No event loop runs here, so a QProcess notices the end of its child only inside such a
        // wait. Without these two short waits state() would not change and the loop would not end.
        news.waitForFinished(10);
        imports.waitForFinished(10);
    }
    QVERIFY(starts >= 3);

    const QStringList created = QString::fromLocal8Bit(news.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QStringList imported
        = QString::fromLocal8Bit(imports.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const DatabaseFile file(data("qx40.mdb"));
    QCOMPARE(file.integrity(), QStringLiteral("ok"));
    // Exactly one: 0 would be a lost write, 2 a repeated one.
    for (const QString &name : created)
        QCOMPARE(file.value("SELECT COUNT(*) FROM List WHERE LastName = ?", { name }).toInt(), 1);
    QVERIFY(!imported.isEmpty());
    // The imports ran one after another, so the last one reported must be what is stored: 40 gives
    // RACE0040.
    QCOMPARE(file.value("SELECT CustomName FROM List WHERE ID = ?", { m_ids[0] }).toString(),
        QStringLiteral("RACE%1").arg(imported.last().toInt(), 4, 10, QLatin1Char('0')));
    // Every writer waited for its turn.
    QCOMPARE(created.size(), Writes);
    QCOMPARE(imported.size(), Writes);
    qInfo("%d program starts", starts);
}

// Runs a command, program first, and waits up to two minutes for it. A non-zero exit or a kill is
// not a test failure here; the caller judges the result.
Run DatabaseSafetyTest::run(const QStringList &command, bool traced) const
{
    QProcess process;
    QProcessEnvironment environment = m_environment;
    if (traced) // the leak checker of the sanitizer build cannot run under a tracer
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(command.first(), command.mid(1));
    Run result;
    // Also false when the program could not be started. The result then keeps its defaults, so it
    // is neither ok() nor counted as killed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.err = "did not end";
        return result;
    }
    // QProcess reports a process ended by a signal as CrashExit. strace ends itself with the
    // signal that killed its command, so a kill under the tracer shows up here too.
    result.killed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

Run DatabaseSafetyTest::cli(const QStringList &arguments) const
{
    return run(QStringList { QStringLiteral(CORVANE_CLI), QStringLiteral("--data-dir"), data() } + arguments);
}

Run DatabaseSafetyTest::startup() const { return run({ QStringLiteral(CORVANE_STARTUP), data() }); }

QMap<QString, int> DatabaseSafetyTest::fileCalls(const QStringList &command) const
{
    const QString log = m_base.filePath(QStringLiteral("calls.log"));
    // With -f child processes and threads are followed, and each line of the log begins with a
    // process number.
    const Run traced = run(
        QStringList { m_strace, "-f", "-qq", "-o", log, "-e", QLatin1String("trace=") + FileCalls, "--" } + command,
        true);
    if (!traced.ok())
        qWarning("%s", traced.err.constData());
    QFile file(log);
    QMap<QString, int> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    // Matches lines such as "1234 fsync(5) = 0" and captures "fsync". A call that strace splits in
    // two continues as "<... fsync resumed>", which does not match, so it counts once.
    static const QRegularExpression call(QStringLiteral("^\\d+\\s+([a-z0-9_]+)\\("));
    while (!file.atEnd()) {
        const QRegularExpressionMatch match = call.match(QString::fromLocal8Bit(file.readLine()));
        if (match.hasMatch())
            ++calls[match.captured(1)];
    }
    return calls;
}

Run DatabaseSafetyTest::killedAt(const QStringList &command, const QString &call, int n) const
{
    // For fsync and 2 this gives "inject=fsync:signal=KILL:when=2". The trace itself goes to
    // /dev/null, which keeps it out of the error output that ends up in the messages.
    return run(QStringList { m_strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                   QStringLiteral("inject=%1:signal=KILL:when=%2").arg(call).arg(n), "--" }
            + command,
        true);
}

Bytes DatabaseSafetyTest::build(qint64 id) const
{
    const QString path = m_base.filePath(QStringLiteral("built.bin"));
    // A file from an earlier call must not pass for the result of a build that failed.
    QFile::remove(path);
    Bytes image {};
    QString error;
    // The image is made by corvane-cli from the database, so a comparison covers what the program
    // itself reads and not just the stored rows.
    const Run built = cli({ "build", "--setup", QString::number(id), "--out", path });
    if (!built.ok() || !ImageFile::read(path, image, error))
        qWarning("build of %lld failed: %s", id, built.err.constData());
    return image;
}

QString DatabaseSafetyTest::writeImage(const QString &name, const Bytes &image) const
{
    const QString path = m_base.filePath(name);
    QString error;
    // A failure only warns and the path is still returned; the import that is given this file then
    // has to show the problem.
    if (!ImageFile::write(path, image, error))
        qWarning("%s", qPrintable(error));
    return path;
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(DatabaseSafetyTest)
#include "tst_databasesafety.moc"
