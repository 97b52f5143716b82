// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetCommands.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "FleetPlan.h"
#include "FleetResults.h"
#include "FleetRow.h"
#include "FleetRunner.h"
#include "RadioRun.h"
#include "SetupRecords.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

using CliMessages::text;
using State = FleetRunner::State;

namespace Text {
constexpr const char *PlanSetupMissing = "%1: line %2: there is no setup with ID %3";
constexpr const char *ResultsNotRead = "the results of the last run were not read: %1";
constexpr const char *ResultNotStored = "the result of line %1 was not stored: %2";
constexpr const char *NothingToResume = "every row of the plan passed in its last run";
constexpr const char *ChangeRadio = "%1: put the next radio on the cable (%2, line %3) and press Enter";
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
// input, and the summary; each row's result is kept for --resume.
class FleetConsole : public QObject {
public:
    FleetConsole(FleetRunner &runner, CliSession &session, FleetResults &results)
        : m_runner(runner), m_session(session), m_results(results), m_live(isatty(fileno(stdout)))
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

private:
    void rowFinished(int row);
    void askForRadio(const QString &port, int nextRow);
    void readAnswers();
    // Prints above the status lines.
    void print(std::FILE *stream, const QString &line);
    void clearStatus();
    void drawStatus();

    FleetRunner &m_runner;
    CliSession &m_session;
    FleetResults &m_results;
    bool m_live;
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
    QString error;
    const FleetResults::Row stored { row.port, QString::number(row.setupId), row.expect, row.label,
        FleetRunner::stateName(status.state), status.message };
    if (!m_results.store(row.line, stored, error))
        print(stderr, QStringLiteral("corvane-cli: ") + text(Text::ResultNotStored).arg(row.line).arg(error));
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
    drawStatus();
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
                + (status.state == State::Running ? status.activity : FleetRunner::stateName(status.state));
        }
        std::fprintf(stdout, "%s  %s\033[K\n", port.toLocal8Bit().constData(), state.toLocal8Bit().constData());
        ++m_drawn;
    }
    std::fflush(stdout);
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
    m_session.printOut(QString());
    for (const QStringList &cells : std::as_const(table)) {
        QString line;
        for (int c = 0; c < cells.size(); ++c)
            line += c + 1 < cells.size() ? cells[c].leftJustified(widths[c] + 2) : cells[c];
        m_session.printOut(line);
    }
    m_session.printOut(m_runner.summary());
}

// The rows that did not pass in the last run of the plan (or that changed since).
QList<FleetPlanRow> rowsToResume(const FleetPlan &plan, const QHash<int, FleetResults::Row> &last)
{
    QList<FleetPlanRow> rows;
    for (const FleetPlanRow &row : plan.rows) {
        const auto found = last.constFind(row.line);
        const bool passed = found != last.constEnd() && found->result == QLatin1String(FleetChild::Passed)
            && found->port == row.port && found->setup == QString::number(row.setupId) && found->expect == row.expect
            && found->label == row.label;
        if (!passed)
            rows.append(row);
    }
    return rows;
}

// The radio options that every fleet-row child gets as the fleet command got them.
QStringList radioArguments(const Arguments &arguments)
{
    QStringList passed;
    for (const char *option : { "--pulse", "--baud" }) {
        if (arguments.has(QLatin1String(option)))
            passed << QLatin1String(option) << arguments.value(QLatin1String(option));
    }
    for (const char *flag : { "--no-power", "--no-backup" }) {
        if (arguments.has(QLatin1String(flag)))
            passed << QLatin1String(flag);
    }
    return passed;
}

} // namespace

