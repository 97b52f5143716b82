// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HistoryTables.h"

class QTableWidget;

// A table of texts (the versions, the differences, the radios) in a grid of the windows, as
// corvane-cli lists it: its headings, a row a row, each cell with its whole text as its tip.
QTableWidget *makeGrid(const char *objectName);
void fillGrid(QTableWidget *grid, const TextTable &table);
