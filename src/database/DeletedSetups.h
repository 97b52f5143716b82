// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class SetupDatabase;

// The setups that Delete removed, kept as the JSON of their export in the table DeletedSetups
// (its number, the time, the setup's ID and name), so that one can be brought back under its ID,
// its history going on (SetupHistory).
namespace DeletedSetups {

struct Entry {
    qint64 nr = 0;
    QString time; // ISO 8601, UTC
    qint64 setupId = 0;
    QString name;
};

// Stores the setup's JSON; called by Delete inside its transaction. Throws DatabaseError. A
// setup whose fields cannot be read is not kept, and Delete goes on.
void keep(SetupDatabase &database, qint64 setupId, const QDateTime &time);

// The entries, the last deleted first; nothing when they cannot be read (error says why).
std::optional<QList<Entry>> list(SetupDatabase &database, QString &error);

// Imports entry nr (the last one when nr is 0) as the setup it was (under its ID; a new one
// should another setup hold it), keeps that as a version of the setup (source: what brought it
// back) and removes the entry, in one transaction; the setup's ID, or nothing with the reason in
// error.
std::optional<qint64> restore(SetupDatabase &database, qint64 nr, const QString &source, QString &error);

} // namespace DeletedSetups
