// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FieldValues.h"
#include "SetupEditor.h"
#include "SetupQueries.h"

#include <QList>

#include <functional>

class QLayout;

// What the telegram and short-dial editors have in common: a record navigator over the rows of
// the current setup in one table, the controls bound to the row's fields, the help panel, the
// buttons "&Save" and "&Exit", and the write of a changed row (when the navigator moves, on
// "&Save" and when the window closes).
class TelegramEditorWindow : public SetupEditor {
    Q_OBJECT

public:
    // Reads the record set; false (with the database's text shown) when it could not be read.
    bool refresh();
    bool hasRows() const { return !m_rows.isEmpty(); }

    // Runs when the window has closed, after its row was written: the main window shows the
    // stored values again.
    std::function<void()> afterClose;

protected:
    struct RowSource {
        SetupQuery rows; // the rows of one setup
        const char *keyField; // the field of the row key in those rows
        const char *whereKey; // the condition of an update of one row
    };

    TelegramEditorWindow(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const RowSource &source,
        const char *navigatorName, QWidget *parent);

    // Asked before a changed row is written (closing: the window closes); false cancels the
    // write. By default "Commit Change ?" is asked, except on closing; No shows the row as
    // stored again.
    virtual bool confirmWrite(bool closing);
    // After No to "Commit Change ?" showed the row as stored again.
    virtual void rowReverted() { }
    // After a row was written.
    virtual void rowWritten() { }
    // Shows a row: the bound controls, then the navigator's caption.
    virtual void showRow(const FieldValues &row) = 0;
    // After the window's row was written on closing.
    virtual void closing() { }

    // Writes the shown row when a control changed; false when it was cancelled or failed.
    bool writeRow(bool closing);
    void closeEvent(QCloseEvent *event) override;

    // Boxes a few characters wider than their text.
    void shapeBox(QLineEdit *box, int characters, bool digits) const override;
    // The window's help panel, navigator and buttons below content; watches the help texts.
    void finishLayout(QLayout *content, const QList<TelegramEditorSupport::HelpPanel::Entry> &help);

private:
    void showMovedRow(int row);
    void saveRow();

    RowSource m_source;
    QList<FieldValues> m_rows;
    int m_shown = -1;
    bool m_closed = false;
};
