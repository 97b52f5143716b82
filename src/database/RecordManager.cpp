// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordManager.h"

#include "SetupColumnNames.h"

#include "DatabaseMessages.h"
#include "DeletedSetups.h"
#include "RecordAccess.h"
#include "SetupBuild.h"
#include "SetupHistory.h"
#include "SetupImport.h"
#include "SetupQueries.h"

#include <QRandomGenerator>

namespace {

// One table's share of a delete: the rows of the setup and the rows that belong to no setup.
struct DeleteStep {
    const char *tag;
    const char *statement;
};

// The dependent tables in the order Delete empties them, each with its progress tag.
constexpr DeleteStep DeleteSteps[] = {
    { "/Tx/", "DELETE FROM Tx WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Dial/", "DELETE FROM Dial WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Ch/", "DELETE FROM Channels WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Rx/", "DELETE FROM RxExt WHERE id = ? OR id IS NULL OR id = ''" },
    { "/TxExt/", "DELETE FROM TxExt WHERE id = ? OR id IS NULL OR id = ''" },
    { "/Scan/", "DELETE FROM Scan WHERE id = ? OR id IS NULL OR id = ''" },
};

constexpr const char *DeleteListRow = "DELETE FROM List WHERE ID = ?";

// What makes the versions of the window's Save ("window Save").
constexpr const char *SaveSource = "Save";

// Reads the leading decimal number of a text; nothing when it starts with none.
std::optional<int> leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    int digits = 0;
    // Nine digits at most, so that the number stays within an int (999999999 is below 2147483647).
    // " 12.3b" gives 12, "V12" gives nothing, and of "12345678901" the first nine digits count.
    while (digits < t.size() && digits < 9 && t.at(digits).isDigit())
        ++digits;
    if (digits == 0)
        return std::nullopt;
    return t.left(digits).toInt();
}

} // namespace

RecordManager::RecordManager(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs)
    : m_database(database), m_images(images), m_dialogs(dialogs), m_records(database, dialogs)
{
}

std::optional<QList<SetupSummary>> RecordManager::listSetups() { return m_records.listSetups(); }

std::optional<SetupOrder> RecordManager::setupOrder(const char *headings)
{
    std::optional<SetupOrder> order;
    runGuarded(m_dialogs, DatabaseMessages::ListTitle, [&] {
        order = SetupOrder::read(m_database, headings);
        return true;
    });
    return order;
}

int RecordManager::softwareVersion(qint64 id)
{
    // A database error gives the default as well, without a message, so the caller cannot tell it
    // from a setup whose version is 10.
    try {
        const auto row = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { id });
        if (row)
            return leadingNumber(row->text(Col::List::SWVersion)).value_or(DefaultSoftwareVersion);
    } catch (const DatabaseError &) {
    }
    return DefaultSoftwareVersion;
}

std::optional<qint64> RecordManager::createSetup(const QString &name, const QString &description)
{
    QString error;
    const auto id = SetupHistory::recorded(
        m_database, SetupHistory::madeBy(QLatin1String(SaveSource)),
        [&] { return m_records.createSetup(name, description); }, error);
    if (!error.isEmpty())
        m_dialogs.message(error, QString::fromLatin1(DatabaseMessages::SaveTitle), UserDialogs::Icon::Stop);
    return id;
}

std::optional<RecordManager::StoredNames> RecordManager::storedNames(qint64 id)
{
    // A failed read shows no message and gives the same empty result as a missing row. The counter
    // read here is what saveNames expects back as seenCount.
    try {
        const auto row = RecordAccess(m_database.connection()).first(SetupQueries::StoredNamesOf, { id });
        if (row)
            return StoredNames { row->text(Col::List::LastName), row->text(Col::List::FirstName),
                row->text(Col::List::ChangeCount).toLongLong() };
    } catch (const DatabaseError &) {
    }
    return std::nullopt;
}

RecordManager::Saved RecordManager::saveNames(
    qint64 id, const QString &name, const QString &description, qint64 seenCount)
{
    try {
        // Names and version go into one transaction, so that neither is kept without the other.
        Transaction transaction(m_database.connection());
        const int stored = RecordAccess(m_database.connection())
                               .exec(SetupQueries::UpdateNamesSeen, { name, description, id, seenCount });
        // The row count tells how the save ended. If two windows read counter 4, the first save
        // finds its row and counts it to 5; the second looks for 4, changes no row and returns
        // ChangedElsewhere, with no version recorded. A setup deleted meanwhile ends the same way.
        if (stored > 0)
            SetupHistory::record(m_database, id, SetupHistory::madeBy(QLatin1String(SaveSource)));
        transaction.commit();
        return stored > 0 ? Saved::Stored : Saved::ChangedElsewhere;
    } catch (const DatabaseError &failure) {
        m_dialogs.message(failure.text, QString::fromLatin1(DatabaseMessages::SaveTitle), UserDialogs::Icon::Stop);
        return Saved::Failed;
    }
}

