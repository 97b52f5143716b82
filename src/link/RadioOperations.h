// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RadioImage.h"

#include <QObject>
#include <QString>

#include <optional>

class RadioProtocol;
class SerialLine;
class Sounds;
class UserDialogs;
struct LinkState;
struct RadioHooks;

// The radio commands that need no setup: switching the radio on and off by pulsing
// request-to-send, checking for an extended EEPROM, the version text, erasing, and reading and
// writing raw images. Every failure is reported through the dialogs (error sound first) and
// gives a failed result. A read that is kept is read twice and counts only when both reads
// agree. The commands on a setup put these steps together with the database, a layer above.
// Every image read whole is handed to the keepImage hook; before every write and erase the
// radio is read and that image kept, so that the write can be taken back (backupBeforeWrite).
// While the command is being ended (LinkState::cancelled) every wait ends at once and no pulse
// begins; a pulse already past its falling edge still ends, so that the radio's state shows.
class RadioOperations : public QObject {
    Q_OBJECT

public:
    // The waits of a power pulse and of the steps between a write and its verify.
    struct Timings {
        int pulsePhaseCapMs = 3000; // a phase ends after this even when the timer is late
        int clearToSendMs = 4000; // for the radio to answer a pulse on clear-to-send
        int powerOnOutputMs = 2000; // for the radio's power-on output to begin
        int powerOnSettleMs = 1000; // after that output
        int offOnPauseMs = 1000; // before a write is read back
        int readBackPauseMs = 1000; // before the read-back itself
        int extReadBackPauseMs = 2000;
    };

    // hooks: run around every command; they must outlive the operations.
    RadioOperations(SerialLine &line, LinkState &state, RadioProtocol &protocol, EepromImages &images,
        UserDialogs &dialogs, Sounds &sounds, const RadioHooks &hooks, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    const Timings &timings() const { return m_timings; }
    void setPulseInterval(int ms) { m_pulseIntervalMs = ms; }
    int pulseInterval() const { return m_pulseIntervalMs; }
    // Without power control the radio is wired on: no pulses are sent and it counts as on.
    void setPowerControl(bool on) { m_powerControl = on; }
    // On by default; takes effect only while the keepImage hook is set.
    void setBackupBeforeWrite(bool on) { m_backupBeforeWrite = on; }

    bool isRadioOn() const;
    bool fExtEEProm = false;

    // One power pulse; true when the radio is on afterwards.
    bool fTargetOn();
    // A pulse, and the radio's state afterwards; true when it is on. Without power control the
    // radio is on and nothing is sent.
    bool ToggleRadio();
    // The radio's output just after power-on; true when it reported a fault and was switched off.
    bool postPowerOnCheck();

    bool checkExtEEProm();
    // Shows the version text; returns it, empty when the radio sent none.
    QString softwareVersion();
    bool eraseMain();
    bool eraseExt();

    // Raw images: a read into EepImage (or EepExtImage), a write of 512 given bytes.
    bool readImage(bool extended);
    bool writeImage(const EepromImages::Bytes &bytes, bool extended);

    // Steps of the commands, for the commands on a setup; they run no hooks.
    // The error sound, then text as an error; false.
    bool fail(const char *text);
    // Writes an image into the main or the extended EEPROM, backed up first (backUp()). A
    // failure is shown as failure (fail()), then as PartlyWritten when records went out.
    bool transfer(const EepromImages::Bytes &bytes, bool extended, const char *failure,
        std::optional<qint64> setupId = std::nullopt);
    // The write of transfer() after its backUp(): the partly-written message names the image
    // that backUp() kept.
    bool writeBackedUp(const EepromImages::Bytes &bytes, bool extended, const char *failure);
    // Hands the image last read (EepImage or EepExtImage) to the keepImage hook. An extended
    // image carries the identity of the radio's main image when this line read or wrote one
    // (radio()); otherwise its radio is unknown.
    std::optional<qint64> keepImage(
        RadioImage::Origin origin, bool extended, std::optional<qint64> setupId = std::nullopt);
    // Reads the radio and keeps the image as origin before a write or an erase; false, with
    // BackupFailed shown, when that failed (BackupCancelled when a break ended it). True without a
    // read when backups are off.
    bool backUp(RadioImage::Origin origin, bool extended, std::optional<qint64> setupId = std::nullopt);
    // The message after a write that the radio took part of: PartlyWritten, or PartlyWrittenKept
    // naming the image kept before it.
    static QString partlyWritten(bool extended, std::optional<qint64> kept);
    // The same with the question whether to write that image back now.
    static QString restoreOffer(bool extended, qint64 kept);
    // The image kept by the last backup; none when there was none.
    std::optional<qint64> lastBackup() const { return m_lastBackup; }
    // Waits ms while the event loop runs; less when the command is being ended.
    void pause(int ms);

    // The identity of the main image last read from or written into the radio on this line;
    // unknown before the first, and again after forgetRadio() (the port was closed: another radio
    // may come).
    const RadioIdentity &radio() const { return m_radio; }
    void forgetRadio() { m_radio = {}; }

signals:
    // The caption of the radio button while a pulse runs and after it ("Radio On   ").
    void targetCaptionChanged(const QString &caption);
    void radioOnChanged(bool on);

private:
    void pulsePhase();

    SerialLine &m_line;
    LinkState &m_state;
    RadioProtocol &m_protocol;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    Sounds &m_sounds;
    const RadioHooks &m_hooks;
    Timings m_timings;
    int m_pulseIntervalMs = 1000;
    bool m_powerControl = true;
    bool m_backupBeforeWrite = true;
    std::optional<qint64> m_lastBackup;
    RadioIdentity m_radio;
};
