// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupFields.h"

#include "BandTable.h"
#include "FieldValues.h"
#include "Synthesizer.h"

#include <QRegularExpression>

#include <cmath>

namespace SetupFields {

namespace {

struct FieldPattern {
    const char *table;
    const char *field; // a regular expression matching whole field names
    Rule rule;
};

constexpr Rule text(int size) { return { Kind::Text, size }; }
constexpr Rule digits(int size, const char *unit = "") { return { Kind::Digits, size, 0, 0, unit }; }
constexpr Rule whole(int min, int max, const char *unit = "") { return { Kind::Whole, 0, min, max, unit }; }
constexpr Rule hex(int size) { return { Kind::Hex, size }; }
constexpr Rule flag() { return { Kind::Flag }; }
constexpr Rule choice(const char *words, const char *unit = "") { return { Kind::Choice, 0, 0, 0, unit, words }; }
constexpr Rule frequency() { return { Kind::Frequency, 0, 0, 0, "kHz" }; }

constexpr const char *BandNames = "VHF1|VHF1L|VHF1H|VHF|VHFL|VHFH|UHF|UHFL|UHFH";
constexpr const char *ToneTexts = "No Tone|Tone 0|Tone 1|Tone 2|Tone 3|Tone 4|Tone 5|Tone 6|Tone 7|Tone 8|Tone "
                                  "9|Tone A|Tone B|Tone C|Tone D|Tone E|Tone F";

// The first pattern that matches a field gives its rule.
constexpr FieldPattern patterns[] = {
    { "List", "LastName|FirstName", text(20) },
    { "List", "ToneSystem", choice("CCIR|ZVEI") },
    { "List", "RadioType", choice(BandNames) },
    { "List", "ChannelRaster", choice("10|12.5|20|25", "kHz") },
    { "List", "ChannelRange(Min|Max)", digits(5, "MHz") },
    { "List", "SWVersion|SWRev|EarVolume|LsVolume|LastChannel", text(2) },
    { "List", "CustomName|SerialNumber", text(8) },
    { "List", "DisplayId|NotUsed", text(5) },
    { "List", "CheckSum|EnableFact", hex(2) },
    { "List", "Rx[1-3](CallLen|AckLen)", digits(1) },
    { "List", "Rx[1-3](CallTlgr|AckTlgr)", hex(8) },
    { "List", "Rx[1-3](RingLevel|RingNo)", whole(0, 15) },
    { "List", "Rx[1-3]RingFreq", digits(5, "Hz") },
    { "List", "Rx[1-3]Pause", digits(2) },
    { "List", "ChkCallIdPause[12]?|Rx[1-3](SpeakerStatus|ExternAlarm|EnaCallForward|Dsp[1-8])", flag() },
    { "List", "RegCallSeq(Min|Max)", digits(2) },
    { "List", "RegTimelag(Min|Max)", digits(4, "ms") },
    { "List", "RegTimelag(Dec|Enc)", digits(5, "ms") },
    { "List", "(CCIR|ZVEI)Nom", whole(0, 255, "ms") },
    { "List", "(CCIR|ZVEI)Max", digits(3, "ms") },
    { "List", "(CCIR|ZVEI)Ext", digits(4, "ms") },
    { "List", "(CCIR|ZVEI)Min", digits(4) },
    { "List", "TxOn", digits(3) },
    { "List", "TxOff", digits(4) },
    { "Tx", "Name", text(20) },
    { "Tx", "TXNonePTTHM", whole(0, 3) },
    { "Tx", "Tx[1-3](RepTlgr|Transmit|ReturId)", hex(8) },
    { "Tx", "Tx[1-3]NoOf[tT]ones", digits(1) },
    { "Tx", "Tx[1-3]Pause|Tx(11|22|33)Pause|TxGoToCh", digits(2) },
    { "Tx", "Tx[1-3]Sep", choice(ToneTexts) },
    { "Tx", "Tx[1-3]Ext[1-8]", flag() },
    { "Tx", "Choice|Chocie[23]", whole(0, 255) },
    { "Dial", "Name", text(20) },
    { "Dial", "Dial[0-9](lt)?", digits(8) },
    { "Dial", "Dial[0-9][HL]", digits(2) },
    { "Channels", "Channel", whole(0, 100) },
    { "Channels", "Rx|Tx", frequency() },
    { "Channels", "TxInhabit", choice("NONE|PILOT|CARRIER") },
    { "Channels", "Dub|ChExt|Scn", flag() },
    { "Channels", "RxBn|TxBn", whole(0, 15) },
    { "RxExt|TxExt", "Ch", whole(0, 100) },
    { "RxExt|TxExt", "Type", whole(1, 3) },
    { "RxExt|TxExt", "UseStandard|SpeakerStatus", flag() },
    { "RxExt", "CallLen", digits(1) },
    { "RxExt", "CallTlg|AckTlg", hex(8) },
    { "RxExt|TxExt", "RingLev|RingNo", whole(0, 15) },
    { "RxExt|TxExt", "Pause|IdPause", digits(2) },
    { "RxExt", "RingFreq", digits(5, "Hz") },
    { "RxExt", "CallIdPause|ExternAlarm|EnaCallForward|RxDsp[1-8]", flag() },
    { "TxExt", "Ptt", whole(0, 3) },
    { "TxExt", "RepTlg|Transmit|ReturId", hex(8) },
    { "TxExt", "NoOfTones", digits(1) },
    { "TxExt", "Sep", choice(ToneTexts) },
    { "TxExt", "Ext[1-8]", flag() },
    { "TxExt", "Chocie", whole(0, 255) },
    { "Scan", "ChNo", whole(0, 16) },
    { "Scan", "List", text(64) },
    { "Scan", "LockTime|RssiTime|ToneTime", whole(0, 2560, "10 ms") },
    { "Scan", "RssiLevel", whole(0, 256) },
    { "Scan", "AutoTime", whole(0, 127, "s") },
    { "Scan", "AutoScn", flag() },
};

bool matches(const char *pattern, const QString &name)
{
    return QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(pattern))).match(name).hasMatch();
}

