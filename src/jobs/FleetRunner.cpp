// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetRunner.h"
#include "Latin.h"

#include <QProcess>

#include <algorithm>
#include <csignal>

namespace {

namespace Text {
constexpr const char *NoRadioChanged = "no radio was changed on the cable";
constexpr const char *RunStopped = "the run was stopped";
constexpr const char *RunInterrupted = "the run was interrupted";
constexpr const char *NoResult = "corvane-cli ended with status %1";
constexpr const char *EndedBySignal = "corvane-cli ended by signal %1";
constexpr const char *MayBeOn = "; the radio may still be on";
constexpr const char *Summary = "%1: %2 passed, %3 failed, %4 skipped"; // %1: Row or Rows
constexpr const char *Row = "1 row";
constexpr const char *Rows = "%1 rows";
constexpr const char *InterruptedCount = ", %1 interrupted";
constexpr const char *NotRunCount = ", %1 not run";
} // namespace Text

// How long a child that was told to end may take: its radio is switched off first.
constexpr int EndingMs = 30000;

} // namespace

// m_status runs parallel to m_rows, so a row's index serves both. Rows are queued by port: ports
// A, B, A give A the queue 0, 2 and B the queue 1. The hash has no order of its own, so
// m_portOrder keeps the ports as the plan first names them.
FleetRunner::FleetRunner(const QList<FleetPlanRow> &rows, const Settings &settings, QObject *parent)
    : QObject(parent), m_rows(rows), m_settings(settings), m_status(rows.size())
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString &port = m_rows[i].port;
        // This test must come before m_ports[port] below, which inserts the port.
        if (!m_ports.contains(port))
            m_portOrder.append(port);
        m_ports[port].queue.append(i);
    }
}

// All children are signalled first and waited for afterwards, so their radios are switched off
// side by side and not one after the other.
FleetRunner::~FleetRunner()
{
    QList<QProcess *> children;
    for (Port &port : m_ports) {
        // A child already cut by end() has had its signal. The process ID must be above 0, because
        // kill() with 0 would signal the whole process group, this program included.
        if (port.child && !port.cut && port.child->processId() > 0)
            ::kill(pid_t(port.child->processId()), SIGINT);
        for (QProcess *child : { port.child, port.restorer }) {
            if (child) {
                // Without this, a child ending during the waits below would call back into a
                // runner that is being destroyed.
                child->disconnect(this);
                children.append(child);
            }
        }
    }
    for (QProcess *child : std::as_const(children)) {
        if (!child->waitForFinished(EndingMs))
            child->kill();
        child->waitForFinished();
    }
}

QString FleetRunner::stateName(State state)
{
    switch (state) {
    case State::Waiting:
        return QStringLiteral("waiting");
    case State::Running:
        return QStringLiteral("running");
    case State::Passed:
        return latin(FleetChild::Passed);
    case State::Failed:
        return latin(FleetChild::Failed);
    case State::Skipped:
        return latin(FleetChild::Skipped);
    case State::Interrupted:
        return QStringLiteral("interrupted");
    case State::NotRun:
        return QStringLiteral("not run");
    }
    return {};
}

// An index outside the plan gets one shared default status, so callers may ask before they have
// checked the index.
const FleetRunner::RowStatus &FleetRunner::status(int row) const
{
    static const RowStatus waiting;
    return row >= 0 && row < m_status.size() ? m_status[row] : waiting;
}

// Also true for a plan without rows.
bool FleetRunner::allPassed() const
{
    return std::all_of(m_status.begin(), m_status.end(), [](const RowStatus &s) { return s.state == State::Passed; });
}

QString FleetRunner::summary() const
{
    // The array is sized by NotRun being the last state; a state added after it would be counted
    // outside the array. Waiting and Running rows are counted but show only in the total.
    int counts[int(State::NotRun) + 1] = {};
    for (const RowStatus &s : m_status)
        ++counts[int(s.state)];
    const QString rows = m_status.size() == 1 ? latin(Text::Row) : latin(Text::Rows).arg(m_status.size());
    QString summary = latin(Text::Summary)
                          .arg(rows)
                          .arg(counts[int(State::Passed)])
                          .arg(counts[int(State::Failed)])
                          .arg(counts[int(State::Skipped)]);
    if (const int interrupted = counts[int(State::Interrupted)])
        summary += latin(Text::InterruptedCount).arg(interrupted);
    if (const int notRun = counts[int(State::NotRun)])
        summary += latin(Text::NotRunCount).arg(notRun);
    return summary;
}

