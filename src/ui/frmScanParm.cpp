// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmScanParm.h"

#include "SetupColumns.h"

#include "FieldValues.h"
#include "Latin.h"
#include "RecordAccess.h"
#include "RecordNavigator.h"
#include "SetupDefaults.h"
#include "SetupQueries.h"
#include "TelegramEditorSupport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using TelegramEditorSupport::HelpPanel;
using TelegramEditorSupport::SpinButtons;

namespace {

using Icon = UserDialogs::Icon;

// The texts of the scan editor.
namespace ScanTexts {
// Edits the single Scan row of a setup: five number boxes, the auto scan flag and a list of up to
// MaxScanEntries channels. load makes sure that the row exists, and showRow reads it into the
// controls when the navigator signals a move. The controls hold the edits until save writes them
// in one update. values takes a snapshot of the controls, kept in m_stored after showing and
// saving; isChanged compares against it, and closeEvent asks whether to save when the two differ.
constexpr const char *Caption = "Scanning Parameters";
constexpr const char *NavigatorCaption = "Scan";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *SaveQuestion = "Save Scanning Parameters ?";
constexpr const char *MaxEntries = "Max 16";
constexpr const char *InputError = "Input error";
constexpr const char *LoadRoutine = "Scan(Load)";
constexpr const char *SaveRoutine = "Scan(Save)";
constexpr const char *AutoScan = "Auto Scan after power on.";
constexpr const char *ListLabel = "Scan List";
constexpr const char *ListHelp = "Number of channels in scanning.";
constexpr const char *DefaultHelp = "Click here for Default Setup.";
constexpr const char *SaveHelp = "Click here to Save this record.";
constexpr const char *ExitHelp = "Exit.";
// The List text of a setup that scans the channels flagged "Scan" (an empty scan list).
constexpr const char *DefaultList = SetupDefaults::ScanList;
// A word that may stand in the stored list instead of channels. showRow skips it, so it does not
// appear as an entry.
constexpr const char *DefaultToken = "Default";
} // namespace ScanTexts

// A number box of the Scan row. The largest values are those the radio's bytes hold: the
// times are kept in 10 ms steps in one byte, the automatic delay in seven bits.
struct NumberBox {
    // Serves as the object name and as the key with which the methods below find the box again, so
    // it must be unique within the dialog.
    const char *name;
    const char *pattern; // of the help panel
    const char *field;
    // Used both for the row that load inserts and for the Default button.
    int fallback;
    const char *label;
    const char *unit;
    const char *help;
};

// Adding a row here adds a box that is shown, compared, checked, saved and given its help text.
// The first three must stay the time boxes, because buildControls collects them into msk10msec by
// index.
constexpr NumberBox Boxes[] = {
    { "msk10msec(0)", "^msk10msec\\(0\\)$", Col::Scan::LockTime, SetupDefaults::ScanLockTime, "Wait for Rx Lock",
        "msec", "Wait for Rx Lock (range 0 to 2560)." },
    { "msk10msec(1)", "^msk10msec\\(1\\)$", Col::Scan::RssiTime, SetupDefaults::ScanRssiTime, "Wait for Rssi", "msec",
        "Wait for Rssi (range 0 to 2560)." },
    { "msk10msec(2)", "^msk10msec\\(2\\)$", Col::Scan::ToneTime, SetupDefaults::ScanToneTime, "Wait for tone sequence",
        "msec", "Wait for tone sequence (range 0 to 2560)." },
    { "mskRssiLevel", "^mskRssiLevel$", Col::Scan::RssiLevel, SetupDefaults::ScanRssiLevel, "RSSI level", "",
        "Acceptable RSSI level (range 0 to 256)." },
    { "mskSec", "^mskSec$", Col::Scan::AutoTime, SetupDefaults::ScanAutoTime, "Auto scanning delay", "sec",
        "Auto scanning delay (range 0 to 127)." },
};
constexpr int BoxCount = int(std::size(Boxes));

// The digits of a whole number from 0 to a box's largest value: a key that would take the value
// above it is not taken.
class UpToValidator : public QIntValidator {
public:
    UpToValidator(int maximum, QObject *parent) : QIntValidator(0, maximum, parent) { }
    // QIntValidator calls a number above the maximum Intermediate while it has no more digits than
    // the maximum, and a line edit would let it be typed. With a maximum of 127, "128" becomes
    // Invalid here and the 8 is refused. Empty input converts to 0 and stays Intermediate, so a
    // box can be cleared.
    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        return state == Intermediate && input.toInt() > top() ? Invalid : state;
    }
};

