// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetCommands.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "FleetPlan.h"
#include "FleetRecord.h"
#include "FleetRow.h"
#include "FleetRunner.h"
#include "InterruptWatch.h"
#include "RadioRun.h"
#include "SerialLineFactory.h"
#include "SetupRecords.h"
#include "TableWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using CliMessages::text;
using State = FleetRunner::State;

namespace Text {
constexpr const char *PlanSetupMissing = "%1: line %2: there is no setup with ID %3";
constexpr const char *ResultsNotRead = "the results of the last run were not read: %1";
constexpr const char *RunsNotRead = "the fleet runs cannot be read: %1";
constexpr const char *NothingToResume = "every row of the plan passed in its last run";
constexpr const char *InterruptedBy = "interrupted by %1";
constexpr const char *NotWritten = "standard output could not be written (%1); the run goes on";
constexpr const char *ChangeRadio = "%1: put the next radio on the cable (%2, line %3) and press Enter";
constexpr const char *SupervisorGone = "the fleet command that ran the row is gone";
constexpr const char *ResultNotKept = "the row's result was not kept with run %1: %2";
} // namespace Text

const QString Tab = QStringLiteral("\t");

// A field of a child's line: no tab and no line break inside.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

QString seconds(qint64 ms) { return QStringLiteral("%1 s").arg(double(ms) / 1000.0, 0, 'f', 1); }

QString labelOf(const FleetPlanRow &row) { return row.label.isEmpty() ? QStringLiteral("-") : row.label; }

QString resultOf(const FleetRunner::RowStatus &status)
{
    const QString name = FleetRunner::stateName(status.state);
    return status.message.isEmpty() ? name : name + QStringLiteral(": ") + status.message;
}

// What the fleet command shows while a plan runs: a line for every row that ends, a status
// line per port on a terminal, the prompts to change a radio and the answers from standard
// input, and the summary. Output that cannot be written (a pipe closed by its reader) ends
// nothing: it is said once on standard error, handed to onWriteError, and the run goes on.
class FleetConsole : public QObject {
public:
    FleetConsole(FleetRunner &runner) : m_runner(runner), m_live(isatty(fileno(stdout)))
    {
        for (const FleetPlanRow &row : runner.rows()) {
            if (!m_ports.contains(row.port))
                m_ports.append(row.port);
        }
        connect(&runner, &FleetRunner::rowChanged, this, [this] { drawStatus(); });
        connect(&runner, &FleetRunner::rowFinished, this, &FleetConsole::rowFinished);
        connect(&runner, &FleetRunner::radioChangeNeeded, this, &FleetConsole::askForRadio);
    }

    void printSummary();
    // Prints a line on standard error, above the status lines.
    void printError(const QString &line) { print(stderr, line); }

    std::function<void(const QString &note)> onWriteError;

private:
    void rowFinished(int row);
    void askForRadio(const QString &port, int nextRow);
    void readAnswers();
    // Prints above the status lines.
    void print(std::FILE *stream, const QString &line);
    void clearStatus();
    void drawStatus();

    // Notes a failed write to stdout once.
    void checkWritten(std::FILE *stream);

    FleetRunner &m_runner;
    bool m_live;
    bool m_writeFailed = false;
    QStringList m_ports;
    int m_drawn = 0; // status lines on the screen
    QStringList m_waiting; // ports waiting for Enter, oldest first
    std::unique_ptr<QSocketNotifier> m_input;
    bool m_inputEnded = false;
};

void FleetConsole::rowFinished(int index)
{
    const FleetPlanRow &row = m_runner.rows()[index];
    const FleetRunner::RowStatus &status = m_runner.status(index);
    print(stdout,
        QStringList { row.port, labelOf(row), QString::number(row.setupId), resultOf(status), seconds(status.ms) }.join(
            Tab));
}

void FleetConsole::askForRadio(const QString &port, int nextRow)
{
    if (m_inputEnded) {
        m_runner.giveUp(port);
        return;
    }
    const FleetPlanRow &row = m_runner.rows()[nextRow];
    print(stderr, text(Text::ChangeRadio).arg(port, labelOf(row)).arg(row.line));
    m_waiting.append(port);
    if (!m_input) {
        m_input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        connect(m_input.get(), &QSocketNotifier::activated, this, &FleetConsole::readAnswers);
    }
}

