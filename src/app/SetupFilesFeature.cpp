// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupFilesFeature.h"

#include "DeletedSetups.h"
#include "MainWindowControls.h"
#include "NamedFile.h"
#include "SaveFileDialog.h"
#include "SetupHistory.h"
#include "SetupJson.h"
#include "frmCorvane.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// Provides three menu commands: one writes the current setup to a JSON file, one reads such a file
// into the database, and one brings a deleted setup back. Each closes the editors, does its work
// and, when that fails, hands the error text to fail(). A cancelled file dialog ends the command
// without a message. Import and undo get the id of the setup they stored, make it current with
// showSetup and confirm it in the status line.
constexpr const char *Title = "Corvane";
constexpr const char *FileFilter = "Setup files (*.json);;All files (*)";
constexpr const char *Suffix = "json";
constexpr const char *DefaultName = "setup";
constexpr const char *ExportCaption = "Export Setup";
constexpr const char *ImportCaption = "Import Setup";
constexpr const char *UndoDeleteCaption = "Undo Delete";
constexpr const char *NotExported = "The setup was not exported: %1";
constexpr const char *NotImported = "The setup was not imported: %1";
constexpr const char *NotRestored = "No setup was brought back: %1";
constexpr const char *Imported = "Setup %1 imported from %2.";
constexpr const char *Restored = "Setup %1 brought back.";

// The one chooser of the program, made at the first call. It is returned by reference so that
// setSetupFileChooser can replace it in place.
SetupFileChooser &chooser()
{
    static SetupFileChooser choose = [](QWidget *parent, bool save, const QString &suggested) {
        const QString filter = QLatin1String(FileFilter);
        return save
            ? SaveFileDialog::choose(parent, QLatin1String(ExportCaption), suggested, filter, QLatin1String(Suffix))
            : QFileDialog::getOpenFileName(parent, QLatin1String(ImportCaption), QString(), filter);
    };
    return choose;
}

// The message must hold one %1, which takes the reason.
void fail(frmCorvane &window, const char *message, const QString &why)
{
    window.dialogs().message(QString::fromLatin1(message).arg(why), QLatin1String(Title), UserDialogs::Icon::Stop);
}

void exportSetup(frmCorvane &window)
{
    window.UnloadEditors();
    const qint64 id = window.state().gCurrentId;
    // An id of 0 means that no setup is current, as with an empty list.
    if (id == 0)
        return;
    const auto names = window.records().storedNames(id);
    const QString suggested
        = SaveFileDialog::fileNameOf(names ? names->lastName : QString(), QLatin1String(DefaultName)) + QLatin1Char('.')
        + QLatin1String(Suffix);
    const QString path = chooser()(&window, true, suggested);
    if (path.isEmpty())
        return;
    QString error;
    // Read only after a path is chosen, so that a cancel costs nothing, and before the file is
    // written, so that a failed read leaves the path untouched.
    const auto setup = SetupJson::read(window.database(), id, error);
    if (!setup)
        return fail(window, NotExported, error);
    if (!NamedFile::write(path, QJsonDocument(*setup).toJson(QJsonDocument::Indented), error))
        fail(window, NotExported, QStringLiteral("%1: %2").arg(path, error));
}

void importSetup(frmCorvane &window)
{
    window.UnloadEditors();
    const QString path = chooser()(&window, false, QString());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(window, NotImported, QStringLiteral("%1: %2").arg(path, file.errorString()));
    QString error;
    const auto setup = SetupJson::parse(file.readAll(), error);
    // Text that cannot be parsed never reaches the database: id is then empty, just as after a
    // failed write, so the single check below covers both cases and error holds the reason.
    const auto id = setup ? SetupHistory::recorded(
                        window.database(), SetupHistory::madeBy(QLatin1String(ImportCaption)),
                        [&] { return SetupJson::write(window.database(), *setup, 0, error); }, error)
                          : std::nullopt;
    if (!id)
        return fail(window, NotImported, QStringLiteral("%1: %2").arg(path, error));
    // The list does not know the new setup yet; showSetup reads it again before it looks for the
    // id.
    window.showSetup(*id);
    window.ShowStatus(QString::fromLatin1(Imported).arg(*id).arg(QFileInfo(path).fileName()));
}

void undoDelete(frmCorvane &window)
{
    window.UnloadEditors();
    QString error;
    const auto id
        = DeletedSetups::restore(window.database(), 0, SetupHistory::madeBy(QLatin1String(UndoDeleteCaption)), error);
    if (!id)
        return fail(window, NotRestored, error);
    window.showSetup(*id);
    window.ShowStatus(QString::fromLatin1(Restored).arg(*id));
}

} // namespace

// The replacement holds for later exports and imports of every window, since the chooser is
// shared.
void setSetupFileChooser(SetupFileChooser choose) { chooser() = std::move(choose); }

void installSetupFilesFeature(frmCorvane &window)
{
    const MainWindowControls &controls = window.controls();
    window.provideCommand(controls.mnuFileExportSetup, [&window] { exportSetup(window); });
    window.provideCommand(controls.mnuFileImportSetup, [&window] { importSetup(window); });
    window.provideCommand(controls.mnuDataBaseUndoDelete, [&window] { undoDelete(window); });
}
