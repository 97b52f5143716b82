// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImagesFeature.h"

#include "ImageFile.h"
#include "Latin.h"
#include "MainWindowControls.h"
#include "RadioFeature.h"
#include "RadioImages.h"
#include "RadioImagesWindow.h"
#include "RadioSession.h"
#include "SaveFileDialog.h"
#include "SetupBuild.h"
#include "frmCorvane.h"
#include "frmEepHex.h"
#include "frmVerifyDlg.h"

#include <QAction>
#include <QFileDialog>

namespace {

namespace Text {
constexpr const char *WriteQuestion = "Write %1 into the radio?";
constexpr const char *NotListed = "The radio images cannot be listed: %1";
constexpr const char *SaveTitle = "Save Radio Image";
// The bars separate the entries here; the chooser turns each into the ";;" that Qt expects, giving
// "Images (*.bin *.hex);;All Files (*)".
constexpr const char *SaveFilter = "Images (*.bin *.hex)|All Files (*)";
constexpr const char *Suffix = "bin";
// %1 is the image's id and %2 the suffix, so image 12 is offered as "radio image 12.bin".
constexpr const char *SuggestedName = "radio image %1.%2";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *HexCaption = "EEProm - %1";
} // namespace Text

} // namespace

ImagesFeature::ImagesFeature(frmCorvane &window, RadioFeature &radio)
    : QObject(&window), m_window(window), m_radio(radio)
{
    // of() finds the feature by this exact name among the window's direct children; with the two
    // names apart it would return null.
    setObjectName(QStringLiteral("ImagesFeature"));
    // The lambda looks at m_view when a file is asked for, not now: the dialog stands over the
    // images window while that is open, else over the main window.
    m_chooseFile = [this](const QString &suggested) {
        return SaveFileDialog::choose(m_view ? static_cast<QWidget *>(m_view) : &m_window, latin(Text::SaveTitle),
            suggested, latin(Text::SaveFilter).replace(QLatin1Char('|'), QStringLiteral(";;")), latin(Text::Suffix));
    };
    window.provideCommand(window.controls().mnuOptRadioImages, [this] { showImages(); });
    // The window stays open beside the radio commands and follows them.
    connect(&radio, &RadioFeature::commandEnded, this, [this] {
        // Commands also end while no images window is open, and refresh() uses m_view without a
        // test.
        if (m_view)
            refresh();
    });
    connect(&radio, &RadioFeature::controlsChanged, this, &ImagesFeature::holdWrite);
}

ImagesFeature *ImagesFeature::of(frmCorvane &window)
{
    return window.findChild<ImagesFeature *>(QStringLiteral("ImagesFeature"), Qt::FindDirectChildrenOnly);
}

void ImagesFeature::showImages()
{
    // m_view is a QPointer, so it turns null by itself once WA_DeleteOnClose has destroyed a
    // closed window. The next call then builds and connects a new one, while a window still open
    // is only refreshed and raised.
    if (!m_view) {
        m_view = new RadioImagesWindow(&m_window);
        m_view->setWindowFlag(Qt::Window);
        m_view->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_view, &RadioImagesWindow::showRequested, this, &ImagesFeature::show);
        connect(m_view, &RadioImagesWindow::compareRequested, this, &ImagesFeature::compare);
        connect(m_view, &RadioImagesWindow::writeRequested, this, &ImagesFeature::write);
        connect(m_view, &RadioImagesWindow::saveRequested, this, &ImagesFeature::save);
    }
    refresh();
    m_view->show();
    m_view->raise();
}

void ImagesFeature::refresh()
{
    QString error;
    const auto images = RadioImages(m_window.database()).list(std::nullopt, error);
    if (!images)
        m_window.dialogs().showError(latin(Text::NotListed).arg(error));
    // A failed listing empties the window after the message, so no rows from an earlier listing
    // remain.
    m_view->setImages(images.value_or(QList<RadioImage>()));
    // A window just built has seen no controlsChanged yet, so the state of its write command is
    // set here.
    holdWrite();
}

void ImagesFeature::holdWrite()
{
    // Writing needs an open port and no running command. Whether the radio is switched on plays no
    // part here.
    if (m_view)
        m_view->setWriteHeld(!m_radio.fPortIsOpen() || m_radio.isRunning());
}

// Each call makes a view of its own, which deletes itself on closing, so several images can stand
// side by side.
void ImagesFeature::show(const RadioImage &image)
{
    auto *view = new frmEepHex(
        m_window.dialogs(), [] { return false; }, &m_window);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setReadOnly();
    view->setBuffer(image.bytes);
    view->setWindowTitle(latin(Text::HexCaption).arg(image.description()));
    m_window.registerWindow(view);
    view->show();
}

// The verify dialog, the current setup's image of the image's kind in the database's place.
void ImagesFeature::compare(const RadioImage &image)
{
    EepromImages &images = m_window.images();
    SetupBuild build(m_window.database(), images, m_window.dialogs(), m_window.state().gCurrentId);
    build.unloadEditors = [this] { m_window.UnloadEditors(); };
    // The id is tested first, so with id 0 nothing is built; a build that fails ends the
    // comparison too.
    if (m_window.state().gCurrentId == 0 || !build.buildImage(image.extended))
        return;
    RadioSession &session = m_radio.session();
    // The setup's bytes go in the database's place and the kept image in the radio's.
    // image.extended picks the staging bytes as it picked the build, so both sides are of one
    // kind.
    frmVerifyDlg::present(&m_window, m_window.dialogs(), images.staging(image.extended), image.bytes, image.extended,
        session.state().fUserBreak, &session.sounds());
}

void ImagesFeature::write(const RadioImage &image)
{
    // No is the default button, so pressing Enter at once leaves the radio as it is.
    if (m_window.dialogs().question(latin(Text::WriteQuestion).arg(image.description()), latin(Text::ProgramTitle),
            UserDialogs::Yes | UserDialogs::No, UserDialogs::No, UserDialogs::Icon::Question)
        != UserDialogs::Yes)
        return;
    // Only the id is handed on. RadioFeature ignores the request when the port has closed or a
    // command runs; otherwise its commandEnded brings the list up to date.
    m_radio.restoreImage(image.id);
}

void ImagesFeature::save(const RadioImage &image)
{
    const QString path = m_chooseFile(latin(Text::SuggestedName).arg(image.id).arg(latin(Text::Suffix)));
    if (path.isEmpty())
        return;
    QString error;
    if (!ImageFile::write(path, image.bytes, error))
        m_window.dialogs().showError(error);
}

// The constructor makes the window the parent, which deletes the feature with itself, so the
// pointer need not be kept.
void installImagesFeature(frmCorvane &window, RadioFeature &radio) { new ImagesFeature(window, radio); }
