// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DatabaseLocation.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <vector>

// What the benchmarks of the setup database share: a database of many realistic setups, a row
// writer, and the timing of a step.

// One INSERT of fixed fields, prepared once and run for every row.
class RowInserter {
public:
    RowInserter(const QSqlDatabase &db, const char *table, const QStringList &fields);
    void insert(const QVariantList &values);

private:
    QSqlQuery m_query;
};

// The database of a benchmark: the environment variable CORVANE_BENCH_DATABASE names a
// PostgreSQL database (which the benchmark empties), else a new SQLite file in folder.
DatabaseLocation benchLocation(const QString &folder);

constexpr int ChannelsPerSetup = 20;

// Writes setups complete setups into the database (made anew with the program's schema), in one
// transaction: each with ChannelsPerSetup channels and rows in every table, over three bands.
void fillDatabase(const DatabaseLocation &location, int setups);
// How many bands the setups spread over (setup 1 to this many are one of each).
int benchBands();

double elapsedMs(const std::function<void()> &step);
double median(std::vector<double> values);
