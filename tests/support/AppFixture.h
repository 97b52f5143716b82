// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedDialogs.h"
#include "SetupDatabase.h"
#include "frmCorvane.h"

#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// A data directory of its own for each test, its database filled before the window starts, a
// window on it with scripted dialogs, and a connection of the test's own to look at the rows.
class AppFixture {
public:
    AppFixture();

    QString dataDirectory() const { return m_directory->path(); }
    QString databasePath() const;
    QString filePath(const QString &name) const;

    // Creates the database (when missing) and stores a setup as Save of a new record does.
    qint64 addSetup(const QString &name, const QString &description);
    // Runs a statement on the test's connection; false when it failed.
    bool exec(const QString &statement, const QVariantList &values = {});
    // The first column of the first row of a query, invalid when there is none.
    QVariant value(const QString &query, const QVariantList &values = {});
    int count(const QString &table, qint64 id);

    // Starts a window on the data directory; null when its start-up failed.
    frmCorvane *start(bool demo = false);
    frmCorvane *window() const { return m_window.get(); }
    void closeWindow();

    template<class T> T *child(const char *name) const
    {
        return m_window ? m_window->findChild<T *>(QLatin1String(name)) : nullptr;
    }

    ScriptedDialogs dialogs;

private:
    bool openOwnConnection();

    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<SetupDatabase> m_database;
    std::unique_ptr<frmCorvane> m_window;
};
