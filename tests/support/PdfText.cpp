// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>

namespace PdfText {

namespace {

// Turns the output of pdfinfo and pdftotext into values that a test can compare. Both tools go
// through run, which blocks until the program ends and gives an empty string, after a warning,
// when it cannot start, takes over 60 seconds, crashes or exits with a code other than 0. That
// emptiness passes on: lines gives an empty list, pageSize an empty string and pages 0.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString info(const QString &path, const QString &key)
{
    for (const QString &line : run(QStringLiteral("pdfinfo"), { path }).split(QLatin1Char('\n'))) {
        // The colon belongs to the match and is cut off with the key: "Pages:  3" gives "3".
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

} // namespace

QStringList simplified(const QStringList &text)
{
    QStringList result;
    for (const QString &line : text) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            result.append(s);
    }
    return result;
}

QStringList lines(const QString &path)
{
    static const QRegularExpression pageNumber(QStringLiteral("^[0-9]+$"));
    QStringList result;
    const QString text = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    for (const QString &line : simplified(text.split(QLatin1Char('\n')))) {
        const QString s = QString(line).remove(QLatin1Char('\f')).simplified();
        // A line of digits alone counts as a page number wherever it stands: "12" is dropped,
        // "12.5" stays.
        if (!s.isEmpty() && !pageNumber.match(s).hasMatch())
            result.append(s);
    }
    return result;
}

QString pageSize(const QString &path) { return info(path, QStringLiteral("Page size")); }

int pages(const QString &path) { return info(path, QStringLiteral("Pages")).toInt(); }

} // namespace PdfText
