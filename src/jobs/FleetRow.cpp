// SPDX-License-Identifier: GPL-3.0-or-later
#include "FleetRow.h"

#include "EepDifferences.h"
#include "Latin.h"
#include "RadioCommands.h"
#include "RadioImage.h"
#include "RadioMessages.h"
#include "RadioSession.h"
#include "SetupBuild.h"
#include "SetupHistory.h"

#include <QStringList>

namespace {

// The states and outcomes of a row, beside the messages of the radio commands.
namespace Text {
constexpr const char *BackingUp = "backing up";
constexpr const char *Writing = "writing %1 of %2";
constexpr const char *Verifying = "verifying";
constexpr const char *NotBackedUp = "the radio was not read before the write";
constexpr const char *WrongRadio = "wrong radio: it holds '%1', not '%2'";
constexpr const char *Erased = "nothing";
constexpr const char *NotBuilt = "the setup's image was not built";
constexpr const char *NotWritten = "the write failed";
constexpr const char *NotOnAgain = "the radio did not switch on again after the write";
constexpr const char *NotReadBack = "the radio was not read back";
constexpr const char *Differences = "the radio differs from the setup in %1 places: %2";
} // namespace Text

// What the radio holds of the two names expect is checked against: "serial / name", either
// alone when the other is empty.
QString heldName(const RadioIdentity &identity)
{
    QStringList parts;
    for (const auto &part : { identity.serialNumber, identity.customName }) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.isEmpty() ? latin(Text::Erased) : parts.join(QStringLiteral(" / "));
}

} // namespace

FleetRow::FleetRow(RadioSession &session, SetupDatabase &database, qint64 setupId)
    : m_session(session), m_database(database), m_setupId(setupId)
{
}

FleetRow::Outcome FleetRow::fail(const QString &message)
{
    m_message = message;
    return Outcome::Failed;
}

void FleetRow::state(const QString &text)
{
    if (onState)
        onState(text);
}

FleetRow::Outcome FleetRow::run(const QString &expect)
{
    RadioProtocol &protocol = *m_session.protocol();
    RadioOperations &ops = *m_session.operations();
    EepromImages &images = m_session.images();

    // The read that the expect check looks at is the backup the archive keeps; with backups
    // off the radio is still read for that check.
    state(latin(Text::BackingUp));
    if (!ops.backUp(RadioImage::Origin::BeforeWrite, false, m_setupId))
        return fail(latin(Text::NotBackedUp));
    if (!ops.lastBackup() && !protocol.RadioReadConfirmed(RadioCommand::ReadMain))
        return fail(latin(Text::NotBackedUp));
    m_before = images.EepImage.Data;
    if (!expect.trimmed().isEmpty()) {
        const RadioIdentity identity = RadioIdentity::of(m_before, false);
        if (!identity.matches(expect)) {
            m_message = latin(Text::WrongRadio).arg(heldName(identity), expect.trimmed());
            return Outcome::Skipped;
        }
    }

    SetupBuild build(m_database, images, m_session.dialogs(), m_setupId);
    if (!build.EEPromData())
        return fail(latin(Text::NotBuilt));
    m_version
        = SetupHistory::versionNow(m_database, m_setupId, SetupHistory::madeBy(QStringLiteral("fleet"))).value_or(0);
    const auto progress = QObject::connect(&protocol, &RadioProtocol::recordStarted, &protocol,
        [this](int record) { state(latin(Text::Writing).arg(record).arg(RadioCommand::RecordCount)); });
    m_wrote = true;
    const bool written = ops.writeBackedUp(images.EepStaging, false, RadioMessages::WriteError);
    QObject::disconnect(progress);
    if (!written)
        return fail(latin(Text::NotWritten));

    ops.pause(ops.timings().offOnPauseMs);
    ops.ToggleRadio();
    if (!ops.ToggleRadio())
        return fail(latin(Text::NotOnAgain));
    state(latin(Text::Verifying));
    ops.pause(ops.timings().readBackPauseMs);
    return verify() ? Outcome::Passed : Outcome::Failed;
}

bool FleetRow::verify()
{
    EepromImages &images = m_session.images();
    if (!m_session.protocol()->RadioRead(RadioCommand::ReadMain)) {
        m_message = latin(Text::NotReadBack);
        return false;
    }
    m_session.operations()->keepImage(RadioImage::Origin::WriteReadback, false, m_setupId);
    const QStringList differences = mainDifferences(images.EepStaging, images.EepImage.Data);
    if (differences.isEmpty())
        return true;
    m_message = latin(Text::Differences).arg(differences.size()).arg(differences.first());
    return false;
}
