// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What each field of a setup may hold, written once for show, set and the setup files: its
// kind, its size or range, its unit, and the sentence that names the rule when a value breaks
// it. The rules are the editors' input rules; a channel frequency also has to lie inside the
// setup's band and on its raster (checkChannelFrequency).
namespace SetupFields {

enum class Kind {
    Text, // at most size characters
    Digits, // a whole number of at most size digits
    Whole, // a whole number from min to max
    Hex, // at most size tone digits 0-9 and A-F
    Flag, // -1 (yes) or 0 (no); 1, true, yes, false and no are taken too
    Choice, // one of the words of choices
    Frequency, // kHz with at most one decimal, inside the band and on the raster
};

struct Rule {
    Kind kind;
    int size = 0; // Text, Digits, Hex
    int min = 0; // Whole
    int max = 0;
    const char *unit = ""; // "kHz", "MHz", "Hz", "ms", "s"
    const char *choices = ""; // Choice: words separated by "|"
};

// The rule of a field of a table; nothing for a field that does not exist or that is a key.
std::optional<Rule> ruleOf(const QString &table, const QString &field);

// The rule as a phrase: "a whole number from 0 to 15", "at most 8 of 0-9 and A-F".
QString describe(const Rule &rule);

// The value as the database stores it, or nothing when it breaks the rule.
std::optional<QVariant> normalized(const Rule &rule, const QString &text);

// "Rx1RingLevel 16 is not a whole number from 0 to 15": the refusal of a value.
QString refusal(const QString &field, const QString &text, const Rule &rule);

// The band and raster a channel frequency is checked against.
struct Band {
    double lowerMHz = 0;
    double upperMHz = 0;
    double rasterKHz = 0;
};

// Why a channel frequency (kHz) cannot be stored, in words; empty when it can.
QString checkChannelFrequency(const QString &field, double kHz, const Band &band);
// The frequency in kHz the radio gets for a channel frequency: the raster step below it.
double frequencyOnRaster(double kHz, const Band &band);
bool isOnRaster(double kHz, const Band &band);
// The VCO sub-band of a channel frequency, as the channel editor stores it (RxBn, TxBn).
int subBand(double kHz, const Band &band);
// "146025" or "146012.5": a channel frequency in kHz as the texts name it.
QString frequencyText(double kHz);
// The band of a List row given as field names and values.
Band bandOf(const QVariantMap &list);

} // namespace SetupFields
