// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatabaseLocation.h"

#include <QtTest>

// Where the setup database is: the URI of a PostgreSQL database, another SQLite file, or the
// data directory's qx40.mdb, and what a URI may not carry.
class TestDatabaseLocation : public QObject {
    Q_OBJECT

private slots:
    // The tests split by the outcome of parse(): postgresUri() expects true and checks the
    // location, refused() expects false and checks the error text.
    void postgresUri_data();
    void postgresUri();
    void refused_data();
    void refused();
    void sqliteFiles();
    void choice();
};

void TestDatabaseLocation::postgresUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("dbname");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("shown");

    // The part after @ is empty, so the host comes from the host parameter, here a socket
    // directory. Port -1 means that the URI names none.
    QTest::newRow("unix socket") << "postgresql://corvane@/setups?host=/run/pg"
                                 << "/run/pg" << -1 << "corvane"
                                 << "setups"
                                 << "connect_timeout=10"
                                 << "postgresql://corvane@/setups?host=/run/pg";
    QTest::newRow("host and port") << "postgres://seat@db.example:5433/shop"
                                   << "db.example" << 5433 << "seat"
                                   << "shop"
                                   << "connect_timeout=10"
                                   << "postgresql://seat@db.example:5433/shop";
    // The given timeout of 5 replaces the default of 10. The options are compared as one string,
    // so their order counts too, and the shown name leaves them out.
    QTest::newRow("checked options") << "postgresql://db/shop?sslmode=require&connect_timeout=5"
                                     << "db" << -1 << ""
                                     << "shop"
                                     << "sslmode=require;connect_timeout=5"
                                     << "postgresql://db/shop";
    // Parameters override the same settings in the front part: user b replaces a, dbname y
    // replaces x and port 6000 is added. Host h stays because no host parameter is given, and the
    // shown name is built from the resulting values.
    QTest::newRow("parameters win") << "postgresql://a@h/x?user=b&dbname=y&port=6000"
                                    << "h" << 6000 << "b"
                                    << "y"
                                    << "connect_timeout=10"
                                    << "postgresql://b@h:6000/y";
    // The getters return decoded text, "my db" for my%20db, while the shown name is encoded again
    // so that it remains a valid URI.
    QTest::newRow("encoded names") << "postgresql://se%20at@/my%20db?host=/tmp/a%20b"
                                   << "/tmp/a b" << -1 << "se at"
                                   << "my db"
                                   << "connect_timeout=10"
                                   << "postgresql://se%20at@/my%20db?host=/tmp/a%20b";
    // Without a connect timeout a connection waits 10 s for the server.
    QTest::newRow("no timeout given") << "postgresql://seat@db/shop?sslmode=disable"
                                      << "db" << -1 << "seat"
                                      << "shop"
                                      << "sslmode=disable;connect_timeout=10"
                                      << "postgresql://seat@db/shop";
    // A quote cannot end a value and start another setting: each value reaches the driver alone.
    QTest::newRow("quote in a value") << "postgresql://u@/d?host=/tmp/a'%20dbname='other"
                                      << "/tmp/a' dbname='other" << -1 << "u"
                                      << "d"
                                      << "connect_timeout=10"
                                      << "postgresql://u@/d?host=/tmp/a'%20dbname%3D'other";
}

void TestDatabaseLocation::postgresUri()
{
    QFETCH(QString, uri);
    DatabaseLocation location;
    QString error;
    // The error text is passed along so that a row that fails to parse reports the reason.
    QVERIFY2(DatabaseLocation::parse(uri, location, error), qPrintable(error));
    QVERIFY(!location.isSqlite());
    QTEST(location.host(), "host");
    QTEST(location.port(), "port");
    QTEST(location.userName(), "user");
    QTEST(location.databaseName(), "dbname");
    QTEST(location.connectOptions(), "options");
    QTEST(location.displayName(), "shown");

    // A child process given the location as --database reaches the same database.
    DatabaseLocation again;
    QVERIFY2(DatabaseLocation::parse(location.argument(), again, error), qPrintable(error));
    QCOMPARE(again.host(), location.host());
    QCOMPARE(again.port(), location.port());
    QCOMPARE(again.userName(), location.userName());
    QCOMPARE(again.databaseName(), location.databaseName());
    QCOMPARE(again.connectOptions(), location.connectOptions());
}

