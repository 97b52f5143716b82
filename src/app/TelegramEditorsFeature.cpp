#include "TelegramEditorsFeature.h"

#include "frmCorvane.h"
#include "frmDial.h"
#include "frmRx1.h"
#include "frmTx1.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Loads an editor and shows it, centred on the screen, without blocking the main window; an
// editor that cannot show its rows is closed again. When it closes (the transmit editor's
// transaction ended), the main window shows the stored values of its record again.
template<class Editor> void present(frmCorvane &window, Editor *editor)
{
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->afterClose = [&window] { window.redisplayCurrentRecord(); };
    window.registerWindow(editor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = editor->load();
    QApplication::restoreOverrideCursor();
    if (!loaded) {
        editor->close();
        return;
    }
    editor->adjustSize();
    if (const QScreen *screen = window.screen())
        editor->move(screen->availableGeometry().center() - editor->rect().center());
    editor->show();
}

void openTx(frmCorvane &window)
{
    window.UnloadEditors();
    window.records().beginEditorTransaction();
    present(
        window, new frmTx1(window.database(), window.records(), window.dialogs(), window.state().gCurrentId, &window));
}

void openRx(frmCorvane &window)
{
    window.UnloadEditors();
    present(window,
        new frmRx1(
            window.database(), window.dialogs(), window.state().gCurrentId, window.state().softwareVersion, &window));
}

void openDial(frmCorvane &window)
{
    window.UnloadEditors();
    present(window, new frmDial(window.database(), window.dialogs(), window.state().gCurrentId, &window));
}

void provide(frmCorvane &window, const char *button, const char *item, void (*open)(frmCorvane &))
{
    const auto run = [&window, open] { open(window); };
    window.provideCommand(window.findChild<QPushButton *>(QLatin1String(button)), run);
    window.provideCommand(window.findChild<QAction *>(QLatin1String(item)), run);
}

} // namespace

void installTelegramEditors(frmCorvane &window)
{
    provide(window, "cmdTx1", "mnuActionTx", openTx);
    provide(window, "cmdRx", "mnuActionRx", openRx);
    provide(window, "cmdDial", "mnuActionDial", openDial);
}
