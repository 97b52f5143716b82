// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowSupport.h"
#include "frmCorvane.h"

#include <QAction>
#include <QPushButton>
#include <QScreen>

#include <functional>

// Loads an editor and shows it beside the main window, centred on the screen, without blocking
// it; an editor that cannot show its rows is closed again. When it closes, the main window
// shows the stored values of its record again.
template<class Editor> void presentEditor(frmCorvane &window, Editor *editor)
{
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->afterClose = [&window] { window.redisplayCurrentRecord(); };
    bool loaded = false;
    {
        const CursorOverride hourglass(Qt::WaitCursor);
        loaded = editor->load();
    }
    if (!loaded) {
        editor->close();
        return;
    }
    window.registerWindow(editor);
    editor->adjustSize();
    if (const QScreen *screen = window.screen())
        editor->move(screen->availableGeometry().center() - editor->rect().center());
    editor->show();
}

// The command of an editor button and of its item in "&Action ...".
inline void provideEditor(frmCorvane &window, QAbstractButton *button, QAction *item, void (*open)(frmCorvane &))
{
    const auto run = [&window, open] { open(window); };
    window.provideCommand(button, run);
    window.provideCommand(item, run);
}
