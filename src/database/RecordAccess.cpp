#include "RecordAccess.h"

#include "UserDialogs.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

QSqlQuery prepared(const QSqlDatabase &database, const QString &text, const QVariantList &values)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(text))
        throw DatabaseError { query.lastError().text() };
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw DatabaseError { query.lastError().text() };
    return query;
}

QVariantList boundValues(const QVariantMap &fields)
{
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        values.append(it.value());
    return values;
}

} // namespace

RecordAccess::RecordAccess(const QSqlDatabase &database) : m_database(database) { }

QList<FieldValues> RecordAccess::select(const SetupQuery &query, const QVariantList &values) const
{
    QSqlQuery q = prepared(m_database, QString::fromLatin1(query.text), values);
    QList<FieldValues> rows;
    while (q.next())
        rows.append(FieldValues(query.table, q.record()));
    return rows;
}

std::optional<FieldValues> RecordAccess::first(const SetupQuery &query, const QVariantList &values) const
{
    QSqlQuery q = prepared(m_database, QString::fromLatin1(query.text), values);
    if (!q.next())
        return std::nullopt;
    return FieldValues(query.table, q.record());
}

int RecordAccess::exec(const char *statement, const QVariantList &values) const
{
    return prepared(m_database, QString::fromLatin1(statement), values).numRowsAffected();
}

qint64 RecordAccess::insert(const char *table, const QVariantMap &fields) const
{
    const QStringList names = fields.keys();
    const QString text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(QLatin1String(table), names.join(QStringLiteral(", ")),
                                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    return prepared(m_database, text, boundValues(fields)).lastInsertId().toLongLong();
}

void RecordAccess::update(
    const char *table, const QVariantMap &fields, const char *where, const QVariantList &whereValues) const
{
    QStringList assignments;
    for (const QString &name : fields.keys())
        assignments.append(name + QStringLiteral(" = ?"));
    const QString text = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(QLatin1String(table), assignments.join(QStringLiteral(", ")), QLatin1String(where));
    prepared(m_database, text, boundValues(fields) + whereValues);
}

Transaction::Transaction(const QSqlDatabase &database) : m_database(database)
{
    if (!m_database.transaction())
        throw DatabaseError { m_database.lastError().text() };
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    if (!m_database.commit())
        throw DatabaseError { m_database.lastError().text() };
    m_open = false;
}

bool runGuarded(UserDialogs &dialogs, const char *routineName, const std::function<bool()> &routine)
{
    try {
        return routine();
    } catch (const FieldError &e) {
        dialogs.message(e.message(), QString(), UserDialogs::Icon::Stop);
    } catch (const DatabaseError &e) {
        dialogs.message(e.text, QString::fromLatin1(routineName), UserDialogs::Icon::Stop);
    }
    return false;
}
