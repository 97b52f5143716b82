#pragma once

#include "FieldValues.h"
#include "SetupQueries.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class UserDialogs;

// A statement the database refused, with the driver's text.
struct DatabaseError {
    QString text;
};

// The queries of the builds and imports on one connection. Every value is bound as a
// parameter; the statements come from SetupQueries, the field names of inserts and updates
// from the schema. Failures throw DatabaseError.
class RecordAccess {
public:
    explicit RecordAccess(const QSqlDatabase &database);

    QList<FieldValues> select(const SetupQuery &query, const QVariantList &values) const;
    std::optional<FieldValues> first(const SetupQuery &query, const QVariantList &values) const;
    // Returns the number of rows changed.
    int exec(const char *statement, const QVariantList &values) const;
    // Returns the new row's key.
    qint64 insert(const char *table, const QVariantMap &fields) const;
    void update(const char *table, const QVariantMap &fields, const char *where, const QVariantList &whereValues) const;

    QSqlDatabase database() const { return m_database; }

private:
    QSqlDatabase m_database;
};

// Everything a database routine does inside one transaction: commit() keeps it, destruction
// without commit() rolls it back.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    QSqlDatabase m_database;
    bool m_open = false;
};

// Runs a routine of the builds and imports; a FieldError or DatabaseError ends it with its
// message (a database error titled with the routine's name) and a false result.
bool runGuarded(UserDialogs &dialogs, const char *routineName, const std::function<bool()> &routine);
