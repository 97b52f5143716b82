// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioJobs.h"

#include "EepDifferences.h"
#include "Latin.h"
#include "RadioCommands.h"
#include "RadioMessages.h"
#include "RadioSession.h"
#include "SerialLine.h"
#include "SetupBuild.h"
#include "SetupHistory.h"
#include "SetupImport.h"
#include "SetupRecords.h"
#include "UserDialogs.h"

namespace {

using Icon = UserDialogs::Icon;

// Texts of the jobs, beside those the radio commands share with them.
namespace Text {
using namespace RadioMessages;
// Runs the radio jobs on one setup: building its image, writing it, reading the radio, comparing
// the two and saving what was read. A build fills the session's staging buffer and a read fills
// its image buffer, so compare() needs both done first. The version found by build() is passed on
// to m_writtenVersion by write() and to m_verifiedVersion by a matching verify(), with 0 for none.
// The jobs run between the session's begin and end hooks and return true on success.
constexpr const char *PortClosedWrite = "Port Closed.";
constexpr const char *DatabaseError = "Error in DataBase !!!";
constexpr const char *SaveQuestion = "Save in current record ?";
constexpr const char *NoListTable = "ERROR: No List Table found";
constexpr const char *CmdReadTitle = "CmdRead";
constexpr const char *DataBase = "DataBase !!!";
constexpr const char *VerifyingStatus = "Verifying now......";
constexpr const char *ExtDataBase = "Extended DataBase !!!";
constexpr const char *PortExt = "Port.";
constexpr const char *ExtWriteOk = "Extended Write Ok";
constexpr const char *MessageTitle = "Message";
constexpr const char *ExtDatabaseError = "Extended Database Error !!!";
constexpr const char *ExtLength = "ERROR: Ext EEP len";
constexpr const char *VerifyingExtStatus = "Verifying Extended EEProm now......";
// What made a version of a setup: a read saved into it, a build that found it changed.
constexpr const char *ReadSource = "read from radio %1";
constexpr const char *BuildSource = "build";
} // namespace Text

} // namespace

RadioJobs::RadioJobs(RadioSession &session, SetupDatabase &database) : m_session(session), m_database(database) { }

// Null means that there is no text for a plain main write; writeMain() adds no message of its own
// when the build fails.
const char *RadioJobs::buildFailure(bool extended, bool verify)
{
    if (extended)
        return verify ? Text::ExtDatabaseError : Text::ExtDataBase;
    return verify ? Text::DatabaseError : nullptr;
}

// Zeroing the versions first keeps a job that fails early from reporting those of the job before.
void RadioJobs::start()
{
    m_builtVersion = m_writtenVersion = m_verifiedVersion = 0;
    m_session.hooks().begin();
}

// The image is the build of the setup's version as it is stored after the build (one is kept when
// the setup was changed in a way that keeps none).
bool RadioJobs::build(bool extended)
{
    SetupBuild build(m_database, m_session.images(), m_session.dialogs(), m_setupId);
    build.unloadEditors = m_session.hooks().unloadEditors;
    const bool built = build.buildImage(extended);
    // Asked only after a successful build; a failed build, or a version that cannot be had, gives
    // 0.
    m_builtVersion = built
        ? SetupHistory::versionNow(m_database, m_setupId, SetupHistory::madeBy(latin(Text::BuildSource))).value_or(0)
        : 0;
    return built;
}

bool RadioJobs::write(bool extended, const char *failure)
{
    // Set before the transfer, so a write that fails part way still names the version that was
    // being sent.
    m_writtenVersion = m_builtVersion;
    return m_session.operations()->transfer(m_session.images().staging(extended), extended, failure, m_setupId);
}

bool RadioJobs::writeMain()
{
    RadioOperations &ops = *m_session.operations();
    start();
    bool written = false;
    // The build comes before the port check, so a setup that does not build stops the job even
    // when the port is closed.
    if (build(false)) {
        if (m_session.isOpen())
            written = write(false, Text::WriteError);
        else
            ops.fail(Text::PortClosedWrite);
    }
    m_session.hooks().end();
    // Runs on every path, also after a failed build or a closed port.
    ops.ToggleRadio();
    return written;
}

