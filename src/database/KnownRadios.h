// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SetupDatabase;

// A radio as the radio log knows it: by its label where a plan or a radio command gave it one (an
// asset tag), else by the identity that its main image names (custom name, serial number,
// display identity). The identity comes from the setup, so the radios written from one setup
// without labels share it and are one entry here.
struct KnownRadio {
    QString label;
    QString identity; // as RadioIdentity::text() writes it, of the last main image seen
    // How many radios share the identity without a label: the most writes of one setup version
    // under it (1 for a radio with a label).
    int count = 1;
    QDateTime lastSeen; // UTC
    QString port;
    qint64 setupId = 0; // the setup of what it holds (else of its last write); 0 when none is known
    QString setupName;
    qint64 version = 0; // the setup version whose build it holds; 0 when it is none known
    qint64 currentVersion = 0; // the setup's newest version; 0 when it has none
    bool setupDeleted = false;
    bool lastWriteFailed = false;
    QStringList changed; // what every version after the one it holds changed, once each

    QString name() const { return label.isEmpty() ? identity : label; }
    bool isCurrent() const { return setupId > 0 && version > 0 && version == currentVersion; }
    // A radio whose setup is there and that does not hold the setup's newest version.
    bool isOutdated() const { return setupId > 0 && !setupDeleted && !isCurrent(); }
    // A line of what else to know: the radios behind a shared identity, a failed write, an image of
    // no known version, a setup that was deleted.
    QString note() const;
};

namespace KnownRadios {

// Every radio that the radio log names, by its name (case ignored). What a radio holds is what
// its last command wrote or read whole (a write that failed holds nothing known; a fleet row that
// did not write may have met another radio and says nothing of it).
std::optional<QList<KnownRadio>> read(SetupDatabase &database, QString &error);

} // namespace KnownRadios
