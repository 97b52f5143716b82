// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class SetupDatabase;

// A whole setup as a JSON object, for files that diff well: the format and its version, the
// List, Tx, Dial and Scan rows as objects (null when the setup has none) and the Channels,
// RxExt and TxExt rows as arrays in channel and type order (empty when it has none); no keys
// (ID, id). Field names in each object stand in alphabetical order, numbers as numbers, an
// empty field as null. A file holds every table.
namespace SetupJson {

constexpr const char *FormatName = "corvane-setup";
constexpr int FormatVersion = 1;

// The object of a file's text; nothing when the text is no JSON object or an object in it holds
// a key twice (error says where).
std::optional<QJsonObject> parse(const QByteArray &text, QString &error);

// The setup's object; nothing when it cannot be read (error says why).
std::optional<QJsonObject> read(SetupDatabase &database, qint64 setupId, QString &error);

// Checks the whole object by the field rules and the checks of a whole setup (SetupChecks)
// and stores it, all or nothing: into the setup
// into (its rows replaced; List keeps its ID), or as a new setup when into is 0. Returns the
// setup's ID; nothing with the first fault in error, named by its JSON path ($.Channels[2].Rx).
std::optional<qint64> write(SetupDatabase &database, const QJsonObject &setup, qint64 into, QString &error);
// The same as a new setup under the ID given, which no setup holds (a setup that Delete removed).
std::optional<qint64> writeNew(SetupDatabase &database, const QJsonObject &setup, qint64 id, QString &error);

} // namespace SetupJson
