// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QString>

#include <functional>
#include <optional>

class RadioSession;
class SetupDatabase;

// One row of a fleet plan on a radio that is on: the radio read as it is (the backup before the
// write), checked to be the expected one, written with the setup's main image, switched off
// and on, read back and compared with that image, switched off. The row reports where it is
// (its step, the record of the step's transfer, the image kept before the write) as it goes;
// every failure is shown through the session's dialogs first.
class FleetRow {
public:
    enum class Outcome { Passed, Failed, Skipped };
    // The steps of a row in their order; Restarting: the radio switched off and on after the write.
    enum class Step { Starting, BackingUp, Writing, Restarting, Verifying };

    // Where a row is, or was when it ended.
    struct Progress {
        Step step = Step::Starting;
        int record = 0; // of the step's transfer, from 1; 0 before it
        std::optional<qint64> backup; // the image kept before the write

        // "backing up 5 of 32", "writing 5 of 32", "switching off and on", "verifying 5 of 32";
        // empty while starting.
        QString activity() const;
        // What the radio holds when the row is cut here: "cut in record 17 of 32 of the write;
        // image 412 kept before it".
        QString cutText() const;
        // The progress as the fields of a child's state line ("writing", "17", "412"), and back.
        QStringList fields() const;
        static Progress fromFields(const QStringList &fields);
    };

    FleetRow(RadioSession &session, SetupDatabase &database, qint64 setupId);

    std::function<void(const Progress &progress)> onProgress;

    // expect: the serial number or custom name the radio must hold, empty for any radio.
    Outcome run(const QString &expect);
    // Why the row did not pass.
    const QString &message() const { return m_message; }
    const Progress &progress() const { return m_progress; }
    // The image written (when the write began), and the radio's image read before it.
    bool wrote() const { return m_wrote; }
    // The version of the setup whose build the row wrote (SetupHistory); 0 when none is known.
    qint64 writtenVersion() const { return m_wrote ? m_version : 0; }
    const EepromImages::Bytes &before() const { return m_before; }

private:
    Outcome fail(const QString &message);
    void enter(Step step);
    void report();
    bool verify();

    RadioSession &m_session;
    SetupDatabase &m_database;
    qint64 m_setupId;
    QString m_message;
    Progress m_progress;
    bool m_wrote = false;
    qint64 m_version = 0;
    EepromImages::Bytes m_before {};
};
