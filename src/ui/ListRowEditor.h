// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupEditor.h"

#include <QList>
#include <QString>

#include <functional>

class FieldValues;
class QLayout;
class QPushButton;

// An editor of fields of the current setup's List row: its record navigator on that row, the
// boxes bound to the row's fields, the help panel panHelpTip and the buttons "&Default", "&Save"
// and "&Exit". Only the fields whose boxes changed are written, so an untouched field keeps
// exactly what the database holds, an empty one included.
class ListRowEditor : public SetupEditor {
    Q_OBJECT

public:
    // A help code and its text; a control and the code it shows.
    struct HelpText {
        int code;
        const char *text;
    };
    struct ControlHelp {
        const char *pattern; // a regular expression matched against the whole object name
        int code;
    };

    // Reads the row and shows it. Without one, reports the missing row and returns false; a
    // database error is shown with its text first.
    bool load();

    // Runs when the window has closed: the main window shows the stored values again.
    std::function<void()> afterClose;

protected:
    ListRowEditor(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const char *windowName,
        const char *navigatorName, QWidget *parent);

    // Shown when the setup has no List row.
    virtual void reportMissingRow() = 0;
    // After the row was read and shown.
    virtual void rowShown(const FieldValues &row) { Q_UNUSED(row); }
    virtual void setDefaults() = 0;
    virtual void save() = 0;

    // Writes the changed fields; true when a field was written. A refused write is shown.
    bool writeChanges();
    void discardChanges() { m_bound.revert(); }
    int changedFieldCount(const QStringList &ignored = {}) const;

    // Boxes as wide as their characters; numbers stand on the right.
    void shapeBox(QLineEdit *box, int characters, bool digits) const override;
    // The row's boxes above the navigator, the buttons and the help panel.
    void finishLayout(QLayout *content, const QList<HelpText> &texts, const QList<ControlHelp> &controls);

    QPushButton *cmdDefault;
    QPushButton *cmdSave;
    QPushButton *cmdExit;
};
