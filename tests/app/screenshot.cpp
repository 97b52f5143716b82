// SPDX-License-Identifier: GPL-3.0-or-later
// Saves pictures of the main window with the demo setups, its editors, the hex view, the verify dialog and its
// progress dialog, the window Fleet after a run and the radio log: screenshot OUTPUT_FOLDER. The window runs on a data
// directory of its own that is removed afterwards.
#include "CancelFont.h"
#include "DataDirectory.h"
#include "FleetWindow.h"
#include "RadioFeature.h"
#include "RadioLogWindow.h"
#include "SetupBuild.h"
#include "TERMSET.h"
#include "frmChannel.h"
#include "frmCorvane.h"
#include "frmDial.h"
#include "frmEepHex.h"
#include "frmRx1.h"
#include "frmRxExt.h"
#include "frmScanParm.h"
#include "frmTx1.h"
#include "frmTxExt.h"
#include "frmVerifyDlg.h"
#include "frmWriteToFile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

bool saveWindow(QWidget &window, const QString &folder, const QString &name, QTextStream &err)
{
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!window.grab().save(file)) {
        err << "cannot write " << file << "\n";
        return false;
    }
    QTextStream(stdout) << file << "\n";
    return true;
}

// The report window after writing the current setup's report, as "Write &intern setup to file"
// opens it.
bool saveWriteToFile(frmCorvane &window, const QString &folder, QTextStream &err)
{
    window.findChild<QAction *>(QStringLiteral("mnuOptWriteToFile"))->trigger();
    auto *form = window.findChild<frmWriteToFile *>(QStringLiteral("frmWriteToFile"));
    const bool saved = form && saveWindow(*form, folder, QStringLiteral("frmWriteToFile"), err);
    if (form)
        form->close();
    return saved;
}

// The hex view of the current setup's image, the verify dialog listing a few differences of a
// radio image from it, and the progress dialog of the comparison.
bool saveHexViewAndVerify(frmCorvane &window, const QString &folder, QTextStream &err)
{
    EepromImages &images = window.images();
    if (!SetupBuild(window.database(), images, window.dialogs(), window.state().gCurrentId).EEPromData())
        return false;
    const EepromImages::Bytes database = images.EepStaging;

    frmEepHex hexView(window.dialogs(), [] { return true; });
    hexView.setBuffer(database);
    hexView.findChild<QListWidget *>(QStringLiteral("lstEepHex"))->setCurrentRow(165);
    if (!saveWindow(hexView, folder, QStringLiteral("frmEepHex"), err))
        return false;

    EepromImages::Bytes radio = database;
    for (const int address : { 1, 131, 165, 250, 300 })
        radio[address] = quint8(radio[address] ^ 0x5A);
    bool fUserBreak = false;
    frmVerifyDlg verify(window.dialogs(), nullptr);
    verify.RadioVerify(database, radio, fUserBreak);
    auto *list = verify.findChild<QListWidget *>(QStringLiteral("lstMatchFonts"));
    list->setCurrentRow(2);
    emit list->itemClicked(list->item(2));
    if (!saveWindow(verify, folder, QStringLiteral("frmVerifyDlg"), err))
        return false;

    CancelFont progress(fUserBreak);
    progress.setProgress(CancelFont::ProgressPerAddress * 200);
    return saveWindow(progress, folder, QStringLiteral("CancelFont"), err);
}

// The transmit, receive and short-dial editors of the current setup, opened by their buttons.
bool saveTelegramEditors(frmCorvane &window, const QString &folder, QTextStream &err)
{
    const auto save = [&](const char *button, auto *type, const char *name) {
        window.findChild<QPushButton *>(QLatin1String(button))->click();
        QWidget *editor = window.findChild<std::remove_pointer_t<decltype(type)> *>();
        const bool saved = editor && saveWindow(*editor, folder, QLatin1String(name), err);
        window.UnloadEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return saved;
    };
    return save("cmdTx1", static_cast<frmTx1 *>(nullptr), "frmTx1")
        && save("cmdRx", static_cast<frmRx1 *>(nullptr), "frmRx1")
        && save("cmdDial", static_cast<frmDial *>(nullptr), "frmDial");
}

