// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct Arguments;

// The output of a listing command in the form its --format names:
//   none  the rows alone, as in tsv (the form scripts have always read)
//   tsv   a header row, then the rows; a tab, line break or backslash in a field written as \t, \n, \r
//         or a doubled backslash
//   csv   a header row, then the rows, quoted where RFC 4180 asks for it
//   json  an array of objects named by the header, numbers as numbers
// so that no field can break a row.
struct Table {
    QStringList header;
    QList<QVariantList> rows;
};

namespace TableWriter {

// The whole text, each row ending in a line break.
QString text(const Table &table, const Arguments &arguments);

} // namespace TableWriter
