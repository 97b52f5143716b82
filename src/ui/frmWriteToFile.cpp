// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmWriteToFile.h"

#include "SetupReport.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Text {
constexpr const char *Caption = "FileName: ";
constexpr const char *OpenFile = "Open File: ";
constexpr const char *End = "End";
constexpr const char *ShowFile = "&Show File";
constexpr const char *Ok = "&OK";
constexpr const char *NotWritten = "The report %1 was not written: %2";
constexpr const char *NotOpened = "The report %1 cannot be opened in a text editor.";
} // namespace Text

QString text(const char *s) { return QString::fromLatin1(s); }

constexpr int ShownColumns = 84;
constexpr int ShownLines = 32;

} // namespace

frmWriteToFile::frmWriteToFile(UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), openUrl(&QDesktopServices::openUrl), m_dialogs(dialogs),
      txtReport(new QPlainTextEdit(this)), cmdShowFile(new QPushButton(text(Text::ShowFile), this)),
      cmdOk(new QPushButton(text(Text::Ok), this))
{
    setObjectName(QStringLiteral("frmWriteToFile"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtReport->setObjectName(QStringLiteral("txtReport"));
    txtReport->setReadOnly(true);
    txtReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(txtReport->font());
    txtReport->setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
    txtReport->setMinimumSize(
        ShownColumns * metrics.horizontalAdvance(QLatin1Char(' ')), ShownLines * metrics.lineSpacing());
    cmdShowFile->setObjectName(QStringLiteral("cmdShowFile"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    // Both buttons appear when writing has ended.
    cmdShowFile->setVisible(false);
    cmdOk->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShowFile);
    buttons->addWidget(cmdOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtReport);
    layout->addLayout(buttons);

    connect(cmdShowFile, &QPushButton::clicked, this, &frmWriteToFile::showFile);
    connect(cmdOk, &QPushButton::clicked, this, &QWidget::close);
    centreOnScreen(this);
}

void frmWriteToFile::print(const QString &line)
{
    if (fEcho)
        txtReport->appendPlainText(line);
}

bool frmWriteToFile::writeReport(const SetupReport &report, const QString &fileName)
{
    m_fileName = fileName;
    const QString shownName = QDir::toNativeSeparators(fileName);
    setWindowTitle(text(Text::Caption) + shownName);
    txtReport->appendPlainText(text(Text::OpenFile) + shownName);
    QString error;
    const bool written = report.write(
        fileName, true, [this](const QString &line) { print(line); }, error);
    txtReport->appendPlainText(text(Text::End));
    cmdShowFile->setVisible(written);
    cmdOk->setVisible(true);
    if (!written)
        m_dialogs.showError(text(Text::NotWritten).arg(shownName, error));
    return written;
}

QStringList frmWriteToFile::shownLines() const { return txtReport->toPlainText().split(QLatin1Char('\n')); }

void frmWriteToFile::showFile()
{
    // The file is handed to the desktop as a URL, never put into a command line.
    if (!openUrl(QUrl::fromLocalFile(m_fileName))) {
        m_dialogs.showError(text(Text::NotOpened).arg(QDir::toNativeSeparators(m_fileName)));
        return;
    }
    close();
}
