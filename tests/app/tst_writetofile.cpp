// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppFixture.h"
#include "PdfText.h"
#include "RadioFeature.h"
#include "frmWriteToFile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

// Triggers the menu item that writes the current setup into a text file and checks the window that
// shows the result. Each test gets an application of its own from init(), with one setup in its
// database. The form's openUrl, choosePrinter and choosePdfFile are replaced by the tests, so no
// editor, print dialog or file dialog opens. Closing the form deletes it later from the event
// loop, which is why the tests follow it with a QPointer and QTRY_VERIFY.
class TestWriteToFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuWritesTheCurrentSetup();
    void editorsAreClosedFirst();
    void openLogTakesTheFirstHandle();
    void showFileOpensTheReport_data();
    void showFileOpensTheReport();
    void fileThatCannotBeWrittenIsShown();
    void printAndSaveAsPdf();

private:
    // Null when the menu item is missing or disabled. Triggering runs the command before it
    // returns, so the form can be looked up right afterwards.
    frmWriteToFile *writeReport()
    {
        QAction *item = fixture->child<QAction>("mnuOptWriteToFile");
        if (!item || !item->isEnabled())
            return nullptr;
        item->trigger();
        return fixture->child<frmWriteToFile>("frmWriteToFile");
    }
    // The lines without their line ends. The last CR LF is cut off first, because splitting
    // "A\r\nB\r\n" would otherwise give an empty third line. A file that cannot be opened gives an
    // empty list.
    QStringList fileLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    std::unique_ptr<AppFixture> fixture;
};

// The setup is added before the application starts, so Alpha is there to be the current record
// when a test triggers the menu.
void TestWriteToFile::init()
{
    fixture = std::make_unique<AppFixture>();
    QVERIFY(fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("First")));
    QVERIFY(fixture->start());
}

void TestWriteToFile::cleanup() { fixture.reset(); }

void TestWriteToFile::menuWritesTheCurrentSetup()
{
    frmWriteToFile *form = writeReport();
    QVERIFY(form);
    const QString path = fixture->filePath(QStringLiteral("File1.TXT"));
    QCOMPARE(form->fileName(), path);
    QCOMPARE(form->windowTitle(), QStringLiteral("FileName: ") + QDir::toNativeSeparators(path));
    QVERIFY(form->isVisible());

    const QStringList written = fileLines(path);
    QVERIFY(written.size() > 100);
    QCOMPARE(written[1], QStringLiteral("Name:\tAlpha"));
    QCOMPARE(written[2], QStringLiteral("Desc:\tFirst"));
    QCOMPARE(written[4], QStringLiteral("Made:\t") + fixture->window()->windowTitle());
    // The window shows the file's name, every line as written, then "End".
    const QStringList shown = form->shownLines();
    QCOMPARE(shown.first(), QStringLiteral("Open File: ") + QDir::toNativeSeparators(path));
    QCOMPARE(shown.mid(1, written.size()), written);
    QCOMPARE(shown.last(), QStringLiteral("End"));
    // The two extra lines are the heading with the file name and the closing "End".
    QCOMPARE(shown.size(), written.size() + 2);

    QVERIFY(form->findChild<QPushButton *>(QStringLiteral("cmdShowFile"))->isVisible());
    auto *ok = form->findChild<QPushButton *>(QStringLiteral("cmdOk"));
    QVERIFY(ok->isVisible());
    // The pointer turns null when the form is really deleted. That happens after click() has
    // returned, so the check has to let the event loop run.
    QPointer<frmWriteToFile> guard(form);
    ok->click();
    QTRY_VERIFY(!guard);
    QVERIFY(fixture->dialogs.shown.isEmpty());
}

void TestWriteToFile::editorsAreClosedFirst()
{
    // A plain window plays the editor. Registering it makes the main window close it before the
    // report is written; it is hidden but not deleted, which the check below tells apart.
    QPointer<QWidget> editor = new QWidget(fixture->window(), Qt::Window);
    fixture->window()->registerWindow(editor);
    editor->show();
    frmWriteToFile *first = writeReport();
    QVERIFY(first);
    QVERIFY(editor && !editor->isVisible());
    // A second report replaces the first window.
    QPointer<frmWriteToFile> guard(first);
    QVERIFY(writeReport());
    QTRY_VERIFY(!guard);
    QCOMPARE(fixture->window()->findChildren<frmWriteToFile *>().size(), 1);
}

void TestWriteToFile::openLogTakesTheFirstHandle()
{
    RadioFeature *radio = RadioFeature::of(*fixture->window());
    QVERIFY(radio);
    const QString log = fixture->filePath(QStringLiteral("traffic.log"));
    // The open log occupies the first file number, so the report becomes File2.TXT. Once the log
    // is closed, the number is free again and the next report is File1.TXT.
    radio->log().OpenLogFile([log] { return log; });
    QVERIFY(radio->log().isOpen());

    frmWriteToFile *form = writeReport();
    QVERIFY(form);
    const QString path = fixture->filePath(QStringLiteral("File2.TXT"));
    QCOMPARE(form->windowTitle(), QStringLiteral("FileName: ") + QDir::toNativeSeparators(path));
    QVERIFY(QFile::exists(path));
    QVERIFY(!QFile::exists(fixture->filePath(QStringLiteral("File1.TXT"))));

    QList<QUrl> opened;
    // Returning true means that the file was opened, and the form then closes itself.
    form->openUrl = [&](const QUrl &url) {
        opened.append(url);
        return true;
    };
    QPointer<frmWriteToFile> guard(form);
    form->findChild<QPushButton *>(QStringLiteral("cmdShowFile"))->click();
    QCOMPARE(opened, QList<QUrl> { QUrl::fromLocalFile(path) });
    QTRY_VERIFY(!guard);

    radio->log().CloseLogFile();
    form = writeReport();
    QVERIFY(form);
    QCOMPARE(form->fileName(), fixture->filePath(QStringLiteral("File1.TXT")));
}

