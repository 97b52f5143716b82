// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMisc.h"

#include "FieldValues.h"
#include "RecordNavigator.h"
#include "SetupColumnNames.h"
#include "SetupDefaults.h"
#include "TextField.h"
#include "UserDialogs.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using TelegramEditorSupport::KeyRule;

namespace {

namespace List = Col::List;

constexpr const char *Caption = "General Setup";
constexpr const char *NoMisclTable = "ERROR: No Miscl Table found";
constexpr const char *ErrorInRecord = "Error in Record !!!";
constexpr const char *CommitChange = "Commit Change ?";
constexpr const char *ProgramTitle = "Corvane";
// A change of the revision alone is written without the question.
constexpr const char *UncountedField = Col::List::SWRev;

// Text: the characters a text field of the image holds.
enum class Keys { Text, Hex, Digits };

struct MiscField {
    const char *control;
    const char *field;
    const char *label;
    Keys keys;
    const char *defaultValue; // nullptr: "&Default" leaves the box as it is
};

// The boxes of the window in their order, with what "&Default" puts in them.
constexpr MiscField MiscFields[] = {
    { "txtSWVersion", List::SWVersion, "SW &Version:", Keys::Hex, "10" },
    { "txtRev", List::SWRev, "SW &Rev.:", Keys::Hex, nullptr },
    { "txtCustomName", List::CustomName, "C&ustom Name:", Keys::Text, "Custom" },
    { "txtSerialNumber", List::SerialNumber, "Serial &Number:", Keys::Text, "Serial" },
    { "txtDisplayId", List::DisplayId, "Display &Id:", Keys::Text, "01" },
    { "txtNotUsed", List::NotUsed, "N&ot Used:", Keys::Text, "" },
    { "txtCheckSum", List::CheckSum, "&Check Sum:", Keys::Hex, "26" },
    { "txtEnableFactuary", List::EnableFact, "&Enable Fact.:", Keys::Hex, SetupDefaults::EnableFact },
    { "txtLastChannel", List::LastChannel, "&Last Channel:", Keys::Digits, "1" },
    { "txtEarVolume(0)", List::EarVolume, "E&ar Volume:", Keys::Digits, "8" },
    { "txtEarVolume(1)", List::LsVolume, "Loudspeaker Vol&ume:", Keys::Digits, "8" },
};

const QList<ListRowEditor::HelpText> HelpTexts = {
    { 202, "Click here for Default Setup." },
    { 203, "Update/Save Current Record." },
    { 204, "Exit." },
    { 214, "Move to Next/Previous DataBase Record." },
};

// The first part is a pattern with alternatives, so one help code can serve the navigator and its
// buttons; the number refers to an entry of HelpTexts.
const QList<ListRowEditor::ControlHelp> ControlHelps = {
    { "cmdDefault", 202 },
    { "cmdSave", 203 },
    { "cmdExit", 204 },
    { "datMisc|First|Previous|Next|Last|Caption", 214 },
};

// The rules are static because the constructor passes their addresses to textBox(); a local rule
// would be gone once this function returned. Text leaves the switch and takes the final return,
// which also gives the function a result after the switch.
const KeyRule &ruleOf(Keys keys)
{
    // Hex and text boxes each carry their own flags, and only the text rule adds a check function,
    // TextField::holds, in place of a fixed set of characters.
    static const KeyRule hex { TelegramEditorSupport::hexDigits(), true };
    static const KeyRule digits { TelegramEditorSupport::digits() };
    static const KeyRule text { QString(), false, true, true, &TextField::holds };
    switch (keys) {
    case Keys::Hex:
        return hex;
    case Keys::Digits:
        return digits;
    case Keys::Text:
        break;
    }
    return text;
}

} // namespace

frmMisc::frmMisc(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent)
    : ListRowEditor(database, dialogs, setupId, "frmMisc", "datMisc", parent)
{
    setWindowTitle(QLatin1String(Caption));
    // Radio data on the left, the texts of the radio on the right.
    auto *radio = new QGroupBox(QStringLiteral("Radio"), this);
    auto *texts = new QGroupBox(QStringLiteral("Identity"), this);
    auto *radioForm = new QFormLayout(radio);
    auto *textForm = new QFormLayout(texts);
    for (const MiscField &f : MiscFields) {
        QLineEdit *edit = textBox(f.control, List::Table, f.field, &ruleOf(f.keys));
        auto *label = new QLabel(QLatin1String(f.label), this);
        label->setBuddy(edit);
        (f.keys == Keys::Text ? textForm : radioForm)->addRow(label, edit);
    }
    auto *content = new QHBoxLayout;
    content->addWidget(radio);
    content->addWidget(texts);
    finishLayout(content, HelpTexts, ControlHelps);
}

void frmMisc::reportMissingRow() { m_dialogs.message(QLatin1String(NoMisclTable)); }

void frmMisc::rowShown(const FieldValues &row)
{
    const QString name = row.text(List::LastName);
    const QString description = row.text(List::FirstName);
    if (name.isEmpty() || description.isEmpty()) {
        m_dialogs.errorSound();
        m_navigator->setCaption(QLatin1String(ErrorInRecord));
    } else {
        m_navigator->setCaption(name + QStringLiteral(", ") + description);
    }
}

// Boxes whose default is nullptr, such as txtRev, keep their content. The result of findChild() is
// used unchecked, so the control names in the table must be the object names of the boxes. Nothing
// is written until the row is saved or the window is closed.
void frmMisc::setDefaults()
{
    for (const MiscField &f : MiscFields)
        if (f.defaultValue)
            findChild<QLineEdit *>(QLatin1String(f.control))->setText(QLatin1String(f.defaultValue));
}

void frmMisc::save() { writeChanges(); }

void frmMisc::closeEvent(QCloseEvent *event)
{
    // The question appears only if a field other than SWRev has changed. A change of SWRev and
    // CustomName counts as one and asks, while SWRev alone counts as zero and goes straight to the
    // write.
    if (changedFieldCount({ QLatin1String(UncountedField) }) > 0
        && m_dialogs.question(QLatin1String(CommitChange), QLatin1String(ProgramTitle),
               UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, UserDialogs::Icon::Question)
            != UserDialogs::Yes)
        discardChanges();
    // Runs after either answer, so discardChanges() has to come first for "No" to take effect.
    writeChanges();
    if (afterClose)
        afterClose();
    // The close is accepted whatever the answer was; the question decides about the data, not
    // about the window.
    event->accept();
}
