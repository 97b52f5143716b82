// SPDX-License-Identifier: GPL-3.0-or-later
#include "PdfText.h"
#include "SetupFixture.h"
#include "SetupRecords.h"
#include "SetupReport.h"
#include "SetupSheet.h"

#include <QFile>
#include <QtTest>

namespace {

// Checks the setup report as text lines, as a written file and as a printable PDF sheet. Most
// tests take the realistic setup from fullSetup(), change one stored value by SQL, build the
// report anew and look for the lines that must follow from the change. Two tests compare a whole
// report with a fixture file. The maker's text and the time are constants because they go into
// each report, and a varying value would make such a comparison unrepeatable.
const QString MadeBy = QStringLiteral("Corvane v3.11 (qx40 and qx50)");
const QDateTime Time(QDate(2026, 12, 22), QTime(10, 30));

// Returns the fixture's lines without their line ends. An unreadable file gives a single line
// naming it, so the caller's comparison fails and shows the path.
QStringList expectedLines(const char *fixture)
{
    QFile file(QStringLiteral(REPORT_FIXTURES "/%1").arg(QLatin1String(fixture)));
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("cannot read ") + file.fileName() };
    QString text = QString::fromUtf8(file.readAll());
    // Without this, split() would add an empty last line. The fixture must therefore end with
    // exactly one line feed; if it had none, the last character of its text would be lost.
    text.chop(1); // the last line end
    return text.split(QLatin1Char('\n'));
}

} // namespace

// Qt Test calls init() before each test function and again before each data row, so a row's SQL
// changes are made on a fixture of its own.
class TestSetupReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void fullSetupAsFixture();
    void emptySetupHasPlaceholders();
    void withoutPlaceholdersEmptyFieldsStayEmpty();
    void callForwardSection_data();
    void callForwardSection();
    void pttOptions_data();
    void pttOptions();
    void scanSection_data();
    void scanSection();
    void scanList_data();
    void scanList();
    void channelLines_data();
    void channelLines();
    void flagsThatAreNoNumberAreOff_data();
    void flagsThatAreNoNumberAreOff();
    void fileNameUsesHandleNumber_data();
    void fileNameUsesHandleNumber();
    void fileThatCannotBeWrittenIsReported();
    void printableSheet_data();
    void printableSheet();

private:
    // Builds a new SetupReport on each call, so changes must be made in the database before
    // calling it.
    QStringList report(qint64 id, bool placeholders = true)
    {
        return SetupReport(fixture->database, id, MadeBy, Time).lines(placeholders);
    }
    // The realistic setup, with an extended duplex channel 2 on sub-bands 3 and 5 and a scan list.
    qint64 fullSetup()
    {
        const qint64 id = fixture->addSetup();
        // Channel counts from 0 in the table and from 1 in the report: Channel = 1 is the line
        // "02*". Set flags are stored as -1.
        fixture->exec(
            QStringLiteral("UPDATE Channels SET ChExt = -1, RxBn = 3, TxBn = 5 WHERE id = ? AND Channel = 1"), { id });
        // Each entry of a stored scan list ends with a slash, so this list holds 5 and then 1.
        fixture->exec(QStringLiteral("UPDATE Scan SET List = '5/1/' WHERE id = ?"), { id });
        return id;
    }

    std::unique_ptr<SetupFixture> fixture;
};

// The new fixture is built before the assignment destroys the old one, so for a moment both exist.
void TestSetupReport::init() { fixture = std::make_unique<SetupFixture>(); }

