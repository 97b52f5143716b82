// SPDX-License-Identifier: GPL-3.0-or-later
// Setups as files in the window, and the demo setups through a JSON file and back.
#include "AppFixture.h"
#include "ChannelCsv.h"
#include "ChannelEditorsFeature.h"
#include "EepromImages.h"
#include "SetupBuild.h"
#include "SetupFilesFeature.h"
#include "SetupImport.h"
#include "SetupJson.h"
#include "SetupRecords.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Drives setup export, import, undo of a delete and the channel editor's CSV buttons through the
// window, and runs the demo setups straight through the JSON and CSV code, comparing the images
// built before and after. Qt Test calls init() and cleanup() around each test function and each
// data row, so no fixture outlives its row. The file choosers installed there answer m_chosen and
// note the offered name in m_suggested; a test therefore sets m_chosen before it triggers a
// command that asks for a file. Results are checked in the database as well as in the window.
class TestSetupFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void demoSetupsThroughJson_data();
    void demoSetupsThroughJson();
    void exportAndImportFromTheMenu();
    void undoDelete();
    void channelEditorCsv();

private:
    // Counts in the database itself, so a test sees what was stored and not what the window shows.
    int setups() { return m_fixture->value("SELECT COUNT(*) FROM List").toInt(); }
    std::unique_ptr<AppFixture> m_fixture;
    QString m_chosen; // the file the scripted chooser answers
    QString m_suggested; // the file name it was offered
};

void TestSetupFiles::init()
{
    m_fixture = std::make_unique<AppFixture>();
    // m_chosen is read when the chooser is called, not when it is installed, so a test can change
    // the path at any time. The bool is ignored: saving and opening get the same file.
    const auto answer = [this](QWidget *, bool, const QString &suggested) {
        m_suggested = suggested;
        return m_chosen;
    };
    setSetupFileChooser(answer);
    setChannelFileChooser(answer);
}

void TestSetupFiles::cleanup()
{
    m_fixture.reset();
    // An empty function takes the place of the lambda, which holds a pointer to this test object.
    setSetupFileChooser({});
    setChannelFileChooser({});
}

void TestSetupFiles::demoSetupsThroughJson_data()
{
    QTest::addColumn<bool>("readFromRadio");
    QTest::newRow("as stored") << false;
    QTest::newRow("written into a radio and read back") << true;
}

// Every demo setup, as stored and as a radio gives it back after a write, goes into a file and
// back as a new setup that builds to the same images; its channels go into a CSV file and back
// into that setup, which still builds to them.
void TestSetupFiles::demoSetupsThroughJson()
{
    QFETCH(bool, readFromRadio);
    frmCorvane *window = m_fixture->start(true);
    QVERIFY(window);
    SetupDatabase &database = window->database();
    QSqlQuery ids(database.connection());
    QVERIFY(ids.exec("SELECT ID FROM List ORDER BY ID"));
    // The IDs are collected before the loop, because the loop adds setups to the same table and
    // would otherwise run over its own results.
    QList<qint64> demo;
    while (ids.next())
        demo << ids.value(0).toLongLong();
    // Without demo setups the loop would pass without having compared anything.
    QVERIFY(!demo.isEmpty());
    for (qint64 id : demo) {
        EepromImages original;
        EepromImages copy;
        QString error;
        // The built images are committed and imported into an empty setup, which plays the write
        // and the read back. From here on id names that new setup, so the comparisons below start
        // from what came back. id is the loop's own copy; the list stays as it is.
        if (readFromRadio) {
            QVERIFY(SetupBuild(database, original, m_fixture->dialogs, id).EEPromData());
            original.CommitStaging();
            id = *SetupRecords(database, m_fixture->dialogs).createSetup("Read", "back");
            QVERIFY(SetupImport(database, original, m_fixture->dialogs, id).WriteToDataBase());
        }
        const auto setup = SetupJson::read(database, id, error);
        QVERIFY2(setup, qPrintable(error));
        const auto newId = SetupJson::write(database, *setup, 0, error);
        QVERIFY2(newId, qPrintable(QStringLiteral("demo setup %1: %2").arg(id).arg(error)));
        // The original is built again because id may now be the setup read back and not the demo
        // setup.
        QVERIFY(SetupBuild(database, original, m_fixture->dialogs, id).EEPromData());
        QVERIFY(SetupBuild(database, copy, m_fixture->dialogs, *newId).EEPromData());
        QCOMPARE(copy.EepStaging, original.EepStaging);
        // The result is compared and not required to be true: both setups must answer alike, and
        // both calls have run before the extended images are compared.
        QCOMPARE(SetupBuild(database, copy, m_fixture->dialogs, *newId).EEPDataExt(),
            SetupBuild(database, original, m_fixture->dialogs, id).EEPDataExt());
        QCOMPARE(copy.EepExtStaging, original.EepExtStaging);

        const auto csv = ChannelCsv::write(database, id, error);
        // The channels come from the first setup and go into the copy. The && keeps *csv from
        // being read when the export gave nothing.
        QVERIFY2(csv && ChannelCsv::read(database, *newId, *csv, QString(), error), qPrintable(error));
        QVERIFY(SetupBuild(database, copy, m_fixture->dialogs, *newId).EEPromData());
        QCOMPARE(copy.EepStaging, original.EepStaging);
    }
}

