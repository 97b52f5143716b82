// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class SetupDatabase;

// One version of a setup: a committed change of it, as the table SetupVersions keeps it.
struct SetupVersion {
    qint64 setupId = 0;
    qint64 number = 0; // the setup's change counter when the version was kept
    QDateTime time; // UTC
    QString host;
    QString user;
    QString source; // what made it: "window Save", "corvane-cli set", "read from radio SN000042"
    QString summary; // one line of what changed since the version before (SetupDiff::summary)
};

// The history of every setup: each committed change that leaves the setup otherwise than its
// last version is a version of its own, with the whole setup in its JSON form (SetupJson). A
// version is kept in the transaction of the change that made it. Delete keeps the history, and
// a setup brought back continues it: the numbers of a setup's versions only grow.
namespace SetupHistory {

// What the versions of this program say made them: "window" in the program, "corvane-cli" (the
// default) in corvane-cli.
void setProgram(const QString &name);
// "corvane-cli set": what of this program made a version.
QString madeBy(const QString &what);

enum class Keep {
    IfChanged, // a setup stored as its last version makes none
    Always, // a version even so (a setup brought back)
};

// Keeps the setup as it is stored now as its next version, numbered by its change counter (set
// above its last version's number when it is not), unless Keep says otherwise. The number of the
// version that the setup now is: the new one, or the last one. Throws DatabaseError.
qint64 record(SetupDatabase &database, qint64 setupId, const QString &source, Keep keep = Keep::IfChanged);

// Runs a change that stores into one setup and returns its ID (nothing when it failed and stored
// nothing) and keeps the setup's version, in one transaction. The setup's ID; nothing when the
// change failed (error is what the change put there: it may say why itself, or into error), or
// when the version could not be kept (error says why; the change is undone then).
std::optional<qint64> recorded(SetupDatabase &database, const QString &source,
    const std::function<std::optional<qint64>()> &change, QString &error);

// The version that the setup as stored now is: its last version, or one kept now (source) when it
// was changed since by a way that keeps none. Nothing when there is none and none can be kept (a
// seat that may only read).
std::optional<qint64> versionNow(SetupDatabase &database, qint64 setupId, const QString &source);

// The setup's versions, newest first; empty for a setup without history.
std::optional<QList<SetupVersion>> versions(SetupDatabase &database, qint64 setupId, QString &error);
// The number of the setup's newest version; 0 when it has none.
std::optional<qint64> newest(SetupDatabase &database, qint64 setupId, QString &error);
// The whole setup as version number kept it; nothing when it has no such version (error says so).
std::optional<QJsonObject> setupAt(SetupDatabase &database, qint64 setupId, qint64 number, QString &error);

// Stores version number of the setup as its newest, all of it, as a version of its own (source).
// The version the setup now is: a new one, or its last when the setup is stored as number already.
struct Reverted {
    qint64 version = 0;
    bool changed = false;
};
std::optional<Reverted> revert(
    SetupDatabase &database, qint64 setupId, qint64 number, const QString &source, QString &error);

} // namespace SetupHistory
