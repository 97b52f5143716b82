// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChannelRow.h"
#include "FieldValues.h"
#include "SetupEditor.h"
#include "SetupQueries.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// What the transmit and the receive tone editor do alike: the tone setups (types 1 to 3) of one
// channel of a setup, shown one row at a time on the navigator Data1, the type buttons that
// show or add a type, Save, Delete, Default, Exit, "Use Standard." and the help panel. Rows are
// added and deleted at once; the fields of a row reach the database only through Save (or the
// question "Save Change ?" of Exit and of a move to another row). Only the fields whose
// controls were changed are written, so an untouched field keeps what the database holds.
class ExtToneEditor : public SetupEditor {
    Q_OBJECT

public:
    static constexpr int CallForwardChannel = ChannelRow::CallForwardChannel;
    static constexpr int TypeCount = 3;

    // The table's own texts and statements.
    struct Kind {
        const char *table;
        SetupQuery rows;
        const char *deleteRow;
        const char *prompt; // of the type chooser
        const char *loadRoutine; // names reported with a run-time error
        const char *typeRoutine;
        const char *saveRoutine;
    };

    // The type chooser the editor asks when the channel has no setup yet: 0 for cancelled or
    // the type 1 to 3. By default frmSelectType; tests replace it before load().
    std::function<int(const QString &prompt, bool callForward)> chooseType;
    // Reports a database failure (routine, error number, text); by default it is shown.
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;

    // Reads the channel's rows; without rows it asks for a type (the call-forward channel takes
    // type 1) and adds it. False when the editor closed itself (the type choice was cancelled
    // or the rows could not be read).
    bool load();

    int channel() const { return m_channel; }
    bool isCallForward() const { return m_channel == CallForwardChannel; }
    // The type of the row shown, 0 for none.
    int currentType() const { return m_currentType; }
    // There are edits that Save would store (cmdUpdate is enabled).
    bool isChanged() const;

protected:
    ExtToneEditor(
        const Kind &kind, SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent);

    // Loads a new editor and shows it; null when it closed at once (it deletes itself).
    template<class Editor> static Editor *shown(Editor *editor)
    {
        if (!editor->load())
            return nullptr;
        editor->show();
        return editor;
    }

    // The caption of the navigator on a row of the setup id.
    virtual QString rowCaption(const QString &id) const = 0;
    virtual void fillDefaults() = 0;
    // Run after the bound controls show a row, for what they do not show themselves.
    virtual void rowShown(const FieldValues &row) { Q_UNUSED(row); }
    // Run once when the editor has loaded and shows its first row.
    virtual void afterLoad() { }

    // The area of the fields that "Use Standard." covers; the subclass fills its layout.
    QWidget *fieldArea() const { return m_fieldArea; }
    QPushButton *defaultButton() const { return cmdDefault; }
    // Builds the window around the field area and installs the help texts (object-name patterns).
    void finishLayout(const QList<TelegramEditorSupport::HelpPanel::Entry> &help);

    // A box named name that takes from the keyboard only what matches pattern.
    static QLineEdit *keyBox(const char *name, const char *pattern);
    // A control bound to a field of the rows. A box keeps its keyboard limit but shows a
    // longer stored text whole. Any user change of it sets the changed state.
    // A box that takes as many characters as the field's editor places (SetupColumns).
    void bind(QLineEdit *box, const char *field);
    void bind(QAbstractButton *box, const char *field);
    void bind(QLabel *label, const char *field);
    // Boxes as wide as their characters; a short number no wider.
    void shapeBox(QLineEdit *box, int characters, bool digits) const override;
    void setChanged(bool changed);

    // The row shown, or null.
    const FieldValues *currentRow() const;
    // Stores fields into the row shown at once (the PTT options); false on a database error.
    bool storeNow(const QVariantMap &fields);
    // Reads the rows again and shows the row of the current type (types outside 1 to 3 are
    // deleted).
    void refreshTypes();

private:
    struct Limit {
        QLineEdit *box;
        int maxLength;
    };

    void buildCommon();
    bool requery();
    void addType(int type);
    void position(int row);
    void showRow(const FieldValues &row);
    void typeClicked(int type);
    void save();
    void deleteRow();
    void exit();
    void useStandardToggled(bool on);
    void placeBesideParent();
    void keepPendingEdits();
    bool askSaveChange();
    bool store(qint64 key, const QVariantMap &fields, const char *routine);
    void reportError(const char *routine, const QString &text);

    const Kind &m_kind;
    int m_channel;
    QList<FieldValues> m_rows;
    QList<Limit> m_limits;
    std::array<bool, TypeCount> m_typeExists {};
    int m_currentType = 0;
    qint64 m_shownKey = 0; // the row key of the row shown, 0 for none
    bool m_loading = false;

    QWidget *m_fieldArea = nullptr;
    QStackedWidget *m_cover = nullptr;
    QVBoxLayout *m_buttonColumn = nullptr;
    QLabel *Label16 = nullptr;
    QCheckBox *Check3D2 = nullptr;
    std::array<QPushButton *, TypeCount> cmdType {};
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdExit = nullptr;
};
