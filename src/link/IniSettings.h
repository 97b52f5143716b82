// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <array>
#include <optional>

// The switches of "ostrand.ini" read at start-up; each is set when its key holds a non-zero value.
struct IniFlags {
    bool fErrorSound1 = false;
    bool fAttenSound1 = false;
    bool fSirenSound1 = false;
    bool fClickSound1 = false;
    bool fQX = false; // a second instance may start
};

// One item of the menu "Select turn on/off &pulse interval".
struct PulseMenuItem {
    int value; // milliseconds
    const char *caption;
};

inline constexpr std::array<PulseMenuItem, 17> PulseMenuItems { {
    { 100, "&100 msec" },
    { 200, "&200 msec" },
    { 300, "&300 msec" },
    { 400, "&400 msec" },
    { 500, "&500 msec" },
    { 600, "&600 msec" },
    { 700, "&700 msec" },
    { 800, "&800 msec" },
    { 900, "&900 msec" },
    { 950, "950 msec" },
    { 1000, "1,0 &sec" },
    { 1050, "1,05 sec" },
    { 1100, "1,1 sec" },
    { 1200, "1,2 sec" },
    { 1300, "1,3 sec" },
    { 1400, "1,4 sec" },
    { 1500, "1,5 sec" },
} };

// What SetPulseInterval decided: the interval, and the menu item that carries the only check
// mark, a listed one or the hidden item mnuOptPulsIntOther with its caption.
struct PulseIntervalChoice {
    int iTurnOnOffInterval = 1000;
    int checkedItem = -1; // index into PulseMenuItems, -1 for the hidden item
    QString otherCaption; // caption of the hidden item when it is checked ("1234 msec")

    bool isOther() const { return checkedItem < 0; }
};

// The INI file "ostrand.ini", section "QX40", of the data directory.
//
// Reads follow the profile functions the file was made for: section and key names match
// without regard to case, an integer is the leading decimal number of its value (so "500,7",
// which QSettings reads as a list, is 500; a value without digits is 0), and a missing key gives
// the default. A write keeps the spelling of an existing key. QSettings rewrites the whole file
// on every write and drops its comments, so nothing is written when the stored text already
// says the same.
class IniSettings {
public:
    static constexpr const char *FileName = "ostrand.ini";
    static constexpr const char *Section = "QX40";
    static constexpr const char *PortNoKey = "iPortNo";
    // Any port name: a device such as /dev/ttyUSB0 or COM7, "sim", "sim:FILE" or
    // "rfc2217://HOST:PORT". Takes precedence over iPortNo when set.
    static constexpr const char *PortNameKey = "sPortName";
    static constexpr const char *TurnOnOffIntervalKey = "iTurnOnOffInterval";
    // Non-zero (the default): every write and erase first reads the radio and keeps its image.
    static constexpr const char *BackupBeforeWriteKey = "fBackupBeforeWrite";
    // How many days the radio log keeps its rows; 0 (the default) or less: for ever.
    static constexpr const char *RadioLogDaysKey = "iRadioLogDays";
    static constexpr int DefaultPortNo = 2;
    static constexpr int DefaultTurnOnOffInterval = 1000;
    static constexpr int MinTurnOnOffInterval = 99;
    static constexpr int MaxTurnOnOffInterval = 9999;

    // The path of "ostrand.ini" in a data directory.
    static QString pathIn(const QString &dataDirectory);

    explicit IniSettings(const QString &path);
    QString path() const { return m_path; }

    // Clears the five switches and reads them.
    IniFlags ReadIniFlags() const;

    // The port to open: sPortName when it is set, else the serial port iPortNo names (1 to 4),
    // else currentPort.
    QString portName(const QString &currentPort) const;
    // Keeps the port chosen in the settings dialog: one of the four serial ports as iPortNo
    // (removing sPortName, which would hide it), any other name as sPortName.
    bool writePortName(const QString &name);

    // The platform's serial ports 1 to 4: COM1 to COM4 on Windows, /dev/ttyS0 to /dev/ttyS3
    // elsewhere; empty for other numbers.
    static QString serialPortName(int portNo);
    // The number 1 to 4 of one of those ports, 0 for any other name.
    static int serialPortNumber(const QString &portName);

    // The text of any key of the section, empty when missing (the database location, sDatabase).
    QString text(const char *key) const { return readValue(key).value_or(QString()).trimmed(); }

    // iTurnOnOffInterval as stored, 1000 when missing.
    int readTurnOnOffInterval() const;
    // fBackupBeforeWrite, on when missing.
    bool readBackupBeforeWrite() const;
    // iRadioLogDays; 0 (for ever) when missing or not above 0.
    int readRadioLogDays() const;

    // An interval below 99 or above 9999 becomes 1000. A listed interval (PulseMenuItems) gets
    // the check mark and is written back as decimal text; any other checks the hidden item and
    // leaves the file alone.
    PulseIntervalChoice SetPulseInterval(int n) const;

    // The leading decimal number of a profile value (sign allowed, clamped to int), 0 without one.
    static int profileInt(const QString &value);

private:
    std::optional<QString> readValue(const char *key) const;
    int readInt(const char *key, int defaultValue) const;
    bool writeValue(const char *key, const QString &text) const;

    QString m_path;
};