void TestWriteToFile::showFileOpensTheReport_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("opened") << true;
    QTest::newRow("no text editor") << false;
}

void TestWriteToFile::showFileOpensTheReport()
{
    QFETCH(bool, opens);
    frmWriteToFile *form = writeReport();
    QVERIFY(form);
    QList<QUrl> opened;
    form->openUrl = [&](const QUrl &url) {
        opened.append(url);
        return opens;
    };
    QPointer<frmWriteToFile> guard(form);
    form->findChild<QPushButton *>(QStringLiteral("cmdShowFile"))->click();
    QCOMPARE(opened, QList<QUrl> { QUrl::fromLocalFile(fixture->filePath(QStringLiteral("File1.TXT"))) });
    // With an editor the form goes away without a message. Without one it stays open, so the
    // report can still be read there, and an error names the file.
    if (opens) {
        QTRY_VERIFY(!guard);
        QVERIFY(fixture->dialogs.shown.isEmpty());
    } else {
        QVERIFY(guard && guard->isVisible());
        QCOMPARE(fixture->dialogs.lines(),
            QStringList { QStringLiteral("ERROR!: The report %1 cannot be opened in a text editor.")
                              .arg(QDir::toNativeSeparators(form->fileName())) });
    }
}

void TestWriteToFile::fileThatCannotBeWrittenIsShown()
{
    // A folder where the report file would be.
    QVERIFY(QDir(fixture->dataDirectory()).mkdir(QStringLiteral("File1.TXT")));
    // The folder of the same name makes opening the file fail. The form appears all the same with
    // the report's lines, but without the button that would open the file.
    frmWriteToFile *form = writeReport();
    QVERIFY(form);
    QCOMPARE(fixture->dialogs.shown.size(), 1);
    QVERIFY(fixture->dialogs.lines().first().startsWith(
        QStringLiteral("ERROR!: The report %1 was not written: ").arg(QDir::toNativeSeparators(form->fileName()))));
    QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("cmdShowFile"))->isVisible());
    QVERIFY(form->findChild<QPushButton *>(QStringLiteral("cmdOk"))->isVisible());
    QCOMPARE(form->shownLines().last(), QStringLiteral("End"));
}

// The report as a sheet: Print hands it to the printer the print dialog set up (here one that
// prints into a PDF file), Save as PDF writes it into the file chosen; both hold the report's
// lines as the window shows them.
void TestWriteToFile::printAndSaveAsPdf()
{
    frmWriteToFile *form = writeReport();
    QVERIFY(form);
    // The expected text comes from the file already written, reduced in the same way as the text
    // taken out of a PDF, so that spacing does not matter.
    const QStringList report = PdfText::simplified(fileLines(form->fileName()));
    auto *print = form->findChild<QPushButton *>(QStringLiteral("cmdPrint"));
    auto *save = form->findChild<QPushButton *>(QStringLiteral("cmdSavePdf"));
    QCOMPARE(print->text(), QStringLiteral("&Print ..."));
    QCOMPARE(save->text(), QStringLiteral("Save as P&DF ..."));
    QVERIFY(print->isVisible() && save->isVisible());

    const QString printed = fixture->filePath(QStringLiteral("printed.pdf"));
    // Returning true lets the printing go ahead with the printer as set up here. Letter paper is
    // 8.5 by 11 inches, which at 72 points an inch gives the 612 x 792 checked below.
    form->choosePrinter = [&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
    print->click();
    QCOMPARE(PdfText::lines(printed), report);
    QCOMPARE(PdfText::pageSize(printed), QStringLiteral("612 x 792 pts (letter)"));

    const QString saved = fixture->filePath(QStringLiteral("sheet.pdf"));
    QString offered;
    // The form passes in a suggested name, made from the setup's name, and writes to the path
    // returned. An empty path means cancelled, which the end of the test uses.
    form->choosePdfFile = [&](const QString &suggested) {
        offered = suggested;
        return saved;
    };
    save->click();
    QCOMPARE(offered, QStringLiteral("Alpha.pdf"));
    QCOMPARE(PdfText::lines(saved), report);

    // Cancelled, nothing is printed or written.
    QVERIFY(QFile::remove(saved));
    // The earlier file was removed just above, so a file found after this click could only have
    // been written by it.
    form->choosePdfFile = [](const QString &) { return QString(); };
    save->click();
    QVERIFY(!QFile::exists(saved));
    QVERIFY(fixture->dialogs.shown.isEmpty());
}

QTEST_MAIN(TestWriteToFile)
#include "tst_writetofile.moc"
