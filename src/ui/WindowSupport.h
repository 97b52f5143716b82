// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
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

// Gives a window the size it wants, as far as the screen it opens on has room (a tenth of the
// screen is left for the frame and the desktop's panels), and centres it there.
inline void fitOnScreen(QWidget *window, QSize wanted)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect room = screen->availableGeometry();
    window->resize(wanted.boundedTo(room.size() * 9 / 10).expandedTo(window->minimumSizeHint()));
    QRect frame = window->frameGeometry();
    frame.moveCenter(room.center());
    window->move(frame.topLeft());
}

// Escape closes the window (a dialog closes on Escape by itself).
inline void closeOnEscape(QWidget *window)
{
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, window,
        [window] { window->close(); });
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
