#pragma once

#include "EepromImages.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RadioProtocol;
class SerialLine;
class SetupDatabase;
class Sounds;
class UserDialogs;
struct LinkState;

// The radio commands: switching the radio on and off by pulsing request-to-send, checking for
// an extended EEPROM, the version text, erasing, and writing, reading and verifying the main
// and the extended EEPROM against the current setup. Every failure is reported through the
// dialogs (error sound first) and gives a failed result; the database changes only when a read
// is saved into the setup. A read that is saved or kept (into the setup, an image) is read twice
// and counts only when both reads agree; a verify reads once, as a corrupted byte shows there
// as a difference.
class RadioOperations : public QObject {
    Q_OBJECT

public:
    // Said once after a write that failed when the radio had taken part of the image; %1 is
    // "EEPROM" or "extended EEPROM".
    static constexpr const char *PartlyWritten
        = "WARNING: The radio now holds a partly written %1. Write it again before it is used.";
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

    RadioOperations(SerialLine &line, LinkState &state, RadioProtocol &protocol, EepromImages &images,
        UserDialogs &dialogs, Sounds &sounds, QObject *parent = nullptr);

    void setTimings(const Timings &timings) { m_timings = timings; }
    void setPulseInterval(int ms) { m_pulseIntervalMs = ms; }
    int pulseInterval() const { return m_pulseIntervalMs; }
    // Without power control the radio is wired on: no pulses are sent and it counts as on.
    void setPowerControl(bool on) { m_powerControl = on; }
    // The setup that writes and verifies build and reads are saved into.
    void setSetup(SetupDatabase *database, qint64 setupId);

    // Run around every operation and before every change of the images; empty by default.
    std::function<void()> beginRadioOp;
    std::function<void()> endRadioOp;
    std::function<void()> unloadEditors;
    // Compares the database image with the radio image in the window's verify dialog; true when
    // they are the same. Empty: a verify without differences says "Happy You.", one with
    // differences fails. lastDifferences() holds the differences either way.
    std::function<bool(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool extended)>
        presentVerify;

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

    // Raw images: a read into EepImage (or EepExtImage), a write of 512 given bytes.
    bool readImage(bool extended);
    bool writeImage(const QByteArray &data, bool extended);

    // The differences of the last verify, as the verify list shows them.
    const QStringList &lastDifferences() const { return m_differences; }

signals:
    // The caption of the radio button while a pulse runs and after it ("Radio On   ").
    void targetCaptionChanged(const QString &caption);
    void radioOnChanged(bool on);

private:
    bool fail(const char *text);
    // fail() with the write's message, then PartlyWritten when records went out.
    bool writeFailed(const char *text, bool extended);
    void pause(int ms);
    void pulsePhase();
    bool buildMain();
    bool buildExt();
    bool writeBuilt(char cmd, bool extended);
    bool compare(bool extended);
    bool askToSave();
    bool saveIntoSetup(bool extended);
    void run(const std::function<void()> &hook) const;

    SerialLine &m_line;
    LinkState &m_state;
    RadioProtocol &m_protocol;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    Sounds &m_sounds;
    SetupDatabase *m_database = nullptr;
    qint64 m_setupId = 0;
    Timings m_timings;
    int m_pulseIntervalMs = 1000;
    bool m_powerControl = true;
    QStringList m_differences;
};