void TestSetupReport::fullSetupAsFixture()
{
    const qint64 id = fullSetup();
    const QString path = fixture->dir.filePath(QStringLiteral("File1.TXT"));
    QFile::remove(path);
    {
        // The inner block matters: its end destroys the QFile, which flushes and closes it before
        // the report opens the same path.
        QFile old(path); // an existing report is replaced
        QVERIFY(old.open(QIODevice::WriteOnly));
        // If the report were written over the old content without truncating it, leftover z
        // characters would follow a shorter report and the check of the last line end would fail.
        old.write(QByteArray(20000, 'z'));
    }
    QStringList echoed;
    QString error;
    // The callback collects the lines that write() passes on, for the comparison with the file's
    // content at the end.
    QVERIFY(SetupReport(fixture->database, id, MadeBy, Time)
                .write(
                    path, true, [&](const QString &line) { echoed.append(line); }, error));
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.endsWith("\r\n"));
    // Equal counts here and in the next check mean that each line feed and each carriage return
    // belongs to a CR LF pair; a single stray one would make its count larger.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    QString text = QString::fromUtf8(bytes);
    // Drops the last CR LF, so that split() gives no empty line at the end.
    text.chop(2);
    const QStringList written = text.split(QStringLiteral("\r\n"));

    const QStringList expected = expectedLines("full_setup.txt");
    // Comparing line by line first makes a failure show the first line that differs. The size
    // check after the loop catches lines missing or added at the end.
    for (int i = 0; i < qMin(written.size(), expected.size()); ++i)
        QCOMPARE(written[i], expected[i]);
    QCOMPARE(written.size(), expected.size());
    QCOMPARE(echoed, written);
}

void TestSetupReport::emptySetupHasPlaceholders()
{
    const auto id = SetupRecords(fixture->database, fixture->dialogs).createSetup("Empty", "Form");
    // Must come before *id below, since a setup that was not created has no id to read.
    QVERIFY(id);
    const QStringList lines = report(*id);
    const QStringList expected = expectedLines("empty_setup.txt");
    for (int i = 0; i < qMin(lines.size(), expected.size()); ++i)
        QCOMPARE(lines[i], expected[i]);
    QCOMPARE(lines.size(), expected.size());
}

// Uses the same kind of new setup as the placeholder test, but asks for lines without
// placeholders, so labels keep their tabs and separators with nothing filled in.
void TestSetupReport::withoutPlaceholdersEmptyFieldsStayEmpty()
{
    const auto id = SetupRecords(fixture->database, fixture->dialogs).createSetup("Empty", "Form");
    QVERIFY(id);
    const QStringList lines = report(*id, false);
    QVERIFY(lines.contains(QStringLiteral("Custom Name:\t\t")));
    QVERIFY(lines.contains(QStringLiteral("SW Version , Rev.:\t , ")));
    QVERIFY(lines.contains(QStringLiteral("Raster:\t\t\t")));
    // Looks for two underscores in a row because a single one marks an unticked box, as in "_
    // Ptt". The call-forward line is the one exception: its blank pattern stands for a missing
    // channel and stays even without placeholders.
    for (const QString &line : lines)
        QVERIFY2(!line.contains(QStringLiteral("__")) || line == QStringLiteral("Call Forward Channel:\t___,___._"),
            qPrintable(line));
}

// Each change is an SQL statement with one parameter, the setup's id. A missing row and a NULL
// frequency must look the same in the report.
void TestSetupReport::callForwardSection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("frequencyLine");
    QTest::addColumn<bool>("section");

    QTest::newRow("no channel 100") << "DELETE FROM Channels WHERE id = ? AND Channel = 100"
                                    << "Call Forward Channel:\t___,___._" << false;
    // A box cleared and updated stores no frequency: no call-forward channel, as in the build.
    QTest::newRow("box cleared") << "UPDATE Channels SET Tx = NULL WHERE id = ? AND Channel = 100"
                                 << "Call Forward Channel:\t___,___._" << false;
    // Zero counts as a stored frequency, unlike NULL, so the section appears.
    QTest::newRow("stored 0") << "UPDATE Channels SET Tx = 0 WHERE id = ? AND Channel = 100"
                              << "Call Forward Channel:\t000,000.0" << true;
    // Frequencies are stored in kHz. 80012.5 is split at the thousands and padded to three digits,
    // which gives 080,012.5.
    QTest::newRow("below 100 MHz") << "UPDATE Channels SET Tx = 80012.5 WHERE id = ? AND Channel = 100"
                                   << "Call Forward Channel:\t080,012.5" << true;
}

