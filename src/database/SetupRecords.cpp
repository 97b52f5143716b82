// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupRecords.h"

#include "DatabaseMessages.h"
#include "RecordAccess.h"
#include "SetupDefaults.h"

SetupRecords::SetupRecords(SetupDatabase &database, UserDialogs &dialogs) : m_database(database), m_dialogs(dialogs) { }

std::optional<QList<SetupSummary>> SetupRecords::listSetups()
{
    QList<SetupSummary> setups;
    const bool ok = runGuarded(m_dialogs, DatabaseMessages::ListTitle, [&] {
        const RecordAccess records(m_database.connection());
        for (const FieldValues &row : records.select(SetupQueries::SetupsInOrder, {}))
            setups.append({ *row.integer(QStringLiteral("ID")), row.text(QStringLiteral("LastName")),
                row.text(QStringLiteral("FirstName")), row.text(QStringLiteral("RadioType")),
                row.text(QStringLiteral("ToneSystem")) });
        return true;
    });
    if (!ok)
        return std::nullopt;
    return setups;
}

bool SetupRecords::setupExists(qint64 id)
{
    bool exists = false;
    runGuarded(m_dialogs, DatabaseMessages::ListTitle, [&] {
        exists = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { id }).has_value();
        return true;
    });
    return exists;
}

std::optional<qint64> SetupRecords::createSetup(const QString &name, const QString &description)
{
    if (name.trimmed().isEmpty() || description.trimmed().isEmpty()) {
        m_dialogs.message(QString::fromLatin1(DatabaseMessages::NameAndDesc));
        return std::nullopt;
    }
    qint64 id = 0;
    const bool ok = runGuarded(m_dialogs, DatabaseMessages::SaveTitle, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        id = records.insert(
            "List", { { QStringLiteral("LastName"), name }, { QStringLiteral("FirstName"), description } });
        const QVariantMap owned { { QStringLiteral("id"), id }, { QStringLiteral("Name"), name.trimmed() } };
        records.insert("Tx", owned);
        records.insert("Channels",
            { { QStringLiteral("id"), id }, { QStringLiteral("Channel"), 0 }, { QStringLiteral("Rx"), 0 },
                { QStringLiteral("Tx"), 0 }, { QStringLiteral("Dub"), 0 }, { QStringLiteral("TxBn"), 0 },
                { QStringLiteral("RxBn"), 0 },
                { QStringLiteral("TxInhabit"), QLatin1String(SetupDefaults::TxInhabit) } });
        records.insert("Dial", owned);
        transaction.commit();
        return true;
    });
    if (!ok)
        return std::nullopt;
    return id;
}
