// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// A record navigator: first, previous, next and last buttons around a caption, moving over the
// rows of a record set in its order. The owner tells it how many rows there are and reacts to
// moved(); the navigator keeps the position.
class RecordNavigator : public QWidget {
    Q_OBJECT

public:
    explicit RecordNavigator(QWidget *parent = nullptr);

    int rowCount() const { return m_rowCount; }
    // The current row, -1 when the record set is empty.
    int position() const { return m_position; }
    QString caption() const;

    // A new record set of count rows; stands on the first row (or on none).
    void setRowCount(int count);
    // Moves to row, clamped to the record set, and reports the move.
    void moveTo(int row);
    void setCaption(const QString &text);

    void moveFirst() { moveTo(0); }
    void movePrevious() { moveTo(m_position - 1); }
    void moveNext() { moveTo(m_position + 1); }
    void moveLast() { moveTo(m_rowCount - 1); }

signals:
    // The navigator stands on row now (-1: on no row).
    void moved(int row);

private:
    void updateButtons();

    QToolButton *m_first;
    QToolButton *m_previous;
    QToolButton *m_next;
    QToolButton *m_last;
    QLabel *m_caption;
    int m_rowCount = 0;
    int m_position = -1;
};
