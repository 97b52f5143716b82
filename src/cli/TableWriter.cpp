// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableWriter.h"

#include "CommandLine.h"
#include "CsvText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

enum class Format { Lines, Tsv, Csv, Json };

Format formatOf(const Arguments &arguments)
{
    if (!arguments.has(Option::Format))
        return Format::Lines;
    const QString name = arguments.value(Option::Format);
    if (name == QLatin1String("csv"))
        return Format::Csv;
    if (name == QLatin1String("json"))
        return Format::Json;
    return Format::Tsv;
}

QString tsvField(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return text;
}

QStringList texts(const QVariantList &values)
{
    QStringList list;
    for (const QVariant &v : values)
        list.append(v.toString());
    return list;
}

QString tsvLine(const QStringList &fields)
{
    QStringList escaped;
    for (const QString &f : fields)
        escaped.append(tsvField(f));
    return escaped.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

QString json(const Table &table)
{
    QJsonArray array;
    for (const QVariantList &row : table.rows) {
        QJsonObject object;
        for (qsizetype i = 0; i < table.header.size() && i < row.size(); ++i)
            object.insert(table.header[i], QJsonValue::fromVariant(row[i]));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace

namespace TableWriter {

QString text(const Table &table, const Arguments &arguments)
{
    const Format format = formatOf(arguments);
    if (format == Format::Json)
        return json(table);
    QString out;
    if (format == Format::Csv) {
        out += CsvText::record(table.header) + QLatin1String("\r\n");
        for (const QVariantList &row : table.rows)
            out += CsvText::record(texts(row)) + QLatin1String("\r\n");
        return out;
    }
    if (format == Format::Tsv)
        out += tsvLine(table.header);
    for (const QVariantList &row : table.rows)
        out += tsvLine(texts(row));
    return out;
}

} // namespace TableWriter
