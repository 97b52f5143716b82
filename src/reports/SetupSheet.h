// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPagedPaintDevice;
class QPageSize;

// The setup report as a printed sheet: its lines in a fixed-width font with the tab stops of
// the report window, on as many pages of A4 or Letter as they fill, with margins that every
// printer can print. It is laid out with fonts, so it needs a QGuiApplication.
namespace SetupSheet {

enum class Paper { A4, Letter };

// A file name that asks for the sheet: one ending in ".pdf" (case ignored).
bool isPdfName(const QString &path);

// "a4" or "letter" (case ignored); none for another name.
std::optional<Paper> paperNamed(const QString &name);
// Letter where the locale measures in inches (the US), else A4.
Paper defaultPaper();

// The sheet's title, for the print queue and the PDF's properties: "Setup NAME".
QString title(const QString &setupName);

// The page size of a paper.
QPageSize pageSize(Paper paper);

// Lays the lines out on pages of the device's page size, with the sheet's margins.
void print(const QStringList &lines, QPagedPaintDevice &device);

// Writes the sheet as a PDF file (replacing an existing one); false with the reason in error.
bool writePdf(const QStringList &lines, const QString &setupName, const QString &path, Paper paper, QString &error);

} // namespace SetupSheet
