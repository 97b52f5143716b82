// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorTransaction.h"

#include "RecordMessages.h"

namespace {

// What the editors' transaction tells the seats that wait for the write lock.
constexpr const char *EditorActivity = "editor";

// The routine named when the transaction fails.
constexpr const char *Routine = "CommitChange";

} // namespace

EditorTransaction::EditorTransaction(SetupDatabase &database, UserDialogs &dialogs)
    : m_database(database), m_dialogs(dialogs)
{
}

bool EditorTransaction::begin()
{
    try {
        m_transaction.emplace(m_database.connection());
        SetupDatabase::noteHold(m_database.connection(), QString::fromLatin1(EditorActivity));
        return true;
    } catch (const DatabaseError &e) {
        reportError(e);
        return false;
    }
}

void EditorTransaction::CommitChange(bool &changed)
{
    const bool wasChanged = changed;
    changed = false;
    if (!m_transaction)
        return; // nothing to end
    bool keep = true;
    if (wasChanged)
        keep = m_dialogs.question(QString::fromLatin1(RecordMessages::SaveChange),
                   QString::fromLatin1(RecordMessages::ProgramTitle), UserDialogs::Yes | UserDialogs::No,
                   UserDialogs::Yes, UserDialogs::Icon::Question)
            == UserDialogs::Yes;
    try {
        if (keep)
            m_transaction->commit();
        else
            m_transaction->rollback();
    } catch (const DatabaseError &e) {
        // A commit that failed (the connection to the server lost meanwhile) loses the editor's
        // changes: the user is told so, not only when error details are shown.
        if (keep && wasChanged)
            m_dialogs.message(QString::fromLatin1(RecordMessages::EditorNotStored).arg(e.text),
                QString::fromLatin1(Routine), UserDialogs::Icon::Stop);
        else
            reportError(e);
    }
    m_transaction.reset(); // a commit that failed is rolled back
    SetupDatabase::noteHold(m_database.connection(), QString());
}

void EditorTransaction::reportError(const DatabaseError &error)
{
    if (runTimeError)
        runTimeError(QString::fromLatin1(Routine), error.number, error.text);
}
