// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRegister.h"

#include "EditorTransaction.h"
#include "FieldValues.h"
#include "RecordNavigator.h"
#include "SetupColumnNames.h"
#include "UserDialogs.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace List = Col::List;

constexpr const char *NoRegisterTable = "No Register Table Found ?";
constexpr const char *InputError = "Input error";
// The position is the option number: 0 for CCIR and 1 for ZVEI. The constructor, rowShown(),
// enableToneBoxes() and setDefaults() all index by it.
constexpr const char *ToneSystems[] = { "CCIR", "ZVEI" }; // by option
// The largest nominal tone length, in ms.
constexpr int MaxNominalLength = 255;
// From this software version on, the editor shows the encoder time lag ("Rx delay"). The
// decoder time lag ("Rx disable") is in every image and a build needs it, so it always shows.
constexpr int TimelagVersion = 10;

struct RegisterBox {
    const char *group;
    const char *control;
    const char *field;
    const char *label;
    const char *defaultValue;
};

// The boxes in their groups, in the order of the window, with what "&Default" puts in them.
constexpr RegisterBox RegisterBoxes[] = {
    { "CCIR", "mskCCIR(0)", List::CCIRNom, "Nominal:", "100" },
    { "CCIR", "mskCCIR(1)", List::CCIRMin, "Min.:", "60" },
    { "CCIR", "mskCCIR(2)", List::CCIRMax, "Max.:", "120" },
    { "CCIR", "mskCCIRExt", List::CCIRExt, "Extended:", "700" },
    { "ZVEI", "mskCCIR(5)", List::ZVEINom, "Nominal:", "70" },
    { "ZVEI", "mskCCIR(4)", List::ZVEIMin, "Min.:", "40" },
    { "ZVEI", "mskCCIR(3)", List::ZVEIMax, "Max.:", "90" },
    { "ZVEI", "mskZVEIExt", List::ZVEIExt, "Extended:", "450" },
    { "Call Sequence", "mskCallSeqNo(0)", List::RegCallSeqMin, "Min. length:", "1" },
    { "Call Sequence", "mskCallSeqNo(1)", List::RegCallSeqMax, "Max. length:", "21" },
    { "Time Lags", "mskRegTimelag(0)", List::RegTimelagMin, "Call-Id min.:", "50" },
    { "Time Lags", "mskRegTimelag(1)", List::RegTimelagMax, "Call-Id max.:", "130" },
    { "Time Lags", "mskRegTimelag(2)", List::RegTimelagDec, "Rx disable:", "1000" },
    { "Time Lags", "mskRegTimelag(3)", List::RegTimelagEnc, "Rx delay:", "1000" },
    { "Transmitter", "mskTxKeyOn", List::TxOn, "Start-up delay:", "200" },
    { "Transmitter", "mskTxKeyOff", List::TxOff, "Time out:", "120" },
};
// The constructor creates one grid per name and looks it up for each register without a check, so
// a group used in RegisterBoxes but absent here would give a null grid.
constexpr const char *Groups[] = { "CCIR", "ZVEI", "Call Sequence", "Time Lags", "Transmitter" };
constexpr const char *CCIRBoxes[] = { "mskCCIR(0)", "mskCCIR(1)", "mskCCIR(2)", "mskCCIRExt" };
// The ZVEI indices run the other way from the CCIR ones: the nominal length is mskCCIR(5) and the
// maximum mskCCIR(3), which is why NominalBoxes pairs 0 with 5.
constexpr const char *ZVEIBoxes[] = { "mskCCIR(3)", "mskCCIR(4)", "mskCCIR(5)", "mskZVEIExt" };
constexpr const char *NominalBoxes[] = { "mskCCIR(0)", "mskCCIR(5)" };
// Shown from TimelagVersion on, with their labels and spinners.
constexpr const char *LaterBoxes[] = { "mskRegTimelag(3)" };

