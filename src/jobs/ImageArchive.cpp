// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageArchive.h"

#include "ArchiveMessages.h"
#include "EepDifferences.h"
#include "Latin.h"
#include "RadioCommands.h"
#include "RadioMessages.h"
#include "RadioSession.h"
#include "UserDialogs.h"

namespace {

using Icon = UserDialogs::Icon;

} // namespace

// Keeps radio images in the database and writes a kept one back into the radio. The constructor
// makes keep() the session's keepImage hook and the destructor takes it out again, so the session
// must outlive the archive. restore() looks the image up and hands it to writeBack(), which
// transfers, reads back and compares. Both leave their findings in m_restored and m_differences,
// which stay readable until the next restore.
ImageArchive::ImageArchive(RadioSession &session, SetupDatabase &database) : m_session(session), m_images(database)
{
    m_session.hooks().keepImage = [this](const RadioImage &image) { return keep(image); };
}

// The hook holds this object's address, so a call after destruction would reach a dead archive.
ImageArchive::~ImageArchive() { m_session.hooks().keepImage = nullptr; }

std::optional<qint64> ImageArchive::keep(const RadioImage &image)
{
    QString error;
    const auto id = m_images.keep(image, error);
    // A failure is only a warning: the caller gets an empty optional and may go on without the
    // copy.
    if (!id)
        m_session.dialogs().message(
            latin(ArchiveMessages::NotKept).arg(error), latin(RadioMessages::Corvane), Icon::Warning);
    return id;
}

std::optional<RadioImage> ImageArchive::image(qint64 id)
{
    QString error;
    const auto found = m_images.find(id, error);
    // An empty error means that the lookup itself worked but no image has this id; otherwise the
    // reason is shown with the id.
    if (!found)
        m_session.dialogs().showError(error.isEmpty() ? latin(ArchiveMessages::NoImage).arg(id)
                                                      : latin(ArchiveMessages::NotFound).arg(id).arg(error));
    return found;
}

// As a write-and-verify does it: the write, the power cycled, the read-back.
bool ImageArchive::writeBack(const RadioImage &image)
{
    RadioOperations &ops = *m_session.operations();
    UserDialogs &dialogs = m_session.dialogs();
    // ToggleRadio() is tried only when the port is open and the radio is off, since toggling a
    // radio that is on would switch it off.
    if (!m_session.isOpen() || (!ops.isRadioOn() && !ops.ToggleRadio()))
        return ops.fail(RadioMessages::PortClosed);
    if (!ops.transfer(image.bytes, image.extended, RadioMessages::WriteError, image.setupId))
        return false;
    dialogs.showStatus(latin(RadioMessages::OffOnStatus));
    ops.pause(ops.timings().offOnPauseMs);
    // Two toggles switch the radio off and on again. An extended image is read back after the
    // pauses alone.
    if (!image.extended) {
        ops.ToggleRadio();
        ops.ToggleRadio();
    }
    dialogs.showStatus(latin(RadioMessages::ReadingStatus));
    ops.pause(image.extended ? ops.timings().extReadBackPauseMs : ops.timings().readBackPauseMs);
    if (!m_session.protocol()->RadioRead(RadioCommand::read(image.extended)))
        return ops.fail(image.extended ? RadioMessages::ExtRead : RadioMessages::Read);
    // Kept before the comparison, so a read-back that differs is stored as well.
    ops.keepImage(RadioImage::Origin::WriteReadback, image.extended, image.setupId);
    const EepromImages &images = m_session.images();
    const EepromImages::Bytes &radio = images.image(image.extended);
    m_differences = differences(image.extended, image.bytes, radio);
    if (radio != image.bytes) {
        dialogs.errorSound();
        dialogs.message(
            latin(ArchiveMessages::NotRestored).arg(image.description()), latin(ArchiveMessages::RestoreTitle));
        return false;
    }
    dialogs.message(latin(ArchiveMessages::Restored).arg(image.description()), latin(ArchiveMessages::RestoreTitle));
    return true;
}

bool ImageArchive::restore(qint64 imageId)
{
    // Cleared before the lookup, so a restore that fails early does not show the differences of
    // the one before.
    m_differences.clear();
    m_restored = image(imageId);
    const auto &kept = m_restored;
    if (!kept)
        return false;
    m_session.hooks().begin();
    m_session.hooks().closeEditors();
    const bool restored = writeBack(*kept);
    if (!kept->extended)
        m_session.operations()->ToggleRadio();
    m_session.hooks().end();
    return restored;
}
