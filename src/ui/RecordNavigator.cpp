// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

// Builds a row of four buttons around a caption and keeps the current row in m_position. The
// buttons, the owner's calls and setRowCount() all go through moveTo(), which clamps the row,
// updates the buttons and emits moved(). Between calls m_position is -1 exactly when m_rowCount is
// 0.
QToolButton *navigatorButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const char *text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(QLatin1String(text));
    button->setAutoRaise(false);
    return button;
}

} // namespace

RecordNavigator::RecordNavigator(QWidget *parent)
    : QWidget(parent), m_first(navigatorButton(this, "First", QStyle::SP_MediaSkipBackward, "First record")),
      m_previous(navigatorButton(this, "Previous", QStyle::SP_MediaSeekBackward, "Previous record")),
      m_next(navigatorButton(this, "Next", QStyle::SP_MediaSeekForward, "Next record")),
      m_last(navigatorButton(this, "Last", QStyle::SP_MediaSkipForward, "Last record")), m_caption(new QLabel(this))
{
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_caption->setMinimumWidth(m_caption->fontMetrics().averageCharWidth() * 44);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_first);
    layout->addWidget(m_previous);
    layout->addWidget(m_caption, 1);
    layout->addWidget(m_next);
    layout->addWidget(m_last);

    connect(m_first, &QToolButton::clicked, this, &RecordNavigator::moveFirst);
    connect(m_previous, &QToolButton::clicked, this, &RecordNavigator::movePrevious);
    connect(m_next, &QToolButton::clicked, this, &RecordNavigator::moveNext);
    connect(m_last, &QToolButton::clicked, this, &RecordNavigator::moveLast);
    // No row count is set yet, so this disables all four buttons.
    updateButtons();
}

QString RecordNavigator::caption() const { return m_caption->text(); }

void RecordNavigator::setCaption(const QString &text) { m_caption->setText(text); }

// Emits moved() even when the new record set has as many rows as the old one, so the owner can
// load its first row. A count of 0 or less gives moved(-1).
void RecordNavigator::setRowCount(int count)
{
    m_rowCount = qMax(0, count);
    m_position = -1;
    moveTo(0);
}

// With 5 rows, moveTo(7) stands on row 4 and moveTo(-1) on row 0; moved() is emitted also when the
// row stays the same. The empty case is handled apart because qBound() would get an upper bound of
// -1, below its lower one.
void RecordNavigator::moveTo(int row)
{
    m_position = m_rowCount == 0 ? -1 : qBound(0, row, m_rowCount - 1);
    // Comes before the signal, so that a slot of moved() finds the buttons in their new state.
    updateButtons();
    emit moved(m_position);
}

// With 3 rows, row 0 enables only next and last, row 1 all four, and row 2 only first and
// previous.
void RecordNavigator::updateButtons()
{
    const bool hasRows = m_rowCount > 0;
    m_first->setEnabled(hasRows && m_position > 0);
    m_previous->setEnabled(hasRows && m_position > 0);
    m_next->setEnabled(hasRows && m_position < m_rowCount - 1);
    m_last->setEnabled(hasRows && m_position < m_rowCount - 1);
}
