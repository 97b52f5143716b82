// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class SetupDatabase;

// The runs of fleet plans and the result of each of their rows, by the run and the row's line
// in the plan. A run begins with each of its rows not run yet, so that a run that is cut off
// never leaves a row with the result of an earlier run; a later run of the same plan takes up
// the rows whose last result was not a pass. Every failure gives false or nothing, with the
// database's text in error.
class FleetResults {
public:
    struct Row {
        int line = 0;
        QString port;
        QString setup;
        QString expect;
        QString label;
        QString result; // the state the row ended in: "passed", "failed", "not run", ...
        QString message;
    };

    struct Run {
        qint64 id = 0;
        QString plan; // absolute path; empty for a plan put together in the window
        QString started; // UTC, ISO 8601
        QString ended; // empty while it runs, or when it was cut off
        QString host;
        QString user;
        QString note; // what else happened to it: the signal that ended it, ...
        QHash<QString, int> results; // how many of its rows ended with each result
        int rows() const;
    };

    explicit FleetResults(SetupDatabase &database) : m_database(database) { }

    // Begins a run of the plan with its rows, each with the result given; the run's key.
    std::optional<qint64> beginRun(const QString &plan, const QList<Row> &rows, QString &error);
    // Keeps the result of a row of the run in place of the one before.
    bool store(qint64 run, const Row &row, QString &error);
    bool endRun(qint64 run, const QString &note, QString &error);

    // The last result of each line of the plan, from the newest run that had the line.
    std::optional<QHash<int, Row>> latest(const QString &plan, QString &error);
    // Every run, newest first, with the counts of its rows' results.
    std::optional<QList<Run>> runs(QString &error);

private:
    SetupDatabase &m_database;
};
