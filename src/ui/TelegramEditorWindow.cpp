// SPDX-License-Identifier: GPL-3.0-or-later
#include "TelegramEditorWindow.h"

#include "RecordNavigator.h"
#include "TelegramEditorTexts.h"
#include "UserDialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Steps through the rows of one setup, shows one at a time and writes it back when its controls
// changed. refresh() fills m_rows; the navigator's moved signal leads to showMovedRow(), which
// writes the row being left and then shows the new one. Moving, saving and closing all write
// through writeRow(), which asks confirmWrite(), updates by the row's key and reads the rows
// again. m_shown is the index in m_rows of the row in the controls, or -1 for none, and has to
// agree with what m_bound holds.
TelegramEditorWindow::TelegramEditorWindow(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId,
    const RowSource &source, const char *navigatorName, QWidget *parent)
    : SetupEditor(database, dialogs, setupId, navigatorName, parent), m_source(source)
{
    connect(m_navigator, &RecordNavigator::moved, this, &TelegramEditorWindow::showMovedRow);
}

bool TelegramEditorWindow::refresh()
{
    try {
        m_rows = access().select(m_source.rows, { m_setupId });
    } catch (const DatabaseError &error) {
        m_rows.clear();
        m_dialogs.message(error.text);
    }
    // Reset before the navigator is told the new count: a move it reports then finds no shown row,
    // and the old controls are not written into the new record set.
    m_shown = -1;
    m_navigator->setRowCount(int(m_rows.size()));
    return hasRows();
}

void TelegramEditorWindow::showMovedRow(int row)
{
    // Must come before m_shown changes, because writeRow() takes the key from m_rows[m_shown]. The
    // result is not used: the move goes on after a No or a failed write.
    if (m_shown >= 0 && row != m_shown)
        writeRow(false);
    m_shown = row;
    if (row < 0)
        return;
    try {
        showRow(m_rows[row]);
    } catch (const FieldError &error) {
        m_dialogs.message(error.message());
    }
}

bool TelegramEditorWindow::confirmWrite(bool closing)
{
    if (closing)
        return true;
    const auto answer = m_dialogs.question(QLatin1String(TelegramEditorTexts::CommitChange),
        QLatin1String(TelegramEditorTexts::ProgramTitle), UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes,
        UserDialogs::Icon::Question);
    if (answer == UserDialogs::Yes)
        return true;
    // The controls go back first, so rowReverted() already sees the stored values.
    m_bound.revert();
    rowReverted();
    return false;
}

// An unchanged row counts as success and asks nothing; with no row shown the answer is false.
bool TelegramEditorWindow::writeRow(bool closing)
{
    if (m_shown < 0 || m_shown >= m_rows.size())
        return false;
    if (m_bound.changeCount() == 0)
        return true;
    if (!confirmWrite(closing))
        return false;
    const FieldValues &row = m_rows[m_shown];
    try {
        access().update(m_source.rows.table, m_bound.changes(), m_source.whereKey,
            { row.integer(QLatin1String(m_source.keyField)).value_or(0) });
        // Reads the rows back so that m_rows holds what the database made of the values. Only the
        // shown row is replaced, and it is found by position, so the query must keep its order;
        // the size check covers a set that has become shorter.
        const QList<FieldValues> rows = access().select(m_source.rows, { m_setupId });
        if (m_shown < rows.size())
            m_rows[m_shown] = rows[m_shown];
    } catch (const DatabaseError &error) {
        m_dialogs.message(error.text);
        return false;
    }
    // Reached only after a successful write. After a failure the controls still differ from the
    // stored state, so the next save tries again.
    m_bound.accept();
    rowWritten();
    return true;
}

void TelegramEditorWindow::saveRow()
{
    // "&Save" from the keyboard leaves the focus where it is: the box is left and entered again,
    // so that its rules apply to what is written, as when a click on the button takes the focus.
    const QPointer<QWidget> box = focusWidget();
    if (box)
        box->clearFocus();
    writeRow(false);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}

void TelegramEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        // Set before the work starts, so that a further close event, even one sent meanwhile,
        // neither writes nor calls afterClose again.
        m_closed = true;
        // The box that has the focus is left first, so that its rules apply to what is written.
        if (QWidget *box = focusWidget())
            box->clearFocus();
        writeRow(true);
        closing();
        if (afterClose)
            afterClose();
    }
    event->accept();
}

void TelegramEditorWindow::shapeBox(QLineEdit *box, int characters, bool digits) const
{
    // With an average character width of 7, five digits give 7 * (5 + 3) + 12 = 68 pixels, and
    // five other characters 75.
    box->setMaximumWidth(box->fontMetrics().averageCharWidth() * (characters + (digits ? 3 : 4)) + 12);
}

void TelegramEditorWindow::finishLayout(QLayout *content, const QList<TelegramEditorSupport::HelpPanel::Entry> &help)
{
    QPushButton *save = button(QStringLiteral("cmdSave"), "&Save");
    QPushButton *exit = button(QStringLiteral("cmdExit"), "&Exit");
    connect(save, &QPushButton::clicked, this, &TelegramEditorWindow::saveRow);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator, 1);
    bottom->addSpacing(12);
    bottom->addWidget(save);
    bottom->addWidget(exit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(content);
    layout->addLayout(bottom);
    layout->addWidget(m_help);
    // Comes last because watch() finds only controls that are already children of the window,
    // those of content included.
    m_help->watch(this, help);
}
