// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommLog.h"

#include "UserDialogs.h"

#include <QFileInfo>

namespace {
const QString QuestionTitle = QStringLiteral("Corvane");
const QString ReplaceQuestion = QStringLiteral("Replace existing file - %1?");
} // namespace

CommLog::CommLog(UserDialogs &dialogs, QObject *parent) : QObject(parent), m_dialogs(dialogs) { }

void CommLog::clearTerm()
{
    m_term.clear();
    emit termChanged();
}

void CommLog::OpenLogFile(const FileChooser &chooseFile)
{
    // An open log stays as it is, without a file dialog; it has to be closed before another file
    // can be chosen.
    if (isOpen())
        return;

    QString name;
    bool replace = false;
    for (;;) {
        name = chooseFile();
        if (name.isEmpty())
            return;
        if (!QFileInfo::exists(name))
            break;
        const UserDialogs::Button answer = m_dialogs.question(ReplaceQuestion.arg(name), QuestionTitle,
            UserDialogs::Yes | UserDialogs::No | UserDialogs::Cancel, UserDialogs::Yes);
        // Yes and No both leave the loop with the name; only Cancel goes round to the file dialog
        // again.
        if (answer != UserDialogs::Cancel) {
            replace = answer == UserDialogs::Yes;
            break;
        }
    }

    hLogFile.setFileName(name);
    // The file is opened for appending in every case, so replacing means removing the old one
    // first. If that fails, the log stays closed.
    if (replace && !hLogFile.remove()) {
        m_dialogs.message(hLogFile.errorString(), QString(), UserDialogs::Icon::Warning);
        return;
    }
    // Unbuffered, so that every line is in the file at once and a failing write shows at once.
    if (!hLogFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_dialogs.message(hLogFile.errorString(), QString(), UserDialogs::Icon::Warning);
        return;
    }
    // The box starts empty with the file, so text from before the opening does not appear in it as
    // if it had been logged.
    clearTerm();
    emit openChanged(true);
}

void CommLog::CloseLogFile()
{
    // Taken before close(), after which isOpen() is false; openChanged(false) is sent only for a
    // log that was open.
    const bool wasOpen = isOpen();
    hLogFile.close();
    clearTerm();
    if (wasOpen)
        emit openChanged(false);
}

void CommLog::AppendToLog(const QString &text)
{
    // The file gets what the buffer reports as inserted, not the text passed in, which keeps box
    // and file alike.
    const QString inserted = m_term.append(text);
    emit termChanged();
    if (isOpen())
        writeToFile(inserted.toLatin1());
}

void CommLog::writeToFile(const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // A write may take only a part: of 10 bytes with 4 written, the next round sends the
        // remaining 6. Zero or a negative result counts as a failure and asks the user.
        const qint64 written = hLogFile.write(bytes.constData() + done, bytes.size() - done);
        if (written > 0) {
            done += written;
            continue;
        }
        const UserDialogs::Button answer = m_dialogs.question(hLogFile.errorString(), QString(),
            UserDialogs::Retry | UserDialogs::Cancel, UserDialogs::Retry, UserDialogs::Icon::Stop);
        if (answer != UserDialogs::Retry) {
            // Giving up drops the rest of these bytes and closes the log, so later text goes to
            // the box alone.
            hLogFile.close();
            emit openChanged(false);
            return;
        }
    }
}
