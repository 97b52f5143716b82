// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"

#include <QList>
#include <QString>

#include <optional>

class SetupDatabase;

// The archive of images read from radios, the table RadioImages of the setup database: a row for
// every reading (its time, the command that read it, the port, the setup, the radio), so that the
// archive tells what happened when; the bytes of all readings of the same bytes are kept once
// (ImageBytes, by their SHA-256). A radio is told by the identity its main image names; an
// extended image read while no main image of its radio was known is an unknown radio of its own.
// Every failure gives an empty result with the database's text in error.
class RadioImages {
public:
    explicit RadioImages(SetupDatabase &database);

    // Stores the image at the time given (now when it has none); the key of its row.
    std::optional<qint64> keep(const RadioImage &image, QString &error);
    // Newest first; only those read for the setup when one is given.
    std::optional<QList<RadioImage>> list(std::optional<qint64> setupId, QString &error) const;
    // The image of the key; an empty result and an empty error when there is none.
    std::optional<RadioImage> find(qint64 id, QString &error) const;
    // Keeps the newest keep images (at least one) of each radio and kind, and the bytes that they
    // name; the number of images removed.
    std::optional<int> prune(int keep, QString &error);

    // The time as the table keeps it: UTC, ISO 8601 with milliseconds, so that it sorts as text.
    static QString timeText(const QDateTime &time);

private:
    SetupDatabase &m_database;
};
