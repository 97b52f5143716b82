// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvText.h"

namespace CsvText {

// Quotes only when the text needs it, judged by the separator in use: 1,5 becomes "1,5" with a
// comma but stays bare with a semicolon.
QString field(const QString &text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    QString doubled = text;
    // Doubled before the outer quotes go on, which must stay single: a"b becomes "a""b".
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString record(const QStringList &fields, QChar separator)
{
    QStringList quoted;
    for (const QString &f : fields)
        quoted.append(field(f, separator));
    return quoted.join(separator);
}

namespace {

// Looks no further than the first line break outside quotes. A tie, or a line with neither
// character, gives the comma.
QChar separatorOf(const QString &text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // A doubled quote flips the state twice, so it needs no case of its own here.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r')))
            break;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
    }
    return semicolons > commas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

std::optional<QList<Record>> parse(QString text, QString &error)
{
    // Left in place, the mark would make the first field non-empty, and a quote opening that field
    // would be taken as text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QChar separator = separatorOf(text);
    QList<Record> records;
    Record record { {}, 1 };
    QString field;
    bool quoted = false;
    bool afterQuote = false;
    int line = 1;
    int quoteLine = 0;
    // The next record takes its line number from line, so a line break must be counted before this
    // is called. A record of one empty field, as a blank line gives, is dropped.
    const auto endRecord = [&] {
        record.fields.append(field);
        field.clear();
        if (!(record.fields.size() == 1 && record.fields.first().isEmpty()))
            records.append(record);
        record = { {}, line };
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                afterQuote = true;
            } else {
                // Breaks inside quotes belong to the field but still count, so that later records
                // keep their true line numbers.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at its start; further in, as in 5" pipe, it is plain
        // text.
        if (c == QLatin1Char('"') && field.isEmpty() && !afterQuote) {
            quoted = true;
            quoteLine = line;
        } else if (c == separator) {
            record.fields.append(field);
            field.clear();
            afterQuote = false;
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            continue;
        } else if (c == QLatin1Char('\n')) {
            ++line;
            endRecord();
            afterQuote = false;
        } else {
            field += c;
        }
    }
    if (quoted) {
        error = QStringLiteral("line %1: a quote is not closed").arg(quoteLine);
        return std::nullopt;
    }
    // Takes in a last line without a line end; after a final line end it finds one empty field and
    // adds nothing.
    endRecord();
    return records;
}

} // namespace CsvText
