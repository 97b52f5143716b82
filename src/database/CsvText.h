#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Comma-separated text as RFC 4180 has it: a field that holds the separator, a quote or a line
// break stands in quotes, with its quotes doubled.
namespace CsvText {

QString field(const QString &text, QChar separator = QLatin1Char(','));
// One record: the fields joined by the separator, without the line end.
QString record(const QStringList &fields, QChar separator = QLatin1Char(','));

} // namespace CsvText