// Every line typed lets the port that waits longest go on; at the end of the input the ports
// get no more radios.
void FleetConsole::readAnswers()
{
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        m_inputEnded = true;
        m_input->setEnabled(false);
        const QStringList waiting = std::exchange(m_waiting, {});
        for (const QString &port : waiting)
            m_runner.giveUp(port);
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n' && !m_waiting.isEmpty())
            m_runner.proceed(m_waiting.takeFirst());
    }
}

void FleetConsole::print(std::FILE *stream, const QString &line)
{
    clearStatus();
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
    checkWritten(stream);
    drawStatus();
}

void FleetConsole::checkWritten(std::FILE *stream)
{
    if (stream != stdout || !std::ferror(stdout) || m_writeFailed)
        return;
    m_writeFailed = true;
    m_live = false;
    const QString note = text(Text::NotWritten).arg(QString::fromLocal8Bit(std::strerror(errno)));
    print(stderr, QStringLiteral("corvane-cli: ") + note);
    if (onWriteError)
        onWriteError(note);
}

void FleetConsole::clearStatus()
{
    if (!m_live || m_drawn == 0)
        return;
    std::fprintf(stdout, "\033[%dA\033[J", m_drawn);
    m_drawn = 0;
}

// One line per port: its running row's label and what it does, or its last row's result.
void FleetConsole::drawStatus()
{
    if (!m_live || !m_runner.isRunning())
        return;
    clearStatus();
    for (const QString &port : std::as_const(m_ports)) {
        QString state = QStringLiteral("waiting");
        for (int i = 0; i < m_runner.rows().size(); ++i) {
            const FleetRunner::RowStatus &status = m_runner.status(i);
            if (m_runner.rows()[i].port != port || status.state == State::Waiting)
                continue;
            state = labelOf(m_runner.rows()[i]) + QStringLiteral(": ")
                + (status.state == State::Running ? status.activity() : FleetRunner::stateName(status.state));
        }
        std::fprintf(stdout, "%s  %s\033[K\n", port.toLocal8Bit().constData(), state.toLocal8Bit().constData());
        ++m_drawn;
    }
    std::fflush(stdout);
    checkWritten(stdout);
}

void FleetConsole::printSummary()
{
    clearStatus();
    QList<QStringList> table { { QStringLiteral("line"), QStringLiteral("port"), QStringLiteral("label"),
        QStringLiteral("setup"), QStringLiteral("time"), QStringLiteral("result") } };
    for (int i = 0; i < m_runner.rows().size(); ++i) {
        const FleetPlanRow &row = m_runner.rows()[i];
        const FleetRunner::RowStatus &status = m_runner.status(i);
        table.append({ QString::number(row.line), row.port, labelOf(row), QString::number(row.setupId),
            seconds(status.ms), resultOf(status) });
    }
    QList<qsizetype> widths(table.first().size(), 0);
    for (const QStringList &cells : std::as_const(table)) {
        for (int c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }
    print(stdout, QString());
    for (const QStringList &cells : std::as_const(table)) {
        QString line;
        for (int c = 0; c < cells.size(); ++c)
            line += c + 1 < cells.size() ? cells[c].leftJustified(widths[c] + 2) : cells[c];
        print(stdout, line);
    }
    print(stdout, m_runner.summary());
}

// fleet --runs [--format tsv|csv|json]: every run, newest first, with the counts of its rows.
int listRuns(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto runs = FleetResults(*database).runs(error);
    if (!runs)
        return session.fail(text(Text::RunsNotRead).arg(error));
    Table table { { "ID", "Plan", "Started", "Ended", "Rows", "Passed", "Failed", "Skipped", "Interrupted", "NotRun",
                      "Running", "Note" },
        {} };
    for (const FleetResults::Run &run : *runs) {
        QVariantList row { run.id, run.plan, run.started, run.ended, run.rows() };
        for (const State state : FleetRunner::resultStates())
            row.append(run.results.value(FleetRunner::stateName(state)));
        row.append(run.note);
        table.rows.append(row);
    }
    session.printText(TableWriter::text(table, arguments));
    return ExitSuccess;
}

// The radio options that every fleet-row child gets as the fleet command got them (the backup
// switch goes with the settings).
QStringList radioArguments(const Arguments &arguments)
{
    QStringList passed;
    for (const char *option : { "--pulse", "--baud" }) {
        if (arguments.has(QLatin1String(option)))
            passed << QLatin1String(option) << arguments.value(QLatin1String(option));
    }
    if (arguments.has(QStringLiteral("--no-power")))
        passed << QStringLiteral("--no-power");
    return passed;
}

} // namespace

