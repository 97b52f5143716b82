#include "RadioOperations.h"

#include "EepDifferences.h"
#include "EepromImages.h"
#include "LineWait.h"
#include "LinkState.h"
#include "RadioCommands.h"
#include "RadioProtocol.h"
#include "SerialLine.h"
#include "SetupBuild.h"
#include "SetupImport.h"
#include "SetupRecords.h"
#include "Sounds.h"
#include "UserDialogs.h"

#include <QDeadlineTimer>

namespace {

using Icon = UserDialogs::Icon;

// Texts of the radio commands.
namespace Text {
constexpr const char *Corvane = "Corvane";
constexpr const char *ExtFound = "Extended EEProm found";
constexpr const char *ExtRead = "Extended Read !!!";
constexpr const char *UnknownVersion = "Unknown version";
constexpr const char *VersionTitle = "Software compile date and time";
constexpr const char *EraseFailed = "WARNING: EEPROM was not Erased";
constexpr const char *ExtEraseFailed = "WARNING: Extended eeprom was not erased";
constexpr const char *ExtNotErasedStatus = "Extended eeprom was not erased";
constexpr const char *ExtErasedStatus = "Extended eeprom erased";
constexpr const char *WriteError = "Write Error !!!";
constexpr const char *PortClosedWrite = "Port Closed.";
constexpr const char *DatabaseError = "Error in DataBase !!!";
constexpr const char *PortClosed = "Port closed";
constexpr const char *OffOnStatus = "Radio Off/On...";
constexpr const char *ReadingStatus = "Reading now...";
constexpr const char *NotRead = "WARNING: EEPROM was not Read";
constexpr const char *SaveQuestion = "Save in current record ?";
constexpr const char *NoListTable = "ERROR: No List Table found";
constexpr const char *CmdReadTitle = "CmdRead";
constexpr const char *Read = "Read !!!";
constexpr const char *DataBase = "DataBase !!!";
constexpr const char *VerifyingStatus = "Verifying now......";
constexpr const char *ExtDataBase = "Extended DataBase !!!";
constexpr const char *PortExt = "Port.";
constexpr const char *ExtWriteOk = "Extended Write Ok";
constexpr const char *MessageTitle = "Message";
constexpr const char *ExtWrite = "Extended Write !!!";
constexpr const char *ExtDatabaseError = "Extended Database Error !!!";
constexpr const char *ExtNotRead = "ERROR: Extended EEProm was not Read";
constexpr const char *ExtLength = "ERROR: Ext EEP len";
constexpr const char *VerifyingExtStatus = "Verifying Extended EEProm now......";
constexpr const char *HappyYou = "         Happy You.             ";
constexpr const char *VerifyTitle = "Verify !!!";
constexpr const char *ExtVerifyTitle = "Extended Verify !!!";
constexpr const char *PowerOnFault
    = "The radio reported a fault when it was switched on:\n%1\nIt is switched off again.";
} // namespace Text

QString text(const char *s) { return QString::fromLatin1(s); }

QByteArray bytesOf(const EepromImages::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace

RadioOperations::RadioOperations(SerialLine &line, LinkState &state, RadioProtocol &protocol, EepromImages &images,
    UserDialogs &dialogs, Sounds &sounds, QObject *parent)
    : QObject(parent), m_line(line), m_state(state), m_protocol(protocol), m_images(images), m_dialogs(dialogs),
      m_sounds(sounds)
{
}

void RadioOperations::setSetup(SetupDatabase *database, qint64 setupId)
{
    m_database = database;
    m_setupId = setupId;
}

void RadioOperations::run(const std::function<void()> &hook) const
{
    if (hook)
        hook();
}

bool RadioOperations::isRadioOn() const { return !m_powerControl || m_line.isClearToSend(); }

bool RadioOperations::fail(const char *message)
{
    m_dialogs.errorSound();
    m_dialogs.showError(text(message));
    return false;
}

bool RadioOperations::writeFailed(const char *message, bool extended)
{
    fail(message);
    if (m_protocol.recordsSent() > 0)
        m_dialogs.message(
            text(PartlyWritten).arg(extended ? QStringLiteral("extended EEPROM") : QStringLiteral("EEPROM")),
            text(Text::Corvane), Icon::Warning);
    return false;
}

void RadioOperations::pause(int ms)
{
    const bool noBreak = false;
    waitUntil([] { return false; }, QDeadlineTimer(ms), noBreak);
}

// One phase of a pulse: the interval (bounded by the cap), then both buffers are cleared.
void RadioOperations::pulsePhase()
{
    pause(qMin(m_pulseIntervalMs, m_timings.pulsePhaseCapMs));
    m_line.clear();
}

// Request-to-send goes high for one interval, low for one interval and high again; the radio
// toggles its power and shows the new state on clear-to-send.
bool RadioOperations::fTargetOn()
{
    const QString interval = QString::number(m_pulseIntervalMs);
    m_line.setRequestToSend(true);
    emit targetCaptionChanged(QStringLiteral("...") + interval);
    const bool before = m_line.isClearToSend();
    pulsePhase();

    m_line.setRequestToSend(false);
    emit targetCaptionChanged(QStringLiteral("... ..."));
    pulsePhase();

    m_line.setRequestToSend(true);
    emit targetCaptionChanged(QStringLiteral("... ... ...") + interval);
    const bool noBreak = false;
    waitUntil(
        [&] { return m_line.isClearToSend() != before; }, QDeadlineTimer(m_timings.clearToSendMs), noBreak, &m_line);

    const bool on = m_line.isClearToSend();
    emit radioOnChanged(on);
    if (on) {
        // The radio's power-on output stays in the input for the post-power-on check.
        waitUntil(
            [&] { return m_line.bytesAvailable() > 1; }, QDeadlineTimer(m_timings.powerOnOutputMs), noBreak, &m_line);
        pause(m_timings.powerOnSettleMs);
    } else {
        m_line.clear();
    }
    return on;
}

bool RadioOperations::ToggleRadio()
{
    if (!m_powerControl)
        return true;
    if (!m_line.isOpen())
        return false;
    const bool on = fTargetOn();
    emit targetCaptionChanged(on ? QStringLiteral("Radio On   ") : QStringLiteral("Radio Off  "));
    if (!on)
        fExtEEProm = false;
    return on;
}

bool RadioOperations::postPowerOnCheck()
{
    if (m_line.bytesAvailable() == 0)
        return false;
    const QString output = QString::fromLatin1(m_line.read(m_line.bytesAvailable()));
    m_line.clear();
    if (output.size() <= 3 || !output.toLower().contains(QLatin1String("ba")))
        return false;
    m_dialogs.message(text(Text::PowerOnFault).arg(output.trimmed()), text(Text::Corvane), Icon::Warning);
    pause(2000);
    ToggleRadio();
    return true;
}

bool RadioOperations::checkExtEEProm()
{
    run(beginRadioOp);
    run(unloadEditors);
    const bool found = m_protocol.RadioExecute(RadioCommand::ProbeExt) == 1 && m_protocol.sendEsc();
    if (found) {
        fExtEEProm = true;
        m_sounds.AttentionSound();
        m_dialogs.message(text(Text::ExtFound));
    } else {
        fail(Text::ExtRead);
    }
    run(endRadioOp);
    return found;
}

QString RadioOperations::softwareVersion()
{
    run(beginRadioOp);
    const QString version = m_protocol.RadioReadVersion();
    m_dialogs.message(QStringLiteral("     ") + (version.isEmpty() ? text(Text::UnknownVersion) : version)
            + QStringLiteral("\nHit OK to save in database.     \n"),
        text(Text::VersionTitle));
    run(endRadioOp);
    return version;
}

bool RadioOperations::eraseMain()
{
    const bool erased = m_protocol.RadioErase();
    if (erased) {
        ToggleRadio();
    } else {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::EraseFailed));
    }
    m_protocol.sendEsc();
    return erased;
}

