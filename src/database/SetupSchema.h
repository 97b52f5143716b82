// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tables of the setup database and every field under its exact name. List.ID is the
// automatic key; every other table refers to it by its field id (indexed). Flags hold -1 and 0.
namespace SetupSchema {

struct Field {
    QString name;
    SqlDialect::FieldKind kind;
};

struct Table {
    const char *name;
    QList<Field> fields;
};

const QList<Table> &tables();

QString createTable(SqlDialect::Engine engine, const Table &table);
QString addField(SqlDialect::Engine engine, const Table &table, const Field &field);
QString idIndexName(const Table &table); // empty for List
// The key of a table's rows: List.ID, and the engine's row key of every other table.
QString rowKeyOf(SqlDialect::Engine engine, const char *table);
QString createIdIndex(SqlDialect::Engine engine, const Table &table); // empty for List

} // namespace SetupSchema
