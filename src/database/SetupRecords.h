// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QList>
#include <QString>

#include <optional>

// One line of the record list.
struct SetupSummary {
    qint64 id = 0;
    QString lastName;
    QString firstName;
    QString radioType;
    QString toneSystem;
};

// Whole setups: the record list, and new setups as Save of a new record stores them. Database
// errors are shown through the dialogs, titled with the operation's name.
class SetupRecords {
public:
    SetupRecords(SetupDatabase &database, UserDialogs &dialogs);

    // Every setup in the record list's order: LastName, then FirstName (case ignored), then ID.
    std::optional<QList<SetupSummary>> listSetups();

    bool setupExists(qint64 id);

    // Stores a new setup: its List row with the name (LastName) and description (FirstName),
    // and one Tx, one Dial and one Channels row (channel 0, "NONE") of the new ID, all or none.
    // Empty name or description: "Name and Desc. must have a value", and nothing is stored; so
    // when either breaks the rule of its field (at most 20 characters, no control characters).
    std::optional<qint64> createSetup(const QString &name, const QString &description);

private:
    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
};