bool RadioOperations::eraseExt()
{
    const bool erased = m_protocol.RadioEraseExt();
    if (!erased) {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::ExtEraseFailed));
    }
    m_dialogs.showStatus(text(erased ? Text::ExtErasedStatus : Text::ExtNotErasedStatus));
    return erased;
}

bool RadioOperations::buildMain()
{
    if (!m_database)
        return false;
    SetupBuild build(*m_database, m_images, m_dialogs, m_setupId);
    build.unloadEditors = unloadEditors;
    return build.EEPromData();
}

bool RadioOperations::buildExt()
{
    if (!m_database)
        return false;
    SetupBuild build(*m_database, m_images, m_dialogs, m_setupId);
    build.unloadEditors = unloadEditors;
    return build.EEPDataExt();
}

bool RadioOperations::writeBuilt(char cmd, bool extended)
{
    return m_protocol.RadioWrite(cmd, bytesOf(extended ? m_images.EepExtStaging : m_images.EepStaging));
}

bool RadioOperations::writeMain()
{
    run(beginRadioOp);
    bool written = false;
    if (buildMain()) {
        if (m_line.isOpen()) {
            written = writeBuilt(RadioCommand::WriteMain, false) || writeFailed(Text::WriteError, false);
        } else {
            fail(Text::PortClosedWrite);
        }
    }
    run(endRadioOp);
    ToggleRadio();
    return written;
}

