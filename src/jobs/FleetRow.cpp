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

#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// The steps and outcomes of a row, beside the messages of the radio commands.
namespace Text {
constexpr const char *BackingUp = "backing up";
constexpr const char *Writing = "writing";
constexpr const char *Restarting = "switching off and on";
constexpr const char *Verifying = "verifying";
// The %1 is the step's own text, %2 the record and %3 RadioCommand::RecordCount.
constexpr const char *OfRecords = "%1 %2 of %3"; // "writing 5 of 32"
constexpr const char *CutBeforeRead = "cut before the radio was read; nothing was written";
constexpr const char *CutInBackup = "cut in record %1 of %2 of the read before the write; nothing was written";
constexpr const char *CutBeforeWrite = "cut before the write's first record; nothing was written";
constexpr const char *CutInWrite = "cut in record %1 of %2 of the write";
constexpr const char *CutBeforeReadBack = "cut after the write, before its read-back";
constexpr const char *CutInReadBack = "cut in record %1 of %2 of the read-back";
constexpr const char *Kept = "; image %1 kept before it";
constexpr const char *NoneKept = "; no image was kept before it";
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
    // Only names that are present and not empty are joined, so a radio with just a custom name
    // gives that name without a slash, and one with neither gives "nothing".
    QStringList parts;
    for (const auto &part : { identity.serialNumber, identity.customName }) {
        if (part && !part->isEmpty())
            parts.append(*part);
    }
    return parts.isEmpty() ? latin(Text::Erased) : parts.join(QStringLiteral(" / "));
}

using Step = FleetRow::Step;

// The steps by the names of a child's state line.
constexpr std::pair<Step, const char *> StepNames[]
    = { { Step::Starting, "starting" }, { Step::BackingUp, "backing-up" }, { Step::Writing, "writing" },
          { Step::Restarting, "restarting" }, { Step::Verifying, "verifying" } };

} // namespace

QString FleetRow::Progress::activity() const
{
    // Record 0 means the step's transfer has not begun, so the step is named without a count:
    // "writing" first, then "writing 1 of ..." from the first record on.
    const auto ofRecords = [this](const char *step) {
        return record > 0 ? latin(Text::OfRecords).arg(latin(step)).arg(record).arg(RadioCommand::RecordCount)
                          : latin(step);
    };
    switch (step) {
    case Step::Starting:
        return {};
    case Step::BackingUp:
        return ofRecords(Text::BackingUp);
    case Step::Writing:
        return ofRecords(Text::Writing);
    case Step::Restarting:
        return latin(Text::Restarting);
    case Step::Verifying:
        return ofRecords(Text::Verifying);
    }
    return {};
}

// The steps up to the write's first record return a whole sentence, since nothing was written.
// From that record on, the text falls through to the last return, which adds whether an image was
// kept to go back to.
QString FleetRow::Progress::cutText() const
{
    const int count = RadioCommand::RecordCount;
    // A cut between entering the backup step and its first record is told as a cut in record 1,
    // never in record 0.
    const int at = std::max(record, 1);
    QString cut;
    switch (step) {
    case Step::Starting:
        return latin(Text::CutBeforeRead);
    case Step::BackingUp:
        return latin(Text::CutInBackup).arg(at).arg(count);
    case Step::Writing:
        // enter() reports Writing with record 0 before any record goes out, so this step alone
        // does not prove that the radio was changed.
        if (record == 0)
            return latin(Text::CutBeforeWrite);
        cut = latin(Text::CutInWrite).arg(record).arg(count);
        break;
    case Step::Restarting:
        cut = latin(Text::CutBeforeReadBack);
        break;
    case Step::Verifying:
        // Record 0 here covers the pause before the read-back, so it reads the same as a cut while
        // restarting.
        cut = record > 0 ? latin(Text::CutInReadBack).arg(record).arg(count) : latin(Text::CutBeforeReadBack);
        break;
    }
    return cut + (backup ? latin(Text::Kept).arg(*backup) : latin(Text::NoneKept));
}

// The fields are read back by position, so the optional image must stay last: Writing, 17 and
// image 412 give "writing", "17", "412", and without an image the list ends after "17".
QStringList FleetRow::Progress::fields() const
{
    QStringList fields;
    for (const auto &[s, name] : StepNames) {
        if (s == step)
            fields << latin(name);
    }
    fields << QString::number(record);
    if (backup)
        fields << QString::number(*backup);
    return fields;
}

