// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordListModel.h"

#include "MainWindowTexts.h"

namespace {

// Children carry their heading's row + 1 as internal id; headings carry 0.
constexpr quintptr HeadingId = 0;

} // namespace

// The model is empty until the first setOrder: without headings the root has no rows and entryAt
// finds nothing.
RecordListModel::RecordListModel(QObject *parent) : QAbstractItemModel(parent) { }

// Groups the runs of the order under their headings. It all happens inside a model reset, because
// row numbers and internal ids handed out before no longer fit the new headings.
void RecordListModel::setOrder(SetupOrder order, const QFont &headingFont)
{
    beginResetModel();
    m_order = std::move(order);
    m_headingFont = headingFont;
    m_headings.clear();
    for (const char *c = MainWindowTexts::Headings; *c; ++c)
        m_headings.append({ QString(QLatin1Char(*c)), {}, 0 });
    Heading other { QString::fromLatin1(MainWindowTexts::OtherHeading), {}, 0 };
    for (const SetupOrder::Run &run : m_order.runs()) {
        // A run without a heading character, or with one that is not in the list, goes to the
        // final heading. With "0" to "9" before "A", the heading "B" is found at 11.
        const qsizetype found = run.heading ? QByteArray(MainWindowTexts::Headings).indexOf(run.heading) : -1;
        // The reference stays valid because m_headings does not grow inside this loop; the final
        // heading is appended after it.
        Heading &heading = found >= 0 ? m_headings[found] : other;
        heading.runs.append(run);
        heading.count += run.count;
    }
    if (other.count > 0) // the final heading, only when a setup needs it
        m_headings.append(other);
    endResetModel();
}

// A heading may hold several runs that lie apart in the order, so the row is the count of its
// earlier runs plus the offset into this one. With runs at 0 (3 setups) and 10 (5 setups),
// position 11 gives row 3 + 11 - 10 = 4.
QModelIndex RecordListModel::entryAt(int position) const
{
    for (int h = 0; h < m_headings.size(); ++h) {
        int row = 0;
        for (const SetupOrder::Run &run : m_headings.at(h).runs) {
            if (position >= run.start && position < run.start + run.count)
                return createIndex(row + position - run.start, 0, quintptr(h + 1));
            row += run.count;
        }
    }
    return {};
}

// The inverse of entryAt: row 4 of that heading passes the first run, becomes 4 - 3 = 1, and gives
// 10 + 1 = 11.
int RecordListModel::positionOf(const QModelIndex &entry) const
{
    if (!entry.isValid() || entry.internalId() == HeadingId)
        return -1;
    int row = entry.row();
    for (const SetupOrder::Run &run : m_headings.at(int(entry.internalId()) - 1).runs) {
        if (row < run.count)
            return run.start + row;
        row -= run.count;
    }
    return -1;
}

QModelIndex RecordListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, parent.isValid() ? quintptr(parent.row() + 1) : HeadingId);
}

QModelIndex RecordListModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == HeadingId)
        return {};
    return createIndex(int(child.internalId()) - 1, 0, HeadingId);
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return int(m_headings.size());
    return parent.internalId() == HeadingId ? m_headings.at(parent.row()).count : 0;
}

int RecordListModel::columnCount(const QModelIndex &) const { return 1; }

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.internalId() == HeadingId) {
        if (role == Qt::DisplayRole)
            return m_headings.at(index.row()).text;
        if (role == Qt::FontRole)
            return m_headingFont;
        return {};
    }
    if (role != Qt::DisplayRole && role != IdRole)
        return {};
    // Reads the setup through the order, so the roles that need no setup have to be turned away
    // before.
    const SetupSummary row = m_order.at(positionOf(index));
    if (role == IdRole)
        return row.id;
    return row.lastName + QStringLiteral(", ") + row.firstName;
}
