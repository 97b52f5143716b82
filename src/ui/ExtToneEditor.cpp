// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExtToneEditor.h"

#include "SetupColumns.h"

#include "Latin.h"
#include "RecordNavigator.h"
#include "UserDialogs.h"
#include "frmSelectType.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

namespace T {
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *SaveChange = "Save Change ?";
constexpr const char *NotFound = "Not Found !!!";
constexpr const char *UseStandard = "Use Standard.";
constexpr const char *StandardCover = "The radio's standard tone setup is used.";
constexpr const char *ShowType = "Show Type &%1";
constexpr const char *AddType = "Add Type &%1";
// typeClicked() tells showing from adding by this start of the caption, so ShowType must begin
// with it and AddType must not.
constexpr const char *ShowPrefix = "Sho";
constexpr const char *Update = "&Save";
constexpr const char *Delete = "&Delete";
constexpr const char *Default = "De&fault";
constexpr const char *Exit = "&Exit";
constexpr const char *TypeLabel = "Type %1";
} // namespace T

namespace Help {
constexpr const char *UseStandard = "Use Standard Tone Setup.";
constexpr const char *Delete = "Click here to delete current setup.";
constexpr const char *AddType = "Click here to add new tone setup.";
constexpr const char *ShowType = "Click here to show new tone setup.";
} // namespace Help

constexpr const char *HelpProperty = "helpText"; // read by the help panel when the mouse enters
// QLineEdit's own default maximum; showRow() sets it for a moment so that no stored text is cut.
constexpr int NoLimit = 32767;
constexpr int ShortBox = 4; // boxes of up to this many characters keep their width

const QString TypeField = Col::ToneSetup::Type;
const QString KeyField = QString::fromLatin1(SetupQueries::RowKeyField);

// The row's Type; one that is empty or no whole number counts as 0, a type outside 1 to 3.
int typeOf(const FieldValues &row)
{
    try {
        return row.integer(TypeField, 0);
    } catch (const FieldError &) {
        return 0;
    }
}

// A row without a key gives 0, which m_shownKey uses for "no row", so nothing is ever stored under
// it.
qint64 keyOf(const FieldValues &row) { return row.integer(KeyField, 0); }

} // namespace

// Makes the common controls only. finishLayout() must follow to put them into the window, and
// load() to read the rows.
ExtToneEditor::ExtToneEditor(
    const Kind &kind, SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent)
    : SetupEditor(database, dialogs, setupId, "Data1", parent), m_kind(kind), m_channel(channel)
{
    // This and runTimeError are callable members, so the question and the error message can be
    // replaced without touching load() or reportError().
    chooseType
        = [this](const QString &prompt, bool callForward) { return frmSelectType::choose(prompt, callForward, this); };
    runTimeError = [this](const QString &routine, const QString &number, const QString &text) {
        m_dialogs.message(number.isEmpty() ? text : number + QLatin1Char(' ') + text, routine, UserDialogs::Icon::Stop);
    };
    buildCommon();
}

