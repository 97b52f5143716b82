// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupColumnNames.h"
#include "SqlDialect.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every column of the tables of a setup, once: its table and name, how the database stores it,
// the rule of the values it holds, its unit and the places of its editor's box. The schema,
// the rules of show, set and the setup files, JSON and CSV are all made from this table.
//
// A column's rule takes every value that a radio can hold there and that the image import can
// store, and nothing the build refuses. Where an editor's box is narrower (the register
// editor's three digits of CCIRMax, for one), its places are the rule of typing only.
namespace SetupColumns {

enum class Kind {
    Key, // List.ID, the automatic number of a setup
    Owner, // id: the List.ID of the setup a row belongs to
    Counter, // kept by the database for itself (List.ChangeCount); in no file
    Name, // a name or a description: 1 to size characters, no control characters
    Text, // at most size characters, no control characters
    ImageText, // at most size characters with a byte each (Latin-1), as the image's text fields
    HexByte, // one or two hexadecimal digits
    Telegram, // at most size tone digits: 0-9, A-E, and F, X or - for a free digit
    DialNumber, // at most size dial digits: 0-9, A-E, and F, - or a blank for none
    Whole, // a whole number from min to max
    Flag, // -1 (yes) or 0 (no)
    Choice, // one of choices
    Frequency, // kHz with at most one decimal
    ScanList, // at most size channel numbers from min to max, each followed by "/"
};

struct Rule {
    Kind kind = Kind::Text;
    int size = 0;
    int min = 0;
    int max = 0;
    QStringList choices;
    bool required = false; // the build cannot do without a value: set does not clear it
};

struct Column {
    const char *table;
    const char *name;
    SqlDialect::FieldKind sqlKind;
    Rule rule;
    const char *unit; // "kHz", "MHz", "Hz", "ms", "s" or ""
    int editorPlaces; // the characters its editor's box takes; 0 without a box

    // A field of the setup's text forms (show, set, the files): all but the keys and counters.
    bool isField() const;
    // Held as a JSON number (and a number in show) rather than a text.
    bool isNumber() const;
};

// The tables of a setup, in the order of the schema.
inline constexpr const char *Tables[] = { Col::List::Table, Col::Tx::Table, Col::Dial::Table, Col::Channels::Table,
    Col::RxExt::Table, Col::TxExt::Table, Col::Scan::Table };

// Every column of every table of a setup, table by table in the order of the schema.
const QList<Column> &columns();
// The columns of one table, in the order of the schema; empty for no table of a setup.
QList<const Column *> columnsOf(const QString &table);
// The column of that exact name; null when the table has none.
const Column *find(const QString &table, const QString &name);

} // namespace SetupColumns
