// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetResults.h"

#include "RadioLog.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"

#include <QDateTime>

#include <numeric>

namespace {

// Stores the runs of fleet plans with the results of their rows, and reads them back by plan or as
// a list of runs. beginRun writes a run and its rows in one transaction and returns the key that
// store and endRun need afterwards, while latest and runs only read. The database work runs inside
// guarded, which turns a thrown error into a text and an empty result. The times written are UTC
// texts from this helper.
QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// On success error keeps what it held before, so callers must judge by the returned optional and
// not by the text.
template<typename Result> std::optional<Result> guarded(QString &error, const std::function<Result()> &routine)
{
    try {
        return routine();
    } catch (const DatabaseError &e) {
        error = e.text;
    } catch (const FieldError &e) {
        error = e.message();
    }
    return std::nullopt;
}

} // namespace

// The values of the hash are the counts, so 3 passed and 1 failed give 4.
int FleetResults::Run::rows() const { return std::accumulate(results.cbegin(), results.cend(), 0); }

std::optional<qint64> FleetResults::beginRun(const QString &plan, const QList<Row> &rows, QString &error)
{
    return guarded<qint64>(error, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        const QString started = now();
        // The run goes in first because each row refers to it by the key returned here.
        const qint64 run = records.insert("FleetRuns",
            { { QStringLiteral("Plan"), plan }, { QStringLiteral("Started"), started },
                { QStringLiteral("Host"), RadioLog::hostName() },
                { QStringLiteral("UserName"), RadioLog::userName() } });
        for (const Row &row : rows)
            records.insert("FleetResults",
                { { QStringLiteral("RunId"), run }, { QStringLiteral("Plan"), plan },
                    { QStringLiteral("Line"), row.line }, { QStringLiteral("Port"), row.port },
                    { QStringLiteral("Setup"), row.setup }, { QStringLiteral("Expect"), row.expect },
                    { QStringLiteral("Label"), row.label }, { QStringLiteral("Result"), row.result },
                    { QStringLiteral("Message"), row.message }, { QStringLiteral("Time"), started } });
        // An insert that throws skips this commit, so a run is not kept with only part of its
        // rows.
        transaction.commit();
        return run;
    });
}

bool FleetResults::store(qint64 run, const Row &row, QString &error)
{
    return guarded<bool>(error, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        // The new result, message and time are bound first, then the run and line that pick the
        // row; the other members of row are not used.
        records.exec(SetupQueries::UpdateFleetResult, { row.result, row.message, now(), run, row.line });
        transaction.commit();
        return true;
    }).has_value();
}

bool FleetResults::endRun(qint64 run, const QString &note, QString &error)
{
    return guarded<bool>(error, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        records.exec(SetupQueries::EndFleetRun, { now(), note, run });
        transaction.commit();
        return true;
    }).has_value();
}

std::optional<QHash<int, FleetResults::Row>> FleetResults::latest(const QString &plan, QString &error)
{
    return guarded<QHash<int, Row>>(error, [&] {
        QHash<int, Row> rows;
        const RecordAccess records(m_database.connection());
        for (const FieldValues &r : records.select(SetupQueries::FleetResultsOfPlan, { plan })) {
            const int line = r.integer(QStringLiteral("Line"), 0);
            // A line that comes up twice keeps the row read last, as insert replaces the entry.
            rows.insert(line,
                { line, r.text(QStringLiteral("Port")), r.text(QStringLiteral("Setup")),
                    r.text(QStringLiteral("Expect")), r.text(QStringLiteral("Label")), r.text(QStringLiteral("Result")),
                    r.text(QStringLiteral("Message")) });
        }
        return rows;
    });
}

std::optional<QList<FleetResults::Run>> FleetResults::runs(QString &error)
{
    return guarded<QList<Run>>(error, [&] {
        const RecordAccess records(m_database.connection());
        QList<Run> runs;
        // Maps a run's key to its place in the list, so one query for the counts serves all runs.
        QHash<qint64, qsizetype> index;
        for (const FieldValues &r : records.select(SetupQueries::FleetRunsNewestFirst, {})) {
            Run run;
            run.id = r.integer(QStringLiteral("ID"), 0);
            run.plan = r.text(QStringLiteral("Plan"));
            run.started = r.text(QStringLiteral("Started"));
            run.ended = r.text(QStringLiteral("Ended"));
            run.host = r.text(QStringLiteral("Host"));
            run.user = r.text(QStringLiteral("UserName"));
            run.note = r.text(QStringLiteral("Note"));
            // Taken before the append, when the size equals the place the run is about to get: 0
            // for the first.
            index.insert(run.id, runs.size());
            runs.append(run);
        }
        for (const FieldValues &r : records.select(SetupQueries::FleetResultCounts, {})) {
            const auto found = index.constFind(r.integer(QStringLiteral("RunId"), 0));
            // Counts of a run that the first query did not return are passed over.
            if (found != index.cend())
                runs[*found].results.insert(r.text(QStringLiteral("Result")), r.integer(QStringLiteral("Number"), 0));
        }
        return runs;
    });
}
