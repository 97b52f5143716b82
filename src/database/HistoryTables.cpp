// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryTables.h"

namespace HistoryTables {

namespace {

// Turns setup versions, field differences and known radios into tables, one row per item in the
// order given, with the cells in the order of the headings. Times become UTC ISO texts, and this
// helper leaves the cell null for a key or version of 0 or less.
QVariant orNull(qint64 value) { return value > 0 ? QVariant(value) : QVariant(); }

QString utc(const QDateTime &time) { return time.toUTC().toString(Qt::ISODate); }

} // namespace

TextTable versions(const QList<SetupVersion> &versions)
{
    TextTable table { { "Version", "Time", "Host", "User", "Source", "Summary" }, {} };
    for (const SetupVersion &v : versions)
        table.rows.append({ v.number, utc(v.time), v.host, v.user, v.source, v.summary });
    return table;
}

TextTable differences(const QList<SetupDiff::Difference> &differences)
{
    TextTable table { { "Field", "From", "To" }, {} };
    for (const SetupDiff::Difference &d : differences)
        table.rows.append({ d.field, SetupDiff::valueText(d.from), SetupDiff::valueText(d.to) });
    return table;
}

TextTable radios(const QList<KnownRadio> &radios)
{
    // Current stands at index 10, counted from 0, which CurrentColumn repeats; a heading added or
    // moved before it needs that constant and the cells below changed too.
    TextTable table { { "Radio", "Label", "Identity", "Count", "LastSeen", "Port", "Setup", "SetupName", "Version",
                          "CurrentVersion", "Current", "Changed", "Note" },
        {} };
    for (const KnownRadio &r : radios)
        table.rows.append({ r.name(), r.label, r.identity, r.count, utc(r.lastSeen), r.port, orNull(r.setupId),
            r.setupName, orNull(r.version), orNull(r.currentVersion),
            r.setupId > 0 ? QVariant(r.isCurrent()) : QVariant(), r.changed.join(QStringLiteral(", ")), r.note() });
    return table;
}

} // namespace HistoryTables
