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