void TestSetupReport::callForwardSection()
{
    QFETCH(QString, change);
    QFETCH(QString, frequencyLine);
    QFETCH(bool, section);
    const qint64 id = fullSetup();
    // Checked because a failed statement would leave the setup unchanged, and rows that expect the
    // section could then pass for the wrong reason.
    QVERIFY(fixture->exec(change, { id }));
    const QStringList lines = report(id);
    QVERIFY(lines.contains(frequencyLine));
    QCOMPARE(lines.contains(QStringLiteral("Setup Call Forward Channel")), section);
    // The scan section follows either way.
    QVERIFY(lines.contains(QStringLiteral("Scanning Parameters")));
}

void TestSetupReport::pttOptions_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("line");

    // The line for no selection is shared by an empty field and a stored 0; exactly one of the
    // four boxes carries the x.
    const QString none = QStringLiteral("PTT:\t\t\t_ Ptt\t\t_ Ptt+HM\tx None\t\t_ HM");
    QTest::newRow("empty, as a new setup") << QVariant() << none;
    QTest::newRow("0") << QVariant(0) << none;
    QTest::newRow("1") << QVariant(1) << "PTT:\t\t\t_ Ptt\t\tx Ptt+HM\t_ None\t\t_ HM";
    QTest::newRow("3") << QVariant(3) << "PTT:\t\t\t_ Ptt\t\t_ Ptt+HM\t_ None\t\tx HM";
    // An unlisted number such as 7 marks Ptt, whereas an empty field marks None, so the two cases
    // must not be merged.
    QTest::newRow("another value") << QVariant(7) << "PTT:\t\t\tx Ptt\t\t_ Ptt+HM\t_ None\t\t_ HM";
}

// The PTT option that the transmit editor selects for the stored value.
void TestSetupReport::pttOptions()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, line);
    const qint64 id = fullSetup();
    QVERIFY(fixture->exec(QStringLiteral("UPDATE Tx SET TXNonePTTHM = ? WHERE id = ?"), { stored, id }));
    QVERIFY(report(id).contains(line));
}

void TestSetupReport::scanSection_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("section");

    QTest::newRow("no scan channel") << "UPDATE Channels SET Scn = 0 WHERE id = ?" << false;
    // Channel 100 has its scan flag set here and still gives no scan section: the call-forward
    // channel does not count as a scan channel.
    QTest::newRow("only the call-forward channel")
        << "UPDATE Channels SET Scn = CASE Channel WHEN 100 THEN -1 ELSE 0 END WHERE id = ?" << false;
    QTest::newRow("one scan channel") << "UPDATE Channels SET Scn = CASE Channel WHEN 1 THEN -1 ELSE 0 END WHERE id = ?"
                                      << true;
    // The comparison yields 1 or 0, so Scn becomes -1 for Channel 4 and 0 for the others. The
    // section appears even though that channel's Rx is NULL: the flag decides, not the frequency.
    QTest::newRow("scan channel without frequencies")
        << "UPDATE Channels SET Scn = -(Channel = 4), Rx = CASE Channel WHEN 4 THEN NULL ELSE Rx END WHERE id = ?"
        << true;
}

void TestSetupReport::scanSection()
{
    QFETCH(QString, change);
    QFETCH(bool, section);
    const qint64 id = fullSetup();
    QVERIFY(fixture->exec(change, { id }));
    const QStringList lines = report(id);
    QCOMPARE(lines.contains(QStringLiteral("Scanning Parameters")), section);
    QCOMPARE(lines.contains(QStringLiteral("xAuto Scan after power on.")), section);
    // The call-forward section is there either way, and the report ends with its separator.
    QVERIFY(lines.contains(QStringLiteral("Setup Call Forward Channel")));
    QCOMPARE(lines.last(), QString(66, QLatin1Char('-')));
}

