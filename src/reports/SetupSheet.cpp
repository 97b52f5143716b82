// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupSheet.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextOption>

namespace SetupSheet {

namespace {

// The report's widest lines (84 characters with their tabs) fit within the margins of both
// papers at this size.
constexpr qreal FontPoints = 8.5;
constexpr qreal MarginMm = 15;
constexpr int TabColumns = 8;
constexpr const char *Creator = "Corvane";
constexpr const char *Title = "Setup %1";

} // namespace

QPageSize pageSize(Paper paper) { return QPageSize(paper == Paper::A4 ? QPageSize::A4 : QPageSize::Letter); }

bool isPdfName(const QString &path) { return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive); }

// trimmed() takes off the blank that an empty name leaves: "Setup " becomes "Setup".
QString title(const QString &setupName) { return QString::fromLatin1(Title).arg(setupName).trimmed(); }

std::optional<Paper> paperNamed(const QString &name)
{
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return Paper::A4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return Paper::Letter;
    return std::nullopt;
}

// QLocale counts the UK's imperial units as a system of their own, so British locales get A4.
Paper defaultPaper() { return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4; }

void print(const QStringList &lines, QPagedPaintDevice &device)
{
    device.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(FontPoints);
    QTextDocument document;
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    // Eight blanks of this font, so that a tab lands where eight characters end; measured after
    // setPointSizeF(), on which the width depends.
    option.setTabStopDistance(TabColumns * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // Set as plain text, so that a "<" or "&" in a name is printed as it stands.
    document.setPlainText(lines.join(QLatin1Char('\n')));
    // The document has no page size of its own, so print() breaks it into pages by the device's;
    // writePdf() therefore sets the paper before it calls here.
    document.print(&device);
}

bool writePdf(const QStringList &lines, const QString &setupName, const QString &path, Paper paper, QString &error)
{
    // The data goes to a temporary file that takes the place of path only at commit(); a failure
    // before that leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The inner block ends the writer's life before commit() closes and renames the file it
        // writes to.
        QPdfWriter writer(&file);
        writer.setTitle(title(setupName));
        writer.setCreator(QLatin1String(Creator));
        writer.setPageSize(pageSize(paper));
        print(lines, writer);
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SetupSheet
