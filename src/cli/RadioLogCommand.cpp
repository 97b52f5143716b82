#include "RadioLogCommand.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "RadioLog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

const QStringList Columns { QStringLiteral("time"), QStringLiteral("host"), QStringLiteral("user"),
    QStringLiteral("port"), QStringLiteral("operation"), QStringLiteral("setup"), QStringLiteral("setup_name"),
    QStringLiteral("sha256"), QStringLiteral("identity"), QStringLiteral("result"), QStringLiteral("duration_ms") };

QStringList cells(const RadioLogEntry &e)
{
    return { e.time.toString(Qt::ISODate), e.host, e.user, e.port, e.operation,
        e.setupId > 0 ? QString::number(e.setupId) : QString(), e.setupName, e.imageHash, e.identity, e.result,
        QString::number(e.durationMs) };
}

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString tsvField(QString field)
{
    for (QChar &c : field) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return field;
}

// DATE as YYYY-MM-DD (midnight UTC) or an ISO 8601 time (UTC unless it names its offset).
std::optional<QDateTime> parseDate(const QString &text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        time = QDateTime(date, QTime(0, 0));
    }
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

void print(const QString &text) { std::fputs(text.toUtf8().constData(), stdout); }

} // namespace

int listRadioLog(CliSession &session, const Arguments &arguments)
{
    const QString format = arguments.has(QStringLiteral("--format")) ? arguments.value(QStringLiteral("--format"))
                                                                     : QStringLiteral("tsv");
    if (format != QLatin1String("tsv") && format != QLatin1String("csv") && format != QLatin1String("json")) {
        std::fprintf(stderr, "corvane-cli: --format must be tsv, csv or json, not '%s'\n", qPrintable(format));
        return ExitUsage;
    }
    std::optional<QDateTime> since;
    if (arguments.has(QStringLiteral("--since"))) {
        since = parseDate(arguments.value(QStringLiteral("--since")));
        if (!since) {
            std::fprintf(stderr, "corvane-cli: --since needs a date (YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS), not '%s'\n",
                qPrintable(arguments.value(QStringLiteral("--since"))));
            return ExitUsage;
        }
    }
    std::optional<qint64> setup;
    if (arguments.has(Option::Setup))
        setup = arguments.number(Option::Setup);
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto entries = RadioLog(*database).entries(setup, since, error);
    if (!entries)
        return session.fail(QStringLiteral("the radio log cannot be read: %1").arg(error));

    if (format == QLatin1String("json")) {
        QJsonArray rows;
        for (const RadioLogEntry &e : *entries) {
            QJsonObject row;
            const QStringList values = cells(e);
            for (int c = 0; c < Columns.size(); ++c)
                row.insert(Columns[c], values[c]);
            row.insert(QStringLiteral("setup"), e.setupId > 0 ? QJsonValue(e.setupId) : QJsonValue());
            row.insert(QStringLiteral("duration_ms"), e.durationMs);
            rows.append(row);
        }
        print(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Indented)));
        return ExitSuccess;
    }
    const bool csv = format == QLatin1String("csv");
    const auto line = [csv](const QStringList &values) {
        QStringList fields;
        for (const QString &v : values)
            fields.append(csv ? csvField(v) : tsvField(v));
        print(fields.join(csv ? QLatin1Char(',') : QLatin1Char('\t')) + QLatin1Char('\n'));
    };
    line(Columns);
    for (const RadioLogEntry &e : *entries)
        line(cells(e));
    return ExitSuccess;
}