// m_running must be set first, as the functions that end a port or the run return early without
// it. A plan without rows emits finished() from within this call.
void FleetRunner::start()
{
    m_running = true;
    activatePorts();
    checkFinished();
}

// Starts the first row of as many waiting ports as the jobs allow.
void FleetRunner::activatePorts()
{
    int active = 0;
    for (const Port &port : std::as_const(m_ports))
        active += port.active ? 1 : 0;
    for (const QString &name : std::as_const(m_portOrder)) {
        // With jobs at 2 and ports A, B and C, A and B start now and C starts when portDone()
        // frees one of them. Jobs at 0 sets no limit.
        if (m_settings.jobs > 0 && active >= m_settings.jobs)
            return;
        Port &port = m_ports[name];
        // Ports that have begun are left alone: their further rows come from childEnded() or
        // proceed().
        if (port.active || port.queue.isEmpty() || port.started)
            continue;
        // The port stays active between its rows too, while the radio is being changed, and so
        // keeps its place among the jobs until portDone() or end() clears it.
        port.active = true;
        ++active;
        runNext(name);
    }
}

QProcess *FleetRunner::startChild(const QString &port, const QStringList &command)
{
    QStringList arguments { QStringLiteral("--data-dir"), m_settings.dataDirectory, QStringLiteral("--database"),
        m_settings.database, QStringLiteral("--no") };
    arguments << command << QStringLiteral("--port") << port << m_settings.radioArguments;
    if (!m_settings.backupBeforeWrite)
        arguments << QStringLiteral("--no-backup");
    auto *child = new QProcess(this);
    connect(child, &QProcess::readyReadStandardError, this, [this, port, child] {
        // canReadLine() and readLine() work on the current channel, and readChild() switches the
        // same process to standard output, so each reader selects its own channel first.
        child->setReadChannel(QProcess::StandardError);
        while (child->canReadLine()) {
            const QString line = QString::fromLocal8Bit(child->readLine()).trimmed();
            // Blank lines are passed over, so the last line that says something stays as the
            // cause.
            if (!line.isEmpty())
                m_ports[port].lastError = line;
        }
    });
    child->start(m_settings.program, arguments);
    return child;
}

// The queue must not be empty; the callers check that.
void FleetRunner::runNext(const QString &name)
{
    Port &port = m_ports[name];
    port.row = port.queue.takeFirst();
    const FleetPlanRow &row = m_rows[port.row];
    QStringList command { latin(FleetChild::Command), QStringLiteral("--setup"), QString::number(row.setupId) };
    if (!row.expect.isEmpty())
        command << QStringLiteral("--expect") << row.expect;
    if (!row.label.isEmpty())
        command << QStringLiteral("--label") << row.label;
    // Only the later rows of a port wait for a radio, so this is asked before started is set
    // below.
    if (m_settings.continuous && port.started)
        command << latin(FleetChild::WaitForRadio);
    if (m_runId)
        command << latin(FleetChild::Run) << QString::number(*m_runId) << latin(FleetChild::Line)
                << QString::number(row.line);
    port.started = true;
    port.lastError.clear();
    port.cut = false;
    m_status[port.row] = { State::Running, {}, {}, 0, Restore::None, {} };
    port.clock.start();
    // Emitted before the child is started, so what a directly connected listener records of the
    // row comes ahead of anything the child records.
    emit rowStarted(port.row);
    emit rowChanged(port.row);

    QProcess *child = startChild(name, command);
    port.child = child;
    connect(child, &QProcess::readyReadStandardOutput, this, [this, name] { readChild(name); });
    connect(child, &QProcess::finished, this, [this, name](int exitCode, QProcess::ExitStatus status) {
        childEnded(name, exitCode, status == QProcess::CrashExit);
    });
    connect(child, &QProcess::errorOccurred, this, [this, name, child](QProcess::ProcessError error) {
        // A process that fails to start emits no finished(), so its end is handled here. Other
        // errors are left alone, as a crash is followed by finished().
        if (error == QProcess::FailedToStart) {
            m_ports[name].lastError = child->errorString();
            childEnded(name, -1, false);
        }
    });
}

