// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RadioImage.h"
#include "RadioLog.h"

#include <QElapsedTimer>
#include <QString>

class MessageTrail;
class RadioSession;
class SetupDatabase;

// The radio log's row of one radio command of the program or of corvane-cli: begun before the
// command runs, ended with its result and the image it wrote or read. The session's dialogs
// must be the trail, so that the messages of a failure reach the row.
class RadioAudit {
public:
    // Which of the session's images a command wrote or read.
    enum class Image { None, WrittenMain, WrittenExt, ReadMain, ReadExt };

    RadioAudit(RadioSession &session, MessageTrail &trail, const QString &operation, qint64 setupId = 0);

    void setSetup(qint64 setupId) { m_setupId = setupId; }
    // The radio's asset tag, for its rows.
    void setLabel(const QString &label) { m_label = label; }
    // The version of the setup whose build the command wrote, or found in the radio (0: none).
    void setVersion(qint64 version) { m_version = version; }
    // How many days the log keeps its rows (iRadioLogDays); 0: for ever.
    void setKeptDays(int days) { m_keptDays = days; }
    // Starts the clock and forgets the messages shown before.
    void begin();
    // The row of the command begun last: image is the image written or read (null: none), whose
    // identity counts when it is a main image. A command that writes writes its image, but a
    // fleet row that did not get to its write read it.
    RadioLogEntry entry(bool ok, const EepromImages::Bytes *image, bool mainImage) const;
    // Appends that row, and lets the rows older than the days kept go; false with the reason in
    // error when it could not be stored.
    bool append(SetupDatabase &database, const RadioLogEntry &entry, QString &error) const;

    // The images of the session: the one built for a write, the one read (null unless all
    // 512 bytes came).
    const EepromImages::Bytes *written(bool extended) const;
    const EepromImages::Bytes *read(bool extended) const;
    const EepromImages::Bytes *image(Image image) const;
    // The row of the command begun last, with one of the session's images.
    RadioLogEntry entry(bool ok, Image image) const;
    // The row of a restore: the image it wrote back, with that image's setup and radio.
    RadioLogEntry restoreEntry(bool ok, const std::optional<RadioImage> &restored) const;

private:
    RadioSession &m_session;
    MessageTrail &m_trail;
    QString m_operation;
    qint64 m_setupId;
    QString m_label;
    qint64 m_version = 0;
    int m_keptDays = 0;
    QElapsedTimer m_clock;
};