// Missing fields read as empty strings: an unknown step leaves Starting and a missing record gives
// 0. The image is set only when its field parses as a number, so a missing one stays unset instead
// of becoming image 0.
FleetRow::Progress FleetRow::Progress::fromFields(const QStringList &fields)
{
    Progress progress;
    for (const auto &[s, name] : StepNames) {
        if (fields.value(0) == QLatin1String(name))
            progress.step = s;
    }
    progress.record = fields.value(1).toInt();
    bool number = false;
    const qint64 backup = fields.value(2).toLongLong(&number);
    if (number)
        progress.backup = backup;
    return progress;
}

FleetRow::FleetRow(RadioSession &session, SetupDatabase &database, qint64 setupId)
    : m_session(session), m_database(database), m_setupId(setupId)
{
}

FleetRow::Outcome FleetRow::fail(const QString &message)
{
    m_message = message;
    return Outcome::Failed;
}

// The record goes back to 0 before the report; otherwise the last record of the backup would be
// reported as a record of the write. The kept image stays, as later steps still need it.
void FleetRow::enter(Step step)
{
    m_progress.step = step;
    m_progress.record = 0;
    report();
}

void FleetRow::report()
{
    if (onProgress)
        onProgress(m_progress);
}

// Each check that can refuse the radio or the setup comes before the step Writing, so a return up
// to there leaves the radio's contents unwritten.
FleetRow::Outcome FleetRow::run(const QString &expect)
{
    RadioProtocol &protocol = *m_session.protocol();
    RadioOperations &ops = *m_session.operations();
    EepromImages &images = m_session.images();
    const auto records = QObject::connect(&protocol, &RadioProtocol::recordStarted, &protocol, [this](int record) {
        m_progress.record = record;
        report();
    });
    // The connected lambda holds this row, while the session is only borrowed and may live longer,
    // so the connection is cut on every way out of run().
    const auto disconnect = qScopeGuard([records] { QObject::disconnect(records); });

    // The read that the expect check looks at is the backup the archive keeps; with backups
    // off the radio is still read for that check.
    enter(Step::BackingUp);
    if (!ops.backUp(RadioImage::Origin::BeforeWrite, false, m_setupId))
        return fail(latin(Text::NotBackedUp));
    // A backup that succeeded without keeping an image leaves no ID, so the radio is read here;
    // the expect check and before() need its data either way.
    if (!ops.lastBackup() && !protocol.RadioReadConfirmed(RadioCommand::ReadMain))
        return fail(latin(Text::NotBackedUp));
    // Set before the step Writing is entered, so every report of the write carries the image's ID;
    // a supervisor knows it only from those reports.
    m_progress.backup = ops.lastBackup();
    // Taken now because verify() reads the radio again and compares EepImage.Data, which by then
    // stands for the radio after the write.
    m_before = images.EepImage.Data;
    // An expect of blanks alone accepts any radio. A mismatch is Skipped, not Failed, as this
    // radio was never written.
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
    enter(Step::Writing);
    // Set before the write is tried, so a write that fails halfway still counts as begun and
    // writtenVersion() still names its version.
    m_wrote = true;
    if (!ops.writeBackedUp(images.EepStaging, false, RadioMessages::WriteError))
        return fail(latin(Text::NotWritten));

    enter(Step::Restarting);
    ops.pause(ops.timings().offOnPauseMs);
    ops.ToggleRadio();
    // The first toggle switches the radio off, the second on again; without the second there is
    // nothing to read back.
    if (!ops.ToggleRadio())
        return fail(latin(Text::NotOnAgain));
    enter(Step::Verifying);
    ops.pause(ops.timings().readBackPauseMs);
    // verify() has set the message itself when it returns false, so fail() is not needed here.
    return verify() ? Outcome::Passed : Outcome::Failed;
}

bool FleetRow::verify()
{
    EepromImages &images = m_session.images();
    if (!m_session.protocol()->RadioRead(RadioCommand::ReadMain)) {
        m_message = latin(Text::NotReadBack);
        return false;
    }
    // Kept before the comparison, so a read-back that differs from the setup is in the archive
    // too.
    m_session.operations()->keepImage(RadioImage::Origin::WriteReadback, false, m_setupId);
    const QStringList differences = mainDifferences(images.EepStaging, images.EepImage.Data);
    if (differences.isEmpty())
        return true;
    // Only the first difference is spelled out; with three of them the text says "in 3 places" and
    // then names one.
    m_message = latin(Text::Differences).arg(differences.size()).arg(differences.first());
    return false;
}
