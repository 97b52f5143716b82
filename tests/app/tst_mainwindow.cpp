// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its caption, controls and menus, help tips, error details and the start-up.
#include "AppFixture.h"

#include "RecordNavigator.h"
#include "SetupBuild.h"

#include <QAction>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

// Starts the real main window for a test, reaches its parts by object name and compares them with
// expected tables, or drives them and reads back the label, the state or the recorded dialogs.
// Tests share m_fixture, which holds the data directory, the window and the list of dialogs.
// Whatever the start must find, such as a setup, an ini value or a damaged database, has to be
// written before start(). The functions ending in _data supply the rows for the test of the same
// name, and small helpers below collect menu items, work out their keys and send pointer events.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before a test function and again before each of its data rows, so a row
    // of namedControls or menuItems gets a window of its own and cannot inherit changes from the
    // row before.
    void init() { m_fixture = std::make_unique<AppFixture>(); }
    // Runs even when a QVERIFY has left the test early, so the fixture is gone before init() makes
    // the next one.
    void cleanup() { m_fixture.reset(); }

    void captionAndFixedSize();
    void namedControls_data();
    void namedControls();
    void menuItems_data();
    void menuItems();
    void menuBarOrder();
    void menuKeys_data();
    void menuKeys();
    void everyMenuHasKeysChecked();
    void featuresNotYetPresentAreDisabled();
    void helpTips_data();
    void helpTips();
    void helpTipsSuppressedWhileBusy();
    void runTimeErrorsFollowTheOptionsItem();
    void secondInstanceEnds();
    void secondInstanceAllowedByIni();
    void notADatabaseEndsTheStartAndKeepsTheFile();
    void demoStartFillsOnlyANewDatabase();
    void unloadEditorsClosesRegisteredWindows();

private:
    // Replaced for each run of a test, so window and control pointers taken from it must not be
    // kept beyond that run.
    std::unique_ptr<AppFixture> m_fixture;
};

void MainWindowTest::captionAndFixedSize()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Corvane v3.11 (qx40 and qx50)"));
    QCOMPARE(w->objectName(), QStringLiteral("frmCorvane"));
    const QSize size = w->size();
    // The minimum and maximum sizes are equal, so Qt clamps this request for 120 more pixels in
    // width and 80 in height, and the size read back is the old one.
    w->resize(size.width() + 120, size.height() + 80);
    QCOMPARE(w->size(), size);
    QCOMPARE(w->minimumSize(), w->maximumSize());
}

void MainWindowTest::namedControls_data()
{
    // These column names and types must match the QFETCH lines in namedControls(), which look the
    // values up by name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption"); // of buttons
    QTest::addColumn<bool>("visible");

    const struct {
        const char *name;
        const char *className;
        // Compared with its "&" marks in place. Both "" and nullptr reach the test as an empty
        // string, which means that the caption is not checked.
        const char *caption;
        // Applies to widgets only; the value in the Timer1 row is never compared, because a timer
        // cannot be shown.
        bool visible;
    } controls[] = {
        { "Data1", "RecordNavigator", "", true },
        { "txtId", "QLabel", "", true },
        { "lblRadioType", "QLabel", "", true },
        { "lblToneSystem", "QLabel", "", true },
        { "tLName", "QLineEdit", "", true },
        { "tFName", "QLineEdit", "", true },
        { "Outline1", "QTreeView", "", true },
        { "panHelpTip", "QLabel", "", true },
        { "cmdTarget", "QPushButton", "R&adio", true },
        { "cNew", "QPushButton", "&New", true },
        { "cDelete", "QPushButton", "De&lete", true },
        { "cUpdate", "QPushButton", "&Save", true },
        { "cmdRead", "QPushButton", "&Verify", true },
        { "cmdWrite", "QPushButton", "&Write and Verify", true },
        { "cmdReadVerify", "QPushButton", nullptr, false },
        { "cmdWriteVerify", "QPushButton", nullptr, false },
        { "cmdMisc", "QPushButton", "&Gen. Setup", true },
        { "cmdRegister", "QPushButton", "Reg&ister", true },
        { "cmdTx1", "QPushButton", "&Tx Tlgr.", true },
        { "cmdRx", "QPushButton", "R&x Tlgr.", true },
        { "cmdChannels", "QPushButton", "&Channels", true },
        { "cmdDial", "QPushButton", "S&hort Dial", true },
        { "cmdExit", "QPushButton", "&Exit", true },
        { "Term", "QPlainTextEdit", "", false },
        { "Timer1", "QTimer", "", false },
    };
    for (const auto &c : controls)
        QTest::newRow(c.name) << QString::fromLatin1(c.name) << QString::fromLatin1(c.className)
                              << (c.caption ? QString::fromLatin1(c.caption) : QString()) << c.visible;
}

