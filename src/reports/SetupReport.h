// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class SetupDatabase;

// The plain-text report of one setup: a header, then one section per editor window in the
// order General, Short Dial, Registers, Tx, Rx, Channels, the call-forward transmit setup (only
// with a call-forward frequency) and the scan parameters (only with scan channels), each
// beginning with the editor's caption and showing the values as the editor shows them. Label
// and value are separated by tabs. In placeholder mode an empty field is written as
// underscores of the field's width, so that the report can be filled in by hand.
class SetupReport {
public:
    // madeBy: the "Made:" line (the caption of the program that writes the report);
    // time: the "Time:" line.
    SetupReport(SetupDatabase &database, qint64 setupId, const QString &madeBy, const QDateTime &time);

    // The report's lines without line ends. Throws DatabaseError when a query fails.
    QStringList lines(bool placeholderMode) const;
    // The setup's name (LastName); empty when it cannot be read.
    QString setupName() const;

    // The report file: DIR/File<fileNumber>.TXT, where fileNumber is the first free file
    // handle (1, or 2 while the communications log holds 1).
    static QString fileName(const QString &dataDirectory, int fileNumber);

    // Writes the report to path as NamedFile writes a file (a regular file is replaced whole),
    // every line ended by CR LF, and hands each line to echo. False, with the reason in error,
    // when the setup cannot be read or the file cannot be written.
    using LineSink = std::function<void(const QString &line)>;
    bool write(const QString &path, bool placeholderMode, const LineSink &echo, QString &error) const;

private:
    SetupDatabase &m_database;
    qint64 m_setupId;
    QString m_madeBy;
    QDateTime m_time;
};
