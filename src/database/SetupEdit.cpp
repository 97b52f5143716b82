// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupEdit.h"

#include "BandTable.h"
#include "ChannelRow.h"
#include "RecordAccess.h"
#include "SetupChecks.h"
#include "SetupDatabase.h"
#include "SetupFields.h"

#include <QJsonArray>

namespace {

namespace List = Col::List;
namespace Channels = Col::Channels;

const QStringList SingleRowTables { Col::Tx::Table, Col::Dial::Table, Col::Scan::Table };
const QStringList ToneSetupTables { Col::RxExt::Table, Col::TxExt::Table };
// A change to one of these makes apply write the frequencies of every channel again, not just
// those of the channels named.
const QStringList BandFields { List::ChannelRangeMin, List::ChannelRangeMax, List::ChannelRaster };

// The field an assignment names: its table, its name, the keys of its row (the channel, and
// the type of a tone setup) and the value as the database stores it.
struct Target {
    // The number of keys follows from the table: none for List, Tx, Dial and Scan, one for a
    // channel, two for a tone setup. The functions below index keys without a check and rely on
    // targetOf for this.
    QString table;
    QString field;
    QList<int> keys;
    QVariant value;
};

// Thrown while an assignment is parsed; holds and apply catch it and hand its text out as their
// error.
struct Refusal {
    QString text;
};

Refusal noField(const QString &assignment)
{
    return {
        QStringLiteral("%1: no field of a setup (FIELD=VALUE, see set --help)").arg(SetupFields::shown(assignment))
    };
}

// A key of a row as the rule of its column takes it.
int keyOf(const QString &assignment, const QString &text, const char *table, const char *column)
{
    // The rule is taken without a null check, so table and column must be a pair that SetupFields
    // knows. An empty key is refused like a bad one, since it could not select a row.
    const SetupColumns::Rule &rule = SetupFields::fieldOf(table, column)->rule;
    const auto value = SetupFields::normalized(rule, text);
    if (!value || value->isNull())
        throw Refusal { QStringLiteral("%1: %2").arg(
            SetupFields::shown(assignment), SetupFields::refusal(QLatin1String(column), text, rule)) };
    return value->toInt();
}

// Parses "Channels.3.Rx=146050" into table Channels, field Rx, keys {3} and the value as the rule
// of Rx normalizes it. Throws Refusal for an unknown name, a bad key or a bad value, and touches
// no database.
Target targetOf(const QString &assignment)
{
    // The first equals sign ends the name, so the value itself may contain dots and further equals
    // signs.
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals < 0)
        throw noField(assignment);
    const QStringList parts = assignment.left(equals).split(QLatin1Char('.'));
    Target target { parts.size() == 1 ? QString(List::Table) : parts.first(), parts.last(), {}, {} };
    // The number of parts must suit the table: a List field stands alone without a table name, Tx,
    // Dial and Scan take two parts, a channel three and a tone setup four.
    const bool fits = (parts.size() == 1) || (parts.size() == 2 && SingleRowTables.contains(target.table))
        || (parts.size() == 3 && target.table == QLatin1String(Channels::Table))
        || (parts.size() == 4 && ToneSetupTables.contains(target.table));
    const SetupColumns::Column *column = SetupFields::fieldOf(target.table, target.field);
    if (!fits || !column)
        throw noField(assignment);
    if (parts.size() == 3)
        target.keys = { keyOf(assignment, parts[1], Channels::Table, Channels::Channel) };
    // RxExt and TxExt share the key rules of RxExt here; "TxExt.3.1.Ptt" gives the keys {3, 1}.
    if (parts.size() == 4)
        target.keys = { keyOf(assignment, parts[1], Col::RxExt::Table, Col::ToneSetup::Ch),
            keyOf(assignment, parts[2], Col::RxExt::Table, Col::ToneSetup::Type) };
    const QString text = assignment.mid(equals + 1);
    const auto value = SetupFields::normalized(column->rule, text);
    if (!value)
        throw Refusal { QStringLiteral("%1: %2").arg(
            SetupFields::shown(assignment), SetupFields::refusal(target.field, text, column->rule)) };
    target.value = *value;
    return target;
}

bool names(const QList<Target> &targets, const QString &table, const QString &field)
{
    return std::any_of(
        targets.begin(), targets.end(), [&](const Target &t) { return t.table == table && t.field == field; });
}

// A radio type brings the edges of its band, as the channel editor stores them, unless the
// same call gives them.
void addBandEdges(QList<Target> &targets)
{
    // One given edge is enough to keep both from being added, so the caller's value is never mixed
    // with one from the band table.
    if (names(targets, List::Table, List::ChannelRangeMin) || names(targets, List::Table, List::ChannelRangeMax))
        return;
    // The loop runs over a copy because its body appends to targets, which could invalidate the
    // iterators of the list itself.
    for (const Target &t : QList<Target>(targets)) {
        if (t.table != QLatin1String(List::Table) || t.field != QLatin1String(List::RadioType))
            continue;
        const auto band = BandTable::byName(t.value.toString());
        targets.append({ List::Table, List::ChannelRangeMin, {}, band->lowerMHz });
        targets.append({ List::Table, List::ChannelRangeMax, {}, band->upperMHz });
    }
}

