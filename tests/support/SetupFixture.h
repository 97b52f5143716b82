// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "ScriptedDialogs.h"
#include "SetupDatabase.h"
#include "TestDatabase.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

// Stores a value that only SQLite's untyped fields hold (a text in a number field). PostgreSQL's
// typed fields refuse it: the test, which is about such a value, is skipped there.
#define STORE_ODD_VALUE(fixture, ...)                                                                                  \
    do {                                                                                                               \
        const bool stored_ = (fixture).exec(__VA_ARGS__);                                                              \
        if (!stored_ && TestDatabase::isPostgres())                                                                    \
            QSKIP("PostgreSQL's typed fields refuse the value");                                                       \
        QVERIFY(stored_);                                                                                              \
    } while (false)

// A test that looks at what only the SQLite file has (the file, its SQL, its triggers).
#define SQLITE_ONLY()                                                                                                  \
    do {                                                                                                               \
        if (TestDatabase::isPostgres())                                                                                \
            QSKIP("a test of the SQLite file");                                                                        \
    } while (false)

// A fresh database file in a temporary folder (or a fresh PostgreSQL database when the tests run
// on PostgreSQL), the images and scripted dialogs, and one complete, valid, realistic setup that
// a test changes one field at a time.
class SetupFixture {
public:
    SetupFixture();

    // Adds the realistic setup (name "O'Brien", description "Fleet 'A'") and returns its ID.
    qint64 addSetup();
    // The realistic setup with extended setups on channels 1 and 4.
    qint64 addExtendedSetup();
    // An extended receive or transmit setup of a channel.
    bool addRx(qint64 id, int channel, int type, QVariantMap fields);
    bool addTx(qint64 id, int channel, int type, QVariantMap fields);

    // Runs one statement; false (with a warning naming it) when the database refuses it.
    bool exec(const QString &statement, const QVariantList &values = {});
    QVariant value(const QString &query, const QVariantList &values = {});
    bool insert(const char *table, const QVariantMap &fields);

    // The builds; buildWarnings holds the warnings of the last one.
    bool build(qint64 id, bool extended = false);
    bool buildExt(qint64 id);
    bool import(qint64 id);
    bool importExt(qint64 id);

    // Every row of a setup in every table, as text, to compare before and after.
    QStringList dump(qint64 id);

    // The image of the realistic setup, worked out by hand from the layout.
    static EepromImages::Bytes expectedImage();

    QTemporaryDir dir;
    TestDatabase server;
    SetupDatabase database;
    EepromImages images;
    ScriptedDialogs dialogs;
    QStringList buildWarnings;
};
