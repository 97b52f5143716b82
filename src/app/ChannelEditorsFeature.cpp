// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChannelEditorsFeature.h"

#include "ChannelCsv.h"
#include "CsvText.h"
#include "NamedFile.h"
#include "RecordAccess.h"
#include "SaveFileDialog.h"
#include "SetupHistory.h"
#include "SetupQueries.h"
#include "WindowSupport.h"
#include "frmChannel.h"
#include "frmCorvane.h"
#include "frmRxExt.h"
#include "frmScanParm.h"
#include "frmTxExt.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>

namespace {

// Opens the channel, scan and tone editors on the current setup and moves its channel table to and
// from CSV files. The main window's commands lead to openChannelEditor or straight to
// openScanEditor; the channel editor reaches the scan editor, the tone editors and the CSV steps
// through callbacks set before it loads. An import closes the editors, replaces the table and then
// opens the channel editor again, so an editor must not be used after UnloadEditors.
constexpr const char *CsvNotWritten = "The channel table was not written into %1: %2";
constexpr const char *CsvNotRead = "The channel table was not read from %1: %2";
constexpr const char *ReplaceChannels = "Replace the %1 of this setup with the %2 of %3?";
constexpr const char *Channel = "%1 channel";
constexpr const char *Channels = "%1 channels";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *ImportCaption = "Import CSV";

// Hands out a reference to one static chooser, so setChannelFileChooser replaces it for the
// exports and imports that follow. An empty path from it means that no file was chosen, and both
// callers then stop.
SetupFileChooser &channelFileChooser()
{
    static SetupFileChooser choose = [](QWidget *parent, bool save, const QString &suggested) {
        const QString filter = QStringLiteral("CSV files (*.csv);;All files (*)");
        return save
            ? SaveFileDialog::choose(parent, QStringLiteral("Export CSV"), suggested, filter, QStringLiteral("csv"))
            : QFileDialog::getOpenFileName(parent, QLatin1String(ImportCaption), QString(), filter);
    };
    return choose;
}

constexpr const char *NoChannelTable = "No Channel Table found";

// Opens the scan editor modally over owner; it closes itself, UnloadEditors closes it too.
void openScanEditor(frmCorvane &window, QWidget *owner)
{
    auto *editor = new frmScanParm(window.database(), window.dialogs(), window.state().gCurrentId, owner);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->runTimeError = [&window](const QString &routine, const QString &number, const QString &text) {
        window.ShowRunTimeError(routine, number, text);
    };
    window.registerWindow(editor);
    // With WA_DeleteOnClose set, closing an editor that failed to load also frees it, so it must
    // not be touched after this.
    if (!editor->load()) {
        editor->close();
        return;
    }
    editor->setModal(true);
    centreOnScreen(editor);
    editor->show();
}

// The windows that the channel editor opened (the scan editor, the tone editors).
void closeOwnedWindows(QWidget *owner)
{
    // The list is a copy, so closing children cannot upset the loop; isWindow() spares widgets
    // embedded in the owner, which can be direct children too.
    const QList<QWidget *> children = owner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->isWindow())
            child->close();
}

// Opens the tone editors of one channel of the channel editor owner (the call-forward channel
// has a transmit setup only), in place of those of another channel.
void openToneEditors(frmCorvane &window, QWidget *owner, int channel)
{
    for (ExtToneEditor *open : owner->findChildren<ExtToneEditor *>(Qt::FindDirectChildrenOnly))
        open->close();
    const qint64 id = window.state().gCurrentId;
    if (frmTxExt *tx = frmTxExt::open(window.database(), window.dialogs(), id, channel, owner))
        window.registerWindow(tx);
    if (channel == ExtToneEditor::CallForwardChannel)
        return;
    if (frmRxExt *rx = frmRxExt::open(window.database(), window.dialogs(), id, channel, owner))
        window.registerWindow(rx);
}

// Declared early because the import reopens the channel editor, whose own callbacks lead back to
// the import.
void openChannelEditor(frmCorvane &window);

void exportChannelCsv(frmCorvane &window, QWidget *editor)
{
    const auto names = window.records().storedNames(window.state().gCurrentId);
    const QString path = channelFileChooser()(editor, true,
        SaveFileDialog::fileNameOf(names ? names->lastName : QString(), QStringLiteral("setup"))
            + QStringLiteral(" channels.csv"));
    if (path.isEmpty())
        return;
    QString error;
    const auto text = ChannelCsv::write(window.database(), window.state().gCurrentId, error);
    // The || skips the file when no text was made, and one message serves both steps. The
    // two-argument arg() fills both places in one pass, so a %2 within the path stays as it is.
    if (!text || !NamedFile::write(path, text->toUtf8(), error))
        window.dialogs().message(
            QString::fromLatin1(CsvNotWritten).arg(path, error), QString(), UserDialogs::Icon::Stop);
}