// The condition that selects the target's row, with its values.
struct RowWhere {
    const char *where;
    QVariantList values;
};

// The List row is found by its own key, the rows of other tables by the setup that owns them.
// Channels has no case of its own, since apply writes channels through ChannelRow::write. The
// values must keep this order: setup, channel, type.
RowWhere rowWhere(const Target &target, qint64 setupId)
{
    if (target.table == QLatin1String(List::Table))
        return { SetupQueries::WhereSetupKey, { setupId } };
    if (ToneSetupTables.contains(target.table))
        return { SetupQueries::WhereExtType, { setupId, target.keys[0], target.keys[1] } };
    return { SetupQueries::WhereSetup, { setupId } };
}

// Must not be asked for a List or Channels target: whatever is not matched above falls through to
// the Scan query.
const SetupQuery &rowQuery(const Target &target)
{
    if (target.table == QLatin1String(Col::RxExt::Table))
        return SetupQueries::RxExtOfType;
    if (target.table == QLatin1String(Col::TxExt::Table))
        return SetupQueries::TxExtOfType;
    if (target.table == QLatin1String(Col::Tx::Table))
        return SetupQueries::TxOfSetup;
    if (target.table == QLatin1String(Col::Dial::Table))
        return SetupQueries::DialOfSetup;
    return SetupQueries::ScanOfSetup;
}

// Stores the target in its row; a Tx, Dial, Scan or tone-setup row that does not exist yet is
// added first.
void store(const RecordAccess &records, const Target &target, qint64 setupId)
{
    const RowWhere where = rowWhere(target, setupId);
    // A new row gets only its owner and its keys; the update below then fills the field, so new
    // and existing rows take the same path. The List row is never added here.
    if (target.table != QLatin1String(List::Table) && !records.first(rowQuery(target), where.values)) {
        QVariantMap row { { Col::Owner, setupId } };
        if (ToneSetupTables.contains(target.table))
            row.insert({ { Col::ToneSetup::Ch, target.keys[0] }, { Col::ToneSetup::Type, target.keys[1] } });
        records.insert(target.table.toLatin1().constData(), row);
    }
    records.update(target.table.toLatin1().constData(), { { target.field, target.value } }, where.where, where.values);
}

// What the call touched, for the checks of the whole setup.
SetupChecks::Scope scopeOf(const QList<Target> &targets, const SetupChecks::Rows &rows, const QSet<int> &added)
{
    // With everything off, the checks are limited to what is entered below.
    SetupChecks::Scope scope;
    scope.everything = false;
    QSet<int> channels;
    for (const Target &t : targets) {
        // Renumbering a channel enters both numbers: "Channels.3.Channel=7" gives 3 and 7. The
        // rows were read after the writes, so the row now stands under 7.
        if (t.table == QLatin1String(List::Table))
            scope.listFields.insert(t.field);
        else if (t.table == QLatin1String(Channels::Table))
            channels << t.keys[0] << (t.field == QLatin1String(Channels::Channel) ? t.value.toInt() : t.keys[0]);
        scope.toneSetups = scope.toneSetups || ToneSetupTables.contains(t.table);
        scope.scan = scope.scan || t.table == QLatin1String(Col::Scan::Table)
            || (t.table == QLatin1String(Channels::Table) && t.field == QLatin1String(Channels::Scn));
    }
    // The scope holds positions in rows.channels, not channel numbers. An added channel goes into
    // addedChannels only, even when its number is among the touched ones.
    for (int i = 0; i < rows.channels.size(); ++i) {
        const int channel = rows.channels[i].value(Channels::Channel).toInt();
        if (added.contains(channel))
            scope.addedChannels.insert(i);
        else if (channels.contains(channel))
            scope.channels.insert(i);
    }
    return scope;
}

// Puts the place in front of the fault in the form that assignments use, such as "Channels.3: " or
// "TxExt.3.1: ". A List fault stays as it is, and a negative row leaves just the table name.
QString faultText(const SetupChecks::Fault &fault, const SetupChecks::Rows &rows)
{
    const QString table = QLatin1String(fault.table);
    if (table == QLatin1String(List::Table))
        return fault.text;
    QString where = table;
    // For a Scan fault the pointer ends up at the TxExt rows, but it is not read: the conditions
    // below leave Scan out.
    const QList<QVariantMap> *list = table == QLatin1String(Channels::Table) ? &rows.channels
        : table == QLatin1String(Col::RxExt::Table)                          ? &rows.rxExt
                                                                             : &rows.txExt;
    if (fault.row >= 0 && table == QLatin1String(Channels::Table))
        where += QLatin1Char('.') + list->at(fault.row).value(Channels::Channel).toString();
    else if (fault.row >= 0 && table != QLatin1String(Col::Scan::Table))
        where += QStringLiteral(".%1.%2").arg(list->at(fault.row).value(Col::ToneSetup::Ch).toString(),
            list->at(fault.row).value(Col::ToneSetup::Type).toString());
    return where + QStringLiteral(": ") + fault.text;
}

