// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupRecords.h"

#include <QHash>
#include <QList>

#include <optional>

// The setups in the record list's order (LastName, then FirstName, case ignored, then ID), read
// as their IDs and the runs of them that each heading character begins, with the shown fields
// read on demand, a page at a time: the list and the navigator need only the rows they show.
class SetupOrder {
public:
    // A stretch of the order whose names begin with one heading character (0: with none).
    struct Run {
        char heading = 0;
        int start = 0;
        int count = 0;
    };

    // Reads the order in one read transaction; headings: the heading characters, digits and
    // upper-case letters in their order. The rows are read later from the same database, which
    // must outlive the order. Throws DatabaseError.
    static SetupOrder read(const SetupDatabase &database, const char *headings);

    int size() const { return int(m_ids.size()); }
    qint64 idAt(int position) const { return m_ids.at(position); }
    // -1 when the ID is not in the order.
    int positionOf(qint64 id) const { return int(m_ids.indexOf(id)); }
    // Every position in exactly one run, the runs in the order.
    const QList<Run> &runs() const { return m_runs; }
    // The row at position; a row removed since the order was read keeps only its ID.
    SetupSummary at(int position) const;

private:
    const SetupDatabase *m_database = nullptr;
    QList<qint64> m_ids;
    QList<Run> m_runs;
    mutable QHash<int, QList<SetupSummary>> m_pages;
};