bool RadioJobs::writeAndVerifyMain()
{
    RadioOperations &ops = *m_session.operations();
    UserDialogs &dialogs = m_session.dialogs();
    start();
    m_session.hooks().closeEditors();
    bool verified = false;
    // Each step runs only when the one before succeeded, so one failure is reported and the radio
    // is not read back after a failed write.
    if (!build(false)) {
        ops.fail(buildFailure(false, true));
    } else if (!m_session.isOpen()) {
        ops.fail(Text::PortClosed);
    } else if (write(false, Text::WriteError)) {
        dialogs.showStatus(latin(Text::OffOnStatus));
        ops.pause(ops.timings().offOnPauseMs);
        // Switches the radio off and on between write and read-back; the pause below gives it time
        // before it is read.
        ops.ToggleRadio();
        ops.ToggleRadio();
        dialogs.showStatus(latin(Text::ReadingStatus));
        ops.pause(ops.timings().readBackPauseMs);
        // verify() calls the begin and end hooks itself, inside the pair of this job, so the hooks
        // must bear being nested. It also builds the image again, while m_writtenVersion keeps the
        // version that was sent.
        verified = verify(false, RadioImage::Origin::WriteReadback);
        ops.ToggleRadio();
    }
    m_session.hooks().end();
    return verified;
}

// Yes is the default button. A No is a valid choice and not an error; the callers treat it so.
bool RadioJobs::askToSave()
{
    return m_session.dialogs().question(latin(Text::SaveQuestion), latin(Text::Corvane),
               UserDialogs::Yes | UserDialogs::No, UserDialogs::Yes, Icon::Question)
        == UserDialogs::Yes;
}

// What the radio held becomes a version of the setup, named after the radio.
bool RadioJobs::saveIntoSetup(bool extended)
{
    SetupImport import(m_database, m_session.images(), m_session.dialogs(), m_setupId);
    QString error;
    // The name goes into the version's source text; when it is empty, trimmed() removes the space
    // left at the end.
    const QString radio = m_session.operations()->radio().shortName();
    // The import runs inside recorded(), which ties the change to a version of the setup. An empty
    // optional from the lambda reports a failed import, and the setup's id a successful one.
    const bool saved = SetupHistory::recorded(
        m_database, latin(Text::ReadSource).arg(radio).trimmed(),
        [&]() -> std::optional<qint64> {
            if (!import.importImage(extended))
                return std::nullopt;
            return m_setupId;
        },
        error)
                           .has_value();
    // Tested apart from saved: a save that fails with an empty error shows no message here.
    if (!error.isEmpty())
        m_session.dialogs().message(error, latin(Text::CmdReadTitle), Icon::Stop);
    return saved;
}

bool RadioJobs::CmdRead()
{
    UserDialogs &dialogs = m_session.dialogs();
    start();
    m_session.hooks().closeEditors();
    bool done = false;
    // The radio is read before the setup is looked up, so a missing setup is noticed only after
    // the read, and that image is neither kept nor saved.
    if (!m_session.protocol()->RadioReadConfirmed(RadioCommand::ReadMain)) {
        dialogs.errorSound();
        dialogs.message(latin(Text::NotRead), latin(Text::Corvane));
    } else if (!SetupRecords(m_database, dialogs).setupExists(m_setupId)) {
        dialogs.errorSound();
        dialogs.message(latin(Text::NoListTable), latin(Text::CmdReadTitle));
    } else {
        m_session.operations()->keepImage(RadioImage::Origin::Read, false, m_setupId);
        // Declining to save still counts as done; after a Yes the result is that of the save.
        done = !askToSave() || saveIntoSetup(false);
    }
    m_session.hooks().end();
    return done;
}

bool RadioJobs::compare(bool extended)
{
    const EepromImages &images = m_session.images();
    const EepromImages::Bytes &database = images.staging(extended);
    const EepromImages::Bytes &radio = images.image(extended);
    // Stored before any result is given, so the list is there whichever way the comparison is
    // shown.
    m_differences = differences(extended, database, radio);
    // When set, presentVerify takes over both the display and the verdict, and the message below
    // is not shown.
    if (presentVerify)
        return presentVerify(database, radio, extended);
    // Without a presenter a mismatch shows nothing here; the caller gets false and the list stays
    // in m_differences.
    if (!m_differences.isEmpty())
        return false;
    m_session.dialogs().message(
        latin(Text::HappyYou), latin(extended ? Text::ExtVerifyTitle : Text::VerifyTitle), Icon::Stop);
    return true;
}

