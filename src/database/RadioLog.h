// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class SetupDatabase;

// One radio command as the radio log keeps it.
struct RadioLogEntry {
    QDateTime time; // UTC, to the second
    QString host;
    QString user;
    QString port;
    QString operation; // the command's name; "fleet" for the rows of a fleet run
    qint64 setupId = 0; // 0: the command had no setup
    QString setupName;
    QString imageHash; // SHA-256 (hex) of the image written or read; empty when there was none
    QString identity; // the radio's serial number and custom name, from that image
    QString result; // "ok", or the messages the command showed
    qint64 durationMs = 0;
    QString label; // the asset tag the radio was given (--label, a fleet plan's label)
    bool written = false; // the image was written into the radio (else read from it)
    // The setup version whose build the image is (SetupHistory): the one written, or the one
    // whose build the image written or read equals; 0 when it is no known version's.
    qint64 versionSetup = 0;
    qint64 version = 0;
};

// The table RadioLog: every radio command of the program and of corvane-cli appends a row. It
// keeps its rows for ever unless told otherwise: by prune, or by the days given with each row.
class RadioLog {
public:
    static constexpr const char *Ok = "ok";

    // How big the log is: its rows, the characters of their texts, the time of the oldest.
    struct Size {
        qint64 rows = 0;
        qint64 characters = 0;
        QDateTime oldest; // invalid when the log is empty
    };

    explicit RadioLog(SetupDatabase &database) : m_database(database) { }

    // Appends the entry; its setup name is looked up when it has a setup, and the version of a
    // main image written or read that names none (a restore, a write-image, a read): the version
    // that an earlier row names for the same image (the setup's own first). With keptDays above
    // 0, the rows older than that many days go in the same transaction. False, with the driver's
    // reason in error, when the row could not be stored.
    bool append(RadioLogEntry entry, QString &error, int keptDays = 0);
    // Removes the rows from before the time; their number.
    std::optional<int> prune(const QDateTime &before, QString &error);
    std::optional<Size> size(QString &error);
    // The rows, oldest first: all, or those of one setup, or from a time on.
    std::optional<QList<RadioLogEntry>> entries(
        std::optional<qint64> setupId, std::optional<QDateTime> since, QString &error);

    // The host and user names of this process.
    static QString hostName();
    static QString userName();

private:
    SetupDatabase &m_database;
};
