// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "ImageArchive.h"
#include "RadioCommandTable.h"
#include "RadioJobs.h"

#include <QString>

#include <optional>

class frmCorvane;
class MessageTrail;
class RadioSession;

// The window's radio commands with their rows in the radio log: a command of the table on the
// current setup, or the write back of a kept image. It shows the verify dialog for the jobs and
// notes the write back that the user asks for when a write is cut.
class RadioCommandRunner {
public:
    RadioCommandRunner(frmCorvane &window, RadioSession &session, MessageTrail &trail, const QString &iniPath);

    RadioJobs &jobs() { return m_jobs; }
    ImageArchive &archive() { return m_archive; }

    // Runs a command of the table and appends its row to the radio log with the session's
    // image, or with the file's when the command writes one.
    bool run(const RadioCommandTable::Command &command, const EepromImages::Bytes *file = nullptr);
    // Writes a kept image back into the radio; its row names the image, its setup and its radio.
    bool restore(qint64 imageId);
    // The image the user asked to write back after a cut write, once.
    std::optional<qint64> takeAskedRestore() { return std::exchange(m_restoreAfter, std::nullopt); }

private:
    frmCorvane &m_window;
    RadioSession &m_session;
    MessageTrail &m_trail;
    QString m_iniPath;
    RadioJobs m_jobs;
    ImageArchive m_archive;
    std::optional<qint64> m_restoreAfter; // the user asked to write this image back
};
