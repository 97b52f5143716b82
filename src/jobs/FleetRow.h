// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QString>

#include <functional>

class RadioSession;
class SetupDatabase;

// One row of a fleet plan on a radio that is on: the radio read as it is (the backup before the
// write), checked to be the expected one, written with the setup's main image, switched off
// and on, read back and compared with that image, switched off. Each step reports the row's
// state ("backing up", "writing 5 of 32", "verifying"); every failure is shown through the
// session's dialogs first.
class FleetRow {
public:
    enum class Outcome { Passed, Failed, Skipped };

    FleetRow(RadioSession &session, SetupDatabase &database, qint64 setupId);

    std::function<void(const QString &state)> onState;

    // expect: the serial number or custom name the radio must hold, empty for any radio.
    Outcome run(const QString &expect);
    // Why the row did not pass.
    const QString &message() const { return m_message; }
    // The image written (when the write began), and the radio's image read before it.
    bool wrote() const { return m_wrote; }
    // The version of the setup whose build the row wrote (SetupHistory); 0 when none is known.
    qint64 writtenVersion() const { return m_wrote ? m_version : 0; }
    const EepromImages::Bytes &before() const { return m_before; }

private:
    Outcome fail(const QString &message);
    void state(const QString &text);
    bool verify();

    RadioSession &m_session;
    SetupDatabase &m_database;
    qint64 m_setupId;
    QString m_message;
    bool m_wrote = false;
    qint64 m_version = 0;
    EepromImages::Bytes m_before {};
};