namespace FleetCommands {

int fleet(CliSession &session, const Arguments &arguments)
{
    if (arguments.has(QStringLiteral("--runs")))
        return listRuns(session, arguments);
    if (const auto wrong = RadioRun(session, arguments, FleetChild::Command).checkOptions())
        return *wrong;
    QString error;
    const auto plan = FleetPlan::read(arguments.value(QStringLiteral("--plan")), error);
    if (!plan)
        return session.fail(error);
    if (const QString twice = plan->portNamedTwice(portIdentity); !twice.isEmpty())
        return session.fail(twice);
    QString dir;
    SetupDatabase *database = session.database();
    if (!database || !session.dataDirectory(dir))
        return ExitFailure;
    for (const FleetPlanRow &row : plan->rows) {
        if (!SetupRecords(*database, session.dialogs()).setupExists(row.setupId))
            return session.fail(text(Text::PlanSetupMissing).arg(plan->path).arg(row.line).arg(row.setupId));
    }
    QList<FleetPlanRow> rows = plan->rows;
    if (arguments.has(QStringLiteral("--resume"))) {
        const auto last = FleetResults(*database).latest(plan->path, error);
        if (!last)
            return session.fail(text(Text::ResultsNotRead).arg(error));
        rows = FleetRecord::rowsToResume(plan->rows, *last);
        if (rows.isEmpty()) {
            session.printOut(text(Text::NothingToResume));
            return ExitSuccess;
        }
    }

    FleetRunner::Settings settings;
    settings.program = QCoreApplication::applicationFilePath();
    settings.dataDirectory = dir;
    settings.database = database->location().argument();
    settings.backupBeforeWrite = !arguments.has(QStringLiteral("--no-backup"));
    settings.radioArguments = radioArguments(arguments);
    settings.jobs = arguments.has(QStringLiteral("--jobs")) ? int(arguments.number(QStringLiteral("--jobs"))) : 0;
    settings.continuous = arguments.has(QStringLiteral("--continuous"));
    FleetRunner runner(rows, settings);
    FleetRecord record(runner, *database, plan->path);
    record.onError = [&session](const QString &message) { session.fail(message); };
    if (!record.begin())
        return ExitFailure;
    FleetConsole console(runner);
    record.onError
        = [&console](const QString &message) { console.printError(QStringLiteral("corvane-cli: ") + message); };
    console.onWriteError = [&record](const QString &note) { record.addNote(note); };

    // A write to a pipe that nobody reads any more fails and is noted (FleetConsole), to the end
    // of the process: the radios of the run are not left half written. The children get the
    // default back from QProcess.
    std::signal(SIGPIPE, SIG_IGN);
    InterruptWatch interrupts;
    int stoppedBy = 0;
    interrupts.first = [&](int signal) {
        stoppedBy = signal;
        record.addNote(text(Text::InterruptedBy).arg(InterruptWatch::signalName(signal)));
        runner.interrupt(signal);
    };
    interrupts.again = [&runner](int signal) { runner.interrupt(signal); };
    QEventLoop loop;
    QObject::connect(&runner, &FleetRunner::finished, &loop, &QEventLoop::quit);
    runner.start();
    if (runner.isRunning())
        loop.exec();
    console.printSummary();
    record.end();
    if (stoppedBy != 0)
        return ExitSignal + stoppedBy;
    return runner.allPassed() ? ExitSuccess : ExitFailure;
}

// A row of a fleet run (--run, --line): the fleet command that runs it holds its standard input
// open and reads its standard output. Should the fleet command go (kill -9 too), the input ends
// and the row is cut as on SIGHUP; a write to the output that nobody reads fails and ends
// nothing; and the row keeps its own result with the run.
int fleetRow(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "fleet");
    if (const auto wrong = run.checkOptions())
        return *wrong;
    const bool supervised = arguments.has(QLatin1String(FleetChild::Run));
    if (supervised)
        std::signal(SIGPIPE, SIG_IGN);
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    const auto result = [&](const char *outcome, const QString &message) {
        QStringList fields { QLatin1String(FleetChild::ResultLine), QLatin1String(outcome) };
        if (!message.isEmpty())
            fields << oneLine(message);
        session.printOut(fields.join(Tab));
        std::fflush(stdout);
        if (!supervised || !database)
            return;
        const qint64 runId = arguments.number(QLatin1String(FleetChild::Run));
        FleetResults::Row row;
        row.line = int(arguments.number(QLatin1String(FleetChild::Line)));
        row.result = QLatin1String(outcome);
        row.message = oneLine(message);
        QString error;
        if (!FleetResults(*database).store(runId, row, error))
            session.fail(text(Text::ResultNotKept).arg(runId).arg(error));
    };
    if (!database) {
        result(FleetChild::Failed, session.lastFailure());
        return ExitFailure;
    }
    if (!session.buildImage(*database, id, false)) {
        result(FleetChild::Failed, text(CliMessages::NotBuilt).arg(CliMessages::imageKind(false)).arg(id));
        return ExitFailure;
    }

