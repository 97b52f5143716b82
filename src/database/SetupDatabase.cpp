#include "SetupDatabase.h"

#include "SetupSchema.h"

#include <QAtomicInt>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("corvane-setups-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The names of a table's fields (lower-cased, as SQLite compares them), or of the tables.
QSet<QString> names(QSqlQuery &query, int column)
{
    QSet<QString> result;
    while (query.next())
        result.insert(query.value(column).toString().toLower());
    return result;
}

// Runs one statement of the schema check; false with the driver's text in error.
bool run(QSqlQuery &query, const QString &text, QString &error)
{
    if (query.exec(text))
        return true;
    error = query.lastError().text();
    return false;
}

// Adds every table, field and index of the schema that the file lacks.
bool addMissing(QSqlQuery &query, const QSet<QString> &tables, QString &error)
{
    for (const SetupSchema::Table &table : SetupSchema::tables()) {
        if (!tables.contains(QString::fromLatin1(table.name).toLower())) {
            if (!run(query, SetupSchema::createTable(table), error))
                return false;
        } else {
            if (!run(query, QStringLiteral("PRAGMA table_info(\"%1\")").arg(QLatin1String(table.name)), error))
                return false;
            const QSet<QString> fields = names(query, 1);
            for (const SetupSchema::Field &field : table.fields) {
                if (!fields.contains(field.name.toLower()) && !run(query, SetupSchema::addField(table, field), error))
                    return false;
            }
        }
        const QString index = SetupSchema::createIdIndex(table);
        if (!index.isEmpty() && !run(query, index, error))
            return false;
    }
    return true;
}

} // namespace

SetupDatabase::SetupDatabase() = default;

SetupDatabase::~SetupDatabase() { close(); }

bool SetupDatabase::open(const QString &path, QString &error)
{
    close();
    m_connectionName = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(path);
        m_path = path;
        if (db.open() && check(error))
            return true;
        if (error.isEmpty())
            error = db.lastError().text();
    }
    error = QStringLiteral("%1: %2").arg(path, error);
    close();
    return false;
}

// The first statement on a file that is not a database fails ("file is not a database").
bool SetupDatabase::check(QString &error)
{
    QSqlDatabase db = connection();
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), error))
        return false;
    const QSet<QString> tables = names(query, 0);
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    const bool added = addMissing(query, tables, error);
    query.finish();
    if (added && db.commit())
        return true;
    if (added)
        error = db.lastError().text();
    db.rollback();
    return false;
}

void SetupDatabase::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_path.clear();
}

bool SetupDatabase::isOpen() const { return !m_connectionName.isEmpty() && connection().isOpen(); }

QString SetupDatabase::path() const { return m_path; }

QSqlDatabase SetupDatabase::connection() const { return QSqlDatabase::database(m_connectionName, false); }