// Importing the exported file adds a second setup with the same name; it does not replace the
// first.
void TestSetupFiles::exportAndImportFromTheMenu()
{
    m_fixture->addSetup("Menu", "file");
    QVERIFY(m_fixture->start());
    m_chosen = m_fixture->filePath("menu.json");
    m_fixture->child<QAction>("mnuFileExportSetup")->trigger();
    QVERIFY(QFileInfo::exists(m_chosen));
    // The offered name comes from the setup's name, while the chosen path has a small m, which
    // tells the two apart.
    QCOMPARE(m_suggested, QStringLiteral("Menu.json"));
    m_fixture->child<QAction>("mnuFileImportSetup")->trigger();
    QCOMPARE(setups(), 2);
    QCOMPARE(m_fixture->value("SELECT COUNT(*) FROM List WHERE LastName = 'Menu'").toInt(), 2);
    // The new setup is the current one, and the status line names it.
    const qint64 made = m_fixture->value("SELECT MAX(ID) FROM List").toLongLong();
    QCOMPARE(m_fixture->window()->state().gCurrentId, made);
    QCOMPARE(
        m_fixture->child<QLabel>("panHelpTip")->text(), QStringLiteral("Setup %1 imported from menu.json.").arg(made));

    // A file that is no setup changes nothing and says why.
    QFile bad(m_chosen);
    // WriteOnly empties the exported file, so the chooser can go on answering the same path.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The format name is right and the version is not, so the refusal must come from the version
    // check.
    bad.write("{\"format\": \"corvane-setup\", \"version\": 9, \"List\": {}}");
    bad.close();
    m_fixture->child<QAction>("mnuFileImportSetup")->trigger();
    QCOMPARE(setups(), 2);
    QCOMPARE(m_fixture->dialogs.shown.last().text,
        "The setup was not imported: " + m_chosen
            + ": $.version: this program reads version 1 of its setup files, not 9");
}

// A second setup is added so that one remains after the delete. DeleteRecord() works on the setup
// shown, hence the showSetup() before it.
void TestSetupFiles::undoDelete()
{
    m_fixture->addSetup("Another", "setup");
    m_fixture->addSetup("Undo", "delete");
    frmCorvane *window = m_fixture->start();
    QVERIFY(window);
    window->showSetup(m_fixture->value("SELECT ID FROM List WHERE LastName = 'Undo'").toLongLong());
    window->DeleteRecord();
    QCOMPARE(setups(), 1);
    m_fixture->child<QAction>("mnuDataBaseUndoDelete")->trigger();
    QCOMPARE(m_fixture->value("SELECT LastName || ', ' || FirstName FROM List WHERE LastName = 'Undo'").toString(),
        "Undo, delete");
    // The ID is looked up by name again, so the test does not assume that the old ID is kept.
    const qint64 back = m_fixture->value("SELECT ID FROM List WHERE LastName = 'Undo'").toLongLong();
    QCOMPARE(window->state().gCurrentId, back);
    QCOMPARE(window->findChild<QLineEdit *>("tLName")->text(), QStringLiteral("Undo"));
    QCOMPARE(m_fixture->child<QLabel>("panHelpTip")->text(), QStringLiteral("Setup %1 brought back.").arg(back));
    QCOMPARE(m_fixture->value("SELECT COUNT(*) FROM DeletedSetups").toInt(), 0);
    // The first undo emptied DeletedSetups, so a second one has nothing to bring back.
    m_fixture->child<QAction>("mnuDataBaseUndoDelete")->trigger();
    QCOMPARE(m_fixture->dialogs.shown.last().text, "No setup was brought back: no setup was deleted");
}

