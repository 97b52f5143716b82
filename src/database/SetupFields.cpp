// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupFields.h"

#include "BandTable.h"
#include "EepLayout.h"
#include "FieldValues.h"
#include "SetupDefaults.h"
#include "Synthesizer.h"
#include "TextField.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SetupFields {

namespace {

// Turns typed text into the value the database stores, puts rules and refusals into words, and
// checks channel frequencies against a band. normalized picks its test by the kind of the rule and
// gives a converted value, a null value for an accepted empty text, or nothing for a refusal;
// refusal then joins the field, the text as shown cuts it, and the phrase from describe. The
// frequency functions start from a Band that bandOf builds out of a List row, and count in whole
// hertz from the lower band edge. Nothing is kept between calls but constants.
constexpr qsizetype ShownLength = 60;

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

bool hasControl(const QString &text) { return std::any_of(text.begin(), text.end(), isControl); }

bool isDigitOf(QChar c, const char *alphabet) { return c.unicode() < 0x80 && std::strchr(alphabet, c.toLatin1()); }

// At most size characters of the alphabet (letters in either case), stored in upper case.
std::optional<QVariant> digitsOf(const QString &text, int size, const char *alphabet)
{
    // The length is measured on the upper-case text, since that is what gets stored and
    // upper-casing can lengthen a text.
    const QString upper = text.toUpper();
    if (upper.size() > size
        || !std::all_of(upper.begin(), upper.end(), [&](QChar c) { return isDigitOf(c, alphabet); }))
        return std::nullopt;
    return QVariant(upper);
}

std::optional<qint64> wholeNumber(const QString &text)
{
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Twelve characters, sign included, fit a qint64 with room to spare, so the conversion cannot
    // overflow. An empty text and a lone minus both have nothing after start and are refused; a
    // plus sign fails the digit test.
    if (text.size() == start || text.size() > 12
        || !std::all_of(text.begin() + start, text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    return text.toLongLong();
}

std::optional<QVariant> flagValue(const QString &text)
{
    // The case of the word does not matter: "Yes", "TRUE" and "1" become -1, "No" and "0" become
    // 0. Other numbers, 2 for example, are refused rather than taken as true.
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

bool isScanList(const QString &text, const Rule &rule)
{
    // The default list is accepted as it stands, before its entries are looked at.
    if (text == QLatin1String(SetupDefaults::ScanList))
        return true;
    const QStringList entries = scanListEntries(text);
    const auto inRange = [&](const QString &entry) {
        const auto n = wholeNumber(entry);
        return n && *n >= rule.min && *n <= rule.max;
    };
    // The entry count leaves out empty pieces: "3/7/" has two entries, not three. The test for
    // control characters is needed besides the number test, because trimming removes tabs and line
    // ends around an entry while the text is stored whole.
    return entries.size() <= rule.size && std::all_of(entries.begin(), entries.end(), inRange) && !hasControl(text);
}

} // namespace

QStringList scanListEntries(const QString &text)
{
    QStringList entries;
    for (QString token : text.split(QLatin1Char('/'))) {
        token = token.trimmed();
        // The size test keeps a lone quote from serving as both the opening and the closing one.
        // The second trim takes blanks inside the quotes, so a piece written as " 12 " with its
        // quotes gives 12.
        if (token.size() >= 2 && token.startsWith(QLatin1Char('"')) && token.endsWith(QLatin1Char('"')))
            token = token.mid(1, token.size() - 2).trimmed();
        if (!token.isEmpty())
            entries.append(token);
    }
    return entries;
}

const SetupColumns::Column *fieldOf(const QString &table, const QString &field)
{
    const SetupColumns::Column *column = SetupColumns::find(table, field);
    return column && column->isField() ? column : nullptr;
}

QString describe(const Rule &rule)
{
    switch (rule.kind) {
    case Kind::Name:
        return QStringLiteral("a name of 1 to %1 characters without control characters").arg(rule.size);
    case Kind::Text:
        return QStringLiteral("a text of at most %1 characters without control characters").arg(rule.size);
    case Kind::ImageText:
        return QStringLiteral("a text of at most %1 Latin-1 characters").arg(rule.size);
    case Kind::HexByte:
        return QStringLiteral("one or two hexadecimal digits 0-9 and A-F");
    case Kind::Telegram:
        return QStringLiteral("at most %1 tone digits 0-9 and A-F, X or - for a free digit").arg(rule.size);
    case Kind::DialNumber:
        return QStringLiteral("at most %1 dial digits 0-9 and A-F, - or a blank for none").arg(rule.size);
    case Kind::Whole:
        return QStringLiteral("a whole number from %1 to %2").arg(rule.min).arg(rule.max);
    case Kind::Flag:
        return QStringLiteral("a flag: -1 (yes) or 0 (no)");
    case Kind::Choice:
        return QStringLiteral("one of %1").arg(rule.choices.join(QStringLiteral(", ")));
    case Kind::Frequency:
        return QStringLiteral("a frequency in kHz with at most one decimal");
    case Kind::ScanList:
        return QStringLiteral("at most %1 channel numbers from %2 to %3, each followed by /")
            .arg(rule.size)
            .arg(rule.min)
            .arg(rule.max);
    // These kinds have no phrase of their own and get the closing one; normalized likewise refuses
    // a non-empty text for them.
    case Kind::Key:
    case Kind::Owner:
    case Kind::Counter:
        break;
    }
    return QStringLiteral("no field of a setup");
}

std::optional<QVariant> normalized(const Rule &rule, const QString &text)
{
    // No sign, one to nine digits and at most one decimal after a point or a comma: 146012.5 and
    // 146012,5 match, 146012.25 does not.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,9}([.,][0-9])?$"));
    // Two kinds of nothing leave here: an empty optional refuses the text, while an optional
    // holding a null QVariant accepts it as NULL. Callers must test the optional first, not the
    // value in it.
    if (text.isEmpty())
        return rule.required ? std::nullopt : std::optional<QVariant>(QVariant());
    switch (rule.kind) {
    case Kind::Name:
        if (text.trimmed().isEmpty())
            return std::nullopt;
        // A name that is not blank must still pass the length and control character tests of a
        // text. It is stored untrimmed.
        [[fallthrough]];
    case Kind::Text:
        if (text.size() > rule.size || hasControl(text))
            return std::nullopt;
        return QVariant(text);
    case Kind::ImageText:
        if (text.size() > rule.size || TextField::firstUnholdable(text) >= 0)
            return std::nullopt;
        return QVariant(text);
    case Kind::HexByte:
        return digitsOf(text, 2, "0123456789ABCDEF");
    case Kind::Telegram:
        return digitsOf(text, rule.size, "0123456789ABCDEFX-");
    case Kind::DialNumber:
        return digitsOf(text, rule.size, "0123456789ABCDEF- ");
    case Kind::Whole: {
        const auto n = wholeNumber(text);
        if (!n || *n < rule.min || *n > rule.max)
            return std::nullopt;
        return QVariant(*n);
    }
    case Kind::Flag:
        return flagValue(text);
    case Kind::Choice:
        for (const QString &word : rule.choices) {
            const auto number = parseNumber(word); // a raster: 12.5 is 12,5
            // A choice that reads as a number is compared by value and stored as that number, and
            // a typed text that is no number cannot equal it. Other choices must match letter for
            // letter, case included.
            if (number ? parseNumber(text) == number : text == word)
                return number ? QVariant(*number) : QVariant(word);
        }
        return std::nullopt;
    case Kind::Frequency:
        if (!decimal.match(text).hasMatch())
            return std::nullopt;
        // Read without a test because the pattern has matched; parseNumber must therefore take
        // both separators that the pattern lets through.
        return QVariant(*parseNumber(text));
    case Kind::ScanList:
        if (!isScanList(text, rule))
            return std::nullopt;
        return QVariant(text);
    case Kind::Key:
    case Kind::Owner:
    case Kind::Counter:
        break;
    }
    return std::nullopt;
}

QString shown(const QString &text)
{
    QString out;
    // The text is cut before it is escaped, so the result can be longer than the limit: 60 line
    // breaks become 120 characters, without the dots.
    for (const QChar c : text.left(ShownLength)) {
        if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (isControl(c))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return text.size() > ShownLength ? out + QStringLiteral("...") : out;
}

QString refusal(const QString &field, const QString &text, const Rule &rule)
{
    // The form of arg with three arguments fills the places in one pass, so a "%3" within the
    // typed text stays as typed. Chained calls would replace it with the phrase.
    return QStringLiteral("%1 '%2' is not %3").arg(shown(field), shown(text), describe(rule));
}

double frequencyOnRaster(double kHz, const Band &band)
{
    const qint64 lowerHz = Synthesizer::megahertzToHz(band.lowerMHz);
    const qint64 rasterHz = Synthesizer::kilohertzToHz(band.rasterKHz);
    const qint64 index = Synthesizer::channelIndex(Synthesizer::kilohertzToHz(kHz), lowerHz, rasterHz);
    // With a lower edge of 146 MHz and a raster of 12.5 kHz, index 2 gives 146000000 + 2 * 12500
    // Hz, thus 146025 kHz. The raster should be above zero, which checkChannelFrequency tests
    // before it comes here.
    return double(lowerHz + index * rasterHz) / 1000.0;
}

QString frequencyText(double kHz) { return QString::number(kHz, 'f', kHz == std::floor(kHz) ? 0 : 1); }

// The tolerance absorbs the rounding of doubles and lies far below the 0.1 kHz that a typed
// frequency can resolve.
bool isOnRaster(double kHz, const Band &band) { return std::abs(frequencyOnRaster(kHz, band) - kHz) < 1e-6; }

int subBand(double kHz, const Band &band)
{
    return Synthesizer::vcoSubBand(Synthesizer::kilohertzToHz(kHz), Synthesizer::megahertzToHz(band.lowerMHz),
        Synthesizer::megahertzToHz(band.upperMHz));
}

Band bandOf(const QVariantMap &list)
{
    namespace List = Col::List;
    // The order must be that of the members of Band: lower edge, upper edge, raster. A field
    // missing from the map reads as 0, and a raster of 0 is then refused by checkChannelFrequency.
    return { list.value(List::ChannelRangeMin).toDouble(), list.value(List::ChannelRangeMax).toDouble(),
        list.value(List::ChannelRaster).toDouble() };
}

Band bandOf(const FieldValues &list)
{
    namespace List = Col::List;
    QVariantMap values;
    for (const char *field : { List::ChannelRangeMin, List::ChannelRangeMax, List::ChannelRaster })
        values.insert(field, parseNumber(list.stored(field).toString()).value_or(0));
    return bandOf(values);
}

QString checkChannelFrequency(const QString &field, double kHz, const Band &band)
{
    const QString value = QStringLiteral("%1 %2 kHz").arg(field, frequencyText(kHz));
    const QString lower = QString::number(band.lowerMHz);
    // The order of the tests matters: a frequency below the edge would have a negative step count,
    // and a raster of 0 has no steps to count. Both are turned away before isOnRaster works with
    // them.
    if (kHz < band.lowerMHz * 1000)
        return QStringLiteral("%1 is below the lower band edge of %2 MHz").arg(value, lower);
    if (band.rasterKHz <= 0)
        return QStringLiteral("%1 has no raster to lie on").arg(value);
    if (!isOnRaster(kHz, band))
        return QStringLiteral("%1 is not on the %2 kHz raster from %3 MHz")
            .arg(value, QString::number(band.rasterKHz), lower);
    // Index 0 is the lower edge itself, so the last index is one less than the limit. With 4096
    // steps of 12.5 kHz from 146 MHz that is 146000 + 4095 * 12.5 = 197187.5 kHz. The upper band
    // edge takes no part in this check.
    const double highest = band.lowerMHz * 1000 + (Eep::ChannelIndexLimit - 1) * band.rasterKHz;
    if (kHz > highest)
        return QStringLiteral("%1 is above %2 kHz, the last of the %3 raster steps from %4 MHz that a radio holds")
            .arg(value, frequencyText(highest))
            .arg(Eep::ChannelIndexLimit)
            .arg(lower);
    return {};
}

} // namespace SetupFields
