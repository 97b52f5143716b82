// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"

#include <QList>
#include <QString>

#include <optional>

class SetupDatabase;

// The archive of images read from radios, the table RadioImages of the setup database. An
// image that holds the same bytes as the newest image of the same radio and kind is not stored
// again: that image's time is refreshed instead, so that a loop of verifies keeps one row.
// Every failure gives an empty result with the database's text in error.
class RadioImages {
public:
    explicit RadioImages(SetupDatabase &database);

    // Stores the image at the time given (now when it has none); the key of its row, or of the
    // row whose time was refreshed.
    std::optional<qint64> keep(const RadioImage &image, QString &error);
    // Newest first; only those read for the setup when one is given.
    std::optional<QList<RadioImage>> list(std::optional<qint64> setupId, QString &error) const;
    // The image of the key; an empty result and an empty error when there is none.
    std::optional<RadioImage> find(qint64 id, QString &error) const;
    // Keeps the newest keep images of each radio; the number of images removed.
    std::optional<int> prune(int keep, QString &error);

    // The time as the table keeps it: UTC, ISO 8601 with milliseconds, so that it sorts as text.
    static QString timeText(const QDateTime &time);

private:
    SetupDatabase &m_database;
};