// The controls made here have no parent yet; finishLayout() gives them one by adding their layouts
// to the window.
void ExtToneEditor::buildCommon()
{
    m_fieldArea = new QWidget;
    m_fieldArea->setObjectName(QStringLiteral("fraFields"));
    auto *cover = new QLabel(latin(T::StandardCover));
    cover->setObjectName(QStringLiteral("picStandard"));
    cover->setAlignment(Qt::AlignCenter);
    cover->setWordWrap(true);
    cover->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_cover = new QStackedWidget;
    m_cover->addWidget(m_fieldArea);
    m_cover->addWidget(cover);

    m_buttonColumn = new QVBoxLayout;
    // Buttons count from 0 and types from 1: cmdType(0) stands for Type 1, hence the i + 1 in the
    // caption and in the click.
    for (int i = 0; i < TypeCount; ++i) {
        cmdType[i] = new QPushButton(latin(T::AddType).arg(i + 1));
        cmdType[i]->setObjectName(QStringLiteral("cmdType(%1)").arg(i));
        connect(cmdType[i], &QPushButton::clicked, this, [this, i] { typeClicked(i + 1); });
        m_buttonColumn->addWidget(cmdType[i]);
    }
    m_buttonColumn->addSpacing(12);
    auto button = [this](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(latin(caption));
        b->setObjectName(latin(name));
        m_buttonColumn->addWidget(b);
    };
    button(cmdDefault, "cmdDefault", T::Default);
    button(cmdUpdate, "cmdUpdate", T::Update);
    button(cmdDel, "cmdDel", T::Delete);
    m_buttonColumn->addStretch();
    button(cmdExit, "cmdExit", T::Exit);
    // The enabled state of this button is also the editor's "changed" flag, see setChanged() and
    // isChanged().
    cmdUpdate->setEnabled(false);
    connect(cmdDefault, &QPushButton::clicked, this, [this] { fillDefaults(); });
    connect(cmdUpdate, &QPushButton::clicked, this, &ExtToneEditor::save);
    connect(cmdDel, &QPushButton::clicked, this, &ExtToneEditor::deleteRow);
    connect(cmdExit, &QPushButton::clicked, this, &ExtToneEditor::exit);

    Check3D2 = new QCheckBox(latin(T::UseStandard));
    Check3D2->setObjectName(QStringLiteral("Check3D2"));
    bind(Check3D2, Col::ToneSetup::UseStandard);
    connect(Check3D2, &QCheckBox::toggled, this, &ExtToneEditor::useStandardToggled);
    Label16 = new QLabel;
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label16->setMinimumWidth(Label16->fontMetrics().horizontalAdvance(QStringLiteral("Type 0")) + 12);

    // Rows reach the controls by this connection: the other methods only move the navigator, and
    // position() shows where it stands.
    connect(m_navigator, &RecordNavigator::moved, this, &ExtToneEditor::position);
}

void ExtToneEditor::finishLayout(const QList<TelegramEditorSupport::HelpPanel::Entry> &help)
{
    auto *standard = new QHBoxLayout;
    standard->addWidget(Check3D2);
    standard->addStretch();
    standard->addWidget(Label16);
    auto *left = new QVBoxLayout;
    left->addWidget(m_cover, 1);
    left->addLayout(standard);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addSpacing(8);
    top->addLayout(m_buttonColumn);
    // The navigator and the help panel, made with the window, join it again below the rest:
    // from the keyboard they come after the buttons, and the fields take the focus first.
    m_navigator->setParent(nullptr);
    // The layouts below make both of them children of this window again.
    m_help->setParent(nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_navigator);
    layout->addWidget(m_help);

    QList<TelegramEditorSupport::HelpPanel::Entry> entries = help;
    entries << TelegramEditorSupport::HelpPanel::Entry { "^Check3D2$", Help::UseStandard }
            << TelegramEditorSupport::HelpPanel::Entry { "^cmdDel$", Help::Delete }
            << TelegramEditorSupport::HelpPanel::Entry { "^cmdType\\(\\d\\)$", Help::AddType };
    // The patterns are matched against object names, so renaming a control means changing its
    // entry. The cmdType entry carries the Add text; refreshTypes() sets the text that fits each
    // button in its helpText property.
    m_help->watch(this, entries);
}

// The validator matches the whole text, so pattern needs no anchors. It checks what the user
// types, not what setText() puts in.
QLineEdit *ExtToneEditor::keyBox(const char *name, const char *pattern)
{
    auto *box = new QLineEdit;
    box->setObjectName(latin(name));
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(latin(pattern)), box));
    return box;
}

void ExtToneEditor::shapeBox(QLineEdit *box, int characters, bool) const
{
    // One character of slack plus 10 pixels for the frame: with a W of 10 pixels, 4 characters
    // give 10 * 5 + 10 = 60. At 4 or fewer the maximum is the same, so the box is fixed; a longer
    // one may grow.
    const int width = box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (characters + 1) + 10;
    box->setMinimumWidth(width);
    if (characters <= ShortBox)
        box->setMaximumWidth(width);
}