// The general and the register editor of the current setup, opened by their buttons.
bool saveGeneralEditors(frmCorvane &window, const QString &folder, QTextStream &err)
{
    const auto save = [&](const char *button, const char *name) {
        window.findChild<QPushButton *>(QLatin1String(button))->click();
        QWidget *editor = window.findChild<QWidget *>(QLatin1String(name));
        const bool saved = editor && saveWindow(*editor, folder, QLatin1String(name), err);
        window.UnloadEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return saved;
    };
    return save("cmdMisc", "frmMisc") && save("cmdRegister", "frmRegister");
}

// The channel editor of the current setup with a channel selected, and the scan editor it opens.
bool saveChannelEditors(frmCorvane &window, const QString &folder, QTextStream &err)
{
    window.findChild<QPushButton *>(QStringLiteral("cmdChannels"))->click();
    auto *editor = window.findChild<frmChannel *>();
    if (!editor)
        return false;
    auto *list = editor->findChild<QListWidget *>(QStringLiteral("outChannel"));
    list->setCurrentRow(1);
    emit list->itemClicked(list->item(1));
    bool saved = saveWindow(*editor, folder, QStringLiteral("frmChannel"), err);
    editor->findChild<QPushButton *>(QStringLiteral("cmdScan"))->click();
    if (auto *scan = editor->findChild<frmScanParm *>())
        saved = saveWindow(*scan, folder, QStringLiteral("frmScanParm"), err) && saved;
    else
        saved = false;
    window.UnloadEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return saved;
}

// The transmit and receive tone editors of the current setup's first channel, with a type 1
// setup in its default values.
bool saveToneEditors(frmCorvane &window, const QString &folder, QTextStream &err)
{
    const auto save = [&](ExtToneEditor *editor, const char *name) {
        editor->chooseType = [](const QString &, bool) { return 1; };
        bool saved = editor->load();
        if (saved) {
            editor->findChild<QPushButton *>(QStringLiteral("cmdDefault"))->click();
            saved = saveWindow(*editor, folder, QLatin1String(name), err);
        }
        delete editor;
        return saved;
    };
    const qint64 id = window.state().gCurrentId;
    return save(new frmTxExt(window.database(), window.dialogs(), id, 0), "frmTxExt")
        && save(new frmRxExt(window.database(), window.dialogs(), id, 0), "frmRxExt");
}

// How long after its start a read of the simulated radio (paced at 9600 baud) is half done.
constexpr int TransferShotMs = 300;

