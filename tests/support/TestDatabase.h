// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The database engine a test run uses. Without the environment variable CORVANE_TEST_DATABASE
// every test uses SQLite files; with it (the URI of a PostgreSQL server's maintenance database,
// as scripts/pg-test-server prints it) each TestDatabase is a new, empty PostgreSQL database of
// that server, dropped again when the TestDatabase ends, and the suites that can run on either
// engine run on PostgreSQL.
class TestDatabase {
public:
    static constexpr const char *EnvironmentVariable = "CORVANE_TEST_DATABASE";
    static bool isPostgres();

    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    // The URI of the new database; empty on SQLite (or when it could not be made).
    QString url() const { return m_url; }
    // On PostgreSQL writes the URI into the data directory's ostrand.ini (sDatabase), so that
    // the program and corvane-cli use it; nothing on SQLite. False when that failed.
    bool useIn(const QString &dataDirectory) const;

private:
    QString m_name;
    QString m_url;
};
