// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmWriteToFile.h"

#include "Latin.h"
#include "SaveFileDialog.h"
#include "SetupReport.h"
#include "SetupSheet.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Text {
// Writes a setup report to a file, echoes its lines in a read-only text box and then offers to
// open, print or save it. The report hands over each line through a callback, which stores it as
// well as showing it. Printing and the PDF work from these stored lines and the stored setup name,
// not from the file, so writeReport() has to run before them. The desktop call and both dialogs
// sit behind replaceable function members.
constexpr const char *Caption = "FileName: ";
constexpr const char *OpenFile = "Open File: ";
constexpr const char *End = "End";
constexpr const char *ShowFile = "&Show File";
constexpr const char *Ok = "&OK";
constexpr const char *Print = "&Print ...";
// Its key is D: P belongs to Print.
constexpr const char *SavePdf = "Save as P&DF ...";
constexpr const char *PdfCaption = "Save as PDF";
constexpr const char *PdfFilter = "PDF files (*.pdf);;All files (*)";
constexpr const char *PdfSuffix = "pdf";
constexpr const char *PdfNotWritten = "The sheet %1 was not written: %2";
constexpr const char *NotWritten = "The report %1 was not written: %2";
constexpr const char *NotOpened = "The report %1 cannot be opened in a text editor.";
} // namespace Text

constexpr int ShownColumns = 84;
constexpr int ShownLines = 32;

} // namespace

frmWriteToFile::frmWriteToFile(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), openUrl(&QDesktopServices::openUrl), m_dialogs(dialogs),
      txtReport(new QPlainTextEdit(this)), cmdShowFile(new QPushButton(latin(Text::ShowFile), this)),
      cmdOk(new QPushButton(latin(Text::Ok), this)), cmdPrint(new QPushButton(latin(Text::Print), this)),
      cmdSavePdf(new QPushButton(latin(Text::SavePdf), this))
{
    choosePrinter = [this](QPrinter &printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
    choosePdfFile = [this](const QString &suggested) {
        return SaveFileDialog::choose(
            this, latin(Text::PdfCaption), suggested, latin(Text::PdfFilter), latin(Text::PdfSuffix));
    };
    setObjectName(QStringLiteral("frmWriteToFile"));
    // Closing the window also deletes it, so it must be created with new, and a pointer to it must
    // not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setReadOnly(true);
    txtReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(txtReport->font());
    // Tab stops are set in pixels, so eight columns are computed from the font set above; another
    // font would need this again.
    txtReport->setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
    txtReport->setMinimumSize(
        ShownColumns * metrics.horizontalAdvance(QLatin1Char(' ')), ShownLines * metrics.lineSpacing());
    cmdShowFile->setObjectName(QStringLiteral("cmdShowFile"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSavePdf->setObjectName(QStringLiteral("cmdSavePdf"));
    cmdOk->setDefault(true);
    // The buttons appear when writing has ended.
    for (QPushButton *button : { cmdPrint, cmdSavePdf, cmdShowFile, cmdOk })
        button->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdSavePdf);
    buttons->addStretch();
    buttons->addWidget(cmdShowFile);
    buttons->addWidget(cmdOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtReport);
    layout->addLayout(buttons);

    connect(cmdShowFile, &QPushButton::clicked, this, &frmWriteToFile::showFile);
    connect(cmdPrint, &QPushButton::clicked, this, &frmWriteToFile::printSheet);
    connect(cmdSavePdf, &QPushButton::clicked, this, &frmWriteToFile::savePdf);
    connect(cmdOk, &QPushButton::clicked, this, &QWidget::close);
    centreOnScreen(this);
}

// Stores the line even when fEcho is off, so the printed sheet does not depend on what the window
// shows.
void frmWriteToFile::print(const QString &line)
{
    m_report.append(line);
    if (fEcho)
        txtReport->appendPlainText(line);
}

bool frmWriteToFile::writeReport(const SetupReport &report, const QString &fileName)
{
    m_fileName = fileName;
    // Only the stored lines start afresh; the text box keeps its content, and another report would
    // be appended below it.
    m_report.clear();
    m_setupName = report.setupName();
    const QString shownName = QDir::toNativeSeparators(fileName);
    setWindowTitle(latin(Text::Caption) + shownName);
    // Goes straight to the text box, as does the end line, so neither becomes part of the printed
    // sheet.
    txtReport->appendPlainText(latin(Text::OpenFile) + shownName);
    QString error;
    const bool written = report.write(
        fileName, true, [this](const QString &line) { print(line); }, error);
    txtReport->appendPlainText(latin(Text::End));
    // Visibility follows the result, so a failed write also hides buttons that an earlier success
    // had shown. The OK button appears either way, so the window can be closed from it.
    for (QPushButton *button : { cmdPrint, cmdSavePdf, cmdShowFile })
        button->setVisible(written);
    cmdOk->setVisible(true);
    // Both texts go into one arg() call, which fills the places in a single pass; a "%2" within
    // the file name is therefore not replaced by the error.
    if (!written)
        m_dialogs.showError(latin(Text::NotWritten).arg(shownName, error));
    return written;
}

// Includes the opening and end lines. An empty text box gives a list with one empty string, not an
// empty list.
QStringList frmWriteToFile::shownLines() const { return txtReport->toPlainText().split(QLatin1Char('\n')); }

void frmWriteToFile::showFile()
{
    // The file is handed to the desktop as a URL, never put into a command line.
    if (!openUrl(QUrl::fromLocalFile(m_fileName))) {
        // The window stays open after a failure, so the report can still be read, printed or
        // saved.
        m_dialogs.showError(latin(Text::NotOpened).arg(QDir::toNativeSeparators(m_fileName)));
        return;
    }
    close();
}

void frmWriteToFile::printSheet()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the default paper and the user's choice
    // there comes last.
    printer.setPageSize(SetupSheet::pageSize(SetupSheet::defaultPaper()));
    printer.setDocName(SetupSheet::title(m_setupName));
    if (choosePrinter(printer)) // on the paper chosen there
        SetupSheet::print(m_report, printer);
}

void frmWriteToFile::savePdf()
{
    // The base name of the report file is passed along with the setup name; completeBaseName()
    // cuts only the last suffix, so "engine.v2.txt" gives "engine.v2".
    const QString path = choosePdfFile(SaveFileDialog::fileNameOf(m_setupName, QFileInfo(m_fileName).completeBaseName())
        + QLatin1Char('.') + latin(Text::PdfSuffix));
    // An empty path means the user cancelled, which is no error and gets no message.
    if (path.isEmpty())
        return;
    QString error;
    if (!SetupSheet::writePdf(m_report, m_setupName, path, SetupSheet::defaultPaper(), error))
        m_dialogs.showError(latin(Text::PdfNotWritten).arg(QDir::toNativeSeparators(path), error));
}
