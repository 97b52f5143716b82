// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TermBuffer.h"

#include <QFile>
#include <QObject>
#include <QString>

#include <functional>

class UserDialogs;

// The communications log: the traffic box `Term` and the log file `hLogFile`, a byte stream
// that receives exactly the text the box receives. The window shows `Term` while the log is
// open and follows openChanged() with its "Open Log" and "Close Log" items.
class CommLog : public QObject {
    Q_OBJECT

public:
    static constexpr const char *DialogTitle = "Open Communications Log File";
    static constexpr const char *DialogFilter = "Log Files (*.LOG);;All Files (*.*)";

    // Shows the file dialog; returns the chosen file, or an empty text when it was cancelled.
    using FileChooser = std::function<QString()>;

    explicit CommLog(UserDialogs &dialogs, QObject *parent = nullptr);

    bool isOpen() const { return hLogFile.isOpen(); }
    QString fileName() const { return hLogFile.fileName(); }
    const TermBuffer &Term() const { return m_term; }
    void clearTerm();

    // Asks for a file until one is chosen or the choice is cancelled. An existing file is
    // replaced on Yes, appended to on No, and Cancel asks for another file.
    void OpenLogFile(const FileChooser &chooseFile);
    void CloseLogFile();

    // Appends text to `Term` and, while the log is open, to the log file.
    void AppendToLog(const QString &text);

signals:
    void openChanged(bool open);
    void termChanged();

private:
    void writeToFile(const QByteArray &bytes);

    UserDialogs &m_dialogs;
    TermBuffer m_term;
    QFile hLogFile;
};
