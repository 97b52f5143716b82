// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioLogCommand.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "RadioLog.h"
#include "TableWriter.h"

#include <cstdio>

namespace {

// DATE as YYYY-MM-DD (midnight UTC) or an ISO 8601 time (UTC unless it names its offset).
std::optional<QDateTime> parseDate(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // Midnight in local time for now; the step below makes it midnight UTC.
        time = QDateTime(date, QTime(0, 0));
    }
    // Text without an offset is parsed as local time. setTimeSpec() keeps the clock reading and
    // only changes its zone, so 2024-05-01T10:00:00 means 10:00 UTC wherever the command runs.
    // With Z or +02:00 the time is not LocalTime and stays as parsed.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

// The date of an option, printing why not when it is none.
std::optional<QDateTime> dateOption(const Arguments &arguments, const QString &option)
{
    const auto date = parseDate(arguments.value(option));
    if (!date)
        std::fprintf(stderr, "corvane-cli: %s needs a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS), not '%s'\n",
            qPrintable(option), qPrintable(arguments.value(option)));
    return date;
}

} // namespace

int listRadioLog(CliSession &session, const Arguments &arguments)
{
    std::optional<QDateTime> since;
    // The date is checked before the database is opened, so a wrong one ends with the usage status
    // and touches nothing.
    if (arguments.has(QStringLiteral("--since"))) {
        since = dateOption(arguments, QStringLiteral("--since"));
        if (!since)
            return ExitUsage;
    }
    std::optional<qint64> setup;
    if (arguments.has(Option::Setup))
        setup = arguments.number(Option::Setup);
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto entries = RadioLog(*database).entries(setup, since, error);
    // Only a missing result is a failure; an empty list still prints a table, without rows.
    if (!entries)
        return session.fail(QStringLiteral("the radio log cannot be read: %1").arg(error));

    // An ID or version of 0 or less means none and becomes a null value instead of a printed 0.
    const auto orNull = [](qint64 value) { return value > 0 ? QVariant(value) : QVariant(); };
    Table table { { "Time", "Host", "User", "Port", "Operation", "Setup", "SetupName", "Sha256", "Identity", "Result",
                      "DurationMs", "Label", "Written", "VersionSetup", "Version" },
        {} };
    // The cells must keep the order and number of the headings above. Written says something about
    // an image, so it is null in a row without an image hash.
    for (const RadioLogEntry &e : *entries)
        table.rows.append({ e.time.toString(Qt::ISODate), e.host, e.user, e.port, e.operation, orNull(e.setupId),
            e.setupName, e.imageHash, e.identity, e.result, e.durationMs, e.label,
            e.imageHash.isEmpty() ? QVariant() : QVariant(e.written), orNull(e.versionSetup), orNull(e.version) });
    session.printText(TableWriter::text(table, arguments));
    return ExitSuccess;
}

int pruneRadioLog(CliSession &session, const Arguments &arguments)
{
    const auto before = dateOption(arguments, QStringLiteral("--before"));
    if (!before)
        return ExitUsage;
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto removed = RadioLog(*database).prune(*before, error);
    // A count of 0 is a success and is printed; only a missing count is an error.
    if (!removed)
        return session.fail(QStringLiteral("the radio log was not pruned: %1").arg(error));
    session.printOut(QString::number(*removed));
    return ExitSuccess;
}
