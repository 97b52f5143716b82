#include "CliSession.h"

#include "CommandLine.h"
#include "DataDirectory.h"
#include "DatabaseFiles.h"

#include <QDir>

#include <cstdio>

CliSession::CliSession(CliDialogs::Answers answers, const QString &dataDirOption)
    : m_dialogs(answers), m_dataDirOption(dataDirOption)
{
}

bool CliSession::dataDirectory(QString &path)
{
    QString error;
    if (DataDirectory::resolve(m_dataDirOption, path, error))
        return true;
    fail(error);
    return false;
}

SetupDatabase *CliSession::database()
{
    if (m_database)
        return m_database.get();
    QString dir;
    if (!dataDirectory(dir))
        return nullptr;
    const QString path = QDir(dir).filePath(QLatin1String(DataDirectory::DatabaseFileName));
    auto database = std::make_unique<SetupDatabase>();
    QString error;
    if (!DatabaseFiles::recover(path, m_dialogs, error) || !database->open(path, error)) {
        fail(error);
        return nullptr;
    }
    m_database = std::move(database);
    return m_database.get();
}

int CliSession::fail(const QString &text)
{
    std::fputs(QStringLiteral("corvane-cli: %1\n").arg(text).toLocal8Bit().constData(), stderr);
    return ExitFailure;
}
