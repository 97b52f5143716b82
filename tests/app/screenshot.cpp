// Saves pictures of the main window with the demo setups and of the hex view, the verify dialog and its progress
// dialog: screenshot OUTPUT_FOLDER. The window runs on a data directory of its own that is removed afterwards.
#include "DataDirectory.h"
#include "SetupBuild.h"
#include "frmCancel.h"
#include "frmCorvane.h"
#include "frmEepHex.h"
#include "frmVerifyDlg.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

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

    frmCancel progress(fUserBreak);
    progress.setProgress(frmCancel::ProgressPerAddress * 200);
    return saveWindow(progress, folder, QStringLiteral("CancelFont"), err);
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
    return saveHexViewAndVerify(window, folder, err) ? 0 : 1;
}
