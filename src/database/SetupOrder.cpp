// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupOrder.h"

#include "RecordAccess.h"
#include "SetupQueries.h"

#include <QSqlQuery>

namespace {

// Rows that at() reads and caches together. With 64, position 130 falls on page 2, which covers
// positions 128 to 191, and is entry 2 of it.
constexpr int PageSize = 64;

int count(const QSqlDatabase &database, const char *statement, const QVariantList &values)
{
    QSqlQuery query = runQuery(database, statement, values);
    return query.next() ? query.value(0).toInt() : 0;
}

// The first characters compare case-ignored as SQLite's NOCASE does: letters as lower case.
QString folded(char c) { return QString(QLatin1Char(c)).toLower(); }
// The exclusive upper bound of a heading's range: the character after the lower-case form. 'B'
// gives "c", so the range from "b" to below "c" takes every name starting with b or B; '9' gives
// ":".
QString after(char c) { return QString(QLatin1Char(char(folded(c).at(0).toLatin1() + 1))); }

// Ends a read transaction, also when reading failed.
class ReadTransaction {
public:
    explicit ReadTransaction(const QSqlDatabase &database) : m_database(database)
    {
        runQuery(m_database, SetupQueries::BeginRead);
    }
    // Runs the statement directly and ignores its result, since a destructor must not throw while
    // a DatabaseError is already unwinding the stack.
    ~ReadTransaction()
    {
        QSqlQuery end(m_database);
        end.exec(QString::fromLatin1(SetupQueries::EndRead));
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    QSqlDatabase m_database;
};

} // namespace

// The IDs and the counts must come from one state of the table, because runs are only lengths laid
// end to end over m_ids. The transaction is declared before the query, so the query is destroyed
// first and the read ends last.
SetupOrder SetupOrder::read(const SetupDatabase &setups, const char *headings)
{
    SetupOrder order;
    order.m_database = &setups;
    const QSqlDatabase database = setups.connection();
    const ReadTransaction transaction(database);
    QSqlQuery ids = runQuery(database, SetupQueries::IdsInOrder);
    while (ids.next())
        order.m_ids.append(ids.value(0).toLongLong());

    int position = 0;
    // Appends a run only when it has rows but always moves position on, so an empty heading leaves
    // neither a run nor a gap.
    auto add = [&](char heading, int n) {
        if (n > 0)
            order.m_runs.append({ heading, position, n });
        position += n;
    };
    // This count includes rows whose LastName is NULL, which SQLite sorts first, so they belong to
    // the leading run without a heading.
    add(0, count(database, SetupQueries::NamesBelow, { folded(headings[0]) }));
    for (const char *c = headings; *c; ++c) {
        // From '0' to '1' the bounds meet and no query is needed; from '9' to 'A' the names from
        // ":" to below "a" get a run without a heading.
        if (c != headings && after(c[-1]) != folded(*c)) // the characters between two headings
            add(0, count(database, SetupQueries::NamesInRange, { after(c[-1]), folded(*c) }));
        add(*c, count(database, SetupQueries::NamesInRange, { folded(*c), after(*c) }));
    }
    add(0, order.size() - position); // after the last heading
    return order;
}

// The position must lie in 0 to size() - 1. A page is stored even when its reading failed, so it
// is not read again during this order's life.
SetupSummary SetupOrder::at(int position) const
{
    const int page = position / PageSize;
    auto found = m_pages.find(page);
    if (found == m_pages.end()) {
        const int first = page * PageSize;
        const int last = std::min(first + PageSize, size());
        QStringList ids;
        // The query returns its rows in no promised order and leaves out removed ones, so they are
        // gathered by ID and then laid out in the order of m_ids.
        QHash<qint64, SetupSummary> read;
        for (int i = first; i < last; ++i)
            ids.append(QString::number(m_ids.at(i)));
        try {
            QSqlQuery rows = runQuery(m_database->connection(), SetupQueries::SummariesOfIds,
                { QStringLiteral("[%1]").arg(ids.join(QLatin1Char(','))) });
            while (rows.next())
                read.insert(rows.value(0).toLongLong(),
                    { rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString(),
                        rows.value(3).toString(), rows.value(4).toString() });
        } catch (const DatabaseError &) {
            // shown without names until the next refresh
        }
        QList<SetupSummary> rows;
        for (int i = first; i < last; ++i)
            rows.append(read.value(m_ids.at(i), SetupSummary { m_ids.at(i), {}, {}, {}, {} }));
        found = m_pages.insert(page, rows);
    }
    return found->at(position % PageSize);
}