// A spinner beside a box: down takes a value outside 0 to maximum to downStart and lowers a
// value of at least step by step; up takes such a value to 0 and raises one that stays within
// maximum by step.
struct SpinRule {
    const char *control;
    int maximum;
    int step;
    int downStart;
};

// The maxima match the places of the boxes, for example 99999 for five digits. Boxes without a row
// here get no spinner.
constexpr SpinRule SpinRules[] = {
    { "mskCallSeqNo(0)", 99, 1, 99 },
    { "mskCallSeqNo(1)", 99, 1, 99 },
    { "mskRegTimelag(0)", 9999, 10, 130 },
    { "mskRegTimelag(1)", 9999, 10, 130 },
    { "mskRegTimelag(2)", 99999, 50, 1000 },
    { "mskRegTimelag(3)", 99999, 50, 1000 },
};

const QList<ListRowEditor::HelpText> HelpTexts = {
    { 401, "Select Tone System (CCIR or ZVEI)." },
    { 402, "Click here for Default Setup." },
    { 403, "Update/Save Current Record." },
    { 404, "Exit." },
    { 410, "Max. timelag between Call and ID sequences." },
    { 411, "Min. length of Call sequence." },
    { 412, "Max. length of Call sequence." },
    { 413, "Tone transmitter start-up delay." },
    { 414, "Move to Next/Previous DataBase Record." },
    { 415, "Transmitter Time Out Timer." },
    { 416, "Min. timelag between Call and Id sequences." },
    { 417, "Tone Rx disable time after Call accept." },
    { 420, "Nominal tone length for CCIR (Max 255 msec)." },
    { 421, "Min. number of CCIR tone measurements." },
    { 422, "Max. tone length of CCIR tone." },
    { 423, "Extended tone length of CCIR tone." },
    { 440, "Nominal tone length for ZVEI Max 255 msec." },
    { 441, "Min. number of ZVEI tone measurements." },
    { 442, "Max. tone length of ZVEI tone." },
    { 443, "Extended tone length of ZVEI tone." },
    { 444, "Delay tone Rx after tone Tx." },
};

// A box and its spinner show the same code.
const QList<ListRowEditor::ControlHelp> ControlHelps = {
    { "optRadioType\\([01]\\)|txtRadioType", 401 },
    { "cmdDefault", 402 },
    { "cmdSave", 403 },
    { "cmdExit", 404 },
    { "(msk|spn)RegTimelag\\(1\\)", 410 },
    { "(msk|spn)CallSeqNo\\(0\\)", 411 },
    { "(msk|spn)CallSeqNo\\(1\\)", 412 },
    { "mskTxKeyOn", 413 },
    { "dataRegister|First|Previous|Next|Last|Caption", 414 },
    { "mskTxKeyOff", 415 },
    { "(msk|spn)RegTimelag\\(0\\)", 416 },
    { "(msk|spn)RegTimelag\\(2\\)", 417 },
    { "mskCCIR\\(0\\)", 420 },
    { "mskCCIR\\(1\\)", 421 },
    { "mskCCIR\\(2\\)", 422 },
    { "mskCCIRExt", 423 },
    { "mskCCIR\\(5\\)", 440 },
    { "mskCCIR\\(4\\)", 441 },
    { "mskCCIR\\(3\\)", 442 },
    { "mskZVEIExt", 443 },
    { "(msk|spn)RegTimelag\\(3\\)", 444 },
};

// The spinner's name: "spn" in place of the box's "msk".
QString spinnerName(const char *control) { return QStringLiteral("spn") + QLatin1String(control + 3); }

// With maximum 9999, step 10 and downStart 130, an empty box gives 10 on up and 120 on down,
// because the start value is stepped as well.
int spunValue(const QString &text, const SpinRule &rule, bool up)
{
    bool number = false;
    int value = text.trimmed().toInt(&number);
    if (!number || value < 0 || value > rule.maximum)
        value = up ? 0 : rule.downStart;
    // A step that would leave the range is not taken: with the same rule 9995 stays on up and 5
    // stays on down. Values are therefore never clipped to the limits.
    if (up && value <= rule.maximum - rule.step)
        value += rule.step;
    else if (!up && value >= rule.step)
        value -= rule.step;
    return value;
}

} // namespace

