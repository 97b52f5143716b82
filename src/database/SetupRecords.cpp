// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupRecords.h"

#include "ChannelRow.h"
#include "DatabaseMessages.h"
#include "RecordAccess.h"
#include "SetupFields.h"

// Lists the stored setups, tells whether one exists and creates new ones with their first rows.
// Each method does its database work inside runGuarded, which gets the dialogs and a title and
// whose result tells whether the work went through. Reads go through a RecordAccess made for the
// call on the database's connection; the creation also opens a transaction around its inserts. The
// database and the dialogs are held by reference and must outlive the object.
SetupRecords::SetupRecords(SetupDatabase &database, UserDialogs &dialogs) : m_database(database), m_dialogs(dialogs) { }

// An empty list means that there are no setups, nullopt that the reading failed; the rows gathered
// before a failure are dropped.
std::optional<QList<SetupSummary>> SetupRecords::listSetups()
{
    QList<SetupSummary> setups;
    const bool ok = runGuarded(m_dialogs, DatabaseMessages::ListTitle, [&] {
        const RecordAccess records(m_database.connection());
        for (const FieldValues &row : records.select(SetupQueries::SetupsInOrder, {}))
            setups.append({ *row.integer(Col::List::ID), row.text(Col::List::LastName), row.text(Col::List::FirstName),
                row.text(Col::List::RadioType), row.text(Col::List::ToneSystem) });
        return true;
    });
    if (!ok)
        return std::nullopt;
    return setups;
}

// A failed reading also gives false, since exists is set only once the query has returned.
bool SetupRecords::setupExists(qint64 id)
{
    bool exists = false;
    runGuarded(m_dialogs, DatabaseMessages::ListTitle, [&] {
        exists = RecordAccess(m_database.connection()).first(SetupQueries::SetupExists, { id }).has_value();
        return true;
    });
    return exists;
}

// Both texts are checked before the database is touched, so a refused one leaves no rows behind.
std::optional<qint64> SetupRecords::createSetup(const QString &name, const QString &description)
{
    namespace List = Col::List;
    if (name.trimmed().isEmpty() || description.trimmed().isEmpty()) {
        m_dialogs.message(QString::fromLatin1(DatabaseMessages::NameAndDesc));
        return std::nullopt;
    }
    for (const auto &[field, text] :
        { std::pair { List::LastName, name }, std::pair { List::FirstName, description } }) {
        const SetupColumns::Rule &rule = SetupFields::fieldOf(List::Table, field)->rule;
        // Only whether the text passes the field's rule matters here; the normalized value is not
        // kept.
        if (!SetupFields::normalized(rule, text)) {
            m_dialogs.message(SetupFields::refusal(QLatin1String(field), text, rule));
            return std::nullopt;
        }
    }
    // Set inside the guarded work, so it can hold an ID even when a later insert fails; ok decides
    // whether it is returned.
    qint64 id = 0;
    const bool ok = runGuarded(m_dialogs, DatabaseMessages::SaveTitle, [&] {
        const RecordAccess records(m_database.connection());
        Transaction transaction(records.database());
        // The List row comes first because its new ID is the owner key of the Tx, channel and Dial
        // rows.
        id = records.insert(List::Table, { { List::LastName, name }, { List::FirstName, description } });
        records.insert(Col::Tx::Table, { { Col::Owner, id }, { Col::Tx::Name, name.trimmed() } });
        // The first channel as New adds it, without frequencies.
        ChannelRow::write(records, id, 0, { { Col::Channels::Rx, 0 }, { Col::Channels::Tx, 0 } }, {});
        records.insert(Col::Dial::Table, { { Col::Owner, id }, { Col::Dial::Name, name.trimmed() } });
        transaction.commit();
        return true;
    });
    if (!ok)
        return std::nullopt;
    return id;
}
