// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RadioImage.h"

#include <QStringList>

#include <functional>

class RadioSession;
class SetupDatabase;

// The radio commands on a setup of the database: writing (and verifying) the main and the
// extended EEPROM from the setup's images, reading the radio into the setup, and verifying the
// radio against the setup. Each runs on one radio's session; the database changes only when a
// read is saved into the setup. A read that is saved is read twice and counts only when both
// reads agree; a verify reads once, as a corrupted byte shows there as a difference. Every job
// that moves a setup's image to or from a radio passes through here.
class RadioJobs {
public:
    RadioJobs(RadioSession &session, SetupDatabase &database);

    // The setup that writes and verifies build and reads are saved into.
    void setSetup(qint64 setupId) { m_setupId = setupId; }
    qint64 setupId() const { return m_setupId; }

    // Compares the database image with the radio image in the window's verify dialog; true when
    // they are the same. Empty: a verify without differences says "Happy You.", one with
    // differences fails. lastDifferences() holds the differences either way.
    std::function<bool(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool extended)>
        presentVerify;

    bool writeMain();
    bool writeAndVerifyMain();
    // Reads the radio and, when the user agrees, saves it into the setup; true when the read
    // succeeded and an agreed save did too.
    bool CmdRead();
    bool verifyMain();
    bool writeExt();
    bool writeAndVerifyExt();
    bool readExt();
    bool verifyExt();

    // The differences of the last verify, as the verify list shows them.
    const QStringList &lastDifferences() const { return m_differences; }
    // The version of the setup (SetupHistory) whose build the job wrote, and the one whose build
    // the job's verify found in the radio; 0 for none (no version is known, none was written, the
    // radio differed).
    qint64 writtenVersion() const { return m_writtenVersion; }
    qint64 verifiedVersion() const { return m_verifiedVersion; }

    // The message a write (and verify) shows after the build's own when the setup's image does
    // not build; null for the plain write of the main image, which shows the build's alone.
    static const char *buildFailure(bool extended, bool verify);

private:
    void start();
    bool build(bool extended);
    bool verify(bool extended, RadioImage::Origin origin);
    bool write(bool extended, const char *failure);
    bool compare(bool extended);
    bool askToSave();
    bool saveIntoSetup(bool extended);

    RadioSession &m_session;
    SetupDatabase &m_database;
    qint64 m_setupId = 0;
    QStringList m_differences;
    qint64 m_builtVersion = 0;
    qint64 m_writtenVersion = 0;
    qint64 m_verifiedVersion = 0;
};