// The file replaces the whole table, which the editor cannot undo: the user is asked first, with
// the number of channels on both sides. Throws DatabaseError.
bool replaceChannels(frmCorvane &window, const QString &path, int fileChannels)
{
    const RecordAccess records(window.database().connection());
    const qsizetype stored = records.select(SetupQueries::ChannelsInOrder, { window.state().gCurrentId }).size();
    // With 1 stored channel and 24 in the file, this asks to replace "the 1 channel of this setup
    // with the 24 of" the file. The file name goes in last, since a later arg() would take a %1 in
    // it for a place to fill.
    const QString text = QString::fromLatin1(ReplaceChannels)
                             .arg(QString::fromLatin1(stored == 1 ? Channel : Channels).arg(stored))
                             .arg(fileChannels)
                             .arg(QFileInfo(path).fileName());
    return window.dialogs().question(text, QString::fromLatin1(ProgramTitle), UserDialogs::Yes | UserDialogs::No,
               UserDialogs::No, UserDialogs::Icon::Question)
        == UserDialogs::Yes;
}

// The channel rows change as a whole: the editors close first (the channel editor ends its
// transaction), and the channel editor opens again on the new table.
void importChannelCsv(frmCorvane &window, QWidget *editor)
{
    const QString path = channelFileChooser()(editor, false, QString());
    if (path.isEmpty())
        return;
    QFile file(path);
    QString error = file.errorString();
    const auto notRead = [&] {
        window.dialogs().message(QString::fromLatin1(CsvNotRead).arg(path, error), QString(), UserDialogs::Icon::Stop);
    };
    if (!file.open(QIODevice::ReadOnly))
        return notRead();
    const QString text = QString::fromUtf8(file.readAll());
    const auto records = CsvText::parse(text, error);
    if (!records)
        return notRead();
    // A file of 25 records counts as 24 channels, and one without records as 0 rather than -1.
    try {
        // The first record is the header row.
        if (!replaceChannels(window, path, std::max(0, int(records->size()) - 1)))
            return;
    } catch (const DatabaseError &failure) {
        error = failure.text;
        return notRead();
    }
    // The parse and the user's answer come before this, so the editors stay open when either stops
    // the import. From here on the editor may be gone, and only the window is used.
    window.UnloadEditors();
    const qint64 id = window.state().gCurrentId;
    if (!SetupHistory::recorded(
            window.database(), SetupHistory::madeBy(QLatin1String(ImportCaption)),
            [&]() -> std::optional<qint64> {
                if (!ChannelCsv::read(window.database(), id, text, QString(), error))
                    return std::nullopt;
                return id;
            },
            error))
        notRead();
    // Runs after a failed read too, so the user gets an editor back on whatever the table then
    // holds.
    openChannelEditor(window);
}

void openChannelEditor(frmCorvane &window)
{
    if (window.state().gCurrentId == 0)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The old editors must close before begin(), because a closing channel editor ends its
    // transaction and would otherwise end the new one.
    window.UnloadEditors();
    window.editorTransaction().begin();
    auto *editor = new frmChannel(window.database(), window.dialogs(), window.state().gCurrentId, &window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->commitChange = [&window](bool &changed) { window.editorTransaction().CommitChange(changed); };
    editor->closed = [&window] { window.redisplayCurrentRecord(); };
    editor->runTimeError = [&window](const QString &routine, const QString &number, const QString &text) {
        window.ShowRunTimeError(routine, number, text);
    };
    editor->openScanEditor = [&window, editor] { openScanEditor(window, editor); };
    editor->openExtendedEditors = [&window, editor](int channel) { openToneEditors(window, editor, channel); };
    editor->closeSubEditors = [editor] { closeOwnedWindows(editor); };
    editor->exportCsv = [&window, editor] { exportChannelCsv(window, editor); };
    editor->importCsv = [&window, editor] { importChannelCsv(window, editor); };
    window.registerWindow(editor);
    // Loading comes after the callbacks are set, so that they are in place for whatever it has to
    // report; the wait cursor goes before either outcome shows a window.
    const bool loaded = editor->load();
    QGuiApplication::restoreOverrideCursor();
    if (!loaded) {
        editor->close();
        window.ShowError(QString::fromLatin1(NoChannelTable));
        return;
    }
    centreOnScreen(editor);
    editor->show();
}

} // namespace

void setChannelFileChooser(SetupFileChooser chooser) { channelFileChooser() = std::move(chooser); }

void installChannelEditors(frmCorvane &window)
{
    const MainWindowControls &controls = window.controls();
    const auto channels = [&window] { openChannelEditor(window); };
    window.provideCommand(controls.cmdChannels, channels);
    window.provideCommand(controls.mnuActionChannels, channels);
    // Opened from the menu, the scan editor belongs to the main window and the other editors close
    // first; opened from the channel editor it sits over that one, so nothing is unloaded there.
    window.provideCommand(controls.mnuActionScan, [&window] {
        if (window.state().gCurrentId == 0)
            return;
        window.UnloadEditors();
        openScanEditor(window, &window);
    });
}
