// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordAccess.h"
#include "TelegramEditorSupport.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class RecordNavigator;
class SetupDatabase;
class UserDialogs;

// What every editor of rows of the current setup has: the database and the dialogs it works
// with, the setup's id, the controls bound to the fields of the row shown, its record navigator
// and the help panel panHelpTip. It is a window of its own and deletes itself when it closes.
class SetupEditor : public QWidget {
    Q_OBJECT

public:
    qint64 setupId() const { return m_setupId; }
    RecordNavigator *navigator() const { return m_navigator; }

protected:
    using KeyRule = TelegramEditorSupport::KeyRule;

    SetupEditor(
        SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const char *navigatorName, QWidget *parent);
    // A box that has the focus is left while the window is destroyed, when the editor's own
    // part is gone: by then neither the boxes' signals nor their leave checks reach it.
    ~SetupEditor() override;

    // The queries on the setup database; made for each use, so that an editor holds no
    // connection and the database closes without waiting for it.
    RecordAccess access() const;

    // A box bound to the field of table that takes as many characters as the field's editor
    // places (SetupColumns); rule, when given, limits what the keyboard and the clipboard enter.
    QLineEdit *textBox(const QString &name, const char *table, const char *field, const KeyRule *rule = nullptr);
    // A box of the field's places in digits; rule may narrow the digits further.
    QLineEdit *digitBox(const QString &name, const char *table, const char *field, const KeyRule &rule = digitKeys());
    // Lets box take the characters of rule and nothing else, also when text is pasted; onEnter,
    // when given, runs for Enter and Return.
    void applyKeyRule(QLineEdit *box, const KeyRule &rule, std::function<void()> onEnter = {});
    // Gives a box of this window its width for characters characters (digits: a number box).
    virtual void shapeBox(QLineEdit *box, int characters, bool digits) const = 0;
    // Runs leave whenever box loses the keyboard focus, until the window is destroyed.
    void onLeave(QWidget *box, std::function<void()> leave);
    // A button of the window; Enter in a box does not press it.
    QPushButton *button(const QString &name, const char *caption);

    static const KeyRule &digitKeys();

    // Leaving a repeater or identity telegram's box: upper case, and nothing from the first F on
    // (a telegram ends at its first free digit).
    static void finishTelegram(QLineEdit *box);
    // A call telegram cut to its number of tones, with a message when it has fewer digits.
    void cutCall(QLineEdit *call, int tones);
    // Leaving a call telegram's box: the call in upper case, cut to the number of tones that
    // count holds. False when count is empty: the call then keeps its digits, and the caller
    // gives the count.
    bool finishCall(QLineEdit *call, const QLineEdit *count);

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    const qint64 m_setupId;
    TelegramEditorSupport::BoundRow m_bound;
    RecordNavigator *m_navigator;
    TelegramEditorSupport::HelpPanel *m_help;

private:
    QLineEdit *boundBox(const QString &name, const char *table, const char *field, const KeyRule *rule, bool digits);

    QList<QPointer<QObject>> m_leaveChecks;
};