// The channel editor writes its table into a CSV file; reading one, once the user agreed to
// replace the table, closes the editor, replaces the table and opens the editor again on it.
void TestSetupFiles::channelEditorCsv()
{
    const qint64 id = m_fixture->addSetup("Csv", "editor");
    // Both frequencies used below fit this raster and range: 146025 and 146050 kHz lie 2 and 4
    // steps of 12.5 kHz above 146 MHz.
    QVERIFY(m_fixture->exec("UPDATE List SET RadioType = 'VHF1', ChannelRaster = 12.5, ChannelRangeMin = 146, "
                            "ChannelRangeMax = 174 WHERE ID = ?",
        { id }));
    QVERIFY(m_fixture->exec("UPDATE Channels SET Rx = 146025, Tx = 146025 WHERE id = ?", { id }));
    frmCorvane *window = m_fixture->start();
    QVERIFY(window);
    m_fixture->child<QPushButton>("cmdChannels")->click();
    // The buttons are looked up for each click, since an accepted import replaces the editor and a
    // kept pointer would dangle.
    const auto button = [&](const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); };
    QVERIFY(button("cmdExportCsv"));
    m_chosen = m_fixture->filePath("channels.csv");
    button("cmdExportCsv")->click();
    QCOMPARE(m_suggested, QStringLiteral("Csv channels.csv"));
    QFile file(m_chosen);
    // Opened without the Text flag, so the comparison covers the CR LF line ends too.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        file.readAll(), QByteArray("Channel,Rx kHz,Tx kHz,TxInhabit,Dub,Scn,ChExt\r\n0,146025,146025,NONE,0,0,0\r\n"));
    file.close();

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Semicolons here, commas in the exported file: the import has to take a separator that the
    // export does not write.
    file.write("Channel;Rx kHz;Tx "
               "kHz;TxInhabit;Dub;Scn;ChExt\r\n0;146025;146025;NONE;0;0;0\r\n1;146050;146050;PILOT;0;0;0\r\n");
    file.close();
    QWidget *editor = window->findChild<QWidget *>(QStringLiteral("frmChannel"));
    m_fixture->dialogs.clear();
    m_fixture->dialogs.answerNext(UserDialogs::No);
    button("cmdImportCsv")->click();
    QCOMPARE(m_fixture->dialogs.lines(),
        QStringList { "Corvane: Replace the 1 channel of this setup with the 2 of channels.csv?" });
    QCOMPARE(m_fixture->dialogs.shown.last().icon, UserDialogs::Icon::Question);
    QCOMPARE(m_fixture->count("Channels", id), 1);
    QCOMPARE(window->findChild<QWidget *>(QStringLiteral("frmChannel")), editor); // left open as it was

    m_fixture->dialogs.answerNext(UserDialogs::Yes);
    button("cmdImportCsv")->click();
    QCOMPARE(m_fixture->count("Channels", id), 2);
    // Retried because the closed editor may still wait for its deletion beside the new one.
    QTRY_COMPARE(window->findChildren<QWidget *>(QStringLiteral("frmChannel")).size(), 1);
    m_fixture->dialogs.clear();
    // With two channels stored the question must use the plural, where it said "1 channel" before.
    m_fixture->dialogs.answerNext(UserDialogs::No);
    button("cmdImportCsv")->click();
    QCOMPARE(m_fixture->dialogs.lines(),
        QStringList { "Corvane: Replace the 2 channels of this setup with the 2 of channels.csv?" });
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSetupFiles)
#include "tst_setupfiles.moc"
