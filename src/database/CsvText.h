// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Comma-separated text as RFC 4180 has it: a field that holds the separator, a quote or a line
// break stands in quotes, with its quotes doubled.
namespace CsvText {

QString field(const QString &text, QChar separator = QLatin1Char(','));
// One record: the fields joined by the separator, without the line end.
QString record(const QStringList &fields, QChar separator = QLatin1Char(','));

// A record of a file with the line it begins on (from 1).
struct Record {
    QStringList fields;
    int line = 0;
};

// The records of a whole text as a spreadsheet writes it: a byte-order mark and CR LF or LF
// line ends are taken, the separator is the comma or the semicolon, whichever the first line
// holds more of outside quotes. Nothing when a quote is not closed (error says where).
std::optional<QList<Record>> parse(QString text, QString &error);

} // namespace CsvText