void FleetRunner::readChild(const QString &name)
{
    Port &port = m_ports[name];
    QProcess *child = port.child;
    child->setReadChannel(QProcess::StandardOutput);
    while (child->canReadLine()) {
        // Only the newline is cut off, so empty fields at the end survive. "state", "writing",
        // "17", "412" becomes step Writing, record 17 and image 412.
        const QStringList fields = QString::fromUtf8(child->readLine()).chopped(1).split(QLatin1Char('\t'));
        RowStatus &status = m_status[port.row];
        if (fields.first() == QLatin1String(FleetChild::StateLine) && fields.size() > 1) {
            status.progress = FleetRow::Progress::fromFields(fields.mid(1));
            emit rowChanged(port.row);
        } else if (fields.first() == QLatin1String(FleetChild::ResultLine) && fields.size() > 1) {
            // A result word that is not known counts as Failed. The result is only noted here;
            // finishRow() announces it once the child has ended.
            const QString &result = fields[1];
            status.state = result == QLatin1String(FleetChild::Passed) ? State::Passed
                : result == QLatin1String(FleetChild::Skipped)         ? State::Skipped
                : result == QLatin1String(FleetChild::Interrupted)     ? State::Interrupted
                                                                       : State::Failed;
            status.message = fields.value(2);
        }
    }
}

void FleetRunner::childEnded(const QString &name, int exitCode, bool crashed)
{
    Port &port = m_ports[name];
    // The child is cleared below, so a second report of the same end does nothing.
    if (!port.child)
        return;
    // Lines that arrived together with the exit are read first; otherwise a result among them
    // would be lost and the row would count as ended without one. This needs port.child and
    // port.row still in place.
    readChild(name);
    // Deleted later, because this runs inside a signal of that very process.
    port.child->deleteLater();
    port.child = nullptr;
    const int row = port.row;
    port.row = -1;
    RowStatus &status = m_status[row];
    status.ms = port.clock.elapsed();
    // A row that passed or was skipped before the signal took effect keeps that result; one that
    // reports failed after being cut becomes Interrupted.
    const bool cut = port.cut && status.state != State::Passed && status.state != State::Skipped;
    if (status.state == State::Running)
        finishRow(row, cut ? State::Interrupted : State::Failed, endedWithoutResult(port, status, exitCode, crashed));
    else
        finishRow(row, cut ? State::Interrupted : status.state, status.message);
    // A listener to the row's end may have called stop(), which finds no child left and can finish
    // the run; the port must not be carried on after that.
    if (!m_running)
        return;
    if (port.queue.isEmpty())
        portDone(name);
    else if (m_settings.continuous)
        runNext(name);
    else
        emit radioChangeNeeded(name, port.queue.first());
}

// What the radio of a child that crashed or was killed holds follows from the child's last state
// line; it switched nothing off.
QString FleetRunner::endedWithoutResult(const Port &port, const RowStatus &status, int exitCode, bool crashed) const
{
    if (crashed)
        return latin(Text::EndedBySignal).arg(exitCode) + QStringLiteral(": ") + status.progress.cutText()
            + latin(Text::MayBeOn);
    // The child's last error line says more than its exit status, which is used only when there
    // was no such line.
    const QString cause = port.lastError.isEmpty() ? latin(Text::NoResult).arg(exitCode) : port.lastError;
    // No radio had been reached, so there is no cut to describe. In record 17 of a write with
    // image 412 kept, the cause is followed by the record and the image instead.
    if (status.progress.step == FleetRow::Step::Starting)
        return cause;
    return cause + QStringLiteral(": ") + status.progress.cutText();
}

// The status is complete before the signals go out, so listeners can read the final state through
// status().
void FleetRunner::finishRow(int row, State state, const QString &message)
{
    RowStatus &status = m_status[row];
    status.state = state;
    status.message = message;
    emit rowChanged(row);
    emit rowFinished(row);
}

void FleetRunner::proceed(const QString &name)
{
    Port &port = m_ports[name];
    // A repeated or late call does nothing: the first one has set port.child, and a port that was
    // ended is no longer active.
    if (m_running && port.active && !port.child && !port.queue.isEmpty())
        runNext(name);
}

void FleetRunner::endLeft(const QString &name, State state, const QString &message)
{
    Port &port = m_ports[name];
    // Each row leaves the queue before its end is announced, so it cannot be ended or started a
    // second time by a listener.
    while (!port.queue.isEmpty())
        finishRow(port.queue.takeFirst(), state, message);
}

void FleetRunner::giveUp(const QString &name)
{
    Port &port = m_ports[name];
    if (port.child)
        return;
    endLeft(name, State::NotRun, latin(Text::NoRadioChanged));
    portDone(name);
}

void FleetRunner::portDone(const QString &name)
{
    // Cleared before activatePorts(), which counts the active ports and can then give this place
    // to a port still waiting.
    m_ports[name].active = false;
    activatePorts();
    checkFinished();
}

