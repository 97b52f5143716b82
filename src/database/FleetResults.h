// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class SetupDatabase;

// The last result of each row of a fleet plan, kept by the plan's absolute path and the row's
// line, so that a later run of the same plan can take up the rows that did not pass.
class FleetResults {
public:
    struct Row {
        QString port;
        QString setup;
        QString expect;
        QString label;
        QString result; // "passed", "failed" or "skipped"
        QString message;
    };

    FleetResults(SetupDatabase &database, const QString &planPath) : m_database(database), m_plan(planPath) { }

    // The rows of the plan's runs by line; nothing, with the reason in error, when they
    // cannot be read.
    std::optional<QHash<int, Row>> load(QString &error);
    // Keeps the result of one row in place of the one before.
    bool store(int line, const Row &row, QString &error);

private:
    SetupDatabase &m_database;
    QString m_plan;
};
