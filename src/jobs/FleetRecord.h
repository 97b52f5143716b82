// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FleetPlan.h"
#include "FleetResults.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class FleetRunner;
class SetupDatabase;

// A fleet run as the database keeps it, for the fleet command and the window alike: begun with
// every row of the runner not run yet, each row kept as it starts ("running") and as it ends, and
// the run ended with its notes once the runner has finished and its summary is out. A row that the run never finishes
// therefore never keeps the result of an earlier run. A failure to keep something goes to onError; the run goes on.
class FleetRecord : public QObject {
public:
    FleetRecord(FleetRunner &runner, SetupDatabase &database, const QString &planPath);

    std::function<void(const QString &message)> onError;

    // Begins the run in the database and gives the runner its ID; false, after onError, when it
    // could not be kept.
    bool begin();
    // Something that happened to the run, kept with its end ("interrupted by SIGINT").
    void addNote(const QString &note);
    void end();
    std::optional<qint64> runId() const { return m_run; }

    // The rows of a plan that a run with --resume takes up: those whose last result was not a
    // pass, that changed since (port, setup, expect or label), or that never ran.
    static QList<FleetPlanRow> rowsToResume(const QList<FleetPlanRow> &rows, const QHash<int, FleetResults::Row> &last);

private:
    FleetResults::Row rowOf(int row) const;
    void store(int row);
    void error(const QString &message) const;

    FleetRunner &m_runner;
    FleetResults m_results;
    QString m_plan;
    QStringList m_notes;
    std::optional<qint64> m_run;
};