// The row of a table of rows whose keys are keys (the channel; the channel and the type).
QJsonObject rowWithKeys(const QJsonArray &rows, const QStringList &names, const QList<int> &keys)
{
    // names and keys run in parallel, so both must have the same length. The first matching row
    // wins; without one, the empty object makes every field read as undefined.
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        bool match = true;
        for (qsizetype i = 0; i < names.size(); ++i)
            match = match && row.value(names[i]).toDouble() == keys[i];
        if (match)
            return row;
    }
    return {};
}

// The JSON row of the setup that a target names; empty when the setup has none.
QJsonObject rowOf(const QJsonObject &setup, const Target &target)
{
    const QJsonValue table = setup.value(target.table);
    if (target.table == QLatin1String(Channels::Table))
        return rowWithKeys(table.toArray(), { Channels::Channel }, target.keys);
    if (ToneSetupTables.contains(target.table))
        return rowWithKeys(table.toArray(), { Col::ToneSetup::Ch, Col::ToneSetup::Type }, target.keys);
    return table.toObject();
}

} // namespace

// The condition has the form of an assignment and goes through the same parser. No value means
// that it could not be parsed, with the reason in error; false means that the setup holds
// something else.
std::optional<bool> SetupEdit::holds(const QJsonObject &setup, const QString &condition, QString &error)
{
    try {
        const Target target = targetOf(condition);
        const QJsonValue value = rowOf(setup, target).value(target.field);
        const SetupColumns::Rule &rule = SetupFields::fieldOf(target.table, target.field)->rule;
        const QString text = value.isString() ? value.toString() : value.toVariant().toString();
        // The stored value passes through the same rule as the condition's, so that both are
        // compared in normalized form. A missing row or field counts as null, just like a stored
        // null.
        const auto stored = value.isNull() || value.isUndefined() ? std::optional<QVariant>(QVariant())
                                                                  : SetupFields::normalized(rule, text);
        // Null and an empty text both turn into "", so isNull has to be compared as well to keep
        // them apart.
        return stored && stored->toString() == target.value.toString() && stored->isNull() == target.value.isNull();
    } catch (const Refusal &refusal) {
        error = refusal.text;
    }
    return std::nullopt;
}

SetupEdit::SetupEdit(SetupDatabase &database, qint64 setupId) : m_database(database), m_setupId(setupId) { }

// Applies all assignments or none: they are stored in one transaction, checked as a whole, and
// committed only at the very end. Whatever fails before that gives false with the reason in error.
bool SetupEdit::apply(const QStringList &assignments, QString &error)
{
    try {
        // Every assignment is parsed before the transaction starts, so a mistake in the last one
        // is found before anything is written.
        QList<Target> targets;
        for (const QString &assignment : assignments)
            targets.append(targetOf(assignment));
        addBandEdges(targets);

        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        QSet<int> added;
        QSet<int> channels;
        // Targets are stored in the order of the call, so when a field is given twice the later
        // value stands.
        for (const Target &t : std::as_const(targets)) {
            if (t.table != QLatin1String(Channels::Table)) {
                store(records, t, m_setupId);
                continue;
            }
            // True from the write puts the channel among the added ones, which scopeOf keeps apart
            // from those merely changed.
            if (ChannelRow::write(records, m_setupId, t.keys[0], { { t.field, t.value } }, {}))
                added.insert(t.keys[0]);
            // A renumbered channel is remembered by its new number, because the loop over the rows
            // read back looks for that one.
            channels.insert(t.field == QLatin1String(Channels::Channel) ? t.value.toInt() : t.keys[0]);
        }

        // Read after the writes and inside the same transaction, so the checks see the setup as
        // the call would leave it.
        const SetupChecks::Rows rows = SetupChecks::read(records, m_setupId);
        if (const auto fault = SetupChecks::check(rows, scopeOf(targets, rows, added))) {
            error = faultText(*fault, rows);
            return false;
        }
        // The sub-bands follow the frequencies in the band the call leaves.
        const bool bandChanged = std::any_of(targets.begin(), targets.end(),
            [](const Target &t) { return t.table == QLatin1String(List::Table) && BandFields.contains(t.field); });
        // Taken from the List row read back, so it already includes the edges and raster this call
        // has set, also those that a radio type brought.
        const SetupFields::Band band = SetupFields::bandOf(rows.list);
        for (const QVariantMap &row : rows.channels) {
            const int channel = row.value(Channels::Channel).toInt();
            // A changed band concerns all channels; otherwise only those this call wrote are done.
            // Rx and Tx are written back with the values they have, this time together with the
            // band, which the first write was not given.
            if (bandChanged || channels.contains(channel))
                ChannelRow::write(records, m_setupId, channel,
                    { { Channels::Rx, row.value(Channels::Rx) }, { Channels::Tx, row.value(Channels::Tx) } }, band);
        }
        transaction.commit();
        return true;
    } catch (const Refusal &refusal) {
        error = refusal.text;
    } catch (const DatabaseError &failure) {
        error = failure.text;
    } catch (const FieldError &failure) {
        error = failure.message();
    }
    return false;
}
