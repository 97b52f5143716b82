// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetRecord.h"

#include "FleetRunner.h"
#include "Latin.h"

namespace {

namespace Text {
// Keeps a fleet run in the database while the runner works through it. begin() stores all rows up
// front and gets the run's ID, then connects the runner's signals so that store() saves a row when
// it starts and again when it finishes; end() closes the run with the collected notes. Call
// begin() once, after the runner has its rows and before it starts them. Failures to store are
// passed to onError, when set, and do not stop the runner.
constexpr const char *RunNotKept = "the run was not kept: %1";
constexpr const char *ResultNotKept = "the result of line %1 was not kept: %2";
constexpr const char *EndNotKept = "the end of the run was not kept: %1";
} // namespace Text

using State = FleetRunner::State;

} // namespace

FleetRecord::FleetRecord(FleetRunner &runner, SetupDatabase &database, const QString &planPath)
    : m_runner(runner), m_results(database), m_plan(planPath)
{
}

FleetResults::Row FleetRecord::rowOf(int index) const
{
    const FleetPlanRow &row = m_runner.rows()[index];
    const FleetRunner::RowStatus &status = m_runner.status(index);
    // A waiting row is stored as not run, so if the run breaks off before reaching it, the record
    // already tells its outcome.
    const State state = status.state == State::Waiting ? State::NotRun : status.state;
    return { row.line, row.port, QString::number(row.setupId), row.expect, row.label, FleetRunner::stateName(state),
        status.message };
}

bool FleetRecord::begin()
{
    QList<FleetResults::Row> rows;
    for (int i = 0; i < m_runner.rows().size(); ++i)
        rows.append(rowOf(i));
    QString message;
    m_run = m_results.beginRun(m_plan, rows, message);
    if (!m_run) {
        error(latin(Text::RunNotKept).arg(message));
        return false;
    }
    m_runner.setRunId(*m_run);
    // Connected only once m_run holds an ID, because store() dereferences it unchecked.
    connect(&m_runner, &FleetRunner::rowStarted, this, &FleetRecord::store);
    connect(&m_runner, &FleetRunner::rowFinished, this, &FleetRecord::store);
    return true;
}

void FleetRecord::addNote(const QString &note)
{
    if (!m_notes.contains(note))
        m_notes.append(note);
}

void FleetRecord::store(int row)
{
    QString message;
    if (!m_results.store(*m_run, rowOf(row), message))
        error(latin(Text::ResultNotKept).arg(m_runner.rows()[row].line).arg(message));
}

void FleetRecord::end()
{
    if (!m_run)
        return;
    QString message;
    if (!m_results.endRun(*m_run, m_notes.join(QStringLiteral("; ")), message))
        error(latin(Text::EndNotKept).arg(message));
}

void FleetRecord::error(const QString &message) const
{
    if (onError)
        onError(message);
}

QList<FleetPlanRow> FleetRecord::rowsToResume(
    const QList<FleetPlanRow> &rows, const QHash<int, FleetResults::Row> &last)
{
    QList<FleetPlanRow> resumed;
    for (const FleetPlanRow &row : rows) {
        const auto found = last.constFind(row.line);
        const bool passed = found != last.constEnd() && found->result == FleetRunner::stateName(State::Passed)
            && found->port == row.port && found->setup == QString::number(row.setupId) && found->expect == row.expect
            && found->label == row.label;
        if (!passed)
            resumed.append(row);
    }
    return resumed;
}