void MainWindowTest::namedControls()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // The search is for a plain QObject because Timer1 is no widget; a search for QWidget would
    // miss it.
    QObject *control = w->findChild<QObject *>(name);
    QVERIFY2(control, qPrintable(name));
    // Asks the meta-object by class name, so a class derived from the named one passes as well.
    QVERIFY(control->inherits(className.toLatin1()));
    // A widget counts as visible only if its parents are shown too, so the rows with true also
    // need start() to have shown the window.
    if (auto *widget = qobject_cast<QWidget *>(control))
        QCOMPARE(widget->isVisible(), visible);
    if (auto *button = qobject_cast<QPushButton *>(control); button && !caption.isEmpty())
        QCOMPARE(button->text(), caption);
    // The timer has to be set to one second but must not be running just after the start.
    if (auto *timer = qobject_cast<QTimer *>(control)) {
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(!timer->isActive());
    }
}

void MainWindowTest::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("visible");

    const struct {
        // The object name of the menu that holds the item directly. A submenu appears twice over:
        // as an item, such as mnuDataBaseAction in mnuDataBase, and as the menu of its own items.
        const char *menu;
        const char *name;
        // The exact text, including "&" and trailing blanks, as in "&Open Log " with a blank at
        // its end.
        const char *caption;
        const char *shortcut;
        bool visible;
    } items[] = {
        { "mnuFile", "mnuFileOpenLog", "&Open Log ", "", true },
        { "mnuFile", "mnuFileCloseLog", "&Close Log ", "", true },
        { "mnuFile", "mnuFileExportSetup", "&Export Setup ...", "", true },
        { "mnuFile", "mnuFileImportSetup", "&Import Setup ...", "", true },
        { "mnuFile", "mnuFileExit", "E&xit", "", true },
        { "mnuPort", "mnuPortOpen", "&Open", "", true },
        { "mnuPort", "mnuPortSettings", "&Settings ...", "", true },
        { "mnuRadio", "mnuRadioOn", "&On", "", true },
        { "mnuRadio", "mnuRadioExtEEProm", "Check for Extended EEProm", "", true },
        { "mnuRadio", "mnuRadioVersionString", "&SW Date and time", "", true },
        { "mnuRadio", "mnuRadioErase", "&Erase", "", true },
        { "mnuRadio", "mnuRadioEraseExt", "Erase E&xtended EEProm", "", true },
        { "mnuRadio", "mnuRadioWrite", "&Write to Intern EEProm", "", true },
        { "mnuRadio", "mnuRadioWriteVerify", "&Write and Verify Intern EEProm", "", true },
        { "mnuRadio", "mnuRadioRead", "&Read Intern EEProm", "F8", true },
        { "mnuRadio", "mnuRadioReadVerify", "V&erify Intern EEprom", "F9", true },
        { "mnuRadio", "mnuRadioVerifyExt", "Ver&ify Extended EEprom", "", false },
        { "mnuRadio", "mnuRadioWriteExt", "W&rite to Extended EEProm", "", true },
        { "mnuRadio", "mnuReadExt", "Rea&d Extended EEProm", "", true },
        { "mnuRadio", "mnuReadVerifyExt", "Verify Extended EEProm", "", true },
        { "mnuDataBase", "mnuDataBaseNew", "&New", "", true },
        { "mnuDataBase", "mnuDataBaseUpdate", "&Update", "", true },
        { "mnuDataBase", "mnuDataBaseDelete", "&Delete", "", true },
        { "mnuDataBase", "mnuDataBaseCopy", "&Copy", "", true },
        { "mnuDataBase", "mnuDataBaseUndoDelete", "Und&o Delete", "", true },
        { "mnuDataBase", "mnuDataBaseAction", "&Action ...", "", true },
        { "mnuDataBaseAction", "mnuActionMisc", "&Gen. Setup", "", true },
        { "mnuDataBaseAction", "mnuActionDial", "Short &Dial", "", true },
        { "mnuDataBaseAction", "mnuActionRegister", "&Register", "", true },
        { "mnuDataBaseAction", "mnuActionTx", "&Tx Tlgr", "", true },
        { "mnuDataBaseAction", "mnuActionRx", "&Rx Tlgr", "", true },
        { "mnuDataBaseAction", "mnuActionChannels", "&Channels", "", true },
        { "mnuDataBaseAction", "mnuActionScan", "&Scan Param.", "", true },
        { "mnuDataBase", "mnuDataBaseFleet", "&Fleet ...", "", true },
        { "mnuDataBase", "mnuDataBaseHistory", "&History ...", "", true },
        { "mnuOptions", "mnuOptShowErrors", "Show run-time &error details", "", true },
        { "mnuOptions", "mnuOptPulsInt", "Select turn on/off &pulse interval", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt100", "&100 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt200", "&200 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt300", "&300 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt400", "&400 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt500", "&500 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt600", "&600 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt700", "&700 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt800", "&800 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt900", "&900 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt950", "950 msec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1000", "1,0 &sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1050", "1,05 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1100", "1,1 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1200", "1,2 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1300", "1,3 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1400", "1,4 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsInt1500", "1,5 sec", "", true },
        { "mnuOptPulsInt", "mnuOptPulsIntOther", "???", "", false },
        { "mnuOptions", "mnuOptWriteToFile", "Write &intern setup to file", "", true },
        { "mnuOptions", "mnuOptShowBuffer", "&Show Buffer", "", true },
        { "mnuOptions", "mnuOptWriteBuffer", "&Write to buffer", "", true },
        { "mnuOptions", "mnuOptReadBuffer", "&Read to buffer", "", true },
        { "mnuOptions", "mnuOptRadioLog", "Radio &Log ...", "", true },
        { "mnuOptions", "mnuOptRadioImages", "Radio I&mages ...", "", true },
        { "mnuOptions", "mnuOptRadios", "Ra&dios ...", "", true },
    };
    for (const auto &i : items)
        QTest::newRow(i.name) << QString::fromLatin1(i.menu) << QString::fromLatin1(i.name)
                              << QString::fromLatin1(i.caption) << QString::fromLatin1(i.shortcut) << i.visible;
}