// NULL, an empty text and "Default/" all show Default. For numbers, the comma and blank after the
// last entry are part of the expected line, because the whole line is compared. A missing last
// slash must not lose the last entry: "3/7" still lists 7.
void TestSetupReport::scanList_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("line");

    QTest::newRow("default list") << QVariant("Default/") << "Scan List\t\tDefault";
    QTest::newRow("empty") << QVariant("") << "Scan List\t\tDefault";
    QTest::newRow("null") << QVariant() << "Scan List\t\tDefault";
    QTest::newRow("one entry") << QVariant("12/") << "Scan List\t\t12, ";
    QTest::newRow("without the last slash") << QVariant("3/7") << "Scan List\t\t3, 7, ";
}

void TestSetupReport::scanList()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, line);
    const qint64 id = fullSetup();
    QVERIFY(fixture->exec(QStringLiteral("UPDATE Scan SET List = ? WHERE id = ?"), { stored, id }));
    QVERIFY(report(id).contains(line));
}

void TestSetupReport::channelLines_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");

    // An empty change leaves the setup as fullSetup() made it. The unused numbers 03 and 04 are
    // listed with dashes because channel 05 follows them; the 03 and 05 in the line of channel 2
    // are its RxBn and TxBn.
    QTest::newRow("channels 1, 2 and 5") << ""
                                         << QStringList { "01 Sim  146,012.50 00 146,012.50 00 On",
                                                "02* Dup  150,000.00 03 155,000.00 05 ----", "03 -----", "04 -----",
                                                "05 Sim  173,987.50 00 170,000.00 00 On",
                                                "Call Forward Channel:\t160,000.0" };
    QTest::newRow("nothing after the last channel")
        << "DELETE FROM Channels WHERE id = ? AND Channel = 4"
        << QStringList { "01 Sim  146,012.50 00 146,012.50 00 On", "02* Dup  150,000.00 03 155,000.00 05 ----",
               "Call Forward Channel:\t160,000.0" };
    QTest::newRow("a frequency that is no number is listed as stored")
        << "UPDATE Channels SET Rx = 'n/a' WHERE id = ? AND Channel = 0"
        << QStringList { "01 Sim  n/a 00 146,012.50 00 On", "02* Dup  150,000.00 03 155,000.00 05 ----" };
    QTest::newRow("a flag that is no number is off")
        << "UPDATE Channels SET Scn = 'maybe' WHERE id = ? AND Channel = 0"
        << QStringList { "01 Sim  146,012.50 00 146,012.50 00 ----", "02* Dup  150,000.00 03 155,000.00 05 ----" };
    // With no ordinary channel left, the call-forward line directly follows the raster line.
    QTest::newRow("only the call-forward channel")
        << "DELETE FROM Channels WHERE id = ? AND Channel < 100"
        << QStringList { "Raster:\t\t\t12,5", "Call Forward Channel:\t160,000.0" };
}

void TestSetupReport::channelLines()
{
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    const qint64 id = fullSetup();
    if (!change.isEmpty())
        QVERIFY(fixture->exec(change, { id }));
    const QStringList all = report(id);
    // Finds the first expected line, then compares as many consecutive lines as are expected. An
    // extra line in between therefore fails, which separate contains() checks would not notice.
    const qsizetype first = all.indexOf(lines.first());
    QVERIFY(first >= 0);
    QCOMPARE(all.mid(first, lines.size()), lines);
}

// A flag stored as text is shown off, whichever section it is in; the report is still made.
void TestSetupReport::flagsThatAreNoNumberAreOff_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("line");
    QTest::newRow("receive set") << "UPDATE List SET Rx1SpeakerStatus = 'maybe' WHERE ID = ?"
                                 << "_ Speaker Open\t\t_ Extern Alarm";
    // The expected line also holds the neighbouring box, still ticked, so one unreadable flag must
    // not switch off the others.
    QTest::newRow("transmit set") << "UPDATE Tx SET Tx3Ext1 = 'maybe' WHERE id = ?"
                                  << "_ Tone 1\t\tx Tone 5";
    QTest::newRow("scan") << "UPDATE Scan SET AutoScn = 'maybe' WHERE id = ?"
                          << "_Auto Scan after power on.";
}

