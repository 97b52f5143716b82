#pragma once

#include "FieldValues.h"
#include "RecordAccess.h"
#include "SetupQueries.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class RecordNavigator;
class SetupDatabase;
class UserDialogs;

// What the transmit and the receive tone editor do alike: the tone setups (types 1 to 3) of one
// channel of a setup, shown one row at a time on the navigator Data1, the type buttons that
// show or add a type, Save, Delete, Default, Exit, "Use Standard." and the help panel. Rows are
// added and deleted at once; the fields of a row reach the database only through Save (or the
// question of Exit).
class ExtToneEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr int CallForwardChannel = 100;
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
        const char *exitHelp;
        const char *saveHelp;
        const char *navigatorHelp;
    };

    // The type chooser the editor asks when the channel has no setup yet: 0 for cancelled or
    // the type 1 to 3. By default frmSelectType; tests replace it before load().
    std::function<int(const QString &prompt, bool callForward)> chooseType;
    // Reports a database failure (routine, error number, text); by default it is shown.
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;

    // Reads the channel's rows; without rows it asks for a type (the call-forward channel takes
    // type 1) and adds it. False when the editor closed itself (the type choice was cancelled).
    bool load();

    qint64 setupId() const { return m_setupId; }
    int channel() const { return m_channel; }
    bool isCallForward() const { return m_channel == CallForwardChannel; }
    // The type of the row shown, 0 for none.
    int currentType() const { return m_currentType; }
    // There are edits that Save would store (cmdUpdate is enabled).
    bool isChanged() const;

protected:
    ExtToneEditor(const Kind &kind, SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel,
        QWidget *parent);

    // The row shown in the controls of the subclass; its edited fields for Save.
    virtual void showFields(const FieldValues &row) = 0;
    virtual QVariantMap editedFields() const = 0;
    virtual void fillDefaults() = 0;
    // Run once after the rows were read for the first time.
    virtual void afterLoad() { }

    // The area of the fields that "Use Standard." covers; the subclass fills its layout.
    QWidget *fieldArea() const { return m_fieldArea; }
    QVBoxLayout *buttonColumn() const { return m_buttonColumn; }
    QPushButton *defaultButton() const { return cmdDefault; }

    // Any user change of these controls sets the changed state.
    void watch(QLineEdit *edit);
    void watch(QAbstractButton *button);
    void setChanged(bool changed);
    // A text shown in panHelpTip while the mouse is over the control.
    void setHelp(QWidget *control, const char *text);

    // The row shown, or null.
    const FieldValues *currentRow() const;
    qint64 currentKey() const;
    // Stores fields into the row shown at once (the PTT options); false on a database error.
    bool storeNow(const QVariantMap &fields);
    UserDialogs &dialogs() const { return m_dialogs; }
    void finishLayout();
    void reportError(const char *routine, const DatabaseError &error);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCommon();
    bool requery();
    void refreshTypes();
    void addType(int type);
    void position(int row);
    void typeClicked(int type);
    void save();
    void deleteRow();
    void exit();
    void useStandardToggled(bool on);
    void placeBesideParent();
    QString typeHelp(int index) const;

    const Kind &m_kind;
    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    RecordAccess m_access;
    qint64 m_setupId;
    int m_channel;
    QList<FieldValues> m_rows;
    std::array<bool, TypeCount> m_typeExists {};
    int m_currentType = 0;
    bool m_loading = false;

    QWidget *m_fieldArea = nullptr;
    QStackedWidget *m_cover = nullptr;
    QVBoxLayout *m_buttonColumn = nullptr;
    RecordNavigator *Data1 = nullptr;
    QLabel *panHelpTip = nullptr;
    QLabel *Label16 = nullptr;
    QCheckBox *Check3D2 = nullptr;
    std::array<QPushButton *, TypeCount> cmdType {};
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDel = nullptr;
    QPushButton *cmdDefault = nullptr;
    QPushButton *cmdExit = nullptr;
};