// Looks for the item among the actions of the named menu only, so an item that exists but has
// moved to another menu fails here.
void MainWindowTest::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);
    QFETCH(bool, visible);
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // The type matters: a submenu and the action that opens it carry the same object name, and
    // asking for a QMenu picks the menu.
    auto *parent = w->findChild<QMenu *>(menu);
    QVERIFY2(parent, qPrintable(menu));
    QAction *item = nullptr;
    for (QAction *a : parent->actions())
        if (a->objectName() == name)
            item = a;
    QVERIFY2(item, qPrintable(name + QStringLiteral(" in ") + menu));
    QCOMPARE(item->text(), caption);
    // An empty string makes an empty key sequence, which equals that of an action without a
    // shortcut. Thus rows with "" also prove that no shortcut was added.
    QCOMPARE(item->shortcut(), QKeySequence(shortcut));
    // This is the action's own flag, so it can be true although the menu is closed.
    QCOMPARE(item->isVisible(), visible);
}

void MainWindowTest::menuBarOrder()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QStringList captions;
    for (QAction *a : w->menuBar()->actions())
        captions.append(a->text());
    // The lists must agree in length and order, so an added, missing or moved menu fails.
    QCOMPARE(captions, (QStringList { "&File", "&Port", "&Radio", "&DataBase", "&Options" }));
    for (const char *name : { "mnuFile", "mnuPort", "mnuRadio", "mnuDataBase", "mnuOptions" })
        QVERIFY2(w->findChild<QMenu *>(QLatin1String(name)), name);
}

