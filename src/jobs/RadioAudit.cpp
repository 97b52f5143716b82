// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioAudit.h"

#include "MessageTrail.h"
#include "RadioImage.h"
#include "RadioSession.h"
#include "SerialLine.h"

#include <QDateTime>

#include <algorithm>

// Builds the radio log's row for one command and stores it. begin() empties the trail and starts
// the clock, the command runs, and then entry() or restoreEntry() gathers port, setup, image hash,
// messages and duration for append(). The image pointers lead into the session's own buffers, so
// the row has to be made before another command refills them.
RadioAudit::RadioAudit(RadioSession &session, MessageTrail &trail, const QString &operation, qint64 setupId)
    : m_session(session), m_trail(trail), m_operation(operation), m_setupId(setupId)
{
}

void RadioAudit::begin()
{
    m_trail.clear();
    m_clock.start();
}

namespace {

// The commands whose image goes into the radio.
constexpr const char *WritingCommands[] = { "write", "write-image", "restore" };
constexpr const char *FleetRow = "fleet";

} // namespace

// With a null image the hash, identity, written flag and version keep the defaults of
// RadioLogEntry. The time is that of this call, not of begin().
RadioLogEntry RadioAudit::entry(bool ok, const EepromImages::Bytes *image, bool mainImage) const
{
    RadioLogEntry e;
    e.label = m_label;
    e.time = QDateTime::currentDateTimeUtc();
    e.host = RadioLog::hostName();
    e.user = RadioLog::userName();
    e.port = m_session.line() ? m_session.line()->portName() : QString();
    e.operation = m_operation;
    e.setupId = m_setupId;
    if (image) {
        e.imageHash = RadioImage::sha256(*image);
        if (mainImage)
            e.identity = RadioIdentity::of(*image, false).text();
        // The flag follows from the operation's name, whether or not the command succeeded. For a
        // fleet row the address is compared, not the bytes: only the staging buffer itself counts
        // as written, and an equal copy does not.
        e.written = std::any_of(std::begin(WritingCommands), std::end(WritingCommands), [this](const char *c) {
            return m_operation == QLatin1String(c);
        }) || (m_operation == QLatin1String(FleetRow) && image == written(false));
        if (m_version > 0) {
            e.versionSetup = m_setupId;
            e.version = m_version;
        }
    }
    const QStringList &messages = m_trail.messages();
    // Messages reach the row only on failure, joined by " | "; a failure that showed none is
    // logged as "failed".
    e.result = ok ? QString::fromLatin1(RadioLog::Ok)
                  : (messages.isEmpty() ? QStringLiteral("failed") : messages.join(QStringLiteral(" | ")));
    // For example, 9000 ms on the clock with 4000 ms of waiting gives 5000. A wait longer than the
    // clock, or a clock never started, gives 0.
    e.durationMs = m_clock.isValid() ? std::max<qint64>(0, m_clock.elapsed() - m_trail.waitedMs()) : 0;
    return e;
}

bool RadioAudit::append(SetupDatabase &database, const RadioLogEntry &entry, QString &error) const
{
    return RadioLog(database).append(entry, error, m_keptDays);
}

const EepromImages::Bytes *RadioAudit::written(bool extended) const { return &m_session.images().staging(extended); }

const EepromImages::Bytes *RadioAudit::read(bool extended) const
{
    const EepromImages &images = m_session.images();
    return images.imageLength(extended) == EepromImages::EepSize ? &images.image(extended) : nullptr;
}

const EepromImages::Bytes *RadioAudit::image(Image image) const
{
    switch (image) {
    case Image::None:
        return nullptr;
    case Image::WrittenMain:
    case Image::WrittenExt:
        return written(image == Image::WrittenExt);
    case Image::ReadMain:
    case Image::ReadExt:
        return read(image == Image::ReadExt);
    }
    return nullptr;
}

RadioLogEntry RadioAudit::restoreEntry(bool ok, const std::optional<RadioImage> &restored) const
{
    if (!restored)
        return entry(ok, nullptr, false);
    RadioLogEntry e = entry(ok, &restored->bytes, !restored->extended);
    // Replaces the audit's setup with the one the image was kept for, or 0 when it had none.
    e.setupId = restored->setupId.value_or(0);
    return e;
}

RadioLogEntry RadioAudit::entry(bool ok, Image kind) const
{
    return entry(ok, image(kind), kind == Image::WrittenMain || kind == Image::ReadMain);
}