bool RadioOperations::writeAndVerifyMain()
{
    run(beginRadioOp);
    run(unloadEditors);
    bool verified = false;
    if (!buildMain()) {
        fail(Text::DatabaseError);
    } else if (!m_line.isOpen()) {
        fail(Text::PortClosed);
    } else if (!writeBuilt(RadioCommand::WriteMain, false)) {
        writeFailed(Text::WriteError, false);
    } else {
        m_dialogs.showStatus(text(Text::OffOnStatus));
        pause(m_timings.offOnPauseMs);
        ToggleRadio();
        ToggleRadio();
        m_dialogs.showStatus(text(Text::ReadingStatus));
        pause(m_timings.readBackPauseMs);
        verified = verifyMain();
        ToggleRadio();
    }
    run(endRadioOp);
    return verified;
}

bool RadioOperations::askToSave()
{
    return m_dialogs.question(text(Text::SaveQuestion), text(Text::Corvane), UserDialogs::Yes | UserDialogs::No,
               UserDialogs::Yes, Icon::Question)
        == UserDialogs::Yes;
}

bool RadioOperations::saveIntoSetup(bool extended)
{
    if (!m_database)
        return false;
    SetupImport import(*m_database, m_images, m_dialogs, m_setupId);
    return extended ? import.WriteToDataBaseExt() : import.WriteToDataBase();
}

bool RadioOperations::CmdRead()
{
    run(beginRadioOp);
    run(unloadEditors);
    bool done = false;
    if (!m_protocol.RadioReadConfirmed(RadioCommand::ReadMain)) {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::NotRead), text(Text::Corvane));
    } else if (!m_database || !SetupRecords(*m_database, m_dialogs).setupExists(m_setupId)) {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::NoListTable), text(Text::CmdReadTitle));
    } else {
        done = !askToSave() || saveIntoSetup(false);
    }
    run(endRadioOp);
    return done;
}

bool RadioOperations::compare(bool extended)
{
    const EepromImages::Bytes &database = extended ? m_images.EepExtStaging : m_images.EepStaging;
    const EepromImages::Bytes &radio = extended ? m_images.EepExtImage : m_images.EepImage.Data;
    m_differences = extended ? extDifferences(database, radio) : mainDifferences(database, radio);
    if (presentVerify)
        return presentVerify(database, radio, extended);
    if (!m_differences.isEmpty())
        return false;
    m_dialogs.message(text(Text::HappyYou), text(extended ? Text::ExtVerifyTitle : Text::VerifyTitle), Icon::Stop);
    return true;
}

