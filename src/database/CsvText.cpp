#include "CsvText.h"

namespace CsvText {

QString field(const QString &text, QChar separator)
{
    const bool quoted = text.contains(separator) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    QString doubled = text;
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

} // namespace CsvText
