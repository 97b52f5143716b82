// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

// Centres a window on the screen it is on (the primary screen before it is shown).
inline void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->adjustSize();
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

// Disconnects the boxes of a window from it. A box that has the focus reports being left while
// its window is destroyed; by then the window's own part is gone, and its checks must not run.
inline void disconnectBoxes(QWidget *window)
{
    const QList<QLineEdit *> boxes = window->findChildren<QLineEdit *>();
    for (QLineEdit *box : boxes)
        box->disconnect(window);
}

// A mouse pointer for as long as it lives (the hourglass while a list fills, the normal pointer
// while a dialog waits for the user during a radio operation).
class CursorOverride {
public:
    explicit CursorOverride(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(QCursor(shape)); }
    ~CursorOverride() { QGuiApplication::restoreOverrideCursor(); }
    CursorOverride(const CursorOverride &) = delete;
    CursorOverride &operator=(const CursorOverride &) = delete;
};