void TestSetupReport::flagsThatAreNoNumberAreOff()
{
    QFETCH(QString, change);
    QFETCH(QString, line);
    const qint64 id = fullSetup();
    QVERIFY(fixture->exec(change, { id }));
    QVERIFY(report(id).contains(line));
}

void TestSetupReport::fileNameUsesHandleNumber_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QString>("name");
    QTest::newRow("first free handle") << 1 << "File1.TXT";
    QTest::newRow("the log holds handle 1") << 2 << "File2.TXT";
}

void TestSetupReport::fileNameUsesHandleNumber()
{
    QFETCH(int, handle);
    QFETCH(QString, name);
    // The handle number is passed in directly and only forms the name within the directory: 2
    // gives File2.TXT.
    QCOMPARE(SetupReport::fileName(fixture->dir.path(), handle), fixture->dir.filePath(name));
}

void TestSetupReport::fileThatCannotBeWrittenIsReported()
{
    const qint64 id = fullSetup();
    QString error;
    int echoed = 0;
    const QString path = fixture->dir.filePath(QStringLiteral("missing/File1.TXT"));
    QVERIFY(!SetupReport(fixture->database, id, MadeBy, Time)
                 .write(
                     path, true, [&](const QString &) { ++echoed; }, error));
    QVERIFY(!error.isEmpty());
    // No line may be echoed when the file cannot be opened, so opening has to come before the
    // first call of the callback.
    QCOMPARE(echoed, 0);
    QVERIFY(!QFile::exists(path));
}

void TestSetupReport::printableSheet_data()
{
    QTest::addColumn<SetupSheet::Paper>("paper");
    QTest::addColumn<QString>("size");
    QTest::newRow("A4") << SetupSheet::Paper::A4 << "595 x 842 pts (A4)";
    QTest::newRow("Letter") << SetupSheet::Paper::Letter << "612 x 792 pts (letter)";
}

// The sheet holds the report line by line, none cut or broken, on pages of the paper chosen.
void TestSetupReport::printableSheet()
{
    QFETCH(SetupSheet::Paper, paper);
    const QStringList lines = report(fullSetup());
    const QString path = fixture->dir.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    QVERIFY2(SetupSheet::writePdf(lines, QStringLiteral("O'Brien"), path, paper, error), qPrintable(error));
    QTEST(PdfText::pageSize(path), "size");
    // Three pages are expected on both papers, so a change to the setup's length or to the sheet's
    // layout can require a new number here.
    QCOMPARE(PdfText::pages(path), 3);
    const QStringList text = PdfText::lines(path);
    // Compared in simplified form, as spacing differs between report and sheet: "02* Dup
    // 150,000.00" has two blanks in the report and is looked for with one below.
    QCOMPARE(text, PdfText::simplified(lines));
    // These fixed texts check the content itself, including apostrophes in a name and a
    // description, independently of the lines that the report produced.
    for (const char *shown : { "Name: O'Brien", "Desc: Fleet 'A'", "Radio Type: VHF1 146 To 174",
             "02* Dup 150,000.00 03 155,000.00 05 ----", "Call Len.: 5 12345" })
        QVERIFY2(text.contains(QLatin1String(shown)), shown);

    // The directory does not exist, and writePdf() must fail with a message instead of creating
    // it.
    QVERIFY(!SetupSheet::writePdf(
        lines, QString(), fixture->dir.filePath(QStringLiteral("no/such/sheet.pdf")), paper, error));
    QVERIFY(!error.isEmpty());
}

QTEST_MAIN(TestSetupReport)
#include "tst_setupreport.moc"