// The main window with the radio on (the simulated radio), during and after a read of the
// radio with the log open, and the port settings dialog.
bool saveRadio(frmCorvane &window, const QString &folder, QTextStream &err)
{
    RadioFeature *radio = RadioFeature::of(window);
    TERMSET settings({ QStringLiteral("sim"), {}, false },
        { { QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART, FTDI") },
            { QStringLiteral("sim"), QStringLiteral("Simulated radio") } },
        window.dialogs(), {}, &window);
    if (!saveWindow(settings, folder, QStringLiteral("TERMSET"), err))
        return false;
    settings.close();
    radio->setPortOverride(QStringLiteral("sim"));
    window.findChild<QAction *>(QStringLiteral("mnuOptPulsInt100"))->trigger();
    window.findChild<QPushButton *>(QStringLiteral("cmdTarget"))->click();
    if (!saveWindow(window, folder, QStringLiteral("frmCorvane_RadioOn"), err))
        return false;
    const QString log = QDir(folder).filePath(QStringLiteral("screenshot.log"));
    QFile::remove(log);
    radio->setLogFileChooser([log] { return log; });
    window.findChild<QAction *>(QStringLiteral("mnuFileOpenLog"))->trigger();
    bool saved = false; // the window while the read runs, with its progress bar
    QTimer::singleShot(
        TransferShotMs, [&] { saved = saveWindow(window, folder, QStringLiteral("frmCorvane_Transfer"), err); });
    window.findChild<QAction *>(QStringLiteral("mnuOptReadBuffer"))->trigger();
    window.UnloadEditors();
    saved = saveWindow(window, folder, QStringLiteral("frmCorvane_Log"), err) && saved;
    window.findChild<QAction *>(QStringLiteral("mnuFileCloseLog"))->trigger();
    QFile::remove(log);
    return saved;
}

// The window Fleet after a run of three simulated radios of the demo setups (one of them not the
// radio its row expects), and the radio log window with the rows they left.
bool saveFleetAndRadioLog(frmCorvane &window, const QString &folder, QTextStream &err)
{
    window.findChild<QAction *>(QStringLiteral("mnuDataBaseFleet"))->trigger();
    auto *fleet = window.findChild<FleetWindow *>();
    if (!fleet)
        return false;
    auto *setups = fleet->findChild<QComboBox *>(QStringLiteral("cboSetup"));
    const QString dir = window.dataDirectory();
    const struct {
        const char *file;
        int setup;
        const char *expect;
        const char *label;
    } rows[] = { { "engine1.sim", 0, "", "Engine 1" }, { "engine2.sim", 0, "", "Engine 2" },
        { "taxi.sim", 1, "SN000042", "Taxi 42" } };
    for (const auto &row : rows) {
        fleet->findChild<QComboBox *>(QStringLiteral("cboPort"))
            ->setEditText(QStringLiteral("sim:") + QDir(dir).filePath(QLatin1String(row.file)));
        setups->setCurrentIndex(std::min(row.setup, setups->count() - 1));
        fleet->findChild<QLineEdit *>(QStringLiteral("txtExpect"))->setText(QLatin1String(row.expect));
        fleet->findChild<QLineEdit *>(QStringLiteral("txtLabel"))->setText(QLatin1String(row.label));
        fleet->findChild<QPushButton *>(QStringLiteral("cmdAddRow"))->click();
    }
    fleet->findChild<QCheckBox *>(QStringLiteral("chkNoPower"))->setChecked(true);
    QEventLoop loop;
    QObject::connect(fleet, &FleetWindow::runFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    fleet->findChild<QPushButton *>(QStringLiteral("cmdStart"))->click();
    loop.exec();
    const bool saved = saveWindow(*fleet, folder, QStringLiteral("FleetWindow"), err);
    fleet->close();

    window.findChild<QAction *>(QStringLiteral("mnuOptRadioLog"))->trigger();
    auto *log = window.findChild<RadioLogWindow *>();
    return log && saveWindow(*log, folder, QStringLiteral("RadioLogWindow"), err) && saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(DataDirectory::ApplicationName));
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: corvane_screenshot OUTPUT_FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir data;
    if (!QDir().mkpath(folder) || !data.isValid()) {
        err << "cannot create " << folder << " or a data directory\n";
        return 1;
    }
    frmCorvane window(data.path());
    if (!window.startUp(true))
        return 1;
    window.show();
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("frmCorvane.png"));
    if (!window.grab().save(file)) {
        err << "cannot write " << file << "\n";
        return 1;
    }
    QTextStream(stdout) << file << "\n";
    if (!saveChannelEditors(window, folder, err))
        return 1;
    if (!saveWriteToFile(window, folder, err))
        return 1;
    if (!saveGeneralEditors(window, folder, err))
        return 1;
    return saveHexViewAndVerify(window, folder, err) && saveTelegramEditors(window, folder, err)
            && saveToneEditors(window, folder, err) && saveRadio(window, folder, err)
            && saveFleetAndRadioLog(window, folder, err)
        ? 0
        : 1;
}