namespace {

// Each menu of the main window (the menu bar first) with the items the program has always had,
// whose keys stay as they are, twice-used ones included; every other item is one added since.
const struct {
    // An object name, or "" for the menu bar, which itemsOf() and menuKeys_data() treat as a
    // special case.
    const char *menu;
    // Whole captions with their "&", so moving the key of an old item to another letter makes
    // menuKeys() report that caption as missing.
    QStringList original;
} MenuKeys[] = {
    { "", { "&File", "&Port", "&Radio", "&DataBase", "&Options" } },
    { "mnuFile", { "&Open Log ", "&Close Log ", "E&xit" } },
    { "mnuPort", { "&Open", "&Settings ..." } },
    { "mnuRadio",
        { "&On", "Check for Extended EEProm", "&SW Date and time", "&Erase", "Erase E&xtended EEProm",
            "&Write to Intern EEProm", "&Write and Verify Intern EEProm", "&Read Intern EEProm",
            "V&erify Intern EEprom", "Ver&ify Extended EEprom", "W&rite to Extended EEProm", "Rea&d Extended EEProm",
            "Verify Extended EEProm" } },
    { "mnuDataBase", { "&New", "&Update", "&Delete", "&Copy", "&Action ..." } },
    { "mnuDataBaseAction",
        { "&Gen. Setup", "Short &Dial", "&Register", "&Tx Tlgr", "&Rx Tlgr", "&Channels", "&Scan Param." } },
    { "mnuOptions",
        { "Select turn on/off &pulse interval", "Write &intern setup to file", "&Show Buffer", "&Write to buffer",
            "&Read to buffer" } },
    { "mnuOptPulsInt",
        { "&100 msec", "&200 msec", "&300 msec", "&400 msec", "&500 msec", "&600 msec", "&700 msec", "&800 msec",
            "&900 msec", "950 msec", "1,0 &sec", "1,05 sec", "1,1 sec", "1,2 sec", "1,3 sec", "1,4 sec", "1,5 sec",
            "???" } },
};

// The key of a caption: the letter after its single "&", lower-cased; none without one.
QChar keyOf(const QString &caption)
{
    // Stops one short of the end because a key needs a letter after the "&"; a lone "&" at the end
    // gives none. For "Rea&d Extended EEProm" the result is "d", for "950 msec" it is a null
    // QChar.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        // A doubled "&" is a literal one, so both characters are passed over. Without this step
        // "&&x" would find the second "&" on the next round and wrongly return "x".
        ++i;
    }
    return {};
}

// Returns the entries in menu order, hidden ones included. A name other than "" must belong to an
// existing menu, since the result of findChild is used without a test for null.
QList<QAction *> itemsOf(frmCorvane *w, const QString &menu)
{
    const QList<QAction *> all = menu.isEmpty() ? w->menuBar()->actions() : w->findChild<QMenu *>(menu)->actions();
    QList<QAction *> items;
    for (QAction *a : all) {
        // A separator has no caption to check and no key to reach it by.
        if (!a->isSeparator())
            items.append(a);
    }
    return items;
}

} // namespace