// Value stored in AutoScn for a checked box. The "1" in values() serves the comparison and does
// not reach the database.
constexpr int True = -1;

} // namespace

frmScanParm::frmScanParm(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent)
    : QDialog(parent), m_database(database), m_dialogs(dialogs), m_setupId(setupId)
{
    setObjectName(QStringLiteral("frmScanParm"));
    setWindowTitle(latin(ScanTexts::Caption));
    buildControls();
}

void frmScanParm::buildControls()
{
    auto *top = new QVBoxLayout(this);
    Data1 = new RecordNavigator(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    top->addWidget(Data1);

    auto *times = new QGroupBox(this);
    auto *grid = new QGridLayout(times);
    const int digitWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int i = 0; i < BoxCount; ++i) {
        const NumberBox &b = Boxes[i];
        auto *box = new QLineEdit(times);
        box->setObjectName(latin(b.name));
        // A box takes what the field's rule takes.
        const int maximum = SetupColumns::find(Col::Scan::Table, b.field)->rule.max;
        // The column rule limits both value and text length: a maximum of 127 allows three
        // characters. The lookup result is used directly, so a field listed in Boxes must have an
        // entry in SetupColumns.
        box->setValidator(new UpToValidator(maximum, box));
        box->setMaxLength(QString::number(maximum).size());
        box->setMaximumWidth(digitWidth * 7);
        grid->addWidget(new QLabel(latin(b.label), times), i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(new QLabel(latin(b.unit), times), i, 2);
        if (i < 3)
            msk10msec.append(box);
    }
    // The lookup goes by object name, so these two texts must match the names in Boxes.
    mskRssiLevel = findChild<QLineEdit *>(QStringLiteral("mskRssiLevel"));
    mskSec = findChild<QLineEdit *>(QStringLiteral("mskSec"));
    Check3D1 = new QCheckBox(latin(ScanTexts::AutoScan), times);
    Check3D1->setObjectName(QStringLiteral("Check3D1"));
    grid->addWidget(Check3D1, BoxCount, 0, 1, 3);
    top->addWidget(times);

    auto *list = new QGroupBox(latin(ScanTexts::ListLabel), this);
    auto *listRow = new QHBoxLayout(list);
    cboScanList = new QComboBox(list);
    cboScanList->setObjectName(QStringLiteral("cboScanList"));
    cboScanList->setEditable(true);
    // Return would otherwise make the combo box add the typed text on its own, past the limit and
    // the duplicate check in insertEntry.
    cboScanList->setInsertPolicy(QComboBox::NoInsert);
    cboScanList->lineEdit()->setValidator(new QIntValidator(1, 99, cboScanList));
    cboScanList->lineEdit()->setMaxLength(2);
    cboScanList->setMinimumWidth(digitWidth * 8);
    // Typed keys reach the combo box, which has the focus and hands them to its line edit by a
    // direct call: the check of a typed entry watches the combo box.
    cboScanList->installEventFilter(this);
    listRow->addWidget(cboScanList);
    const auto button = [](QWidget *parent, const char *name, const char *caption) {
        auto *b = new QPushButton(latin(caption), parent);
        b->setObjectName(latin(name));
        // Buttons in a QDialog are auto-default, so Return in the list box could also press one of
        // them. Here Return is meant to insert the entry.
        b->setAutoDefault(false);
        return b;
    };
    cmdIns = button(list, "cmdIns", "&Insert");
    cmdDel = button(list, "cmdDel", "&Delete");
    cmdClear = button(list, "cmdClear", "&Clear");
    for (QPushButton *b : { cmdIns, cmdDel, cmdClear })
        listRow->addWidget(b);
    top->addWidget(list);

    auto *buttons = new QHBoxLayout;
    cmdSave = button(this, "cmdSave", "&Save");
    cmdDefault = button(this, "cmdDefault", "De&fault");
    cmdExit = button(this, "cmdExit", "&Exit");
    for (QPushButton *b : { cmdSave, cmdDefault, cmdExit })
        buttons->addWidget(b);
    top->addLayout(buttons);

    panHelpTip = new HelpPanel(this);
    top->addWidget(panHelpTip);
    QList<HelpPanel::Entry> help;
    for (const NumberBox &b : Boxes)
        help.append(HelpPanel::Entry { b.pattern, b.help });
    help.append(HelpPanel::Entry { "^(cboScanList|cmdIns|cmdDel|cmdClear)$", ScanTexts::ListHelp });
    help.append(HelpPanel::Entry { "^cmdSave$", ScanTexts::SaveHelp });
    help.append(HelpPanel::Entry { "^cmdDefault$", ScanTexts::DefaultHelp });
    help.append(HelpPanel::Entry { "^cmdExit$", ScanTexts::ExitHelp });
    panHelpTip->watch(this, help);

    connect(Data1, &RecordNavigator::moved, this, [this] { showRow(); });
    connect(cmdIns, &QPushButton::clicked, this, &frmScanParm::insertEntry);
    connect(cboScanList->lineEdit(), &QLineEdit::returnPressed, this, &frmScanParm::insertEntry);
    connect(cmdDel, &QPushButton::clicked, this, &frmScanParm::deleteEntry);
    connect(cmdClear, &QPushButton::clicked, this, &frmScanParm::clearList);
    connect(cmdSave, &QPushButton::clicked, this, &frmScanParm::save);
    connect(cmdDefault, &QPushButton::clicked, this, &frmScanParm::setDefaults);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

// Inserts a row of default values if the setup has none; save relies on this, since it updates an
// existing row. On a database error the caller gets false and the navigator is left as it was. The
// error goes to runTimeError if that callback is set.
bool frmScanParm::load()
{
    try {
        const RecordAccess access(m_database.connection());
        if (!access.first(SetupQueries::ScanOfSetup, { m_setupId })) {
            QVariantMap row { { Col::Owner, m_setupId }, { Col::Scan::AutoScn, 0 }, { Col::Scan::ChNo, 0 },
                { Col::Scan::List, latin(ScanTexts::DefaultList) } };
            for (const NumberBox &b : Boxes)
                row.insert(latin(b.field), b.fallback);
            access.insert("Scan", row);
        }
    } catch (const DatabaseError &e) {
        if (runTimeError)
            runTimeError(latin(ScanTexts::LoadRoutine), QString(), e.text);
        return false;
    }
    Data1->setRowCount(1);
    return true;
}

// If the read fails or finds no row, the controls are emptied rather than left with old values.
void frmScanParm::showRow()
{
    std::optional<FieldValues> row;
    try {
        row = RecordAccess(m_database.connection()).first(SetupQueries::ScanOfSetup, { m_setupId });
    } catch (const DatabaseError &e) {
        if (runTimeError)
            runTimeError(latin(ScanTexts::LoadRoutine), QString(), e.text);
    }
    Data1->setCaption(latin(ScanTexts::NavigatorCaption));
    for (const NumberBox &b : Boxes)
        findChild<QLineEdit *>(latin(b.name))->setText(row ? row->trimmed(latin(b.field)) : QString());
    Check3D1->setChecked(row && row->isTrue(Col::Scan::AutoScn));
    cboScanList->clear();
    const QString list = row ? row->trimmed(Col::Scan::List) : QString();
    // Stored lists end with a slash, so empty parts are skipped: "5/12/" gives the entries 5 and
    // 12.
    for (const QString &token : list.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString entry = token.trimmed();
        if (!entry.isEmpty() && entry != QLatin1String(ScanTexts::DefaultToken))
            cboScanList->addItem(entry);
    }
    // Adding the first item makes it current and puts its text into the edit line. The line is
    // cleared so that it does not look like typed input.
    cboScanList->setEditText(QString());
    m_stored = values();
}

// Returns the inserted entries in list order. Text still being typed is not among them.
QStringList frmScanParm::scanList() const
{
    QStringList entries;
    for (int i = 0; i < cboScanList->count(); ++i)
        entries.append(cboScanList->itemText(i));
    return entries;
}

// The order is fixed, boxes first, then the flag and the joined list, so two snapshots can be
// compared as plain lists. Texts are compared as typed: "010" differs from "10".
QStringList frmScanParm::values() const
{
    QStringList v;
    for (const NumberBox &b : Boxes)
        v.append(findChild<QLineEdit *>(latin(b.name))->text());
    v.append(Check3D1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    v.append(scanList().join(QLatin1Char('/')));
    return v;
}

bool frmScanParm::isChanged() const { return values() != m_stored; }

// Serves both the Insert button and Return, and the button can be clicked on unfinished input,
// hence the check here. The limit is tested before duplicates, so a full list brings the message
// even for a channel it already holds.
void frmScanParm::insertEntry()
{
    const QString typed = cboScanList->currentText().trimmed();
    if (typed.isEmpty() || !cboScanList->lineEdit()->hasAcceptableInput())
        return;
    if (cboScanList->count() >= MaxScanEntries) {
        m_dialogs.message(latin(ScanTexts::MaxEntries), QString(), Icon::Warning);
        cboScanList->setEditText(QString());
        return;
    }
    // Going through a number drops leading zeros, so "05" is recognised as the existing entry "5"
    // and not added twice.
    const QString entry = QString::number(typed.toInt());
    if (cboScanList->findText(entry) < 0)
        cboScanList->addItem(entry);
    cboScanList->setEditText(QString());
}

// An entry equal to the text in the box is removed first; if there is none, the current item goes
// instead.
void frmScanParm::deleteEntry()
{
    const int index = cboScanList->findText(cboScanList->currentText().trimmed());
    if (index >= 0)
        cboScanList->removeItem(index);
    else if (cboScanList->currentIndex() >= 0)
        cboScanList->removeItem(cboScanList->currentIndex());
    cboScanList->setEditText(QString());
}

void frmScanParm::clearList()
{
    cboScanList->clear();
    cboScanList->setEditText(QString());
}

// Empty boxes pass, because save stores them as null. The first box with unacceptable text gets
// the focus with its text selected, and the remaining boxes are not checked.
bool frmScanParm::valid()
{
    for (const NumberBox &b : Boxes) {
        QLineEdit *box = findChild<QLineEdit *>(latin(b.name));
        if (!box->text().isEmpty() && !box->hasAcceptableInput()) {
            m_dialogs.errorSound();
            m_dialogs.message(latin(ScanTexts::InputError), QString(), Icon::Stop);
            box->setFocus();
            box->selectAll();
            return false;
        }
    }
    return true;
}

// Returns false when a box fails the check or the update throws, which closeEvent uses to keep the
// window open.
bool frmScanParm::save()
{
    if (!valid())
        return false;
    const QStringList entries = scanList();
    // ChNo always goes with the list: entries 5 and 12 give 2 and "5/12/", while no entries give 0
    // and the default list text.
    QVariantMap fields { { Col::Scan::AutoScn, Check3D1->isChecked() ? True : 0 },
        { Col::Scan::ChNo, int(entries.size()) },
        { Col::Scan::List,
            entries.isEmpty() ? latin(ScanTexts::DefaultList) : entries.join(QLatin1Char('/')) + QLatin1Char('/') } };
    for (const NumberBox &b : Boxes) {
        const QString text = findChild<QLineEdit *>(latin(b.name))->text();
        fields.insert(latin(b.field), text.isEmpty() ? QVariant() : QVariant(text.toInt()));
    }
    try {
        RecordAccess(m_database.connection()).update("Scan", fields, SetupQueries::WhereSetup, { m_setupId });
    } catch (const DatabaseError &e) {
        if (runTimeError)
            runTimeError(latin(ScanTexts::SaveRoutine), QString(), e.text);
        return false;
    }
    // Taken after the update has succeeded, so after a failure the editor still counts as changed.
    m_stored = values();
    return true;
}

// Changes the controls and not the database; the values are stored with the next save.
void frmScanParm::setDefaults()
{
    for (const NumberBox &b : Boxes)
        findChild<QLineEdit *>(latin(b.name))->setText(QString::number(b.fallback));
    clearList();
}

// The conditions run from left to right: an unchanged editor closes without a question, and save
// runs only after Yes. If it fails, the event is ignored and the edits stay on screen.
void frmScanParm::closeEvent(QCloseEvent *event)
{
    if (isChanged()
        && m_dialogs.question(latin(ScanTexts::SaveQuestion), latin(ScanTexts::ProgramTitle),
               UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, Icon::Question)
            == UserDialogs::Yes
        && !save()) {
        event->ignore();
        return;
    }
    // After the answer No the current values become the snapshot, so closing again does not repeat
    // the question.
    m_stored = values();
    event->accept();
}

// Escape closes the window as Exit does.
void frmScanParm::reject() { close(); }

// Watches key releases, because by then the key has already changed the text of the combo box.
// Returning true ends the handling of that release; other events go on to QDialog.
bool frmScanParm::eventFilter(QObject *watched, QEvent *event)
{
    // A typed entry that would be the 17th is refused at once.
    if (watched == cboScanList && event->type() == QEvent::KeyRelease && !cboScanList->currentText().isEmpty()
        && cboScanList->count() >= MaxScanEntries) {
        m_dialogs.message(latin(ScanTexts::MaxEntries), QString(), Icon::Warning);
        cboScanList->setEditText(QString());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
