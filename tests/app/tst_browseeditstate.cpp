// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's browse/edit state without its widgets: the controls each state allows, the
// record shown again when an edit is given up, and what counts as a change of the names.
#include "BrowseEditState.h"

#include <QtTest>

namespace {

// The controls a state allows, by name.
QStringList allowed(const BrowseEditState::Controls &c)
{
    QStringList names;
    const std::pair<bool, const char *> controls[] = { { c.navigator, "navigator" }, { c.newRecord, "new" },
        { c.deleteRecord, "delete" }, { c.save, "save" }, { c.namesEditable, "names" }, { c.list, "list" },
        { c.editors, "editors" }, { c.radioButton, "radio button" }, { c.radioCommands, "radio commands" } };
    for (const auto &[on, name] : controls)
        if (on)
            names << QLatin1String(name);
    return names;
}

enum class Step { Browse, EditCurrent, StartNew, RunRadioCommand };

} // namespace

Q_DECLARE_METATYPE(Step)

class BrowseEditStateTest : public QObject {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void givingUpShowsTheRecordCurrentBefore();
    void isChanged_data();
    void isChanged();
};

void BrowseEditStateTest::controls_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("browsing") << Step::Browse << true
                              << QStringList { "navigator", "new", "delete", "names", "list", "editors", "radio button",
                                     "radio commands" };
    // Nothing to delete, edit or open an editor on until New starts a record.
    QTest::newRow("browsing, no record") << Step::Browse << false
                                         << QStringList { "navigator", "new", "list", "radio button",
                                                "radio commands" };
    QTest::newRow("editing the current setup") << Step::EditCurrent << true << QStringList { "save", "names", "list" };
    // A find in the list is given up too while a new record is entered.
    QTest::newRow("entering a new record") << Step::StartNew << true << QStringList { "save", "names" };
    QTest::newRow("entering the first record") << Step::StartNew << false << QStringList { "save", "names" };
    // The setup of a radio command stays current, whole and without editors; the radio button
    // stays, so that the radio can be switched off.
    QTest::newRow("radio command running") << Step::RunRadioCommand << true << QStringList { "radio button" };
}

void BrowseEditStateTest::controls()
{
    QFETCH(Step, step);
    QFETCH(bool, hasRecord);
    QFETCH(QStringList, expected);
    BrowseEditState state;
    switch (step) {
    case Step::Browse:
        break;
    case Step::EditCurrent:
        state.enterEditing(false, 7);
        break;
    case Step::StartNew:
        state.enterEditing(true, 7);
        break;
    case Step::RunRadioCommand:
        state.setRadioCommandRunning(true);
        break;
    }
    QCOMPARE(allowed(state.controls(hasRecord)), expected);
    QCOMPARE(state.isEditing(), step == Step::EditCurrent || step == Step::StartNew);
    QCOMPARE(state.isAdding(), step == Step::StartNew);

    // Back to browsing, every state allows what browsing does.
    state.enterBrowsing();
    state.setRadioCommandRunning(false);
    QCOMPARE(allowed(state.controls(hasRecord)), allowed(BrowseEditState().controls(hasRecord)));
}

void BrowseEditStateTest::givingUpShowsTheRecordCurrentBefore()
{
    BrowseEditState state;
    state.enterEditing(true, 12);
    QCOMPARE(state.cancelEditing(0), qint64(12)); // the new record has no ID of its own
    QVERIFY(!state.isEditing());
    QVERIFY(!state.isAdding());

    // An edit of the current setup shows that setup again, even when the list made another one
    // current meanwhile.
    state.enterEditing(false, 12);
    QCOMPARE(state.cancelEditing(15), qint64(15));
    QVERIFY(!state.isEditing());

    // A new record saved, then another one given up: the one current before the second New.
    state.enterEditing(true, 12);
    state.enterBrowsing();
    state.enterEditing(true, 20);
    QCOMPARE(state.cancelEditing(0), qint64(20));
}

void BrowseEditStateTest::isChanged_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("hasStored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("changed");
    QTest::newRow("new, empty") << true << false << ""
                                << "" << false;
    QTest::newRow("new, a name") << true << false << "Fire"
                                 << "" << true;
    QTest::newRow("new, a description") << true << false << ""
                                        << "Fleet" << true;
    QTest::newRow("new, beside a stored setup") << true << true << ""
                                                << "" << false;
    QTest::newRow("current, as stored") << false << true << "O'Brien"
                                        << "Fleet 'A'" << false;
    QTest::newRow("current, name changed") << false << true << "O'Brian"
                                           << "Fleet 'A'" << true;
    QTest::newRow("current, description changed") << false << true << "O'Brien"
                                                  << "Fleet 'B'" << true;
    QTest::newRow("current, a blank added") << false << true << "O'Brien "
                                            << "Fleet 'A'" << true;
    QTest::newRow("no current setup") << false << false << "O'Brien"
                                      << "Fleet 'A'" << false;
}

void BrowseEditStateTest::isChanged()
{
    QFETCH(bool, adding);
    QFETCH(bool, hasStored);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(bool, changed);
    BrowseEditState state;
    state.enterEditing(adding, 3);
    std::optional<SetupSummary> stored;
    if (hasStored)
        stored = SetupSummary { 3, QStringLiteral("O'Brien"), QStringLiteral("Fleet 'A'"), {}, {} };
    QCOMPARE(state.isChanged(name, description, stored), changed);
}

QTEST_GUILESS_MAIN(BrowseEditStateTest)
#include "tst_browseeditstate.moc"
