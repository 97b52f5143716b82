// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Statements the tests run on a database connection, their values bound in order as the
// connection's engine stores them (SqlDialect::boundValue).
namespace TestSql {

// The statement prepared and run; isActive() says whether it ran, lastError() why not.
QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// Runs the statement; a failure is warned about with the statement and the error.
bool exec(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

// The first column of the first row; an invalid value when the statement fails or has no row.
QVariant value(const QSqlDatabase &db, const QString &statement, const QVariantList &values = {});

} // namespace TestSql
