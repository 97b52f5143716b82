// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppFixture.h"

#include "DataDirectory.h"
#include "SetupRecords.h"
#include "TestSql.h"

#include <QDir>
#include <QSqlError>

// Opens the window under test on a temporary data directory and gives the test SQL access to the
// same database file. exec, value and addSetup open the test's connection when they first need it
// and keep it for later calls. start drops that connection before the window takes the file, and
// the next statement opens a new one. So a test can fill rows before start and look at them again
// while the window is open.
AppFixture::AppFixture() : m_directory(std::make_unique<QTemporaryDir>()) { }

QString AppFixture::databasePath() const { return filePath(QLatin1String(DataDirectory::DatabaseFileName)); }

QString AppFixture::filePath(const QString &name) const { return QDir(dataDirectory()).filePath(name); }

bool AppFixture::openOwnConnection()
{
    if (m_database && m_database->isOpen())
        return true;
    m_database = std::make_unique<SetupDatabase>();
    QString error;
    if (!m_database->open(databasePath(), error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

qint64 AppFixture::addSetup(const QString &name, const QString &description)
{
    if (!openOwnConnection())
        return 0;
    // Dialogs of its own keep messages of this call out of the member that tests read.
    ScriptedDialogs quiet;
    return SetupRecords(*m_database, quiet).createSetup(name, description).value_or(0);
}

bool AppFixture::exec(const QString &statement, const QVariantList &values)
{
    if (!openOwnConnection())
        return false;
    return TestSql::exec(m_database->connection(), statement, values);
}

QVariant AppFixture::value(const QString &statement, const QVariantList &values)
{
    if (!openOwnConnection())
        return {};
    return TestSql::value(m_database->connection(), statement, values);
}

int AppFixture::count(const QString &table, qint64 id)
{
    // A table name cannot be bound, so it goes in as text. A failed query reads as 0, like no
    // match.
    return value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(table), { id }).toInt();
}

frmCorvane *AppFixture::start(bool demo)
{
    // The test's own connection is closed so that the start-up may compact the file.
    m_database.reset();
    m_window = std::make_unique<frmCorvane>(dataDirectory(), &dialogs);
    if (!m_window->startUp(demo)) {
        // window() and child() give null again after a failed start.
        m_window.reset();
        return nullptr;
    }
    m_window->show();
    return m_window.get();
}

void AppFixture::closeWindow()
{
    // Destroying a widget sends it no close event, so close() comes first.
    if (m_window)
        m_window->close();
    m_window.reset();
}