bool RadioOperations::verifyMain()
{
    run(beginRadioOp);
    run(unloadEditors);
    bool same = false;
    m_differences.clear();
    if (!m_protocol.RadioRead(RadioCommand::ReadMain)) {
        fail(Text::Read);
    } else if (!buildMain()) {
        fail(Text::DataBase);
    } else {
        m_dialogs.showStatus(text(Text::VerifyingStatus));
        same = compare(false);
    }
    run(endRadioOp);
    return same;
}

bool RadioOperations::writeExt()
{
    run(beginRadioOp);
    bool written = false;
    if (!buildExt()) {
        fail(Text::ExtDataBase);
    } else if (!m_line.isOpen()) {
        fail(Text::PortExt);
    } else if (writeBuilt(RadioCommand::WriteExt, true)) {
        written = true;
        m_dialogs.message(text(Text::ExtWriteOk), text(Text::MessageTitle));
    } else {
        writeFailed(Text::ExtWrite, true);
    }
    run(endRadioOp);
    ToggleRadio();
    return written;
}

bool RadioOperations::writeAndVerifyExt()
{
    run(unloadEditors);
    run(beginRadioOp);
    bool verified = false;
    if (!buildExt()) {
        fail(Text::ExtDatabaseError);
    } else if (!m_line.isOpen()) {
        fail(Text::PortClosed);
    } else if (!writeBuilt(RadioCommand::WriteExt, true)) {
        writeFailed(Text::WriteError, true);
    } else {
        m_dialogs.showStatus(QStringLiteral("..."));
        pause(m_timings.offOnPauseMs);
        m_dialogs.showStatus(text(Text::ReadingStatus));
        pause(m_timings.extReadBackPauseMs);
        verified = verifyExt();
    }
    run(endRadioOp);
    return verified;
}

bool RadioOperations::readExt()
{
    run(beginRadioOp);
    run(unloadEditors);
    bool done = false;
    if (!m_protocol.RadioReadConfirmed(RadioCommand::ReadExt)) {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::ExtNotRead));
    } else if (m_images.EepExtLength != EepromImages::EepSize) {
        m_dialogs.errorSound();
        m_dialogs.message(text(Text::ExtLength));
    } else {
        done = !askToSave() || saveIntoSetup(true);
    }
    run(endRadioOp);
    return done;
}

bool RadioOperations::verifyExt()
{
    run(beginRadioOp);
    run(unloadEditors);
    bool same = false;
    m_differences.clear();
    if (!m_protocol.RadioRead(RadioCommand::ReadExt)) {
        fail(Text::ExtRead);
    } else if (!buildExt()) {
        fail(Text::ExtDataBase);
    } else {
        m_dialogs.showStatus(text(Text::VerifyingExtStatus));
        same = compare(true);
    }
    run(endRadioOp);
    return same;
}

bool RadioOperations::readImage(bool extended)
{
    run(beginRadioOp);
    const bool read = m_protocol.RadioReadConfirmed(extended ? RadioCommand::ReadExt : RadioCommand::ReadMain)
        && (!extended || m_images.EepExtLength == EepromImages::EepSize);
    if (!read) {
        m_dialogs.errorSound();
        m_dialogs.message(text(extended ? Text::ExtNotRead : Text::NotRead), text(Text::Corvane));
    }
    run(endRadioOp);
    return read;
}

bool RadioOperations::writeImage(const QByteArray &data, bool extended)
{
    run(beginRadioOp);
    const bool written = m_protocol.RadioWrite(extended ? RadioCommand::WriteExt : RadioCommand::WriteMain, data);
    if (!written)
        writeFailed(extended ? Text::ExtWrite : Text::WriteError, extended);
    run(endRadioOp);
    return written;
}