void MainWindowTest::menuKeys_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("original");
    // The menu bar has an empty name, so its row gets a readable title for the test output; the
    // test itself still receives "".
    for (const auto &m : MenuKeys)
        QTest::newRow(*m.menu ? m.menu : "menu bar") << QString::fromLatin1(m.menu) << m.original;
}

// Alt and a letter reach every item: an added item takes a key that no other item of its menu
// uses, and the original items all stand there with their own.
void MainWindowTest::menuKeys()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, original);
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QStringList captions;
    for (QAction *a : itemsOf(w, menu))
        captions.append(a->text());
    // First the old items: each must still be there with its caption unchanged. Their keys are not
    // compared with one another, so "&Write to Intern EEProm" and "&Write and Verify Intern
    // EEProm" may both use "w".
    for (const QString &caption : original)
        QVERIFY2(captions.contains(caption), qPrintable(caption));
    for (const QString &caption : captions) {
        const QChar key = keyOf(caption);
        // Only added items with a key go on to the comparison. "Und&o Delete" in the database menu
        // is one: its "o" must differ from the keys of the other items there.
        if (original.contains(caption) || key.isNull())
            continue;
        QStringList sharing;
        // Runs over old and added captions alike, so a clash with either kind counts. The names
        // are gathered first so that the failure message lists them together.
        for (const QString &other : captions) {
            if (other != caption && keyOf(other) == key)
                sharing.append(other);
        }
        QVERIFY2(sharing.isEmpty(), qPrintable(caption + QStringLiteral(" shares its key with ") + sharing.join(", ")));
    }
}

// No menu escapes the table above.
void MainWindowTest::everyMenuHasKeysChecked()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    QStringList checked;
    for (const auto &m : MenuKeys)
        checked.append(QString::fromLatin1(m.menu));
    QList<QMenu *> open;
    // An entry of the menu bar must open a menu; its pointer goes into the queue and is used below
    // without a test for null.
    for (QAction *a : w->menuBar()->actions())
        open.append(a->menu());
    while (!open.isEmpty()) {
        QMenu *menu = open.takeFirst();
        QVERIFY2(checked.contains(menu->objectName()), qPrintable(menu->title()));
        for (QAction *a : menu->actions()) {
            // Submenus join the end of the queue. That is how mnuDataBaseAction below mnuDataBase
            // and mnuOptPulsInt below mnuOptions are reached.
            if (a->menu())
                open.append(a->menu());
        }
    }
}

void MainWindowTest::featuresNotYetPresentAreDisabled()
{
    // Must precede start(), so that the window opens on a database that already holds a record.
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // The test opens no port, so the buttons that talk to the radio have to stay off, as do the
    // menu items in the next loop.
    for (const char *name : { "cmdRead", "cmdWrite" })
        QVERIFY2(!m_fixture->child<QPushButton>(name)->isEnabled(), name);
    for (const char *name :
        { "mnuFileCloseLog", "mnuRadioOn", "mnuRadioErase", "mnuRadioRead", "mnuRadioReadVerify", "mnuRadioVerifyExt" })
        QVERIFY2(!m_fixture->child<QAction>(name)->isEnabled(), name);
    for (const char *name : { "cNew", "cDelete", "cmdExit", "cmdTarget", "cmdTx1", "cmdRx", "cmdDial", "cmdMisc",
             "cmdRegister", "cmdChannels" })
        QVERIFY2(m_fixture->child<QPushButton>(name)->isEnabled(), name);
    for (const char *name : { "mnuFileExit", "mnuDataBaseNew", "mnuDataBaseDelete", "mnuDataBaseCopy",
             "mnuOptShowErrors", "mnuFileOpenLog", "mnuPortOpen", "mnuPortSettings", "mnuOptPulsInt1000",
             "mnuOptShowBuffer", "mnuOptWriteBuffer", "mnuOptReadBuffer", "mnuOptWriteToFile", "mnuActionMisc",
             "mnuActionRegister", "mnuActionChannels", "mnuActionScan" })
        QVERIFY2(m_fixture->child<QAction>(name)->isEnabled(), name);
    // Nothing has been edited yet; the button cUpdate is likewise expected to be disabled in
    // helpTips_data().
    QVERIFY(!m_fixture->child<QAction>("mnuDataBaseUpdate")->isEnabled());
}

