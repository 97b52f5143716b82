// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListRowEditor.h"

#include "SetupColumnNames.h"

#include "FieldValues.h"
#include "RecordNavigator.h"
#include "SetupQueries.h"
#include "UserDialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives the editors of a setup's List row their common reading, writing and layout. load() fills
// the boxes bound in m_bound, which then tells which of them were changed. writeChanges() sends
// those fields to the database and makes the written values the new starting point. A derived
// class supplies the defaults, the save step and the report of a missing row, and places its boxes
// with finishLayout().
constexpr const char *ListTable = Col::List::Table;

} // namespace

ListRowEditor::ListRowEditor(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const char *windowName,
    const char *navigatorName, QWidget *parent)
    : SetupEditor(database, dialogs, setupId, navigatorName, parent),
      cmdDefault(button(QStringLiteral("cmdDefault"), "&Default")), cmdSave(button(QStringLiteral("cmdSave"), "&Save")),
      cmdExit(button(QStringLiteral("cmdExit"), "&Exit"))
{
    setObjectName(QLatin1String(windowName));
    // setDefaults() and save() are pure virtual here. They are called at the click, when the
    // derived object is complete, and so reach its versions.
    connect(cmdDefault, &QPushButton::clicked, this, [this] { setDefaults(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    // Exit closes the window as its frame does, so a close handler covers both ways.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

bool ListRowEditor::load()
{
    std::optional<FieldValues> row;
    try {
        row = access().first(SetupQueries::SetupById, { m_setupId });
    } catch (const DatabaseError &error) {
        m_dialogs.message(error.text);
    }
    if (!row) {
        m_bound.accept(); // empty boxes, nothing to write
        reportMissingRow();
        return false;
    }
    m_bound.show(*row);
    m_navigator->setRowCount(1);
    // Comes after the boxes are filled, so a derived class can work from what they show.
    rowShown(*row);
    return true;
}

bool ListRowEditor::writeChanges()
{
    const QVariantMap changes = m_bound.changes();
    // False can mean nothing to write or a refused write; after a refusal changedFieldCount() is
    // still above zero.
    if (changes.isEmpty())
        return false;
    try {
        access().update(ListTable, changes, SetupQueries::WhereSetupKey, { m_setupId });
    } catch (const DatabaseError &error) {
        m_dialogs.message(error.text);
        return false;
    }
    // Reached after a successful update. A refused one leaves the changes pending, so saving again
    // tries the same fields.
    m_bound.accept();
    return true;
}

int ListRowEditor::changedFieldCount(const QStringList &ignored) const
{
    const QVariantMap changes = m_bound.changes();
    int count = 0;
    // The names in ignored are compared with the keys of changes(): three changed fields with one
    // of them ignored count as 2.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        count += ignored.contains(it.key()) ? 0 : 1;
    return count;
}

void ListRowEditor::shapeBox(QLineEdit *box, int characters, bool digits) const
{
    // Measured in the wide letter W with two to spare: a box for 8 characters may be up to ten W
    // wide.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (characters + 2));
    if (digits)
        box->setAlignment(Qt::AlignRight);
}

void ListRowEditor::finishLayout(QLayout *content, const QList<HelpText> &texts, const QList<ControlHelp> &controls)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdDefault);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addWidget(m_navigator);
    layout->addLayout(buttons);
    layout->addWidget(m_help);

    // The panel's entries: each control's pattern, anchored, with the text of its code.
    QList<QByteArray> patterns;
    QList<TelegramEditorSupport::HelpPanel::Entry> entries;
    // The group makes the anchors hold for all alternatives: "a|b" becomes "^(?:a|b)$", while
    // "^a|b$" would also match longer names. The list lives to the end of the method, so the
    // pointers taken below are valid during watch().
    for (const ControlHelp &control : controls)
        patterns.append("^(?:" + QByteArray(control.pattern) + ")$");
    // A control whose code has no text gets no entry.
    for (int i = 0; i < controls.size(); ++i)
        for (const HelpText &text : texts)
            if (text.code == controls.at(i).code)
                entries.append(TelegramEditorSupport::HelpPanel::Entry { patterns.at(i).constData(), text.text });
    m_help->watch(this, entries);
}