void ExtToneEditor::bind(QLineEdit *box, const char *field)
{
    // field has to be a column that SetupColumns knows for this table, as its entry is read
    // straight away.
    const int maxLength = SetupColumns::find(latin(m_kind.table), latin(field))->editorPlaces;
    box->setMaxLength(maxLength);
    shapeBox(box, maxLength, false);
    m_bound.bind(box, latin(field));
    m_limits.append({ box, maxLength });
    // A stored text longer than the limit is shown whole; what the user types keeps the limit.
    connect(box, &QLineEdit::textEdited, this, [box, maxLength](const QString &text) {
        // With a limit of 8 and a stored text of 12, showRow() leaves the maximum at 12. Only the
        // edit that brings the text down to 8 or fewer restores the 8; setting it earlier would
        // cut the text off.
        if (box->maxLength() > maxLength && text.size() <= maxLength)
            box->setMaxLength(maxLength);
    });
    // Unlike textEdited, textChanged also reports setText(), so values filled in by code count as
    // changes too. m_loading keeps the showing of a row from doing so.
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!m_loading)
            setChanged(true);
    });
}

void ExtToneEditor::bind(QAbstractButton *box, const char *field)
{
    m_bound.bind(box, latin(field));
    connect(box, &QAbstractButton::toggled, this, [this] {
        if (!m_loading)
            setChanged(true);
    });
}

void ExtToneEditor::bind(QLabel *label, const char *field) { m_bound.bind(label, latin(field)); }

void ExtToneEditor::setChanged(bool changed) { cmdUpdate->setEnabled(changed); }

// isEnabled() is also false while a parent widget is disabled, so disabling the whole window would
// make pending edits look like none.
bool ExtToneEditor::isChanged() const { return cmdUpdate->isEnabled(); }

void ExtToneEditor::reportError(const char *routine, const QString &text)
{
    runTimeError(latin(routine), QString(), text);
}

// --- Rows ------------------------------------------------------------------------------------

bool ExtToneEditor::load()
{
    setChanged(false);
    // 0 means no type is wanted, so refreshTypes() stays on the first row.
    m_currentType = 0;
    if (!requery()) {
        close();
        return false;
    }
    if (m_rows.isEmpty()) {
        // Call forward has Type 1 only, so there is nothing to ask. Any answer outside 1 to 3 ends
        // the editor before a row is added.
        const int type = isCallForward() ? 1 : chooseType(latin(m_kind.prompt), false);
        if (type < 1 || type > TypeCount) {
            close();
            return false;
        }
        addType(type);
    }
    refreshTypes();
    afterLoad();
    // Comes last, since the window is measured with its contents filled in.
    placeBesideParent();
    return true;
}

bool ExtToneEditor::requery()
{
    try {
        // Replaces m_rows without telling the navigator; only refreshTypes() sets its row count.
        // Pointers into the old rows are invalid afterwards, and after an error the list is empty.
        m_rows = access().select(m_kind.rows, { m_setupId, m_channel });
        return true;
    } catch (const DatabaseError &e) {
        reportError(m_kind.loadRoutine, e.text);
        m_rows.clear();
        return false;
    }
}