namespace {

// Delivers an enter event directly, without moving the real pointer. sendEvent() returns after the
// handlers have run, so the caller can read the label at once, and the event may live on the
// stack.
void enter(QWidget *widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

// With no button held, Qt passes a move on to a widget only if mouse tracking is on there;
// otherwise only event filters of the application see it. The tip is therefore cleared only if one
// of these ways is set up for the widget.
void moveOver(QWidget *widget)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void MainWindowTest::helpTips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    QTest::newRow("cNew") << "cNew"
                          << "Click here for New record.";
    QTest::newRow("cDelete") << "cDelete"
                             << "Click here to Delete current record.";
    QTest::newRow("Outline1") << "Outline1"
                              << "Click here to Select new current record.";
    QTest::newRow("Data1") << "Data1"
                           << "Move to Next/Previous DataBase Record.";
    // A disabled button shows nothing, as the background does.
    QTest::newRow("cUpdate disabled") << "cUpdate"
                                      << "";
    QTest::newRow("cmdRead disabled") << "cmdRead"
                                      << "";
}

void MainWindowTest::helpTips()
{
    QFETCH(QString, control);
    QFETCH(QString, tip);
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *panel = m_fixture->child<QLabel>("panHelpTip");
    // A marker text: the rows for disabled buttons expect an empty label, and without the marker
    // they would pass even if the event had no effect.
    panel->setText(QStringLiteral("before"));
    enter(w->findChild<QWidget *>(control));
    QCOMPARE(panel->text(), tip);

    // Moving on over the background or a panel clears the tip.
    panel->setText(QStringLiteral("before"));
    moveOver(w->centralWidget());
    QCOMPARE(panel->text(), QString());
    for (const char *name : { "Panel3D9", "Panel3D10", "Panel3D11", "panHelpTip" }) {
        // The move before has just emptied the label, so the marker is set again for each panel.
        panel->setText(QStringLiteral("before"));
        moveOver(m_fixture->child<QWidget>(name));
        QVERIFY2(panel->text().isEmpty(), name);
    }
}

void MainWindowTest::helpTipsSuppressedWhileBusy()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *panel = m_fixture->child<QLabel>("panHelpTip");
    // Read before the operation begins, so that the end of the test can show that this very colour
    // has come back.
    const QColor normal = panel->palette().color(QPalette::WindowText);

    w->BeginRadioOp();
    QVERIFY(!w->state().fHelpTipsOn);
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // overrideCursor() is null when no cursor is set. The arrow then stands in, which turns that
    // case into a failed comparison instead of a crash.
    QCOMPARE(
        QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor, Qt::WaitCursor);
    w->ShowStatus(QStringLiteral("Reading now..."));
    // Both events would change the label in normal operation, one to a tip and the other to
    // nothing. The status text has to survive them while the operation lasts.
    enter(m_fixture->child<QWidget>("cNew"));
    moveOver(w->centralWidget());
    QCOMPARE(panel->text(), QStringLiteral("Reading now..."));

    w->EndRadioOp();
    QVERIFY(w->state().fHelpTipsOn);
    QCOMPARE(panel->text(), QString());
    QCOMPARE(panel->palette().color(QPalette::WindowText), normal);
    // Override cursors form a stack, so null here means that the one set at the beginning has been
    // taken off again and none is left over.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!m_fixture->child<QPushButton>("cmdRead")->isEnabled()); // the port is closed
    enter(m_fixture->child<QWidget>("cNew"));
    QCOMPARE(panel->text(), QStringLiteral("Click here for New record."));
}

