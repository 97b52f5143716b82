// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"
#include "RadioImages.h"

#include <QStringList>

#include <optional>

class RadioSession;
class SetupDatabase;

// A radio session's archive of images: while it lives it is the session's keepImage hook, so
// that every image the session's commands read whole, and every backup before a write, goes
// into the RadioImages table of the database. A failure to keep one is shown through the
// session's dialogs. It also writes a kept image back into the radio.
class ImageArchive {
public:
    ImageArchive(RadioSession &session, SetupDatabase &database);
    ~ImageArchive();
    ImageArchive(const ImageArchive &) = delete;
    ImageArchive &operator=(const ImageArchive &) = delete;

    std::optional<qint64> keep(const RadioImage &image);

    // The image of a key; none (and a message saying why) when it cannot be had.
    std::optional<RadioImage> image(qint64 id);

    // Writes a kept image into the radio (switched on first when it is off; backed up first,
    // like every write), switches the radio off and on, reads it back and compares; true only
    // when the radio holds the image.
    bool restore(qint64 imageId);
    // Where the read-back of the last restore differed from the image, as the verify list
    // shows differences.
    const QStringList &lastDifferences() const { return m_differences; }
    // The image of the last restore; none when it was not found.
    const std::optional<RadioImage> &lastRestored() const { return m_restored; }

private:
    bool writeBack(const RadioImage &image);

    RadioSession &m_session;
    RadioImages m_images;
    QStringList m_differences;
    std::optional<RadioImage> m_restored;
};
