// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPrinter;
class QPushButton;
class SetupReport;
class UserDialogs;

// The window "FileName: ..." that writes a setup report into a file and shows every line on
// itself as it is written (echo mode). When writing has ended, cmdShowFile opens the file in
// the user's text editor and closes the window; cmdOk closes it; cmdPrint prints the report as a
// sheet through the print dialog, and cmdSavePdf saves that sheet as a PDF file.
class frmWriteToFile : public QWidget {
    Q_OBJECT

public:
    explicit frmWriteToFile(UserDialogs &dialogs, QWidget *parent = nullptr);

    // Writes the report into fileName with placeholders for empty fields: the caption becomes
    // "FileName: " + the name, "Open File: " + the name is shown, then every line, then "End".
    // A failure is shown as a message and leaves cmdShowFile hidden; false then.
    bool writeReport(const SetupReport &report, const QString &fileName);

    QString fileName() const { return m_fileName; }
    // The lines shown on the window.
    QStringList shownLines() const;

    bool fEcho = true;
    // Opens a file in the user's text editor (QDesktopServices::openUrl; tests replace it).
    std::function<bool(const QUrl &)> openUrl;
    // Sets up the printer for the sheet; false when the user cancelled (the print dialog; tests
    // replace it).
    std::function<bool(QPrinter &printer)> choosePrinter;
    // The PDF file to save, offered a name; empty when the user cancelled (a save dialog).
    std::function<QString(const QString &suggested)> choosePdfFile;

private:
    void print(const QString &line);
    void showFile();
    void printSheet();
    void savePdf();

    UserDialogs &m_dialogs;
    QString m_fileName;
    QStringList m_report; // the report's lines, for the sheet
    QString m_setupName;
    QPlainTextEdit *txtReport = nullptr;
    QPushButton *cmdShowFile = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdSavePdf = nullptr;
};
