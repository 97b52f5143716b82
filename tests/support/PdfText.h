// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// What poppler's tools (pdftotext, pdfinfo; scripts/setup installs them) read from a PDF file.
namespace PdfText {

// The text, line by line as pdftotext -layout finds it, each line's blanks simplified, without
// empty lines and without the page numbers under the pages; empty when it cannot be read.
QStringList lines(const QString &path);
// The lines of a text the same way: blanks simplified, no empty lines.
QStringList simplified(const QStringList &text);
// pdfinfo's line "Page size:" ("612 x 792 pts (letter)") and "Pages:".
QString pageSize(const QString &path);
int pages(const QString &path);

} // namespace PdfText
