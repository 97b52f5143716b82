// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupEditor.h"

#include "DigitCodec.h"
#include "RecordNavigator.h"
#include "SetupColumns.h"
#include "SetupDatabase.h"
#include "TelegramEditorTexts.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace TelegramEditorSupport;

namespace {

// Makes the boxes and buttons of the setup's row editors and tidies what was typed when a box is
// left. textBox() and digitBox() both go through boundBox(), which takes the length from
// SetupColumns and registers the box in m_bound. LeaveFilter watches one box for the loss of focus
// and runs a callback; the editor keeps a list of these filters, so that its destructor can remove
// them before the boxes go.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget *box, std::function<void()> leave) : QObject(box), m_leave(std::move(leave)) { }

    bool eventFilter(QObject *, QEvent *event) override
    {
        // A filter runs before the box handles the event itself, so text that the callback sets is
        // in place when the box emits editingFinished().
        if (event->type() == QEvent::FocusOut)
            m_leave();
        // The box still needs the event to end its own editing state; true would keep it from the
        // box.
        return false;
    }

private:
    std::function<void()> m_leave;
};

} // namespace

SetupEditor::SetupEditor(
    SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const char *navigatorName, QWidget *parent)
    : QWidget(parent, Qt::Window), m_database(database), m_dialogs(dialogs), m_setupId(setupId),
      m_navigator(new RecordNavigator(this)), m_help(new HelpPanel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_navigator->setObjectName(QLatin1String(navigatorName));
}

SetupEditor::~SetupEditor()
{
    disconnectBoxes(this);
    // A filter that was deleted with its box has left a null QPointer here, and deleting null does
    // nothing.
    for (const QPointer<QObject> &check : std::as_const(m_leaveChecks))
        delete check.data();
}

RecordAccess SetupEditor::access() const { return RecordAccess(m_database.connection()); }

QLineEdit *SetupEditor::textBox(const QString &name, const char *table, const char *field, const KeyRule *rule)
{
    return boundBox(name, table, field, rule, false);
}

QLineEdit *SetupEditor::digitBox(const QString &name, const char *table, const char *field, const KeyRule &rule)
{
    return boundBox(name, table, field, &rule, true);
}

QLineEdit *SetupEditor::boundBox(
    const QString &name, const char *table, const char *field, const KeyRule *rule, bool digits)
{
    // The result is used at once, so table and field must name a column that SetupColumns knows.
    const int maxLength = SetupColumns::find(QLatin1String(table), QLatin1String(field))->editorPlaces;
    auto *box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    shapeBox(box, maxLength, digits);
    if (rule)
        applyKeyRule(box, *rule);
    // The binding uses the field's name alone; table serves only to find the length.
    m_bound.bind(box, field);
    return box;
}

void SetupEditor::applyKeyRule(QLineEdit *box, const KeyRule &rule, std::function<void()> onEnter)
{
    installKeyRule(box, rule, m_dialogs, std::move(onEnter));
    box->setValidator(new KeyRuleValidator(rule, box));
}

void SetupEditor::onLeave(QWidget *box, std::function<void()> leave)
{
    // The filter is a child of box and goes with it, also when box is deleted before the editor.
    auto *check = new LeaveFilter(box, std::move(leave));
    box->installEventFilter(check);
    m_leaveChecks.append(check);
}

QPushButton *SetupEditor::button(const QString &name, const char *caption)
{
    auto *button = new QPushButton(QLatin1String(caption), this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

const SetupEditor::KeyRule &SetupEditor::digitKeys()
{
    // Static, because callers get a reference to it, among them the default argument of
    // digitBox().
    static const KeyRule digitsOnly { digits() };
    return digitsOnly;
}

// left() keeps a shorter text whole, so after the cut only a call that is too short differs in
// size. With 5 tones, "1234567" becomes "12345" without a message, while "123" stays and brings
// the message.
void SetupEditor::cutCall(QLineEdit *call, int tones)
{
    call->setText(call->text().left(tones));
    if (call->text().size() != tones)
        m_dialogs.message(QLatin1String(TelegramEditorTexts::CallTelegramLength), QString(), UserDialogs::Icon::Stop);
}

// The upper case is applied also when count is empty. True means only that there was a count, even
// if cutCall() showed its message.
bool SetupEditor::finishCall(QLineEdit *call, const QLineEdit *count)
{
    call->setText(call->text().toUpper());
    if (count->text().isEmpty())
        return false;
    cutCall(call, count->text().toInt());
    return true;
}

void SetupEditor::finishTelegram(QLineEdit *box)
{
    // Upper case comes first, so that a typed "f" is an F when the text is cut.
    const QString text = DigitCodec::cutAtF(box->text().toUpper());
    // setText() clears the undo history and moves the cursor to the end, so it is left out when
    // nothing changed.
    if (text != box->text())
        box->setText(text);
}
