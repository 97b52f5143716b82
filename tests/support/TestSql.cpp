// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSql.h"

#include "SqlDialect.h"

#include <QSqlError>

namespace TestSql {

// Runs one statement for the tests, with exec and value both going through run. The query comes
// back whether or not it succeeded, so each of them checks isActive() before it reports success or
// reads a row.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    // Unprepared without values: PostgreSQL prepares neither BEGIN nor DROP.
    QSqlQuery query(db);
    if (values.isEmpty()) {
        query.exec(statement);
        return query;
    }
    query.prepare(statement);
    const SqlDialect::Engine engine = SqlDialect::engineOf(db);
    for (const QVariant &v : values)
        query.addBindValue(SqlDialect::boundValue(engine, v));
    query.exec();
    return query;
}

bool exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    const QSqlQuery query = run(db, statement, values);
    // Active means executed, not that rows came back, so a DROP or an UPDATE that matches nothing
    // also counts as success.
    if (query.isActive())
        return true;
    qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

QVariant value(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = run(db, statement, values);
    return query.isActive() && query.next() ? query.value(0) : QVariant();
}

} // namespace TestSql
