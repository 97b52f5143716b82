// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupColumns.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class FieldValues;

// The rules of the fields of a setup as show, set and the setup files apply them: the rule of
// each column (SetupColumns), as a phrase, the value as the database stores it, and the words
// of a refusal; and the checks of a channel frequency against the setup's band and raster.
namespace SetupFields {

using SetupColumns::Kind;
using SetupColumns::Rule;

// The column of a field of a table; null for no column, a key or a counter.
const SetupColumns::Column *fieldOf(const QString &table, const QString &field);

// The rule as a phrase: "a whole number from 0 to 15", "at most 8 tone digits ...".
QString describe(const Rule &rule);

// The value as the database stores it, or nothing when it breaks the rule. An empty text is
// NULL, but for a field the build needs.
std::optional<QVariant> normalized(const Rule &rule, const QString &text);

// "Rx1RingLevel '16' is not a whole number from 0 to 15": the refusal of a value.
QString refusal(const QString &field, const QString &text, const Rule &rule);
// A text as a message shows it: at most its first 60 characters, with control characters
// written as escapes ("\n", "\x00").
QString shown(const QString &text);

// The channel numbers of a scan list (Scan.List) as the build reads them: split at "/", each
// trimmed, one in double quotes without them, the empty ones left out.
QStringList scanListEntries(const QString &text);

// The band and raster a channel frequency is checked against.
struct Band {
    double lowerMHz = 0;
    double upperMHz = 0;
    double rasterKHz = 0;
};

// Why a channel frequency (kHz) cannot be stored, in words; empty when it can. The radio holds
// a channel as its number of raster steps from the lower band edge, 0 to 4095: the editors'
// band edges are narrower, and the rule of typing only.
QString checkChannelFrequency(const QString &field, double kHz, const Band &band);
// The frequency in kHz the radio gets for a channel frequency: the raster step below it.
double frequencyOnRaster(double kHz, const Band &band);
bool isOnRaster(double kHz, const Band &band);
// The VCO sub-band of a channel frequency, as the channel editor stores it (RxBn, TxBn).
int subBand(double kHz, const Band &band);
// "146025" or "146012.5": a channel frequency in kHz as the texts name it.
QString frequencyText(double kHz);
// The band of a List row given as field names and values, or as the database holds it (a value
// that is no number is 0).
Band bandOf(const QVariantMap &list);
Band bandOf(const FieldValues &list);

} // namespace SetupFields
