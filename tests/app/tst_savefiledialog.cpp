// SPDX-License-Identifier: GPL-3.0-or-later
// The save dialog of the program's files: the file name it offers, and the extension it adds.
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

// Works a modal file dialog from inside its own event loop and checks the path that comes back,
// then checks how free text becomes a file name. Each test takes its rows from the function of the
// same name ending in _data. The dialog call blocks the test function, so a callback queued
// beforehand reads the offered name, types and confirms; the comparisons run after the dialog has
// closed.
class TestSaveFileDialog : public QObject {
    Q_OBJECT

private slots:
    void offersTheNameAndAddsTheExtension_data();
    void offersTheNameAndAddsTheExtension();
    void namesFromText_data();
    void namesFromText();
};

void TestSaveFileDialog::offersTheNameAndAddsTheExtension_data()
{
    QTest::addColumn<QString>("typed"); // empty: the name offered is taken
    QTest::addColumn<QString>("saved");
    QTest::newRow("the name offered") << ""
                                      << "Fire Brigade.json";
    QTest::newRow("a name without extension") << "engine 1"
                                              << "engine 1.json";
    QTest::newRow("a name with another extension") << "engine.txt"
                                                   << "engine.txt";
}

void TestSaveFileDialog::offersTheNameAndAddsTheExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QString offered;
    // Queued before choose() is called, it fires once the dialog's event loop runs. Capturing
    // locals by reference works because choose() has not returned by then.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // This is the object name inside Qt's own widget dialog; a native platform dialog has no
        // such child.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        offered = name->text();
        if (!typed.isEmpty())
            name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString path
        = SaveFileDialog::choose(nullptr, QStringLiteral("Export Setup"), QStringLiteral("Fire Brigade.json"),
            QStringLiteral("Setup files (*.json);;All files (*)"), QStringLiteral("json"));
    QCOMPARE(offered, QStringLiteral("Fire Brigade.json"));
    QCOMPARE(QFileInfo(path).fileName(), saved);
}

void TestSaveFileDialog::namesFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Fire Brigade"
                           << "Fire Brigade";
    // The slash, the colon and the single backslash each become an underscore, while the blank
    // after the colon stays.
    QTest::newRow("separators") << "Fire/Brigade: A\\B"
                                << "Fire_Brigade_ A_B";
    QTest::newRow("hidden") << "..profile"
                            << "profile";
    // Blanks alone count as no name, so the fallback passed by the test is returned.
    QTest::newRow("empty") << "  "
                           << "setup";
}

void TestSaveFileDialog::namesFromText()
{
    QFETCH(QString, text);
    QTEST(SaveFileDialog::fileNameOf(text, QStringLiteral("setup")), "name");
}

QTEST_MAIN(TestSaveFileDialog)
#include "tst_savefiledialog.moc"