// A verify reads the radio once and compares it with the setup's image, built afresh.
bool RadioJobs::verify(bool extended, RadioImage::Origin origin)
{
    RadioOperations &ops = *m_session.operations();
    // Only this version is reset. Calling start() here would also clear m_writtenVersion, which a
    // write-and-verify has just set.
    m_verifiedVersion = 0;
    m_session.hooks().begin();
    m_session.hooks().closeEditors();
    bool same = false;
    m_differences.clear();
    const bool read = m_session.protocol()->RadioRead(RadioCommand::read(extended));
    // Kept as soon as it is read, so the image is stored even when the build or the comparison
    // then fails.
    if (read)
        ops.keepImage(origin, extended, m_setupId);
    if (!read) {
        ops.fail(extended ? Text::ExtRead : Text::Read);
    } else if (!build(extended)) {
        ops.fail(extended ? Text::ExtDataBase : Text::DataBase);
    } else {
        m_session.dialogs().showStatus(latin(extended ? Text::VerifyingExtStatus : Text::VerifyingStatus));
        same = compare(extended);
        // The radio is known to hold this version only when the comparison succeeded; otherwise 0
        // says that none was recognised.
        m_verifiedVersion = same ? m_builtVersion : 0;
    }
    m_session.hooks().end();
    return same;
}

// The origin marks the kept image as a plain verify's; a write-and-verify runs the same steps with
// WriteReadback.
bool RadioJobs::verifyMain() { return verify(false, RadioImage::Origin::Verify); }

bool RadioJobs::writeExt()
{
    RadioOperations &ops = *m_session.operations();
    start();
    bool written = false;
    // Unlike writeMain(), a failed build is reported here with a text of its own.
    if (!build(true)) {
        ops.fail(buildFailure(true, false));
    } else if (!m_session.isOpen()) {
        ops.fail(Text::PortExt);
    } else if (write(true, Text::ExtWrite)) {
        written = true;
        m_session.dialogs().message(latin(Text::ExtWriteOk), latin(Text::MessageTitle));
    }
    m_session.hooks().end();
    // Comes after the success message and the end hook, and runs on failure too.
    ops.ToggleRadio();
    return written;
}

bool RadioJobs::writeAndVerifyExt()
{
    RadioOperations &ops = *m_session.operations();
    UserDialogs &dialogs = m_session.dialogs();
    m_session.hooks().closeEditors();
    start();
    bool verified = false;
    if (!build(true)) {
        ops.fail(buildFailure(true, true));
    } else if (!m_session.isOpen()) {
        ops.fail(Text::PortClosed);
    } else if (write(true, Text::WriteError)) {
        dialogs.showStatus(QStringLiteral("..."));
        // The extended EEPROM is read back after two pauses, without the toggles that
        // writeAndVerifyMain() puts between them.
        ops.pause(ops.timings().offOnPauseMs);
        dialogs.showStatus(latin(Text::ReadingStatus));
        ops.pause(ops.timings().extReadBackPauseMs);
        verified = verify(true, RadioImage::Origin::WriteReadback);
    }
    m_session.hooks().end();
    return verified;
}

bool RadioJobs::readExt()
{
    UserDialogs &dialogs = m_session.dialogs();
    start();
    m_session.hooks().closeEditors();
    bool done = false;
    if (!m_session.protocol()->RadioReadConfirmed(RadioCommand::ReadExt)) {
        dialogs.errorSound();
        dialogs.message(latin(Text::ExtNotRead));
    } else if (m_session.images().EepExtLength != EepromImages::EepSize) {
        // A confirmed read is not enough: a length other than EepSize is refused, so a partial
        // image is neither kept nor offered for saving.
        dialogs.errorSound();
        dialogs.message(latin(Text::ExtLength));
    } else {
        m_session.operations()->keepImage(RadioImage::Origin::Read, true, m_setupId);
        // As in CmdRead(), a No to the question ends the job as done.
        done = !askToSave() || saveIntoSetup(true);
    }
    m_session.hooks().end();
    return done;
}

bool RadioJobs::verifyExt() { return verify(true, RadioImage::Origin::Verify); }
