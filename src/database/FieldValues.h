// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <climits>
#include <memory>
#include <optional>

// A field value that cannot be read as its field needs: the build or import that reads it ends
// with a message naming the field.
struct FieldError {
    enum class Kind { NotANumber, NotWhole, OutOfRange, Unholdable };
    QString field; // Table.Field
    QString value;
    Kind kind = Kind::NotANumber;

    QString message() const;
};

// One row as the builds read it, tolerant of what real files hold: NULL and an empty (or
// all-blank) text both mean "empty"; numbers may be stored as text (" 146", "12.5", and "12,5"
// with a decimal comma); flags may be -1/0, 1/0 or "True"/"False". A value that cannot be read
// as the number its field needs throws FieldError, so no unreadable value becomes 0 or 255: NaN
// is not a number, and an infinity is out of the range of every field.
class FieldValues {
public:
    // Where each field stands in the records of one query, shared by its rows.
    using FieldIndex = std::shared_ptr<const QHash<QString, int>>;
    static FieldIndex indexOf(const QSqlRecord &record);

    FieldValues(const char *table, const QSqlRecord &record, FieldIndex index = {});

    bool isEmpty(const QString &field) const;
    bool isFilled(const QString &field) const { return !isEmpty(field); }

    // The text as stored, or the fallback when the field is empty.
    QString text(const QString &field, const QString &fallback = QString()) const;
    // The text without surrounding blanks, or the fallback when the field is empty.
    QString trimmed(const QString &field, const QString &fallback = QString()) const;

    // A finite number; nothing, or the fallback, when the field is empty.
    std::optional<double> number(const QString &field) const;
    double number(const QString &field, double fallback) const;
    // A finite number within min and max; nothing when the field is empty.
    std::optional<double> numberIn(const QString &field, double min, double max) const;

    // A whole number (within min and max); nothing, or the fallback, when the field is empty.
    std::optional<int> integer(const QString &field) const { return integerIn(field, INT_MIN, INT_MAX); }
    std::optional<int> integerIn(const QString &field, int min, int max) const;
    int integer(const QString &field, int fallback, int min = INT_MIN, int max = INT_MAX) const;

    // -1 for true, 0 for false or empty, as the flags are stored.
    int flag(const QString &field) const;
    bool isTrue(const QString &field) const { return flag(field) != 0; }

    // "Table.Field", as messages name a field.
    QString qualified(const QString &field) const;

    // Refuses the field's value: throws FieldError naming the field and the value.
    [[noreturn]] void refuse(const QString &field, FieldError::Kind kind) const;

    // The value as the database returned it.
    QVariant stored(const QString &field) const;

private:
    const char *m_table;
    QSqlRecord m_record;
    FieldIndex m_index;
};

// A number as a text holds it; nothing when the text is not a finite number.
std::optional<double> parseNumber(const QString &text);
