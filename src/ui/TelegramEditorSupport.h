// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>
#include <functional>

class FieldValues;
class QCheckBox;
class QLineEdit;
class QToolButton;
class UserDialogs;

// The pieces the telegram and short-dial editors share: controls bound to the fields of one
// row, key filters for typed characters, spin buttons and a help panel.
namespace TelegramEditorSupport {

// The characters a box takes from the keyboard. A refused character is dropped, with the error
// sound when soundOnRefusal; keys that type no character (arrows, Delete, Tab) are left alone.
struct KeyRule {
    QString accepted; // the accepted characters, as typed
    bool upperCase = false; // accepted letters enter the box in upper case
    bool backspace = true; // Backspace is accepted
    bool soundOnRefusal = true;
    bool (*accepts)(QChar) = nullptr; // when given, decides in place of accepted

    bool takes(QChar c) const { return accepts ? accepts(c) : accepted.contains(c); }
    bool takes(const QString &text) const
    {
        return std::all_of(text.cbegin(), text.cend(), [this](QChar c) { return takes(c); });
    }
};

// Installs rule on box; onEnter, when given, runs for Enter and Return (which are then used up).
void installKeyRule(QLineEdit *box, const KeyRule &rule, UserDialogs &dialogs, std::function<void()> onEnter = {});

// A validator that takes a text when rule takes each of its characters: pasted or dropped text
// meets the rule that typed keys meet.
class KeyRuleValidator : public QValidator {
public:
    KeyRuleValidator(const KeyRule &rule, QObject *parent) : QValidator(parent), m_rule(rule) { }
    State validate(QString &input, int &) const override { return m_rule.takes(input) ? Acceptable : Invalid; }

private:
    KeyRule m_rule;
};

// The object name of element index of a control array: name(index).
QString indexed(const QString &name, int index);

// The digits "0" to "9"; the hexadecimal tone digits in both cases.
QString digits();
QString hexDigits();

// A pair of spin buttons ("up" and "down") beside a value.
class SpinButtons : public QWidget {
    Q_OBJECT

public:
    explicit SpinButtons(const QString &objectName, QWidget *parent = nullptr);

signals:
    void up();
    void down();
};

// The editor's help panel panHelpTip: shows the help text of the control under the mouse, or
// nothing over the background.
class HelpPanel : public QLabel {
    Q_OBJECT

public:
    // A control whose object name matches pattern (a regular expression) shows text.
    struct Entry {
        const char *pattern;
        const char *text;
    };

    explicit HelpPanel(QWidget *parent = nullptr);
    // Watches the children of window; call it once every control exists.
    void watch(QWidget *window, const QList<Entry> &entries);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The controls bound to the fields of one row: text boxes and labels show the field's text,
// check boxes its flag. The values shown when the row was taken are kept, so that only the
// fields whose controls changed are written and an untouched field keeps exactly what the
// database holds, an empty one included.
class BoundRow {
public:
    void bind(QWidget *control, const QString &field);

    // Shows the row's values in the controls and takes them as the stored state.
    void show(const FieldValues &row);
    // Takes what the controls show now as the stored state.
    void accept();
    // Shows the stored state again and forgets the values set with set().
    void revert();

    // A field value to write with the next changes, for a field no control shows.
    void set(const QString &field, const QVariant &value) { m_extra.insert(field, value); }

    // The fields to write: every control whose value differs from the stored state, and the
    // values given to set().
    QVariantMap changes() const;
    int changeCount() const { return int(changes().size()); }

private:
    struct Binding {
        QPointer<QWidget> control;
        QString field;
        QVariant stored;
    };
    static QVariant valueOf(const QWidget *control);
    static void showValue(QWidget *control, const QVariant &value);

    QList<Binding> m_bindings;
    QVariantMap m_extra;
};

} // namespace TelegramEditorSupport