void TestDatabaseLocation::refused_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("message");

    // One message serves wherever the password stands. The rows plant the text s3cret as the
    // secret value, which refused() then looks for in the error.
    const QString password = "the database URL holds a password: leave it out and keep it in ~/.pgpass or PGPASSWORD";
    QTest::newRow("password in the user part") << "postgresql://bob:s3cret@db/shop" << password;
    QTest::newRow("password parameter") << "postgresql://db/shop?password=s3cret" << password;
    // The unknown parameter x comes first, yet the password message is expected: a password is
    // reported ahead of other faults.
    QTest::newRow("password parameter and a bad one") << "postgresql://db/shop?x=1&password=s3cret" << password;
    // The message names the parameter but not its value, since a mistyped value may itself hold
    // something secret.
    QTest::newRow("raw driver options")
        << "postgresql://db/shop?options=-csearch_path%3Ds3cret"
        << "the database URL parameter \"options\" is not supported or has a wrong value";
    // %20 decodes to a blank, so the value is "require s3cret". Beginning with a valid mode is not
    // enough, the whole value must be one.
    QTest::newRow("ssl mode that is none")
        << "postgresql://db/shop?sslmode=require%20s3cret"
        << "the database URL parameter \"sslmode\" is not supported or has a wrong value";
    // The largest TCP port is 65535.
    QTest::newRow("port out of range") << "postgresql://db/shop?port=70000"
                                       << "the database URL parameter \"port\" is not supported or has a wrong value";
    QTest::newRow("no database") << "postgresql://db/"
                                 << "the database URL names no database: postgresql://[USER@][HOST]/DBNAME";
    // Text with a foreign scheme is refused and not taken for the relative path of an SQLite file.
    QTest::newRow("other scheme") << "mysql://db/shop"
                                  << "not a database location: give postgresql://[USER@][HOST][:PORT]/DBNAME"
                                     "[?host=SOCKETDIR] or the path of an SQLite file";
    // The text is a single blank, so blanks alone count as no location at all.
    QTest::newRow("empty") << " "
                           << "no database named";
}

void TestDatabaseLocation::refused()
{
    QFETCH(QString, uri);
    DatabaseLocation location;
    QString error;
    QVERIFY(!DatabaseLocation::parse(uri, location, error));
    QTEST(error, "message");
    // The exact comparison above only proves that the text matches the table. This check still
    // fails if an expected message is ever changed to include the secret value.
    QVERIFY(!error.contains(QLatin1String("s3cret")));
}

void TestDatabaseLocation::sqliteFiles()
{
    // The three forms are an absolute path, a file URL, which loses its scheme, and a bare file
    // name, which path() returns as it was given.
    for (const auto &[text, path] : { std::pair { "/srv/shop/qx40.mdb", "/srv/shop/qx40.mdb" },
             std::pair { "file:///srv/shop/qx40.mdb", "/srv/shop/qx40.mdb" }, std::pair { "qx40.mdb", "qx40.mdb" } }) {
        DatabaseLocation location;
        QString error;
        QVERIFY2(DatabaseLocation::parse(QLatin1String(text), location, error), qPrintable(error));
        QVERIFY(location.isSqlite());
        QCOMPARE(location.path(), QLatin1String(path));
        QCOMPARE(location.displayName(), QLatin1String(path));
        DatabaseLocation again;
        QVERIFY2(DatabaseLocation::parse(location.argument(), again, error), qPrintable(error));
        QVERIFY(again.isSqlite());
        // The argument turns a relative path into an absolute one, so a child process started in
        // another working directory still opens the same file. For qx40.mdb the result is the
        // current directory followed by that name.
        QCOMPARE(again.path(), QFileInfo(QLatin1String(path)).absoluteFilePath());
    }
    // Characters that a URL gives a meaning of its own stay part of the file's name.
    DatabaseLocation odd = DatabaseLocation::sqliteFile(QStringLiteral("/srv/a b#1?x/qx40.mdb"));
    // In a URL, # would begin the fragment and ? the query, cutting the path short at "/srv/a b".
    // The way through argument() and parse() must return the full path.
    DatabaseLocation again;
    QString error;
    QVERIFY2(DatabaseLocation::parse(odd.argument(), again, error), qPrintable(error));
    QCOMPARE(again.path(), odd.path());
}

// The order of choice is the option, then the ini setting, then qx40.mdb in the data directory.
// The two URIs differ only in the database name, which therefore tells which one was taken.
void TestDatabaseLocation::choice()
{
    DatabaseLocation location;
    QString error;
    const QString option = "postgresql://a@/fromoption?host=/s";
    const QString ini = "postgresql://a@/fromini?host=/s";
    QVERIFY(DatabaseLocation::choose(option, ini, "/data", location, error));
    QCOMPARE(location.databaseName(), QStringLiteral("fromoption"));
    QVERIFY(DatabaseLocation::choose(QString(), ini, "/data", location, error));
    QCOMPARE(location.databaseName(), QStringLiteral("fromini"));
    // An ini setting of blanks counts as not set. The location still holds the PostgreSQL database
    // from the call before, so choose() must replace it completely for isSqlite() to be true.
    QVERIFY(DatabaseLocation::choose(QString(), "  ", "/data", location, error));
    QVERIFY(location.isSqlite());
    QCOMPARE(location.path(), QStringLiteral("/data/qx40.mdb"));
    // A refused ini setting makes choose() fail. It does not fall back to the data directory,
    // which would silently open a different database.
    QVERIFY(!DatabaseLocation::choose(QString(), "postgresql://u:pw@h/d", "/data", location, error));
    // The prefix tells the user which setting to correct, and the message of parse() follows it.
    QVERIFY2(error.startsWith(QLatin1String("sDatabase in ostrand.ini: the database URL holds a password")),
        qPrintable(error));
    // The search is case-sensitive, and neither "password" nor "PGPASSWORD" in the message
    // contains pw, so only the password itself could match.
    QVERIFY(!error.contains(QLatin1String("pw")));
}

QTEST_GUILESS_MAIN(TestDatabaseLocation)
#include "tst_databaselocation.moc"
