// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioOperations.h"

#include "Latin.h"
#include "LineWait.h"
#include "LinkState.h"
#include "RadioCommands.h"
#include "RadioHooks.h"
#include "RadioMessages.h"
#include "RadioProtocol.h"
#include "SerialLine.h"
#include "Sounds.h"
#include "UserDialogs.h"

#include <QDeadlineTimer>

namespace {

namespace Text = RadioMessages;
using Icon = UserDialogs::Icon;

// Builds whole radio commands from the protocol's transfers, the power line, the hooks and the
// dialogs. A write goes through backUp(), which reads the EEPROM and hands the image to the
// keepImage hook, and then through writeBackedUp(), which turns to m_lastBackup when the radio
// took only part of the image. An erase needs the same backup first. m_radio carries the identity
// found in a main image over to the extended images that follow it. Power changes go through
// fTargetOn(), which reads the radio's state from clear-to-send.
QString eepromName(bool extended) { return extended ? QStringLiteral("extended EEPROM") : QStringLiteral("EEPROM"); }

QByteArray bytesOf(const EepromImages::Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace

RadioOperations::RadioOperations(SerialLine &line, LinkState &state, RadioProtocol &protocol, EepromImages &images,
    UserDialogs &dialogs, Sounds &sounds, const RadioHooks &hooks, QObject *parent)
    : QObject(parent), m_line(line), m_state(state), m_protocol(protocol), m_images(images), m_dialogs(dialogs),
      m_sounds(sounds), m_hooks(hooks)
{
}

bool RadioOperations::isRadioOn() const { return !m_powerControl || m_line.isClearToSend(); }

bool RadioOperations::fail(const char *message)
{
    m_dialogs.errorSound();
    m_dialogs.showError(latin(message));
    return false;
}

std::optional<qint64> RadioOperations::keepImage(
    RadioImage::Origin origin, bool extended, std::optional<qint64> setupId)
{
    if (!m_hooks.keepImage)
        return std::nullopt;
    RadioImage image = RadioImage::made(origin, extended, m_line.portName(), setupId, m_images.image(extended));
    // An extended image borrows the identity of the last main image. A main image replaces that
    // identity before the hook runs, so m_radio is right even when the hook keeps nothing.
    if (extended)
        image.identity = m_radio;
    else
        m_radio = image.identity;
    return m_hooks.keepImage(image);
}

bool RadioOperations::backUp(RadioImage::Origin origin, bool extended, std::optional<qint64> setupId)
{
    // Forgotten first, so that a write without a backup never names or offers an image kept for an
    // earlier one.
    m_lastBackup.reset();
    if (!m_backupBeforeWrite || !m_hooks.keepImage)
        return true;
    // For the extended EEPROM a successful transfer is not enough: the image must also have its
    // full length, or it could not be written back whole.
    const bool read = m_protocol.RadioRead(RadioCommand::read(extended))
        && (!extended || m_images.EepExtLength == EepromImages::EepSize);
    if (read)
        m_lastBackup = keepImage(origin, extended, setupId);
    // A read that succeeded but that the hook did not keep counts as a failure too; the caller
    // then neither writes nor erases.
    if (m_lastBackup)
        return true;
    m_dialogs.errorSound();
    m_dialogs.message(
        latin(m_protocol.wasBroken() ? Text::BackupCancelled : Text::BackupFailed).arg(eepromName(extended)),
        latin(Text::Corvane), Icon::Warning);
    return false;
}

bool RadioOperations::transfer(
    const EepromImages::Bytes &bytes, bool extended, const char *failure, std::optional<qint64> setupId)
{
    return backUp(RadioImage::Origin::BeforeWrite, extended, setupId) && writeBackedUp(bytes, extended, failure);
}

bool RadioOperations::writeBackedUp(const EepromImages::Bytes &bytes, bool extended, const char *failure)
{
    if (m_protocol.RadioWrite(RadioCommand::write(extended), bytesOf(bytes))) {
        // The radio now holds this main image, so later extended images belong to its identity. An
        // extended write leaves the identity alone.
        if (!extended)
            m_radio = RadioIdentity::of(bytes, false);
        return true;
    }
    fail(failure);
    // No record went out, so the failure text says enough. From the first record on, the EEPROM
    // may hold a mix of old and new and the user must hear of it.
    if (m_protocol.recordsSent() == 0)
        return false;
    if (m_lastBackup && m_hooks.offerRestore)
        m_hooks.offerRestore(*m_lastBackup, extended);
    else
        m_dialogs.message(partlyWritten(extended, m_lastBackup), latin(Text::Corvane), Icon::Warning);
    return false;
}

QString RadioOperations::partlyWritten(bool extended, std::optional<qint64> kept)
{
    // arg() replaces every occurrence of the lowest marker, so the name fills both places of %1
    // and the next arg() puts the key into %2.
    return kept ? latin(Text::PartlyWrittenKept).arg(eepromName(extended)).arg(*kept)
                : latin(Text::PartlyWritten).arg(eepromName(extended));
}

QString RadioOperations::restoreOffer(bool extended, qint64 kept)
{
    return partlyWritten(extended, kept) + QStringLiteral("\n\n") + latin(Text::RestoreQuestion).arg(kept);
}

void RadioOperations::pause(int ms)
{
    // The condition never holds, so the wait lasts its full time unless the command is being
    // ended. It watches cancelled and not fUserBreak, which RadioExecute() leaves set after an
    // echo and which would end the pause at once.
    waitUntil([] { return false; }, QDeadlineTimer(ms), m_state.cancelled);
}

// One phase of a pulse: the interval (bounded by the cap), then the input is cleared.
void RadioOperations::pulsePhase()
{
    // With the default cap an interval of 5000 ms waits 3000, one of 1000 waits 1000.
    pause(qMin(m_pulseIntervalMs, m_timings.pulsePhaseCapMs));
    m_line.clearInput();
}

// Request-to-send goes high for one interval, low for one interval and high again; the radio
// toggles its power and shows the new state on clear-to-send. A command being ended sends no
// pulse, and ends one in its first phase before the line falls.
bool RadioOperations::fTargetOn()
{
    if (m_state.cancelled)
        return m_line.isClearToSend();
    const QString interval = QString::number(m_pulseIntervalMs);
    m_line.setRequestToSend(true);
    emit targetCaptionChanged(QStringLiteral("...") + interval);
    // A pulse toggles the power, so the answer is a change from this level and not a fixed level.
    // It must be read before the falling edge.
    const bool before = m_line.isClearToSend();
    pulsePhase();
    if (m_state.cancelled)
        return m_line.isClearToSend();

    m_line.setRequestToSend(false);
    emit targetCaptionChanged(QStringLiteral("... ..."));
    pulsePhase();

    m_line.setRequestToSend(true);
    emit targetCaptionChanged(QStringLiteral("... ... ...") + interval);
    // The falling edge went out: the radio's answer to it is awaited even while the command is
    // being ended, so that its state is known.
    const bool noBreak = false;
    waitUntil(
        [&] { return m_line.isClearToSend() != before; }, QDeadlineTimer(m_timings.clearToSendMs), noBreak, &m_line);

    // The level counts even if no change came in time: a radio that did not react is reported in
    // the state it still shows.
    const bool on = m_line.isClearToSend();
    emit radioOnChanged(on);
    if (on) {
        // The radio's power-on output stays in the input for the post-power-on check.
        waitUntil([&] { return m_line.bytesAvailable() > 1; }, QDeadlineTimer(m_timings.powerOnOutputMs),
            m_state.cancelled, &m_line);
        pause(m_timings.powerOnSettleMs);
    } else {
        m_line.clearInput();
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
    // What the probe found holds only while the radio stays on; after a power-off checkExtEEProm()
    // has to find it again.
    if (!on)
        fExtEEProm = false;
    return on;
}

bool RadioOperations::postPowerOnCheck()
{
    // This has to run before the next radio command, because RadioExecute() throws away the input
    // that is waiting.
    if (m_line.bytesAvailable() == 0)
        return false;
    const QString output = QString::fromLatin1(m_line.read(m_line.bytesAvailable()));
    m_line.clearInput();
    // Output counts as a fault from four characters on and with "ba" in any case: "xBA1" does,
    // "ba" alone is too short.
    if (output.size() <= 3 || !output.toLower().contains(QLatin1String("ba")))
        return false;
    m_dialogs.message(latin(Text::PowerOnFault).arg(output.trimmed()), latin(Text::Corvane), Icon::Warning);
    pause(2000);
    // The radio is on at this point, so one more pulse switches it off.
    ToggleRadio();
    return true;
}

bool RadioOperations::checkExtEEProm()
{
    m_hooks.begin();
    m_hooks.closeEditors();
    // The echo of the probe is the whole answer; no data follows. The ESC that ends the command
    // must go out too for the EEPROM to count as found.
    const bool found = m_protocol.RadioExecute(RadioCommand::ProbeExt) == 1 && m_protocol.sendEsc();
    if (found) {
        fExtEEProm = true;
        m_sounds.AttentionSound();
        m_dialogs.message(latin(Text::ExtFound));
    } else {
        fail(Text::ExtRead);
    }
    m_hooks.end();
    return found;
}

QString RadioOperations::softwareVersion()
{
    m_hooks.begin();
    const QString version = m_protocol.RadioReadVersion();
    m_dialogs.message(QStringLiteral("     ") + (version.isEmpty() ? latin(Text::UnknownVersion) : version)
            + QStringLiteral("\nHit OK to save in database.     \n"),
        latin(Text::VersionTitle));
    m_hooks.end();
    return version;
}

bool RadioOperations::eraseMain()
{
    if (!backUp(RadioImage::Origin::Erase, false))
        return false;
    const bool erased = m_protocol.RadioErase();
    if (erased) {
        ToggleRadio();
    } else {
        m_dialogs.errorSound();
        m_dialogs.message(latin(Text::EraseFailed));
    }
    m_protocol.sendEsc();
    // The result is that of the erase alone; neither the pulse nor the ESC after it changes it.
    return erased;
}

bool RadioOperations::eraseExt()
{
    if (!backUp(RadioImage::Origin::Erase, true))
        return false;
    const bool erased = m_protocol.RadioEraseExt();
    if (!erased) {
        m_dialogs.errorSound();
        m_dialogs.message(latin(Text::ExtEraseFailed));
    }
    m_dialogs.showStatus(latin(erased ? Text::ExtErasedStatus : Text::ExtNotErasedStatus));
    return erased;
}

bool RadioOperations::readImage(bool extended)
{
    m_hooks.begin();
    const bool read = m_protocol.RadioReadConfirmed(RadioCommand::read(extended))
        && (!extended || m_images.EepExtLength == EepromImages::EepSize);
    if (read) {
        // The key is not looked at: an image that the hook did not keep still counts as read.
        keepImage(RadioImage::Origin::ReadImage, extended);
    } else {
        m_dialogs.errorSound();
        m_dialogs.message(latin(extended ? Text::ExtNotRead : Text::NotRead), latin(Text::Corvane));
    }
    m_hooks.end();
    return read;
}

bool RadioOperations::writeImage(const EepromImages::Bytes &bytes, bool extended)
{
    m_hooks.begin();
    // The backup, the write and an offer to restore all happen in here, so the offerRestore hook
    // runs between begin() and end().
    const bool written = transfer(bytes, extended, extended ? Text::ExtWrite : Text::WriteError);
    m_hooks.end();
    return written;
}
