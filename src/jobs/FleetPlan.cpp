// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetPlan.h"

#include "CsvText.h"
#include "KnownRadios.h"
#include "RadioImage.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Turns the CSV text of a fleet plan into rows and back, and answers questions about the ports of
// a plan. read() loads a file and hands its text to parse(), which lets readHeader() find where
// each column stands and then checks the records in order, stopping at the first error.
// forOutdated() builds a plan from known radios instead, and text() writes a plan out in the fixed
// column order. The names here and the enum below must keep the same order, since one indexes the
// other.
constexpr const char *Columns[] = { "port", "setup", "expect", "label" };
enum Column { Port, Setup, Expect, Label, ColumnCount };

QString at(int line, int column) { return QStringLiteral("line %1, column %2").arg(line).arg(column); }

// The column of each name (-1: none); false with the reason in error.
bool readHeader(const QStringList &names, int (&columns)[ColumnCount], QString &error)
{
    // -1 means not named so far, which serves twice: a second naming is caught by a value of 0 or
    // more, and a column still at -1 after the loop is missing.
    std::fill(std::begin(columns), std::end(columns), -1);
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].toLower();
        int known = -1;
        for (int c = 0; c < ColumnCount; ++c) {
            if (name == QLatin1String(Columns[c]))
                known = c;
        }
        if (known < 0) {
            error = QStringLiteral("%1: unknown column '%2' (port, setup, expect, label)").arg(at(1, i + 1), names[i]);
            return false;
        }
        if (columns[known] >= 0) {
            error = QStringLiteral("%1: the column '%2' is named twice").arg(at(1, i + 1), name);
            return false;
        }
        columns[known] = i;
    }
    for (int c : { Port, Setup }) {
        if (columns[c] < 0) {
            error = QStringLiteral("line 1: the column '%1' is missing").arg(QLatin1String(Columns[c]));
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<FleetPlan> FleetPlan::parse(const QString &text, QString &error)
{
    auto records = CsvText::parse(text, error);
    if (!records)
        return std::nullopt;
    // A line of blanks is no row; the blanks around a field are no part of it.
    records->removeIf([](const CsvText::Record &r) { return r.fields.size() == 1 && r.fields[0].trimmed().isEmpty(); });
    for (CsvText::Record &r : *records) {
        for (QString &field : r.fields)
            field = field.trimmed();
    }
    // Blank records are gone by now, but each record keeps its own line number, so a blank first
    // line leaves a first record whose line is not 1, and the plan is refused.
    if (records->isEmpty() || records->first().line != 1) {
        error = QStringLiteral("line 1: the header row is missing");
        return std::nullopt;
    }
    int columns[ColumnCount];
    if (!readHeader(records->first().fields, columns, error))
        return std::nullopt;
    // readHeader() has refused unknown and repeated names, so this count equals the number of
    // header fields. A record of exactly that many fields can be indexed by each found column
    // without a range check.
    const qsizetype expected = std::count_if(std::begin(columns), std::end(columns), [](int c) { return c >= 0; });
    FleetPlan plan;
    for (const CsvText::Record &record : records->mid(1)) {
        const QStringList &fields = record.fields;
        const int number = record.line;
        if (fields.size() != expected) {
            error = QStringLiteral("line %1: %2 fields, but the header names %3")
                        .arg(number)
                        .arg(fields.size())
                        .arg(expected);
            return std::nullopt;
        }
        FleetPlanRow row;
        row.line = number;
        row.port = fields[columns[Port]];
        if (row.port.isEmpty()) {
            error = QStringLiteral("%1: the port is empty").arg(at(number, columns[Port] + 1));
            return std::nullopt;
        }
        static const QRegularExpression id(QStringLiteral("^[0-9]{1,9}$"));
        const QString setup = fields[columns[Setup]];
        row.setupId = setup.toLongLong();
        // The pattern refuses what toLongLong() alone would take, such as a sign, and its nine
        // digits cannot overflow. Zero passes the pattern ("0", "000") and is refused separately:
        // "007" gives setup 7.
        if (!id.match(setup).hasMatch() || row.setupId == 0) {
            error = QStringLiteral("%1: '%2' is no setup ID").arg(at(number, columns[Setup] + 1), setup);
            return std::nullopt;
        }
        if (columns[Expect] >= 0)
            row.expect = fields[columns[Expect]];
        if (columns[Label] >= 0)
            row.label = fields[columns[Label]];
        plan.rows.append(row);
    }
    return plan;
}

std::optional<FleetPlan> FleetPlan::read(const QString &file, QString &error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the plan %1: %2").arg(file, f.errorString());
        return std::nullopt;
    }
    auto plan = parse(QString::fromUtf8(f.readAll()), error);
    if (!plan) {
        // Both arguments go into one arg() call, so a "%2" within the file name is not taken for a
        // place to fill.
        error = QStringLiteral("%1: %2").arg(file, error);
        return std::nullopt;
    }
    // Only a plan read from a file gets a path; parse() and forOutdated() leave it empty.
    plan->path = QFileInfo(file).absoluteFilePath();
    return plan;
}

QString FleetPlan::portNamedTwice(const std::function<QString(const QString &port)> &identity) const
{
    // The pointers refer to elements of rows, which stays unchanged while this const method runs.
    QHash<QString, const FleetPlanRow *> first; // a port's one name to the first row that named it
    for (const FleetPlanRow &row : rows) {
        const FleetPlanRow *earlier = first.value(identity(row.port));
        if (earlier && earlier->port != row.port)
            return (path.isEmpty() ? QString() : path + QStringLiteral(": "))
                + QStringLiteral("line %1 (%2) and line %3 (%4) are the same port under two names; name it "
                                 "alike, so that its rows run one after the other")
                      .arg(earlier->line)
                      .arg(earlier->port)
                      .arg(row.line)
                      .arg(row.port);
        if (!earlier)
            first.insert(identity(row.port), &row);
    }
    return {};
}

QStringList FleetPlan::ports() const
{
    QStringList ports;
    for (const FleetPlanRow &row : rows) {
        if (!ports.contains(row.port))
            ports.append(row.port);
    }
    return ports;
}

FleetPlan FleetPlan::forOutdated(const QList<KnownRadio> &radios, const QStringList &ports)
{
    FleetPlan plan;
    for (const KnownRadio &radio : radios) {
        if (!radio.isOutdated())
            continue;
        const QString expect = RadioIdentity::fromText(radio.identity).shortName();
        for (int i = 0; i < radio.count; ++i) {
            const int row = int(plan.rows.size());
            plan.rows.append({ row + 2, ports[row % ports.size()], radio.setupId, expect, radio.label });
        }
    }
    return plan;
}

QString FleetPlan::text() const
{
    QStringList header;
    for (const char *c : Columns)
        header.append(QLatin1String(c));
    QString out = CsvText::record(header) + u'\n';
    for (const FleetPlanRow &row : rows)
        out += CsvText::record({ row.port, QString::number(row.setupId), row.expect, row.label }) + u'\n';
    return out;
}
