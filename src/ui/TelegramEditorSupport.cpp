// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramEditorSupport.h"

#include "FieldValues.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace TelegramEditorSupport {

namespace {

// Gives the editors their shared input parts: a key filter for text boxes, paired up and down
// buttons, hover help, and the binding of controls to a row's fields. KeyRuleFilter sees a key
// press before its box does and swallows it by returning true, while HelpPanel filters events only
// to read them. BoundRow is filled with bind(), loaded with show() and asked for changes();
// accept() follows a write and revert() drops the edits. It compares each control with a value
// read back from that same control. A checked box counts as -1, an unchecked one as 0.
constexpr int FlagTrue = -1;

class KeyRuleFilter : public QObject {
public:
    KeyRuleFilter(QLineEdit *box, const KeyRule &rule, UserDialogs &dialogs, std::function<void()> onEnter)
        : QObject(box), m_box(box), m_rule(rule), m_dialogs(dialogs), m_onEnter(std::move(onEnter))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Without a callback Enter goes on to the box, so its own handling (returnPressed,
            // editingFinished) still runs.
            if (!m_onEnter)
                return false;
            m_onEnter();
            return true;
        }
        // Backspace is decided before typedText(): its text is a control character, so it would
        // count as a key that types nothing and pass even when the rule forbids it.
        if (key->key() == Qt::Key_Backspace)
            return m_rule.backspace ? false : refuse();
        const QString text = typedText(*key);
        if (text.isEmpty())
            return false;
        // All units of the key's text must pass; one refused unit drops the whole key.
        if (!m_rule.takes(text))
            return refuse();
        if (!m_rule.upperCase)
            return false;
        // The filter types the upper-case text itself and uses up the key, or the box would add
        // the lower-case letter as well. insert() replaces the selection, as typing does.
        m_box->insert(text.toUpper());
        return true;
    }

private:
    // The characters a key types: none for a key that types no character (arrows, Delete, Tab)
    // or a shortcut. A character beyond the BMP comes as one key of two UTF-16 units.
    static QString typedText(const QKeyEvent &key)
    {
        if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return {};
        const QString text = key.text();
        const bool control
            = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
        return control ? QString() : text;
    }

    // Returns true so that eventFilter() can pass the result straight on as "event used up".
    bool refuse()
    {
        if (m_rule.soundOnRefusal)
            m_dialogs.errorSound();
        return true;
    }

    QLineEdit *m_box;
    KeyRule m_rule;
    UserDialogs &m_dialogs;
    std::function<void()> m_onEnter;
};

QToolButton *spinButton(QWidget *parent, const char *name, Qt::ArrowType arrow)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    // Holding the button down repeats clicked, so up or down is emitted again and again until it
    // is released.
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    // A click leaves the focus in the text box, so spinning does not by itself end the editing
    // there.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

void installKeyRule(QLineEdit *box, const KeyRule &rule, UserDialogs &dialogs, std::function<void()> onEnter)
{
    // The box is the filter's parent and deletes it. The filter keeps only a reference to dialogs,
    // which must therefore outlive the box.
    box->installEventFilter(new KeyRuleFilter(box, rule, dialogs, std::move(onEnter)));
}

// indexed("txtDial", 3) gives "txtDial(3)".
QString indexed(const QString &name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

QString digits() { return QStringLiteral("0123456789"); }

QString hexDigits() { return QStringLiteral("0123456789ABCDEFabcdef"); }

SpinButtons::SpinButtons(const QString &objectName, QWidget *parent) : QWidget(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton *upButton = spinButton(this, "up", Qt::UpArrow);
    QToolButton *downButton = spinButton(this, "down", Qt::DownArrow);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    connect(upButton, &QToolButton::clicked, this, &SpinButtons::up);
    connect(downButton, &QToolButton::clicked, this, &SpinButtons::down);
}

HelpPanel::HelpPanel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("panHelpTip"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumHeight(fontMetrics().height() + 8);
    setIndent(4);
}

// Goes through the children at every depth. The first entry that matches a name wins, so a narrow
// pattern must stand before a wider one.
void HelpPanel::watch(QWidget *window, const QList<Entry> &entries)
{
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        for (const Entry &entry : entries) {
            if (QRegularExpression(QLatin1String(entry.pattern)).match(control->objectName()).hasMatch()) {
                // The text is kept on the control itself, so eventFilter() needs no second search
                // through the patterns.
                control->setProperty("helpText", QLatin1String(entry.text));
                control->installEventFilter(this);
                break;
            }
        }
    }
}

bool HelpPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        setText(watched->property("helpText").toString());
    else if (event->type() == QEvent::Leave)
        clear();
    // The event is only looked at; the control must still get its Enter and Leave.
    return false;
}

// The stored value stays invalid until show() or accept() fills it, so changes() means something
// only after one of them.
void BoundRow::bind(QWidget *control, const QString &field) { m_bindings.append({ control, field, QVariant() }); }

void BoundRow::show(const FieldValues &row)
{
    m_extra.clear();
    for (Binding &binding : m_bindings) {
        if (qobject_cast<QCheckBox *>(binding.control))
            showValue(binding.control, row.flag(binding.field));
        else
            showValue(binding.control, row.text(binding.field));
    }
    // The stored state is read back from the controls, not taken from row. A text that a control
    // alters when it is set, say one cut to its maximum length, then does not count as a change by
    // the user.
    accept();
}

void BoundRow::accept()
{
    m_extra.clear();
    for (Binding &binding : m_bindings)
        binding.stored = valueOf(binding.control);
}

void BoundRow::revert()
{
    m_extra.clear();
    for (Binding &binding : m_bindings)
        showValue(binding.control, binding.stored);
}

// Starts from the values given to set(); a changed control bound to the same field replaces such a
// value.
QVariantMap BoundRow::changes() const
{
    QVariantMap fields = m_extra;
    for (const Binding &binding : m_bindings) {
        const QVariant now = valueOf(binding.control);
        if (now != binding.stored)
            fields.insert(binding.field, now);
    }
    return fields;
}

QVariant BoundRow::valueOf(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? FlagTrue : 0;
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

// Any number but 0 checks a box, so -1 from valueOf() and 1 from a true flag both show as checked.
void BoundRow::showValue(QWidget *control, const QVariant &value)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value.toInt() != 0);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value.toString());
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(value.toString());
}

} // namespace TelegramEditorSupport
