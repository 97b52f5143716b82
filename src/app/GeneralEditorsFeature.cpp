#include "GeneralEditorsFeature.h"

#include "frmCorvane.h"
#include "frmMisc.h"
#include "frmRegister.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// Shows a loaded editor beside the main window, centred on the screen, without blocking it.
void present(frmCorvane &window, ListRowEditor *editor)
{
    editor->afterClose = [&window] { window.redisplayCurrentRecord(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = editor->load();
    QApplication::restoreOverrideCursor();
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

void openMisc(frmCorvane &window)
{
    window.UnloadEditors();
    present(window, new frmMisc(window.database(), window.dialogs(), window.state().gCurrentId, &window));
}

void openRegister(frmCorvane &window)
{
    window.UnloadEditors();
    window.records().beginEditorTransaction();
    present(window,
        new frmRegister(window.database(), window.dialogs(), window.records(), window.state().gCurrentId,
            window.state().softwareVersion, &window));
}

} // namespace

void installGeneralEditors(frmCorvane &window)
{
    const auto misc = [&window] { openMisc(window); };
    const auto registers = [&window] { openRegister(window); };
    window.provideCommand(window.findChild<QPushButton *>(QStringLiteral("cmdMisc")), misc);
    window.provideCommand(window.findChild<QAction *>(QStringLiteral("mnuActionMisc")), misc);
    window.provideCommand(window.findChild<QPushButton *>(QStringLiteral("cmdRegister")), registers);
    window.provideCommand(window.findChild<QAction *>(QStringLiteral("mnuActionRegister")), registers);
}
