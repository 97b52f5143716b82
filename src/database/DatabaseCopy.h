// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupDatabase.h"

#include <QString>
#include <QStringList>

// The copy of a whole setup database into another, empty one (SQLite to PostgreSQL and back):
// every row of every table of the schema, keys kept, all or nothing. Before the copy is kept it
// is checked: every table holds as many rows as in the source, and every setup builds to the
// same main and extended image as in the source (or fails to build in both). Neither build
// leaves anything behind in either database. The source is read in one snapshot: on PostgreSQL
// without holding its writers back, on an SQLite file holding them until the copy has ended
// (SqlDialect::snapshotHoldsWriters).
namespace DatabaseCopy {

struct Result {
    bool copied = false;
    QStringList counts; // "List 12", "Tx 12", ... in the order of the schema
    QString error; // why nothing was copied
};

Result copy(SetupDatabase &from, SetupDatabase &to);

} // namespace DatabaseCopy