void MainWindowTest::runTimeErrorsFollowTheOptionsItem()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    auto *option = m_fixture->child<QAction>("mnuOptShowErrors");
    QVERIFY(option->isCheckable());
    QVERIFY(!option->isChecked()); // switched off after the start-up
    // With the option off the call must leave no dialog behind. The same call is repeated below
    // with the option on.
    w->ShowRunTimeError(QStringLiteral("DelThisIdRec"), QStringLiteral("5"), QStringLiteral("database is locked"));
    QVERIFY(m_fixture->dialogs.shown.isEmpty());

    // trigger() acts like a click: it flips the check mark and runs what is connected to the item.
    option->trigger();
    QVERIFY(w->state().fShowErrors);
    w->ShowRunTimeError(QStringLiteral("DelThisIdRec"), QStringLiteral("5"), QStringLiteral("database is locked"));
    // Shows how the three arguments are joined: place, "::", number, " ---" and the message text.
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "DelThisIdRec::5 ---database is locked" });

    option->trigger();
    QVERIFY(!w->state().fShowErrors);
    w->ShowRunTimeError(QStringLiteral("OutLine"), QStringLiteral("1"), QStringLiteral("x"));
    // Still the one dialog from the call made while the option was on; the list is not cleared in
    // between.
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);

    // Errors of this kind do not depend on the option, which is off at this point, and get the
    // prefix "ERROR!: ".
    w->ShowError(QStringLiteral("Invalid data in Record"));
    QCOMPARE(m_fixture->dialogs.lines().last(), QStringLiteral("ERROR!: Invalid data in Record"));
}

void MainWindowTest::secondInstanceEnds()
{
    QVERIFY(m_fixture->start());
    // Uses the same data directory, which is what makes it a second instance, and the same dialogs
    // object, so its message lands in the list read below.
    frmCorvane second(m_fixture->dataDirectory(), &m_fixture->dialogs);
    QVERIFY(!second.startUp());
    QCOMPARE(m_fixture->dialogs.lines(), QStringList { "Application is running" });

    // Once the first has ended, a new start runs.
    m_fixture->closeWindow();
    // Removes the message of the refused start, so that the list checked at the end speaks for the
    // third window alone.
    m_fixture->dialogs.clear();
    // The second window still exists here, so a refused start must not keep anything that blocks a
    // later one.
    frmCorvane third(m_fixture->dataDirectory(), &m_fixture->dialogs);
    QVERIFY(third.startUp());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
}

