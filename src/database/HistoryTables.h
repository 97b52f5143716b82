// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnownRadios.h"
#include "SetupDiff.h"
#include "SetupHistory.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// The tables of the setups' versions and of the radios as corvane-cli lists them and the windows
// show them, in one place: their headings (in the style of the field names) and their cells.
struct TextTable {
    QStringList header;
    QList<QVariantList> rows;
};

namespace HistoryTables {

// What corvane-cli and the windows say alike of the versions and of a plan.
namespace Text {
constexpr const char *NoVersions = "setup %1 has no versions yet";
constexpr const char *AlreadyThere = "setup %1 is as version %2 already; nothing was stored";
constexpr const char *RevertedBy = "revert to %1"; // what made the version of a revert
constexpr const char *NothingToPlan = "no radio needs a change; no plan was written";
constexpr const char *PlanWritten = "%1: %2 rows on %3 ports";
} // namespace Text

// Version, Time (UTC), Host, User, Source, Summary: newest first, as given.
TextTable versions(const QList<SetupVersion> &versions);
// Field, From, To.
TextTable differences(const QList<SetupDiff::Difference> &differences);
// Radio (its label, else its identity), Label, Identity, Count, LastSeen (UTC), Port, Setup,
// SetupName, Version, CurrentVersion, Current, Changed (what changed since the version it holds),
// Note.
TextTable radios(const QList<KnownRadio> &radios);
// The column of radios() that says whether a radio holds its setup's newest version.
constexpr int CurrentColumn = 10;

} // namespace HistoryTables
