// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FleetPlan.h"
#include "FleetRow.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

// Runs the rows of a fleet plan: one corvane-cli child process ("fleet-row") per row, the rows
// of different ports at the same time (at most jobs ports at once), the rows of one port one
// after the other. Each child has its own line, radio session, flags, traffic log and database
// connection, so that the radio waits (which run the event loop) of one radio never run inside
// those of another. Between two rows of one port the radio on the cable is changed: the runner
// asks (radioChangeNeeded) and goes on when told (proceed), or, continuous, starts the next
// row at once, whose child waits for a radio switched on at the cable.
class FleetRunner : public QObject {
    Q_OBJECT

public:
    // Interrupted: the row ran when the run was stopped or interrupted; NotRun: it never began.
    enum class State { Waiting, Running, Passed, Failed, Skipped, Interrupted, NotRun };

    // Writing the image kept before a cut write back into the row's radio, after the run.
    enum class Restore { None, Running, Done, Failed };

    struct RowStatus {
        State state = State::Waiting;
        FleetRow::Progress progress; // where the row is, or was when it ended
        QString message; // why it failed, was skipped or interrupted
        qint64 ms = 0; // how long it ran
        Restore restore = Restore::None;
        QString restoreMessage; // why the image was not written back

        // While running: "backing up 5 of 32", "writing 5 of 32", "verifying 5 of 32".
        QString activity() const { return progress.activity(); }
    };

    // A child works on what its parent works on: the data directory (whose ostrand.ini it
    // reads), the database in use, and the parent's switch for the backup before a write.
    struct Settings {
        QString program; // corvane-cli
        QString dataDirectory;
        QString database; // as --database takes it (DatabaseLocation::argument)
        bool backupBeforeWrite = true;
        QStringList radioArguments; // after the command: --pulse MS, --no-power, ...
        int jobs = 0; // 0: every port at once
        bool continuous = false;
    };

    FleetRunner(const QList<FleetPlanRow> &rows, const Settings &settings, QObject *parent = nullptr);
    // A row that still runs is ended as stop() ends it, and waited for: its radio is switched
    // off, and it keeps its result itself. A write of an image back is waited for.
    ~FleetRunner() override;

    // The run the rows belong to in the database: each child keeps its own row there too, so
    // that it is kept when the supervisor is gone.
    void setRunId(qint64 run) { m_runId = run; }

    const QList<FleetPlanRow> &rows() const { return m_rows; }
    // A row's status; a row the plan did not have is waiting.
    const RowStatus &status(int row) const;
    bool isRunning() const { return m_running; }
    // stop() or interrupt() was called and the run waits for its rows to end.
    bool isEnding() const { return m_running && m_ending; }
    // Every row passed.
    bool allPassed() const;
    // "8 rows: 7 passed, 1 failed, 0 skipped", "1 row: ...", and the rows interrupted and not
    // run when there are any ("8 rows: 5 passed, 0 failed, 0 skipped, 2 interrupted, 1 not run")
    QString summary() const;

    void start();
    // The radio on the cable of port was changed: its next row begins.
    void proceed(const QString &port);
    // No more radios come to port: its rows left are not run.
    void giveUp(const QString &port);
    // Stop (the window's): the rows that run end as Cancel ends a write (each child gets SIGINT:
    // ESC, the radio switched off, its log row), the rows that wait are not run; finished()
    // follows once every child has ended. A row that ended without passing or being skipped is
    // interrupted.
    void stop();
    // The run was interrupted by a signal (SIGINT, SIGTERM, SIGHUP): the same, with the rows
    // that run given that signal.
    void interrupt(int signal);

    // A row whose write was cut and whose radio's image was kept before it, on a port where
    // nothing runs or waits any more: the image can be written back.
    bool canRestore(int row) const;
    // Writes that image back (corvane-cli restore on the row's port, with its own radio-log
    // row); the row's restore state follows it, and restoreFinished(row) its end.
    void restore(int row);
    bool isRestoring() const;

    static QString stateName(State state);
    // The states a row's result is kept in, in the order the lists of runs count them: a row of
    // a run cut off with no end of its own stays Running.
    static QList<State> resultStates()
    {
        return { State::Passed, State::Failed, State::Skipped, State::Interrupted, State::NotRun, State::Running };
    }

signals:
    void rowStarted(int row);
    void rowChanged(int row);
    void rowFinished(int row);
    void radioChangeNeeded(const QString &port, int nextRow);
    void finished();
    void restoreFinished(int row);

private:
    struct Port {
        QList<int> queue; // rows still to run, in plan order
        QProcess *child = nullptr;
        int row = -1; // the row that runs
        bool started = false; // a row of this port has run
        bool active = false;
        QElapsedTimer clock;
        QString lastError; // the child's last line on standard error
        bool cut = false; // the run was interrupted while the row ran
        QProcess *restorer = nullptr; // writes a row's image back
    };

    // A corvane-cli child with the settings' data directory, database and answer, running
    // command and its arguments on port with the radio options.
    QProcess *startChild(const QString &port, const QStringList &command);
    void activatePorts();
    void runNext(const QString &port);
    void readChild(const QString &port);
    void childEnded(const QString &port, int exitCode, bool crashed);
    // The row's message when its child ended without a result.
    QString endedWithoutResult(const Port &port, const RowStatus &status, int exitCode, bool crashed) const;
    void end(int signal, const char *notRun);
    void restoreEnded(int row, int exitCode, bool crashed);
    void finishRow(int row, State state, const QString &message);
    void portDone(const QString &port);
    // The rows left of the port end in state with the message.
    void endLeft(const QString &port, State state, const QString &message);
    void checkFinished();

    QList<FleetPlanRow> m_rows;
    Settings m_settings;
    QList<RowStatus> m_status;
    QStringList m_portOrder;
    QHash<QString, Port> m_ports;
    bool m_running = false;
    bool m_ending = false;
    std::optional<qint64> m_runId;
};

// What a fleet-row child prints on standard output, one line each, fields separated by tabs:
// "state<TAB>STEP<TAB>RECORD[<TAB>IMAGE]" as the row advances (FleetRow::Progress::fields),
// then "result<TAB>passed|failed|skipped|interrupted[<TAB>MESSAGE]". Its standard input stays
// open while its supervisor lives.
namespace FleetChild {
constexpr const char *Command = "fleet-row";
constexpr const char *StateLine = "state";
constexpr const char *ResultLine = "result";
constexpr const char *Passed = "passed";
constexpr const char *Failed = "failed";
constexpr const char *Skipped = "skipped";
constexpr const char *Interrupted = "interrupted";
constexpr const char *WaitForRadio = "--wait-for-radio"; // continuous: the radio is switched on by hand
constexpr const char *Run = "--run"; // the run's ID, with --line the row's line in the plan
constexpr const char *Line = "--line";
} // namespace FleetChild
