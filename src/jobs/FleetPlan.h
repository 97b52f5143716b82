// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct KnownRadio;

// One radio of a fleet plan: the port its cable is on, the setup it gets, what it must already
// hold to be the right radio (its serial number or custom name; empty: any radio), a label.
struct FleetPlanRow {
    int line = 0; // in the plan file, from 1 (the header)
    QString port;
    qint64 setupId = 0;
    QString expect;
    QString label;
};

// A fleet plan: a CSV file with a header row naming the columns port, setup and, optionally,
// expect and label, in any order (case ignored), then one row per radio. Fields may be quoted
// ("a, b", "say ""x"""); blank lines are skipped. An error names the line and the column.
struct FleetPlan {
    QString path; // absolute
    QList<FleetPlanRow> rows;

    static std::optional<FleetPlan> read(const QString &file, QString &error);
    static std::optional<FleetPlan> parse(const QString &text, QString &error);
    // A row for each radio that does not hold its setup's newest version (as many for the radios
    // that share an identity without a label), in the order given, spread over the ports in
    // turn, each expecting the radio's serial number (else its custom name) under its label.
    static FleetPlan forOutdated(const QList<KnownRadio> &radios, const QStringList &ports);
    // The plan as its file holds it: the header port,setup,expect,label and a line a row.
    QString text() const;

    // The ports, in the order in which the plan first names them.
    QStringList ports() const;
    // Rows of one port run one after the other only when they name it alike: two names of one
    // port (identity gives a port's one name) would run at once on one line. Empty when there
    // are none; else the error, naming both lines (after the plan's path, when it has one).
    QString portNamedTwice(const std::function<QString(const QString &port)> &identity) const;
};