namespace FleetCommands {

int fleet(CliSession &session, const Arguments &arguments)
{
    if (const auto wrong = RadioRun(session, arguments, FleetChild::Command).checkOptions())
        return *wrong;
    QString error;
    const auto plan = FleetPlan::read(arguments.value(QStringLiteral("--plan")), error);
    if (!plan)
        return session.fail(error);
    QString dir;
    SetupDatabase *database = session.database();
    if (!database || !session.dataDirectory(dir))
        return ExitFailure;
    for (const FleetPlanRow &row : plan->rows) {
        if (!SetupRecords(*database, session.dialogs()).setupExists(row.setupId))
            return session.fail(text(Text::PlanSetupMissing).arg(plan->path).arg(row.line).arg(row.setupId));
    }
    FleetResults results(*database, plan->path);
    QList<FleetPlanRow> rows = plan->rows;
    if (arguments.has(QStringLiteral("--resume"))) {
        const auto last = results.load(error);
        if (!last)
            return session.fail(text(Text::ResultsNotRead).arg(error));
        rows = rowsToResume(*plan, *last);
        if (rows.isEmpty()) {
            session.printOut(text(Text::NothingToResume));
            return ExitSuccess;
        }
    }

    FleetRunner::Settings settings;
    settings.program = QCoreApplication::applicationFilePath();
    settings.globalArguments = { QStringLiteral("--data-dir"), dir, QStringLiteral("--no") };
    settings.radioArguments = radioArguments(arguments);
    settings.jobs = arguments.has(QStringLiteral("--jobs")) ? int(arguments.number(QStringLiteral("--jobs"))) : 0;
    settings.continuous = arguments.has(QStringLiteral("--continuous"));
    FleetRunner runner(rows, settings);
    FleetConsole console(runner, session, results);
    QEventLoop loop;
    QObject::connect(&runner, &FleetRunner::finished, &loop, &QEventLoop::quit);
    runner.start();
    if (runner.isRunning())
        loop.exec();
    console.printSummary();
    return runner.allPassed() ? ExitSuccess : ExitFailure;
}

int fleetRow(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "fleet");
    if (const auto wrong = run.checkOptions())
        return *wrong;
    const auto result = [&](const char *outcome, const QString &message) {
        QStringList fields { QLatin1String(FleetChild::ResultLine), QLatin1String(outcome) };
        if (!message.isEmpty())
            fields << oneLine(message);
        session.printOut(fields.join(Tab));
        std::fflush(stdout);
    };
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database) {
        result(FleetChild::Failed, session.lastFailure());
        return ExitFailure;
    }
    if (!session.buildImage(*database, id, false)) {
        result(FleetChild::Failed, text(CliMessages::NotBuilt).arg(CliMessages::imageKind(false)).arg(id));
        return ExitFailure;
    }
    run.setSwitchedOnByHand(arguments.has(QLatin1String(FleetChild::WaitForRadio)));
    if (const auto failed = run.start()) {
        const QString message = run.messages().join(QStringLiteral(" | "));
        run.logged(*failed);
        result(FleetChild::Failed, message);
        return *failed;
    }
    FleetRow row(run.radio(), *database, id);
    row.onState = [&](const QString &state) {
        session.printOut(QLatin1String(FleetChild::StateLine) + Tab + state);
        std::fflush(stdout);
    };
    const FleetRow::Outcome outcome = row.run(arguments.value(QStringLiteral("--expect")));
    QString message;
    if (outcome != FleetRow::Outcome::Passed) {
        QStringList shown = run.messages();
        message = shown.isEmpty() ? row.message()
                                  : row.message() + QStringLiteral(": ") + shown.join(QStringLiteral(" | "));
        run.note(row.message());
    }
    const EepromImages::Bytes *image = row.wrote() ? run.audit().written(false) : nullptr;
    if (!image && outcome == FleetRow::Outcome::Skipped)
        image = &row.before();
    const int status = run.logged(outcome == FleetRow::Outcome::Passed ? ExitSuccess : ExitFailure, image);
    result(outcome == FleetRow::Outcome::Passed     ? FleetChild::Passed
            : outcome == FleetRow::Outcome::Skipped ? FleetChild::Skipped
                                                    : FleetChild::Failed,
        message);
    return status;
}

} // namespace FleetCommands