void MainWindowTest::secondInstanceAllowedByIni()
{
    {
        // The inner block matters: QSettings writes its values at the latest when it is destroyed,
        // and the file has to be complete before start(). The key means fQX in the section QX40.
        QSettings ini(m_fixture->filePath(QStringLiteral("ostrand.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("QX40/fQX"), 1);
    }
    m_fixture->addSetup(QStringLiteral("Alpha"), QStringLiteral("one"));
    frmCorvane *first = m_fixture->start();
    QVERIFY(first);
    first->finishCompaction();
    QVERIFY(QFile::exists(m_fixture->filePath(QStringLiteral("QX40.BAK"))));
    // The first start has left this file. It is removed so that finding it again at the end could
    // only be the work of the second instance.
    QVERIFY(QFile::remove(m_fixture->filePath(QStringLiteral("QX40.BAK"))));

    frmCorvane second(m_fixture->dataDirectory(), &m_fixture->dialogs);
    QVERIFY(second.startUp());
    QVERIFY(m_fixture->dialogs.shown.isEmpty());
    // Both instances stand on the same record after their start.
    QCOMPARE(second.state().gCurrentId, m_fixture->window()->state().gCurrentId);
    // The file the first instance has open is not swapped under it.
    QVERIFY(!QFile::exists(m_fixture->filePath(QStringLiteral("QX40.BAK"))));
}

void MainWindowTest::notADatabaseEndsTheStartAndKeepsTheFile()
{
    // These 34 bytes are written 200 times, which makes 6800 bytes, well beyond the 100-byte
    // header by which SQLite recognises a database.
    const QByteArray junk("This is a letter, not a database.\n");
    {
        // The block closes the file, so the text is on disk before the window tries to open it.
        QFile file(m_fixture->databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk.repeated(200));
    }
    QVERIFY(!m_fixture->start());
    QCOMPARE(m_fixture->dialogs.shown.size(), 1);
    const QString line = m_fixture->dialogs.lines().first();
    // The message has the form that ShowRunTimeError() gives, and its text is SQLite's own. It
    // appears although the option for error details is off later, because that is switched off
    // only after the start-up.
    QVERIFY2(line.startsWith(QStringLiteral("Corvane::")) && line.contains(QStringLiteral("file is not a database")),
        qPrintable(line));
    QFile file(m_fixture->databasePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The content is compared byte for byte, so a refused start may neither repair, replace nor
    // cut the file. The next two checks rule out a backup or a half-finished new database beside
    // it.
    QCOMPARE(file.readAll(), junk.repeated(200));
    QVERIFY(!QFile::exists(m_fixture->filePath(QStringLiteral("QX40.BAK"))));
    QVERIFY(!QFile::exists(m_fixture->filePath(QStringLiteral("QXNEW.MDB"))));
}

void MainWindowTest::demoStartFillsOnlyANewDatabase()
{
    // The argument true asks for the demo records; the database does not exist yet at this point.
    frmCorvane *w = m_fixture->start(true);
    QVERIFY(w);
    QCOMPARE(m_fixture->dialogs.lines(), QStringList());
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), 3);
    QVERIFY(w->state().gCurrentId != 0);

    // Each demo setup is complete: it builds into an image without a single message.
    const QStringList ids = m_fixture->value(QStringLiteral("SELECT group_concat(ID) FROM List")).toString().split(',');
    QCOMPARE(ids.size(), 3);
    for (const QString &id : ids) {
        // New for each id, so that a message or image data from one setup cannot affect the check
        // of the next.
        ScriptedDialogs build;
        EepromImages images;
        QVERIFY2(SetupBuild(w->database(), images, build, id.toLongLong()).EEPromData(), qPrintable(id));
        QCOMPARE(build.lines(), QStringList());
    }
    // The window must be closed before the next start in the same directory, or that start would
    // be refused as a second instance.
    m_fixture->closeWindow();
    frmCorvane *again = m_fixture->start(true);
    QVERIFY(again);
    // Still 3 and not 6: the second demo start finds the database already there and adds nothing.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), 3);

    // An existing empty database stays empty.
    AppFixture empty;
    empty.exec(QStringLiteral("SELECT 1")); // creates the database
    QVERIFY(empty.start(true));
    QCOMPARE(empty.value(QStringLiteral("SELECT COUNT(*) FROM List")).toInt(), 0);
}

void MainWindowTest::unloadEditorsClosesRegisteredWindows()
{
    frmCorvane *w = m_fixture->start();
    QVERIFY(w);
    // QPointer turns null once the widget is destroyed, which lets the test watch a window that it
    // does not delete itself.
    QPointer<QWidget> editor = new QWidget;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    // Open but never registered, so it shows that UnloadEditors() leaves other windows alone.
    QWidget kept;
    kept.show();
    w->registerWindow(editor);
    w->UnloadEditors();
    // A window with WA_DeleteOnClose is deleted later by the event loop, not inside close(). The
    // macro keeps the loop running until that has happened or its time is up.
    QTRY_VERIFY(editor.isNull());
    QVERIFY(kept.isVisible());
    // The registered window is already destroyed here, so the call must cope with an entry whose
    // widget is gone.
    w->UnloadEditors(); // nothing left to close
}

// Creates the QApplication that widgets need and runs the private slots as tests. The moc file is
// included below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