int RecordManager::DelThisIdRec(qint64 id, const char *statement, const char *tag, QString &progress)
{
    int count = 0;
    try {
        count = RecordAccess(m_database.connection()).exec(statement, { id });
    } catch (const DatabaseError &failure) {
        // Reported and thrown on, because deleteSetup must leave its transaction uncommitted and
        // skip the remaining tables.
        reportError("DelThisIdRec", failure.number, failure.text);
        throw;
    }
    // An empty progress turns the status display off. Otherwise "Run now..." with 3 rows deleted
    // from Tx becomes "Run now.../Tx/3"; the count includes the rows without an owner.
    if (!progress.isEmpty()) {
        progress += QLatin1String(tag) + QString::number(count);
        m_dialogs.showStatus(progress);
    }
    return count;
}

bool RecordManager::deleteSetup(qint64 id, QString &progress)
{
    const QSqlDatabase db = m_database.connection();
    try {
        Transaction transaction(db);
        // Called before the first delete, while the setup's rows can still be read, and inside the
        // transaction, so that a DatabaseError from it ends the delete before a row is gone.
        DeletedSetups::keep(m_database, id, QDateTime::currentDateTime());
        for (const DeleteStep &step : DeleteSteps)
            DelThisIdRec(id, step.statement, step.tag, progress);
        if (!progress.isEmpty()) {
            // The end mark is shown before the List row goes and before the commit, so it is the
            // return value that tells whether the delete was kept.
            progress += QLatin1String(RecordMessages::DeleteEnd);
            m_dialogs.showStatus(progress);
        }
        RecordAccess(db).exec(DeleteListRow, { id });
        transaction.commit();
        return true;
    } catch (const DatabaseError &failure) {
        // A failure without the engine's number (a lost connection) is its text alone.
        m_dialogs.message(failure.number.isEmpty()
                ? failure.text
                : QString::fromLatin1(RecordMessages::DeleteFailed).arg(failure.number, failure.text));
        return false;
    }
}

QString RecordManager::copyDescription()
{
    // The upper limit of bounded is exclusive, so 1001 makes 1000 the highest number.
    return QStringLiteral("%1 %2")
        .arg(QLatin1String(RecordMessages::CopyDescription))
        .arg(QRandomGenerator::global()->bounded(1, 1001));
}

std::optional<qint64> RecordManager::DBCopy(qint64 id, const QString &source)
{
    SetupBuild build(m_database, m_images, m_dialogs, id);
    build.unloadEditors = unloadEditors;
    if (!build.EEPromData()) {
        m_dialogs.showError(QString::fromLatin1(RecordMessages::InvalidData));
        return std::nullopt;
    }
    // Reached after a complete build, and needed before the import, which takes the image from
    // m_images. The images are not part of the database transaction that starts below.
    m_images.CommitStaging();

    try {
        // The new record and its import are kept together or not at all.
        Transaction copy(m_database.connection());
        QString name;
        try {
            const auto row = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { id });
            if (row)
                name = row->text(Col::List::LastName);
        } catch (const DatabaseError &e) {
            // A failed read of the name is reported but does not return here; the name is then
            // empty.
            reportError("DBCopy", e.number, e.text);
        }
        // The returns below leave the transaction uncommitted, which takes the new rows back.
        const auto newId = m_records.createSetup(name, copyDescription());
        if (!newId)
            return std::nullopt;
        if (!m_records.setupExists(*newId)) {
            m_dialogs.showError(QString::fromLatin1(RecordMessages::NoListTable));
            return std::nullopt;
        }
        if (!SetupImport(m_database, m_images, m_dialogs, *newId).WriteToDataBase())
            return std::nullopt;
        // Recorded after the import, so that the first version is taken from the finished setup,
        // and before the commit, so that both are kept together.
        SetupHistory::record(m_database, *newId, source);
        copy.commit();
        return newId;
    } catch (const DatabaseError &e) {
        m_dialogs.message(e.text, QStringLiteral("DBCopy"), UserDialogs::Icon::Stop);
        return std::nullopt;
    }
}

void RecordManager::reportError(const char *routine, const QString &number, const QString &text)
{
    // Calling an empty std::function would throw std::bad_function_call in the middle of handling
    // a database error.
    if (runTimeError)
        runTimeError(QString::fromLatin1(routine), number, text);
}
