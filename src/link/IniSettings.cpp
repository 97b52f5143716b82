// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniSettings.h"
#include "Latin.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// The name among names that equals wanted regardless of case, else wanted itself.
QString spelledAs(const QStringList &names, const QString &wanted)
{
    for (const QString &name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return wanted;
}

// The settings key "Section/key" of key in the section QX40, as the file spells them.
QString settingKey(QSettings &settings, const char *key)
{
    // Both names are looked up in the file, the key inside its group because childKeys() lists the
    // current group only. A file with [qx40] and IPORTNO gives "qx40/IPORTNO", so a write changes
    // that entry instead of adding a second one.
    const QString group = spelledAs(settings.childGroups(), latin(IniSettings::Section));
    settings.beginGroup(group);
    const QString name = spelledAs(settings.childKeys(), latin(key));
    settings.endGroup();
    return group + QLatin1Char('/') + name;
}

// Paired by index with FlagFields: a new switch needs its entry at the same position in both
// arrays. The assertion below compares only the lengths, not the order.
constexpr const char *FlagKeys[] = { "fErrorSound1", "fAttenSound1", "fSirenSound1", "fClickSound1", "fQX" };
constexpr bool IniFlags::*FlagFields[] = { &IniFlags::fErrorSound1, &IniFlags::fAttenSound1, &IniFlags::fSirenSound1,
    &IniFlags::fClickSound1, &IniFlags::fQX };
static_assert(std::size(FlagKeys) == std::size(FlagFields));

} // namespace

QString IniSettings::pathIn(const QString &dataDirectory) { return QDir(dataDirectory).filePath(latin(FileName)); }

IniSettings::IniSettings(const QString &path) : m_path(path) { }

IniFlags IniSettings::ReadIniFlags() const
{
    IniFlags flags;
    for (std::size_t i = 0; i < std::size(FlagKeys); ++i)
        flags.*FlagFields[i] = readInt(FlagKeys[i], 0) != 0;
    return flags;
}

QString IniSettings::portName(const QString &currentPort) const
{
    // A name of nothing but spaces counts as unset and falls through to iPortNo.
    if (const QString name = readValue(PortNameKey).value_or(QString()).trimmed(); !name.isEmpty())
        return name;
    // The default 0 names no port, so a missing or out-of-range number leads to currentPort.
    if (const QString serial = serialPortName(readInt(PortNoKey, 0)); !serial.isEmpty())
        return serial;
    return currentPort;
}

bool IniSettings::writePortName(const QString &name)
{
    const int number = serialPortNumber(name);
    if (number == 0)
        return writeValue(PortNameKey, name);
    // The number is stored before sPortName is removed, so when this write fails the old name is
    // still in the file and in force.
    if (!writeValue(PortNoKey, QString::number(number)))
        return false;
    // Without an sPortName there is nothing to remove, which saves another rewrite of the file.
    if (!readValue(PortNameKey))
        return true;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.remove(settingKey(settings, PortNameKey));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString IniSettings::serialPortName(int portNo)
{
    if (portNo < 1 || portNo > 4)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(portNo);
#else
    // The device numbers start at 0: port 2 is /dev/ttyS1.
    return QStringLiteral("/dev/ttyS%1").arg(portNo - 1);
#endif
}

int IniSettings::serialPortNumber(const QString &portName)
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    for (int n = 1; n <= 4; ++n) {
        if (portName.compare(serialPortName(n), cs) == 0)
            return n;
    }
    return 0;
}

int IniSettings::readTurnOnOffInterval() const { return readInt(TurnOnOffIntervalKey, DefaultTurnOnOffInterval); }

bool IniSettings::readBackupBeforeWrite() const { return readInt(BackupBeforeWriteKey, 1) != 0; }

// A negative number of days becomes 0, so callers have a single value for keeping the rows for
// ever.
int IniSettings::readRadioLogDays() const { return std::max(readInt(RadioLogDaysKey, 0), 0); }

PulseIntervalChoice IniSettings::SetPulseInterval(int n) const
{
    if (n < MinTurnOnOffInterval || n > MaxTurnOnOffInterval)
        n = DefaultTurnOnOffInterval;
    PulseIntervalChoice choice;
    choice.iTurnOnOffInterval = n;
    // No match leaves checkedItem at -1, which isOther() tests: 950 checks index 9, while 1234
    // checks the hidden item with the caption "1234 msec".
    for (std::size_t i = 0; i < PulseMenuItems.size(); ++i) {
        if (PulseMenuItems[i].value == n)
            choice.checkedItem = int(i);
    }
    if (choice.isOther())
        choice.otherCaption = QString::number(n) + QStringLiteral(" msec");
    else
        writeValue(TurnOnOffIntervalKey, QString::number(n));
    return choice;
}

// Parsing stops at the first character that is not a digit: "-12abc" gives -12, "500,7" gives 500,
// and "abc" or an empty text gives 0.
int IniSettings::profileInt(const QString &value)
{
    const QString text = value.trimmed();
    qsizetype i = 0;
    const bool negative = i < text.size() && text[i] == QLatin1Char('-');
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    qint64 magnitude = 0;
    // The magnitude is held at 2147483648, one above the largest int. A long row of digits thus
    // cannot overflow the 64-bit value, and a negative number can still reach the smallest int.
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        magnitude
            = std::min<qint64>(magnitude * 10 + text[i].digitValue(), qint64(std::numeric_limits<int>::max()) + 1);
    const qint64 signedValue = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(signedValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<QString> IniSettings::readValue(const char *key) const
{
    QSettings settings(m_path, QSettings::IniFormat);
    const QString name = settingKey(settings, key);
    if (!settings.contains(name))
        return std::nullopt;
    const QVariant value = settings.value(name);
    // A value with a comma comes back as a list of its parts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

int IniSettings::readInt(const char *key, int defaultValue) const
{
    const std::optional<QString> value = readValue(key);
    // The default stands in only for a missing key; a key that is present without a number gives
    // 0.
    return value ? profileInt(*value) : defaultValue;
}

bool IniSettings::writeValue(const char *key, const QString &text) const
{
    // A missing key compares unequal to any text, even an empty one, so it is written.
    if (readValue(key) == text)
        return true;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(settingKey(settings, key), text);
    // sync() writes the file now, so that the status returned below covers this write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
