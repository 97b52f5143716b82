// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QString>

#include <functional>
#include <optional>

// The transaction of the register, transmit-telegram and channel editors: begun before one
// opens, ended by CommitChange when it closes. It is a write transaction like every other, so
// it holds the database's write lock while the editor is open: other writers wait for it (the
// busy timeout) and then fail, and the editor's own writes never do. When it cannot begin (a
// writer kept the lock too long, a read-only file), the error is reported and the editor
// writes without one.
class EditorTransaction {
public:
    EditorTransaction(SetupDatabase &database, UserDialogs &dialogs);

    bool begin();
    bool isOpen() const { return m_transaction.has_value(); }
    // Commits, or asks "Save Change ?" when changed is set (Yes commits, No rolls back) and
    // clears it. Without an open transaction it does nothing.
    void CommitChange(bool &changed);

    // Reports a database error of a routine (the window's ShowRunTimeError); silent when empty.
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;

private:
    void reportError(const DatabaseError &error);

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    std::optional<Transaction> m_transaction;
};