const FieldValues *ExtToneEditor::currentRow() const
{
    const int row = m_navigator->position();
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

// Reads the rows again, brings the type buttons into line with them and puts the navigator on the
// row of m_currentType, or on the first row if there is none.
void ExtToneEditor::refreshTypes()
{
    m_typeExists.fill(false);
    try {
        const RecordAccess records = access();
        bool deleted = false;
        m_rows = records.select(m_kind.rows, { m_setupId, m_channel });
        for (const FieldValues &row : std::as_const(m_rows)) {
            const int type = typeOf(row);
            if (type >= 1 && type <= TypeCount) {
                m_typeExists[type - 1] = true;
            } else {
                // A row whose type is empty, unreadable or outside 1 to 3 has no button to reach
                // it, so it is removed from the database. The rows are then read once more,
                // because m_rows still holds it.
                records.exec(m_kind.deleteRow, { keyOf(row) });
                deleted = true;
            }
        }
        if (deleted)
            m_rows = records.select(m_kind.rows, { m_setupId, m_channel });
    } catch (const DatabaseError &e) {
        reportError(m_kind.typeRoutine, e.text);
    }
    for (int i = 0; i < TypeCount; ++i) {
        cmdType[i]->setText(latin(m_typeExists[i] ? T::ShowType : T::AddType).arg(i + 1));
        cmdType[i]->setProperty(HelpProperty, latin(m_typeExists[i] ? Help::ShowType : Help::AddType));
    }
    int target = 0;
    // For rows of types 1, 3 and 2 and a wanted type 2, target becomes 2. It has to be found
    // before the navigator is touched, because showRow() overwrites m_currentType with the type of
    // the row it shows.
    for (int r = 0; m_currentType != 0 && r < m_rows.size(); ++r) {
        if (typeOf(m_rows[r]) == m_currentType) {
            target = r;
            break;
        }
    }
    m_navigator->setRowCount(int(m_rows.size())); // stands on the first row
    if (target != 0)
        m_navigator->moveTo(target);
}

void ExtToneEditor::addType(int type)
{
    try {
        access().insert(
            m_kind.table, { { Col::Owner, m_setupId }, { Col::ToneSetup::Ch, m_channel }, { TypeField, type } });
        // Set only after the insert succeeded, so that refreshTypes() goes to the new row; after
        // an error the former type stays wanted.
        m_currentType = type;
    } catch (const DatabaseError &e) {
        reportError(m_kind.typeRoutine, e.text);
    }
}

// The navigator stands on row now (-1: on none).
void ExtToneEditor::position(int row)
{
    // Must run before values is taken, as it may call requery(), which replaces m_rows. The
    // controls and m_shownKey still belong to the row being left.
    keepPendingEdits();
    const FieldValues *values = row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
    m_shownKey = values ? keyOf(*values) : 0;
    m_loading = true;
    // A row without owner or channel is treated like no row at all: the fields are not filled and
    // the caption says so.
    if (values && values->isFilled(Col::Owner) && values->isFilled(Col::ToneSetup::Ch)) {
        showRow(*values);
    } else {
        m_navigator->setCaption(latin(T::NotFound));
        Label16->clear();
        m_dialogs.errorSound();
    }
    // Called directly because toggled() is silent when the new row has the same tick as the last
    // one.
    useStandardToggled(Check3D2->isChecked());
    m_loading = false;
    setChanged(false);
}

void ExtToneEditor::showRow(const FieldValues &row)
{
    m_currentType = typeOf(row);
    // The limits go first, otherwise setText() would cut a longer stored text, and a later save
    // could write the short one back.
    for (const Limit &limit : std::as_const(m_limits))
        limit.box->setMaxLength(NoLimit);
    try {
        m_bound.show(row);
    } catch (const FieldError &e) {
        reportError(m_kind.loadRoutine, e.message());
    }
    // A limit of 8 stays 8 for a text of 5 characters and becomes 12 for one of 12.
    for (const Limit &limit : std::as_const(m_limits))
        limit.box->setMaxLength(qMax(limit.maxLength, int(limit.box->text().size())));
    rowShown(row);
    Label16->setText(latin(T::TypeLabel).arg(m_currentType));
    m_navigator->setCaption(rowCaption(row.text(Col::Owner)));
    cmdType[1]->setEnabled(!isCallForward());
    cmdType[2]->setEnabled(!isCallForward());
}

// Edits of the row shown are not lost by a move to another row: the question of Exit decides.
void ExtToneEditor::keepPendingEdits()
{
    // The key is 0 after a deletion or when no row was shown; the edits then have no row to go to.
    if (!isChanged() || m_shownKey == 0)
        return;
    // Cleared before the question, so that another call while it is open finds nothing pending and
    // does not ask twice.
    setChanged(false);
    // Read again so that the stored values appear when the user comes back to this row. On No the
    // edits are dropped, as position() fills the controls anew.
    if (askSaveChange() && store(m_shownKey, m_bound.changes(), m_kind.saveRoutine))
        requery();
}

bool ExtToneEditor::askSaveChange()
{
    return m_dialogs.question(latin(T::SaveChange), latin(T::ProgramTitle), UserDialogs::Yes | UserDialogs::No,
               UserDialogs::Yes, UserDialogs::Icon::Question)
        == UserDialogs::Yes;
}

bool ExtToneEditor::store(qint64 key, const QVariantMap &fields, const char *routine)
{
    // No changed field means nothing to write, which counts as success.
    if (fields.isEmpty())
        return true;
    try {
        access().update(m_kind.table, fields, SetupQueries::WhereRowKey, { key });
        return true;
    } catch (const DatabaseError &e) {
        reportError(routine, e.text);
        return false;
    }
}

bool ExtToneEditor::storeNow(const QVariantMap &fields)
{
    // Writes the given fields at once, apart from the pending edits, and leaves the changed flag
    // as it is. The result tells of the write only; requery() reports its own error.
    if (m_shownKey == 0 || !store(m_shownKey, fields, m_kind.saveRoutine))
        return false;
    // The other rows as stored; the controls keep their edits of this one.
    requery();
    return true;
}

// --- Buttons ---------------------------------------------------------------------------------

void ExtToneEditor::typeClicked(int type)
{
    if (cmdType[type - 1]->text().startsWith(latin(T::ShowPrefix)))
        m_currentType = type;
    else
        addType(type);
    refreshTypes();
}

void ExtToneEditor::save()
{
    if (m_shownKey == 0)
        return;
    // Cleared first, or the move in refreshTypes() would make keepPendingEdits() ask about the
    // edits just saved.
    setChanged(false);
    if (store(m_shownKey, m_bound.changes(), m_kind.saveRoutine))
        m_bound.accept();
    refreshTypes();
}

void ExtToneEditor::deleteRow()
{
    // The key is copied and the state cleared before the delete, so that no later move tries to
    // store edits into the deleted row. With m_currentType at 0 the first remaining row is shown.
    const qint64 key = m_shownKey;
    m_currentType = 0;
    m_shownKey = 0;
    setChanged(false);
    try {
        if (key != 0)
            access().exec(m_kind.deleteRow, { key });
    } catch (const DatabaseError &e) {
        reportError(m_kind.typeRoutine, e.text);
    }
    requery();
    // The list is also empty when requery() failed, so the window closes then too. If only the
    // delete failed, the row is still listed and is shown again.
    if (m_rows.isEmpty())
        close();
    else
        refreshTypes();
}

void ExtToneEditor::exit()
{
    if (isChanged()) {
        setChanged(false);
        if (askSaveChange() && m_shownKey != 0)
            store(m_shownKey, m_bound.changes(), m_kind.saveRoutine);
    }
    // The window closes whatever the answer and also after a failed store, which store() has
    // reported.
    close();
}

void ExtToneEditor::useStandardToggled(bool on)
{
    // Index 1 is the cover, by the order in which buildCommon() added the pages. The fields keep
    // their values underneath, and Check3D2 lies outside the stack, so it can be unticked again.
    m_cover->setCurrentIndex(on ? 1 : 0);
    m_fieldArea->setEnabled(!on);
}

// Beside the window of the parent when there is room on its screen, else in the screen's centre.
// The parent is the channel editor, or no window at all.
void ExtToneEditor::placeBesideParent()
{
    // Fixes the size first, since every position below is worked out from the frame's width and
    // height.
    adjustSize();
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(available.center());
    if (owner) {
        const QRect outer = owner->frameGeometry();
        QRect beside = frame;
        // QRect::right() is the last column inside: an owner at 100 with a width of 400 ends at
        // 499, so this window starts at 500. If that leaves the screen, its right edge goes to 99
        // instead.
        beside.moveTopLeft(QPoint(outer.right() + 1, outer.top()));
        if (!available.contains(beside))
            beside.moveTopRight(QPoint(outer.left() - 1, outer.top()));
        // Below the other tone editor of the same channel editor.
        for (const ExtToneEditor *other : parentWidget()->findChildren<ExtToneEditor *>(Qt::FindDirectChildrenOnly)) {
            if (other != this && other->isVisible() && other->frameGeometry().intersects(beside))
                beside.moveTop(other->frameGeometry().bottom() + 1);
        }
        // Tested again because the move to the left side or below the other editor may have left
        // the screen; the centred frame is then kept.
        if (available.contains(beside))
            frame = beside;
    }
    move(frame.topLeft());
}
