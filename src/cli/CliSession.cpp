#include "CliSession.h"

#include "CommandLine.h"
#include "DataDirectory.h"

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

int CliSession::fail(const QString &text)
{
    std::fputs(QStringLiteral("corvane-cli: %1\n").arg(text).toLocal8Bit().constData(), stderr);
    return ExitFailure;
}