frmRegister::frmRegister(SetupDatabase &database, UserDialogs &dialogs, EditorTransaction &transaction, qint64 setupId,
    int softwareVersion, QWidget *parent)
    : ListRowEditor(database, dialogs, setupId, "frmRegister", "dataRegister", parent), m_transaction(transaction),
      m_softwareVersion(softwareVersion)
{
    setWindowTitle(QStringLiteral("Registers"));

    // The tone system.
    auto *toneSystem = new QGroupBox(QStringLiteral("Tone System"), this);
    auto *toneLayout = new QHBoxLayout(toneSystem);
    auto *options = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optRadioType[i] = new QRadioButton(QLatin1String(ToneSystems[i]), toneSystem);
        optRadioType[i]->setObjectName(QStringLiteral("optRadioType(%1)").arg(i));
        options->addButton(optRadioType[i], i);
        toneLayout->addWidget(optRadioType[i]);
        connect(optRadioType[i], &QRadioButton::clicked, this, [this, i] { chooseToneSystem(i); });
    }
    txtRadioType = textBox(QStringLiteral("txtRadioType"), List::Table, List::ToneSystem);
    txtRadioType->setReadOnly(true);
    txtRadioType->setFocusPolicy(Qt::NoFocus);
    toneLayout->addStretch(1);
    toneLayout->addWidget(txtRadioType);

    // The registers in their groups, each box with its spinner where it has one.
    QHash<QString, QGridLayout *> grids;
    QHash<QString, QGroupBox *> groups;
    for (const char *name : Groups) {
        auto *group = new QGroupBox(QLatin1String(name), this);
        groups.insert(QLatin1String(name), group);
        grids.insert(QLatin1String(name), new QGridLayout(group));
    }
    const bool laterShown = m_softwareVersion >= TimelagVersion;
    for (const RegisterBox &r : RegisterBoxes) {
        QGridLayout *grid = grids.value(QLatin1String(r.group));
        const int row = grid->rowCount();
        QLineEdit *edit = digitBox(r.control, List::Table, r.field);
        auto *label = new QLabel(QLatin1String(r.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        QList<QWidget *> parts { label, edit };
        for (const SpinRule &rule : SpinRules) {
            if (qstrcmp(rule.control, r.control) != 0)
                continue;
            auto *spinner = new TelegramEditorSupport::SpinButtons(spinnerName(r.control), this);
            grid->addWidget(spinner, row, 2);
            parts.append(spinner);
            connect(spinner, &TelegramEditorSupport::SpinButtons::up, this,
                [edit, &rule] { edit->setText(QString::number(spunValue(edit->text(), rule, true))); });
            connect(spinner, &TelegramEditorSupport::SpinButtons::down, this,
                [edit, &rule] { edit->setText(QString::number(spunValue(edit->text(), rule, false))); });
        }
        const bool later = std::any_of(std::begin(LaterBoxes), std::end(LaterBoxes),
            [&](const char *name) { return qstrcmp(name, r.control) == 0; });
        if (later && !laterShown) {
            for (QWidget *part : parts) {
                part->setEnabled(false);
                part->hide();
            }
        }
    }
    for (const char *name : NominalBoxes) {
        QLineEdit *nominal = edit(QLatin1String(name));
        onLeave(nominal, [this, nominal] { limitNominalLength(nominal); });
    }

    auto *left = new QVBoxLayout;
    left->addWidget(toneSystem);
    left->addWidget(groups.value(QStringLiteral("CCIR")));
    left->addWidget(groups.value(QStringLiteral("ZVEI")));
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(groups.value(QStringLiteral("Call Sequence")));
    right->addWidget(groups.value(QStringLiteral("Time Lags")));
    right->addWidget(groups.value(QStringLiteral("Transmitter")));
    right->addStretch(1);
    auto *content = new QHBoxLayout;
    content->addLayout(left);
    content->addLayout(right);
    finishLayout(content, HelpTexts, ControlHelps);
}

// Gives null for an unknown name, and the callers use the result unchecked, so the names in the
// box lists must match RegisterBoxes exactly.
QLineEdit *frmRegister::edit(const QString &name) const { return findChild<QLineEdit *>(name); }

void frmRegister::reportMissingRow() { m_dialogs.showError(QLatin1String(NoRegisterTable)); }

void frmRegister::rowShown(const FieldValues &row)
{
    const QString name = row.text(List::LastName);
    const QString description = row.text(List::FirstName);
    m_navigator->setCaption(
        name.isEmpty() && description.isEmpty() ? QString() : name + QStringLiteral(", ") + description);
    const QString stored = txtRadioType->text().trimmed().toUpper();
    for (int i = 0; i < 2; ++i)
        if (stored == QLatin1String(ToneSystems[i]))
            optRadioType[i]->setChecked(true);
    enableToneBoxes();
}

// Has to be called after each change of txtRadioType, whose text alone decides. "ZVEI" closes the
// four CCIR boxes and opens the four ZVEI ones, and "CCIR" does the reverse.
void frmRegister::enableToneBoxes()
{
    const QString system = txtRadioType->text().trimmed().toUpper();
    const bool ccir = system != QLatin1String(ToneSystems[1]); // an unknown system leaves both open
    const bool zvei = system != QLatin1String(ToneSystems[0]);
    for (const char *name : CCIRBoxes)
        edit(QLatin1String(name))->setEnabled(ccir);
    for (const char *name : ZVEIBoxes)
        edit(QLatin1String(name))->setEnabled(zvei);
}

// The text is set first because both later calls depend on it. The choice is written at once,
// together with any other pending edits in the window.
void frmRegister::chooseToneSystem(int option)
{
    txtRadioType->setText(QLatin1String(ToneSystems[option]));
    enableToneBoxes();
    writeRow();
}

void frmRegister::limitNominalLength(QLineEdit *box)
{
    // Empty text counts as 0 and passes. An entry of 300 becomes 255 and the message appears.
    if (box->text().trimmed().toInt() <= MaxNominalLength)
        return;
    box->setText(QString::number(MaxNominalLength));
    m_dialogs.message(QLatin1String(InputError), QString(), UserDialogs::Icon::Stop);
}

void frmRegister::setDefaults()
{
    for (const RegisterBox &r : RegisterBoxes)
        edit(QLatin1String(r.control))->setText(QLatin1String(r.defaultValue));
    // The defaults also select CCIR, so the ZVEI boxes receive their values but are closed.
    // Nothing is written here; that happens on the next save, close or choice of a tone system.
    txtRadioType->setText(QLatin1String(ToneSystems[0]));
    optRadioType[0]->setChecked(true);
    enableToneBoxes();
}

void frmRegister::writeRow()
{
    // A nominal length is checked before it is stored even when its box still has the focus.
    for (const char *name : NominalBoxes)
        limitNominalLength(edit(QLatin1String(name)));
    // The flag is only ever set here, so it gathers the writes made since the last save, even if
    // the latest one had nothing to store.
    if (writeChanges())
        m_changed = true;
}

void frmRegister::save()
{
    writeRow();
    bool committed = false; // nothing to ask: "&Save" keeps the changes
    m_transaction.CommitChange(committed);
    m_changed = false;
    m_transaction.begin();
}

void frmRegister::closeEvent(QCloseEvent *event)
{
    writeRow();
    m_transaction.CommitChange(m_changed);
    if (afterClose)
        afterClose();
    event->accept();
}
