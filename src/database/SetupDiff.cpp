// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDiff.h"

#include "SetupColumnNames.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace SetupDiff {

namespace {

// The summary names this many changes and counts the rest.
constexpr int SummaryChanges = 4;

// When keys is empty, compareTable reads the table as a single JSON object, otherwise as an array
// of rows matched by those fields.
struct Part {
    const char *table;
    QStringList keys; // the fields that tell the rows of a table of rows apart; none for one row
};

// The order here is the order of the result: between walks the list from top to bottom, so List
// fields lead a summary and tone setups end it.
const QList<Part> &parts()
{
    static const QList<Part> all {
        { Col::List::Table, {} },
        { Col::Tx::Table, {} },
        { Col::Dial::Table, {} },
        { Col::Scan::Table, {} },
        { Col::Channels::Table, { Col::Channels::Channel } },
        { Col::RxExt::Table, { Col::ToneSetup::Ch, Col::ToneSetup::Type } },
        { Col::TxExt::Table, { Col::ToneSetup::Ch, Col::ToneSetup::Type } },
    };
    return all;
}

QString nameIn(const QString &row, const QString &field) { return row.isEmpty() ? field : row + u'.' + field; }

// Appends a Difference for each field that differs. A missing row and a row without fields both
// arrive as an empty object, so fromThere and toThere have to tell them apart.
void compareRows(const QString &row, const QJsonObject &from, const QJsonObject &to, const QStringList &keys,
    bool fromThere, bool toThere, QList<Difference> &out)
{
    // The names of both sides are joined, so that a field that stands on one side only is compared
    // too.
    QStringList fields = from.keys() + to.keys();
    fields.sort();
    fields.removeDuplicates();
    for (const QString &field : std::as_const(fields)) {
        // Undefined marks the side without the row; Difference::rowAdded and rowRemoved test for
        // exactly that.
        const QJsonValue a = fromThere ? from.value(field) : QJsonValue(QJsonValue::Undefined);
        const QJsonValue b = toThere ? to.value(field) : QJsonValue(QJsonValue::Undefined);
        // In rows that both sides hold, the key fields matched already. In a row that came or went
        // they are reported, so a row that holds nothing but its keys still shows up.
        if (fromThere && toThere && (a == b || keys.contains(field)))
            continue;
        if (!fromThere && b.isNull())
            continue;
        if (!toThere && a.isNull())
            continue;
        out.append({ row, nameIn(row, field), a, b });
    }
}

// A row of a table of rows by its keys ("3", "3.1"); a key that stands twice gets "#2" and so on.
QMap<QList<double>, QPair<QString, QJsonObject>> rowsByKey(const QJsonArray &rows, const QStringList &keys)
{
    // The map key is the numeric keys plus a running count, so channel 10 sorts after channel 9.
    // Two rows of channel 3 become {3, 1} named "3" and {3, 2} named "3#2", and neither overwrites
    // the other.
    QMap<QList<double>, QPair<QString, QJsonObject>> byKey;
    QHash<QString, int> seen;
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        QList<double> key;
        QStringList names;
        for (const QString &k : keys) {
            key.append(row.value(k).toDouble());
            names.append(valueText(row.value(k)));
        }
        QString name = names.join(u'.');
        const int count = ++seen[name];
        key.append(count);
        if (count > 1)
            name += QStringLiteral("#%1").arg(count);
        byKey.insert(key, { name, row });
    }
    return byKey;
}

void compareTable(const Part &part, const QJsonValue &from, const QJsonValue &to, QList<Difference> &out)
{
    const QString table = QLatin1String(part.table);
    if (part.keys.isEmpty()) {
        const QString row = table == QLatin1String(Col::List::Table) ? QString() : table;
        // A single row counts as present only when its value is a JSON object; null or a missing
        // entry means that there is no such row.
        compareRows(row, from.toObject(), to.toObject(), {}, from.isObject(), to.isObject(), out);
        return;
    }
    const auto a = rowsByKey(from.toArray(), part.keys);
    const auto b = rowsByKey(to.toArray(), part.keys);
    // The sorted union of both key sets visits each row once, whether one side holds it or both.
    QList<QList<double>> keys = a.keys() + b.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QList<double> &key : std::as_const(keys)) {
        const auto left = a.constFind(key);
        const auto right = b.constFind(key);
        const QString name = (left != a.cend() ? left : right)->first;
        compareRows(table + u'.' + name, left != a.cend() ? left->second : QJsonObject(),
            right != b.cend() ? right->second : QJsonObject(), part.keys, left != a.cend(), right != b.cend(), out);
    }
}

QString shownValue(const QJsonValue &value)
{
    const QString text = valueText(value);
    return text.isEmpty() ? QStringLiteral("(empty)") : text;
}

} // namespace

QList<Difference> between(const QJsonObject &from, const QJsonObject &to)
{
    QList<Difference> differences;
    for (const Part &part : parts())
        compareTable(part, from.value(QLatin1String(part.table)), to.value(QLatin1String(part.table)), differences);
    return differences;
}

QString valueText(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return {};
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// Counts a row that came or went as one change, however many fields it has. With six changes the
// line names four and ends in "and 2 more".
QString summary(const QList<Difference> &differences)
{
    QStringList items;
    QSet<QString> rowsNamed;
    int changes = 0;
    for (const Difference &d : differences) {
        QString item;
        if (d.rowAdded() || d.rowRemoved()) {
            // Each field of such a row has its own Difference; the first one names the row and the
            // others are passed over.
            if (rowsNamed.contains(d.row))
                continue;
            rowsNamed.insert(d.row);
            item = d.row + (d.rowAdded() ? QStringLiteral(" added") : QStringLiteral(" removed"));
        } else {
            item = QStringLiteral("%1 %2 → %3").arg(d.field, shownValue(d.from), shownValue(d.to));
        }
        if (++changes <= SummaryChanges)
            items.append(item);
    }
    if (changes == 0)
        return QStringLiteral("no change");
    if (changes > SummaryChanges)
        items.append(QStringLiteral("and %1 more").arg(changes - SummaryChanges));
    return items.join(QStringLiteral("; "));
}

QStringList changedNames(const QList<Difference> &differences)
{
    QStringList names;
    for (const Difference &d : differences) {
        const QString name = d.rowAdded() || d.rowRemoved() ? d.row : d.field;
        // Comparing with the last name is enough, because between puts the differences of one row
        // next to each other.
        if (names.isEmpty() || names.last() != name)
            names.append(name);
    }
    return names;
}

} // namespace SetupDiff
