// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmMisc.h"

#include "FieldValues.h"
#include "RecordNavigator.h"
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

constexpr const char *Caption = "General Setup";
constexpr const char *NoMisclTable = "ERROR: No Miscl Table found";
constexpr const char *ErrorInRecord = "Error in Record !!!";
constexpr const char *CommitChange = "Commit Change ?";
constexpr const char *ProgramTitle = "Corvane";
// A change of the revision alone is written without the question.
constexpr const char *UncountedField = "SWRev";

// Text: the characters a text field of the image holds.
enum class Keys { Text, Hex, Digits };

struct MiscField {
    const char *control;
    const char *field;
    const char *label;
    int limit;
    Keys keys;
    const char *defaultValue; // nullptr: "&Default" leaves the box as it is
};

// The boxes of the window in their order, with what "&Default" puts in them.
constexpr MiscField MiscFields[] = {
    { "txtSWVersion", "SWVersion", "SW &Version:", 2, Keys::Hex, "10" },
    { "txtRev", "SWRev", "SW &Rev.:", 2, Keys::Hex, nullptr },
    { "txtCustomName", "CustomName", "C&ustom Name:", 8, Keys::Text, "Custom" },
    { "txtSerialNumber", "SerialNumber", "Serial &Number:", 8, Keys::Text, "Serial" },
    { "txtDisplayId", "DisplayId", "Display &Id:", 5, Keys::Text, "01" },
    { "txtNotUsed", "NotUsed", "N&ot Used:", 5, Keys::Text, "" },
    { "txtCheckSum", "CheckSum", "&Check Sum:", 2, Keys::Hex, "26" },
    { "txtEnableFactuary", "EnableFact", "&Enable Fact.:", 2, Keys::Hex, SetupDefaults::EnableFact },
    { "txtLastChannel", "LastChannel", "&Last Channel:", 2, Keys::Digits, "1" },
    { "txtEarVolume(0)", "EarVolume", "E&ar Volume:", 2, Keys::Digits, "8" },
    { "txtEarVolume(1)", "LsVolume", "Loudspeaker Vol&ume:", 2, Keys::Digits, "8" },
};

const QList<ListRowEditor::HelpText> HelpTexts = {
    { 202, "Click here for Default Setup." },
    { 203, "Update/Save Current Record." },
    { 204, "Exit." },
    { 214, "Move to Next/Previous DataBase Record." },
};

const QList<ListRowEditor::ControlHelp> ControlHelps = {
    { "cmdDefault", 202 },
    { "cmdSave", 203 },
    { "cmdExit", 204 },
    { "datMisc|First|Previous|Next|Last|Caption", 214 },
};

const KeyRule &ruleOf(Keys keys)
{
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
        QLineEdit *edit = textBox(f.control, f.field, f.limit, &ruleOf(f.keys));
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
    const QString name = row.text(QStringLiteral("LastName"));
    const QString description = row.text(QStringLiteral("FirstName"));
    if (name.isEmpty() || description.isEmpty()) {
        m_dialogs.errorSound();
        m_navigator->setCaption(QLatin1String(ErrorInRecord));
    } else {
        m_navigator->setCaption(name + QStringLiteral(", ") + description);
    }
}

void frmMisc::setDefaults()
{
    for (const MiscField &f : MiscFields)
        if (f.defaultValue)
            findChild<QLineEdit *>(QLatin1String(f.control))->setText(QLatin1String(f.defaultValue));
}

void frmMisc::save() { writeChanges(); }

void frmMisc::closeEvent(QCloseEvent *event)
{
    if (changedFieldCount({ QLatin1String(UncountedField) }) > 0
        && m_dialogs.question(QLatin1String(CommitChange), QLatin1String(ProgramTitle),
               UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, UserDialogs::Icon::Question)
            != UserDialogs::Yes)
        discardChanges();
    writeChanges();
    if (afterClose)
        afterClose();
    event->accept();
}
