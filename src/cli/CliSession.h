#pragma once

#include "CliDialogs.h"
#include "EepromImages.h"

#include <QString>

// What one run of corvane-cli works with: its dialogs, the EEPROM images, and the data
// directory, which is resolved (and created) only when a command needs it.
class CliSession {
public:
    CliSession(CliDialogs::Answers answers, const QString &dataDirOption);

    UserDialogs &dialogs() { return m_dialogs; }
    EepromImages &images() { return m_images; }

    // The data directory; prints why and returns false when it cannot be had.
    bool dataDirectory(QString &path);

    // Prints "corvane-cli: TEXT" on standard error and returns the failure exit status.
    int fail(const QString &text);

private:
    CliDialogs m_dialogs;
    EepromImages m_images;
    QString m_dataDirOption;
};
