// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldValues.h"

#include "DatabaseMessages.h"
#include "SetupFields.h"

#include <QLocale>

#include <cmath>

// Reads the fields of one database row as text, numbers, whole numbers or flags, and throws a
// FieldError where a stored value does not fit. The readers build on one another: stored finds the
// value, isEmpty sorts out NULL and blanks, number parses, and numberIn and integerIn add their
// limits on top. Refusals go through refuse, which packs the qualified name and the stored text
// into the error that this method words.
QString FieldError::message() const
{
    const char *format = kind == Kind::OutOfRange ? DatabaseMessages::FieldOutOfRange
        : kind == Kind::NotWhole                  ? DatabaseMessages::FieldNotWhole
        : kind == Kind::Unholdable                ? DatabaseMessages::FieldUnholdable
                                                  : DatabaseMessages::FieldNotANumber;
    return QString::fromLatin1(format).arg(field, SetupFields::shown(value));
}

std::optional<double> parseNumber(const QString &text)
{
    const QString t = text.trimmed();
    const QLocale c = QLocale::c();
    bool ok = false;
    double value = c.toDouble(t, &ok);
    // "12,5": a single comma and no point is a decimal comma.
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
        value = c.toDouble(QString(t).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // The conversion also accepts texts such as "inf" and "nan", which are turned into nothing
    // here.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

FieldValues::FieldIndex FieldValues::indexOf(const QSqlRecord &record)
{
    auto index = std::make_shared<QHash<QString, int>>();
    for (int i = 0; i < record.count(); ++i) {
        index->insert(record.fieldName(i), i);
        // The lower-case entry serves requests in another case: a column "ID" is found directly as
        // "ID" and as "Id" through "id".
        index->insert(record.fieldName(i).toLower(), i);
    }
    return index;
}

// Without an index the row builds its own. A shared one holds positions, so it fits only records
// with the same columns in the same order.
FieldValues::FieldValues(const char *table, const QSqlRecord &record, FieldIndex index)
    : m_table(table), m_record(record), m_index(index ? std::move(index) : indexOf(record))
{
}

// A field is found by its name in any case, as the database engines name fields in their own.
QVariant FieldValues::stored(const QString &field) const
{
    auto at = m_index->constFind(field);
    if (at == m_index->cend())
        at = m_index->constFind(field.toLower());
    // An unknown field gives an invalid QVariant, which counts as null, so the readers treat it as
    // empty instead of failing.
    return at == m_index->cend() ? QVariant() : m_record.value(*at);
}

QString FieldValues::qualified(const QString &field) const
{
    return QStringLiteral("%1.%2").arg(QLatin1String(m_table), field);
}

void FieldValues::refuse(const QString &field, FieldError::Kind kind) const
{
    throw FieldError { qualified(field), stored(field).toString(), kind };
}

bool FieldValues::isEmpty(const QString &field) const
{
    const QVariant v = stored(field);
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QString FieldValues::text(const QString &field, const QString &fallback) const
{
    return isEmpty(field) ? fallback : stored(field).toString();
}

QString FieldValues::trimmed(const QString &field, const QString &fallback) const
{
    return isEmpty(field) ? fallback : stored(field).toString().trimmed();
}

std::optional<double> FieldValues::number(const QString &field) const
{
    if (isEmpty(field))
        return std::nullopt;
    const QVariant v = stored(field);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toDouble();
    case QMetaType::Double:
        // NaN has to be caught here, because every comparison with it is false and the limits in
        // numberIn would let it pass.
        if (std::isnan(v.toDouble()))
            refuse(field, FieldError::Kind::NotANumber);
        if (std::isinf(v.toDouble()))
            refuse(field, FieldError::Kind::OutOfRange);
        return v.toDouble();
    default:
        break;
    }
    const auto parsed = parseNumber(v.toString());
    if (!parsed)
        refuse(field, FieldError::Kind::NotANumber);
    return parsed;
}

double FieldValues::number(const QString &field, double fallback) const { return number(field).value_or(fallback); }

std::optional<double> FieldValues::numberIn(const QString &field, double min, double max) const
{
    const auto n = number(field);
    if (n && (*n < min || *n > max))
        refuse(field, FieldError::Kind::OutOfRange);
    return n;
}

std::optional<int> FieldValues::integerIn(const QString &field, int min, int max) const
{
    const auto n = number(field);
    if (!n)
        return std::nullopt;
    const double whole = std::round(*n);
    // Leaves room for rounding in stored doubles: 3.0000000001 is taken as 3, while 3.001 is
    // refused.
    if (std::abs(*n - whole) > 1e-9)
        refuse(field, FieldError::Kind::NotWhole);
    // Checked while still a double, since casting a value outside the range of int is undefined.
    if (whole < min || whole > max)
        refuse(field, FieldError::Kind::OutOfRange);
    return int(whole);
}

int FieldValues::integer(const QString &field, int fallback, int min, int max) const
{
    return integerIn(field, min, max).value_or(fallback);
}

int FieldValues::flag(const QString &field) const
{
    if (isEmpty(field))
        return 0;
    const QString t = stored(field).toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("yes"))
        return -1;
    if (t == QLatin1String("false") || t == QLatin1String("no"))
        return 0;
    // Other values must be numbers: 1 and -1 both give -1, and a text such as "maybe" makes number
    // throw.
    return number(field).value_or(0) != 0 ? -1 : 0;
}