QStringList words(const char *choices) { return QString::fromLatin1(choices).split(QLatin1Char('|')); }

std::optional<QVariant> wholeNumber(const QString &text, qint64 min, qint64 max)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < min || n > max || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return QVariant(n);
}

std::optional<QVariant> flagValue(const QString &text)
{
    const QString t = text.toLower();
    for (const char *yes : { "-1", "1", "true", "yes" }) {
        if (t == QLatin1String(yes))
            return QVariant(-1);
    }
    for (const char *no : { "0", "false", "no" }) {
        if (t == QLatin1String(no))
            return QVariant(0);
    }
    return std::nullopt;
}

} // namespace

std::optional<Rule> ruleOf(const QString &table, const QString &field)
{
    for (const FieldPattern &p : patterns) {
        if (matches(p.table, table) && matches(p.field, field))
            return p.rule;
    }
    return std::nullopt;
}

QString describe(const Rule &rule)
{
    switch (rule.kind) {
    case Kind::Text:
        return QStringLiteral("a text of at most %1 characters").arg(rule.size);
    case Kind::Digits:
        return QStringLiteral("a whole number of at most %1 digits").arg(rule.size);
    case Kind::Whole:
        return QStringLiteral("a whole number from %1 to %2").arg(rule.min).arg(rule.max);
    case Kind::Hex:
        return QStringLiteral("at most %1 tone digits 0-9 and A-F").arg(rule.size);
    case Kind::Flag:
        return QStringLiteral("a flag: -1 (yes) or 0 (no)");
    case Kind::Choice:
        return QStringLiteral("one of %1").arg(words(rule.choices).join(QStringLiteral(", ")));
    case Kind::Frequency:
        return QStringLiteral("a frequency in kHz with at most one decimal");
    }
    return {};
}

std::optional<QVariant> normalized(const Rule &rule, const QString &text)
{
    static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]*$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}([.,][0-9])?$"));
    switch (rule.kind) {
    case Kind::Text:
        return text.size() <= rule.size ? std::optional<QVariant>(text) : std::nullopt;
    case Kind::Digits:
        if (text.isEmpty())
            return QVariant();
        if (text.size() > rule.size)
            return std::nullopt;
        return wholeNumber(text, 0, LLONG_MAX);
    case Kind::Whole:
        return wholeNumber(text, rule.min, rule.max);
    case Kind::Hex:
        if (text.size() > rule.size || !hexDigits.match(text).hasMatch())
            return std::nullopt;
        return QVariant(text.toUpper());
    case Kind::Flag:
        return flagValue(text);
    case Kind::Choice:
        if (!words(rule.choices).contains(text))
            return std::nullopt;
        if (QLatin1String(rule.unit).isEmpty())
            return QVariant(text);
        return QVariant(text.toDouble());
    case Kind::Frequency:
        if (!decimal.match(text).hasMatch())
            return std::nullopt;
        return QVariant(*parseNumber(text));
    }
    return std::nullopt;
}

QString refusal(const QString &field, const QString &text, const Rule &rule)
{
    return QStringLiteral("%1 '%2' is not %3").arg(field, text, describe(rule));
}

double frequencyOnRaster(double kHz, const Band &band)
{
    const qint64 lowerHz = Synthesizer::megahertzToHz(band.lowerMHz);
    const qint64 rasterHz = Synthesizer::kilohertzToHz(band.rasterKHz);
    const qint64 index = Synthesizer::channelIndex(Synthesizer::kilohertzToHz(kHz), lowerHz, rasterHz);
    return double(lowerHz + index * rasterHz) / 1000.0;
}

QString frequencyText(double kHz) { return QString::number(kHz, 'f', kHz == std::floor(kHz) ? 0 : 1); }

bool isOnRaster(double kHz, const Band &band) { return std::abs(frequencyOnRaster(kHz, band) - kHz) < 1e-6; }

int subBand(double kHz, const Band &band)
{
    return Synthesizer::vcoSubBand(Synthesizer::kilohertzToHz(kHz), Synthesizer::megahertzToHz(band.lowerMHz),
        Synthesizer::megahertzToHz(band.upperMHz));
}

Band bandOf(const QVariantMap &list)
{
    return { list.value(QStringLiteral("ChannelRangeMin")).toDouble(),
        list.value(QStringLiteral("ChannelRangeMax")).toDouble(),
        list.value(QStringLiteral("ChannelRaster")).toDouble() };
}

QString checkChannelFrequency(const QString &field, double kHz, const Band &band)
{
    const QString value = QStringLiteral("%1 %2 kHz").arg(field, frequencyText(kHz));
    if (kHz <= band.lowerMHz * 1000 || kHz >= band.upperMHz * 1000)
        return QStringLiteral("%1 is not inside the band from %2 to %3 MHz")
            .arg(value, QString::number(band.lowerMHz), QString::number(band.upperMHz));
    if (band.rasterKHz <= 0)
        return QStringLiteral("%1 has no raster to lie on").arg(value);
    if (!isOnRaster(kHz, band))
        return QStringLiteral("%1 is not on the %2 kHz raster from %3 MHz")
            .arg(value, QString::number(band.rasterKHz), QString::number(band.lowerMHz));
    return {};
}

} // namespace SetupFields
