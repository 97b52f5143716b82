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
    const char *indexed = nullptr; // the field it is looked up by, when not the setup's id
};

const QList<Table> &tables();

QString createTable(SqlDialect::Engine engine, const Table &table);
QString addField(SqlDialect::Engine engine, const Table &table, const Field &field);
// The index of the field a table is looked up by (the setup's id, or its own field); empty for a
// table looked up by its key alone (List).
QString idIndexName(const Table &table);
// The key of a table's rows: List.ID, and the engine's row key of every other table.
QString rowKeyOf(SqlDialect::Engine engine, const char *table);
QString createIdIndex(SqlDialect::Engine engine, const Table &table); // empty for a table without index

} // namespace SetupSchema
