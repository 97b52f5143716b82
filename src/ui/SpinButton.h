#pragma once

#include <QWidget>

class QToolButton;

// A pair of small up and down arrow buttons beside a box; the owner decides what a step does.
class SpinButton : public QWidget {
    Q_OBJECT

public:
    explicit SpinButton(QWidget *parent = nullptr);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void spinUp();
    void spinDown();

private:
    QToolButton *m_up;
    QToolButton *m_down;
};
