// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The differences of two setups in their JSON form (SetupJson), field by field, each named as
// set names it: a List field by its name (ChannelRaster), a field of the Tx, Dial or Scan row as
// Tx.Tx1Transmit, a channel's as Channels.3.Rx (channel 3), a tone setup's as TxExt.3.1.Ptt
// (channel 3, type 1). Rows are matched by their channel (and type); a row that only one of the
// two holds came or went, with each of its fields that holds a value.
namespace SetupDiff {

struct Difference {
    QString row; // "" for the List row, else "Tx", "Channels.3", "RxExt.3.1"
    QString field; // the whole name: "ChannelRaster", "Channels.3.Rx"
    QJsonValue from; // undefined when the row is not there
    QJsonValue to;

    bool rowAdded() const { return from.isUndefined(); }
    bool rowRemoved() const { return to.isUndefined(); }
};

QList<Difference> between(const QJsonObject &from, const QJsonObject &to);

// A value as the differences name it: the number or the text; empty for none.
QString valueText(const QJsonValue &value);

// One line of what changed: "Channels.3.Rx 146025 → 146050; Tx.Tx1Transmit 21402 → 21403", a
// row that came or went as "Channels.5 added" or "Channels.5 removed", at most a few of them and
// then how many more; "no change" when there is none.
QString summary(const QList<Difference> &differences);

// The names of what changed: each field, and once each row that came or went ("Channels.5").
QStringList changedNames(const QList<Difference> &differences);

} // namespace SetupDiff
