// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetResults.h"

#include "RecordAccess.h"
#include "SetupDatabase.h"

#include <QDateTime>

std::optional<QHash<int, FleetResults::Row>> FleetResults::load(QString &error)
{
    QHash<int, Row> rows;
    try {
        const RecordAccess records(m_database.connection());
        for (const FieldValues &r : records.select(SetupQueries::FleetResultsOfPlan, { m_plan }))
            rows.insert(r.integer(QStringLiteral("Line"), 0),
                { r.text(QStringLiteral("Port")), r.text(QStringLiteral("Setup")), r.text(QStringLiteral("Expect")),
                    r.text(QStringLiteral("Label")), r.text(QStringLiteral("Result")),
                    r.text(QStringLiteral("Message")) });
    } catch (const DatabaseError &e) {
        error = e.text;
        return std::nullopt;
    } catch (const FieldError &e) {
        error = e.message();
        return std::nullopt;
    }
    return rows;
}

bool FleetResults::store(int line, const Row &row, QString &error)
{
    try {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        records.exec(SetupQueries::DeleteFleetResult, { m_plan, line });
        records.insert("FleetResults",
            { { QStringLiteral("Plan"), m_plan }, { QStringLiteral("Line"), line },
                { QStringLiteral("Port"), row.port }, { QStringLiteral("Setup"), row.setup },
                { QStringLiteral("Expect"), row.expect }, { QStringLiteral("Label"), row.label },
                { QStringLiteral("Result"), row.result }, { QStringLiteral("Message"), row.message },
                { QStringLiteral("Time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate) } });
        transaction.commit();
        return true;
    } catch (const DatabaseError &e) {
        error = e.text;
    }
    return false;
}
