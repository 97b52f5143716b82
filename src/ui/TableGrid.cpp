// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableGrid.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace {

// No column is wider than this many characters; its tip shows the rest.
constexpr int WidestColumn = 40;

} // namespace

// The grid has no parent yet; the caller must put it into a layout or give it a parent, which then
// owns it.
QTableWidget *makeGrid(const char *objectName)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(QLatin1String(objectName));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab goes on to the next control of the window and not from cell to cell.
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void fillGrid(QTableWidget *grid, const TextTable &table)
{
    // Deletes the old items and headers but keeps the size, so both counts are set anew.
    grid->clear();
    grid->setColumnCount(int(table.header.size()));
    grid->setHorizontalHeaderLabels(table.header);
    grid->setRowCount(int(table.rows.size()));
    for (int r = 0; r < table.rows.size(); ++r) {
        for (int c = 0; c < table.rows[r].size(); ++c) {
            const QString text = table.rows[r][c].toString();
            auto *item = new QTableWidgetItem(text);
            item->setToolTip(text);
            // The grid takes ownership of the item. A row shorter than the header leaves cells
            // without one.
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
    const int widest = WidestColumn * grid->fontMetrics().averageCharWidth();
    // Only cuts columns: at 7 pixels a character the limit is 280, so 500 becomes 280 and 90
    // stays.
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, std::min(grid->columnWidth(c), widest));
}