    bool supervisorGone = false;
    std::unique_ptr<QSocketNotifier> supervisor;
    if (supervised) {
        supervisor = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(supervisor.get(), &QSocketNotifier::activated, supervisor.get(), [&] {
            char byte = 0;
            if (const ssize_t n = ::read(STDIN_FILENO, &byte, 1); n > 0 || (n < 0 && errno == EINTR))
                return;
            supervisor->setEnabled(false);
            supervisorGone = true;
            run.interrupt(SIGHUP, text(Text::SupervisorGone));
        });
    }
    FleetRow row(run.radio(), *database, id);
    // What the radio holds when the row was cut.
    const auto cut = [&] {
        const QString where = row.progress().cutText();
        return supervisorGone ? text(Text::SupervisorGone) + QStringLiteral("; ") + where : where;
    };
    run.setSwitchedOnByHand(arguments.has(QLatin1String(FleetChild::WaitForRadio)));
    if (const auto failed = run.start()) {
        const bool interrupted = run.interrupted();
        const QString message = interrupted ? cut() : run.messages().join(QStringLiteral(" | "));
        run.logged(*failed);
        result(interrupted ? FleetChild::Interrupted : FleetChild::Failed, message);
        return *failed;
    }
    row.onProgress = [&](const FleetRow::Progress &progress) {
        session.printOut((QStringList { QLatin1String(FleetChild::StateLine) } + progress.fields()).join(Tab));
        std::fflush(stdout);
    };
    const FleetRow::Outcome outcome = row.run(arguments.value(QStringLiteral("--expect")));
    const bool interrupted = outcome == FleetRow::Outcome::Failed && run.interrupted();
    QString message;
    if (interrupted) {
        message = cut();
        run.note(row.message());
    } else if (outcome != FleetRow::Outcome::Passed) {
        QStringList shown = run.messages();
        message = shown.isEmpty() ? row.message()
                                  : row.message() + QStringLiteral(": ") + shown.join(QStringLiteral(" | "));
        run.note(row.message());
    }
    run.audit().setVersion(row.writtenVersion());
    const EepromImages::Bytes *image = row.wrote() ? run.audit().written(false) : nullptr;
    if (!image && outcome == FleetRow::Outcome::Skipped)
        image = &row.before();
    const int status = run.logged(outcome == FleetRow::Outcome::Passed ? ExitSuccess : ExitFailure, image);
    result(interrupted                              ? FleetChild::Interrupted
            : outcome == FleetRow::Outcome::Passed  ? FleetChild::Passed
            : outcome == FleetRow::Outcome::Skipped ? FleetChild::Skipped
                                                    : FleetChild::Failed,
        message);
    return status;
}

} // namespace FleetCommands
