// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupCommands.h"

#include "ChannelCsv.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "DeletedSetups.h"
#include "SetupEdit.h"
#include "SetupFields.h"
#include "SetupJson.h"
#include "TableWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QString OutOption = QStringLiteral("--out");
const QString InOption = QStringLiteral("--in");

// The rows of the setup's object in the order show prints them, each with its heading:
// "List", "Channels.0", "RxExt.0.1".
QList<QPair<QString, QJsonObject>> headedRows(const QJsonObject &setup)
{
    QList<QPair<QString, QJsonObject>> rows;
    for (const char *table : { "List", "Tx", "Dial", "Scan" }) {
        if (setup.value(QLatin1String(table)).isObject())
            rows.append({ QLatin1String(table), setup.value(QLatin1String(table)).toObject() });
    }
    for (const char *table : { "Channels", "RxExt", "TxExt" }) {
        const bool channels = qstrcmp(table, "Channels") == 0;
        for (const QJsonValue &value : setup.value(QLatin1String(table)).toArray()) {
            const QJsonObject row = value.toObject();
            QString heading = QLatin1String(table) + QLatin1Char('.')
                + row.value(channels ? "Channel" : "Ch").toVariant().toString();
            if (!channels)
                heading += QLatin1Char('.') + row.value("Type").toVariant().toString();
            rows.append({ heading, row });
        }
    }
    return rows;
}

QString valueText(const QJsonValue &value)
{
    if (value.isNull())
        return {};
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString showText(const QJsonObject &setup)
{
    QString out;
    for (const auto &[heading, row] : headedRows(setup)) {
        out += heading + QLatin1Char('\n');
        const QString table = heading.section(QLatin1Char('.'), 0, 0);
        for (auto it = row.begin(); it != row.end(); ++it) {
            QString line = QStringLiteral("  ") + it.key().leftJustified(18) + valueText(it.value());
            const auto rule = SetupFields::ruleOf(table, it.key());
            if (rule && *rule->unit && !it.value().isNull())
                line += QLatin1Char(' ') + QLatin1String(rule->unit);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out += line + QLatin1Char('\n');
        }
    }
    return out;
}

std::optional<QJsonObject> readSetup(CliSession &session, qint64 id)
{
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return std::nullopt;
    QString error;
    const auto setup = SetupJson::read(*database, id, error);
    if (!setup)
        session.fail(error);
    return setup;
}

} // namespace

namespace SetupCommands {

int show(CliSession &session, const Arguments &arguments)
{
    const auto setup = readSetup(session, arguments.number(Option::Setup));
    if (!setup)
        return ExitFailure;
    if (arguments.value(Option::Format) == QLatin1String("json"))
        session.printText(QString::fromUtf8(QJsonDocument(*setup).toJson(QJsonDocument::Indented)));
    else
        session.printText(showText(*setup));
    return ExitSuccess;
}

int set(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    QString error;
    if (!SetupEdit(*database, id).apply(arguments.positional, error))
        return session.fail(error + QStringLiteral("; setup %1 is unchanged").arg(id));
    return ExitSuccess;
}

int exportSetup(CliSession &session, const Arguments &arguments)
{
    const auto setup = readSetup(session, arguments.number(Option::Setup));
    if (!setup)
        return ExitFailure;
    const QString path = arguments.value(OutOption);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(*setup).toJson(QJsonDocument::Indented)) < 0
        || !file.commit())
        return session.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return ExitSuccess;
}

int importSetup(CliSession &session, const Arguments &arguments)
{
    const QString path = arguments.value(InOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return session.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return session.fail(QStringLiteral("%1: not JSON at byte %2: %3")
                                .arg(path)
                                .arg(parseError.offset)
                                .arg(parseError.errorString()));
    if (!document.isObject())
        return session.fail(QStringLiteral("%1: $: an object is needed").arg(path));
    const qint64 into = arguments.has(Option::Setup) ? arguments.number(Option::Setup) : 0;
    SetupDatabase *database = into ? session.setupDatabase(into) : session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto id = SetupJson::write(*database, document.object(), into, error);
    if (!id)
        return session.fail(QStringLiteral("%1: %2; nothing was imported").arg(path, error));
    if (!into)
        session.printOut(QString::number(*id));
    return ExitSuccess;
}

int channels(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    QString error;
    if (arguments.has(OutOption)) {
        const QString path = arguments.value(OutOption);
        const auto text = ChannelCsv::write(*database, id, error);
        if (!text)
            return session.fail(error);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text->toUtf8()) < 0 || !file.commit())
            return session.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return ExitSuccess;
    }
    const QString path = arguments.value(InOption);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return session.fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    if (!ChannelCsv::read(*database, id, QString::fromUtf8(file.readAll()), error))
        return session.fail(QStringLiteral("%1: %2; the channels of setup %3 are unchanged").arg(path, error).arg(id));
    return ExitSuccess;
}

int deleted(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto entries = DeletedSetups::list(*database, error);
    if (!entries)
        return session.fail(error);
    Table table { { "Nr", "Time", "ID", "Name" }, {} };
    for (const DeletedSetups::Entry &e : *entries)
        table.rows.append({ e.nr, e.time, e.setupId, e.name });
    session.printText(TableWriter::text(table, arguments));
    return ExitSuccess;
}

int undelete(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto id = DeletedSetups::restore(*database, arguments.number(QStringLiteral("--id")), error);
    if (!id)
        return session.fail(error);
    session.printOut(QString::number(*id));
    return ExitSuccess;
}

bool warnOffRaster(CliSession &session, qint64 setupId)
{
    const auto setup = readSetup(session, setupId);
    if (!setup)
        return false;
    const SetupFields::Band band = SetupFields::bandOf(setup->value(QStringLiteral("List")).toObject().toVariantMap());
    for (const QJsonValue &value : setup->value(QStringLiteral("Channels")).toArray()) {
        const QJsonObject row = value.toObject();
        for (const char *field : { "Rx", "Tx" }) {
            const double kHz = row.value(QLatin1String(field)).toDouble();
            if (kHz <= 0 || band.rasterKHz <= 0 || SetupFields::isOnRaster(kHz, band))
                continue;
            session.dialogs().printError(
                QStringLiteral("corvane-cli: warning: Channels.%1: %2; the radio gets %3 kHz")
                    .arg(valueText(row.value(QStringLiteral("Channel"))),
                        SetupFields::checkChannelFrequency(QLatin1String(field), kHz, band),
                        SetupFields::frequencyText(SetupFields::frequencyOnRaster(kHz, band))));
        }
    }
    return true;
}

} // namespace SetupCommands