void FleetRunner::stop() { end(SIGINT, Text::RunStopped); }

void FleetRunner::interrupt(int signal) { end(signal, Text::RunInterrupted); }

void FleetRunner::end(int signal, const char *notRun)
{
    if (!m_running)
        return;
    // Set before any row is ended, so listeners to those rows already see isEnding().
    m_ending = true;
    for (const QString &name : std::as_const(m_portOrder)) {
        Port &port = m_ports[name];
        // Ports that never began are emptied as well; a row left in a queue would keep
        // checkFinished() from ending the run.
        endLeft(name, State::NotRun, latin(notRun));
        if (port.child) {
            // Set before the signal is sent, so childEnded() knows the cut. The port stays active
            // until that child has ended.
            port.cut = true;
            if (const qint64 pid = port.child->processId(); pid > 0)
                ::kill(pid_t(pid), signal);
        } else {
            port.active = false;
        }
    }
    // Ends the run at once when no child was running; otherwise the last childEnded() does it.
    checkFinished();
}

// The image can go back only after a cut inside the write: Writing at record 17 with image 412
// qualifies, record 0 does not, as nothing was written. A restore that failed may be tried again,
// since only Running and Done rule it out.
bool FleetRunner::canRestore(int row) const
{
    const RowStatus &status = this->status(row);
    if (row < 0 || row >= m_rows.size() || !status.progress.backup || status.progress.step != FleetRow::Step::Writing
        || status.progress.record == 0 || status.restore == Restore::Running || status.restore == Restore::Done)
        return false;
    if (status.state != State::Interrupted && status.state != State::Failed)
        return false;
    // The row and its restore share one port, so nothing else may use it or still be due on it.
    const Port &port = m_ports[m_rows[row].port];
    return !port.child && !port.restorer && port.queue.isEmpty() && !port.active;
}

void FleetRunner::restore(int row)
{
    if (!canRestore(row))
        return;
    RowStatus &status = m_status[row];
    const QString name = m_rows[row].port;
    Port &port = m_ports[name];
    // Cleared so that an error line left by the port's last row is not given as the reason the
    // restore failed.
    port.lastError.clear();
    status.restore = Restore::Running;
    status.restoreMessage.clear();
    port.restorer = startChild(
        name, { QStringLiteral("restore"), QStringLiteral("--image"), QString::number(*status.progress.backup) });
    connect(port.restorer, &QProcess::finished, this, [this, row](int exitCode, QProcess::ExitStatus exit) {
        restoreEnded(row, exitCode, exit == QProcess::CrashExit);
    });
    connect(port.restorer, &QProcess::errorOccurred, this, [this, row](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            restoreEnded(row, -1, false);
    });
    emit rowChanged(row);
}

void FleetRunner::restoreEnded(int row, int exitCode, bool crashed)
{
    Port &port = m_ports[m_rows[row].port];
    // As with a row's child, only the first report of the end counts.
    if (!port.restorer)
        return;
    if (port.restorer->error() == QProcess::FailedToStart)
        port.lastError = port.restorer->errorString();
    port.restorer->deleteLater();
    port.restorer = nullptr;
    RowStatus &status = m_status[row];
    // Only a normal exit with status 0 counts as written back; a crash fails whatever the status
    // says.
    const bool restored = !crashed && exitCode == 0;
    status.restore = restored ? Restore::Done : Restore::Failed;
    if (crashed)
        status.restoreMessage = latin(Text::EndedBySignal).arg(exitCode);
    else if (!restored)
        status.restoreMessage = port.lastError.isEmpty() ? latin(Text::NoResult).arg(exitCode) : port.lastError;
    emit rowChanged(row);
    emit restoreFinished(row);
}

// Restores run outside the run itself, so isRunning() does not tell of them.
bool FleetRunner::isRestoring() const
{
    return std::any_of(m_ports.begin(), m_ports.end(), [](const Port &port) { return port.restorer != nullptr; });
}

void FleetRunner::checkFinished()
{
    if (!m_running)
        return;
    for (const Port &port : std::as_const(m_ports)) {
        // A port that waits for a free job is inactive but still has rows queued, so both are
        // checked.
        if (port.active || !port.queue.isEmpty())
            return;
    }
    // Both flags are cleared before the signal, so a listener to finished() sees a runner at rest,
    // and a further call here cannot emit it twice.
    m_running = false;
    m_ending = false;
    emit finished();
}
