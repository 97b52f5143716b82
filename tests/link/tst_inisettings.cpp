// SPDX-License-Identifier: GPL-3.0-or-later
#include "IniSettings.h"
#include "Sounds.h"
#include "TerminalBell.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

#ifdef Q_OS_WIN
const QString Port1 = QStringLiteral("COM1");
const QString Port2 = QStringLiteral("COM2");
const QString Port4 = QStringLiteral("COM4");
#else
// Device names count from 0 and iPortNo from 1, so port 4 is ttyS3.
const QString Port1 = QStringLiteral("/dev/ttyS0");
const QString Port2 = QStringLiteral("/dev/ttyS1");
const QString Port4 = QStringLiteral("/dev/ttyS3");
#endif

// An "ostrand.ini" with the given text in a fresh data directory.
class IniFile {
public:
    explicit IniFile(const QByteArray &text = {}, bool create = true) : m_path(IniSettings::pathIn(m_dir.path()))
    {
        // The path then points into an existing directory but at no file, which is what
        // missingFileGivesDefaults needs.
        if (!create)
            return;
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }

    QString path() const { return m_path; }

    QByteArray text() const
    {
        // Opened anew at each call, so the result includes what IniSettings has written in the
        // meantime.
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The lines of the file without blanks, for finding "key=value".
    QList<QByteArray> lines() const { return text().replace(' ', "").split('\n'); }

private:
    // Must stay declared before m_path, whose initializer asks it for its path; members are built
    // in the order of their declaration. The directory and the file in it vanish with this object.
    QTemporaryDir m_dir;
    QString m_path;
};

// Keeps one entry for each call, so the length of the list tells how often something sounded.
// Tones of 440 Hz for 100 ms and 880 Hz for 50 ms would become the single entry "440/100 880/50",
// and a beep can't be mistaken for tones.
struct Recorder : SoundOutput {
    void beep() override { played.append(QStringLiteral("beep")); }
    void play(std::span<const Tone> tones) override
    {
        QStringList parts;
        for (const Tone &tone : tones)
            parts.append(QStringLiteral("%1/%2").arg(tone.frequencyHz).arg(tone.durationMs));
        played.append(parts.join(QLatin1Char(' ')));
    }
    QStringList played;
};

// Goes through a Recorder so that the expected text has the same form as the recorded one. A sound
// without tones gives an empty string, which soundsDiffer rules out.
QString tonesOf(Sounds::Sound sound)
{
    Recorder recorder;
    recorder.play(Sounds::tones(sound));
    return recorder.played.value(0);
}

} // namespace

// Most tests write a small file, let IniSettings read or change it, and then check both the value
// returned and the text left on disk. The text matters because the user may edit the file by hand,
// so comments, other keys and their spelling have to survive.
class TestIniSettings : public QObject {
    Q_OBJECT

private slots:
    void pulseIntervalFromFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("checkedCaption");
        QTest::addColumn<QByteArray>("storedLine"); // empty: the file is left as it was

        // 50 is below the lowest accepted value, so the default of 1000 is used and also written
        // back over the bad one.
        QTest::newRow("below 99") << QByteArray("[QX40]\niTurnOnOffInterval=50\n") << 1000 << QStringLiteral("1,0 &sec")
                                  << QByteArray("iTurnOnOffInterval=1000");
        QTest::newRow("above 9999") << QByteArray("[QX40]\niTurnOnOffInterval=10000\n") << 1000
                                    << QStringLiteral("1,0 &sec") << QByteArray("iTurnOnOffInterval=1000");
        // A missing key is added with the default, so the file states the interval in use from
        // then on.
        QTest::newRow("missing") << QByteArray("[QX40]\nfQX=1\n") << 1000 << QStringLiteral("1,0 &sec")
                                 << QByteArray("iTurnOnOffInterval=1000");
        // In range but not among the menu items, so the value gets a caption of its own. It is
        // accepted as it stands, and the comment line in front must remain.
        QTest::newRow("not listed") << QByteArray("; the radio on the bench\n[QX40]\niTurnOnOffInterval=1234\n") << 1234
                                    << QStringLiteral("1234 msec") << QByteArray();
        // 99 and 9999 are themselves accepted; 10000 in the row "above 9999" is not.
        QTest::newRow("lowest") << QByteArray("[QX40]\niTurnOnOffInterval=99\n") << 99 << QStringLiteral("99 msec")
                                << QByteArray();
        QTest::newRow("highest") << QByteArray("[QX40]\niTurnOnOffInterval=9999\n") << 9999
                                 << QStringLiteral("9999 msec") << QByteArray();
        QTest::newRow("listed, already stored") << QByteArray("; kept\n[QX40]\niTurnOnOffInterval=1500\n") << 1500
                                                << QStringLiteral("1,5 sec") << QByteArray();
        // The number 950 is valid, but its text in the file differs from the normal form, so the
        // line is rewritten. Compare the row before, where the stored 1500 already matches and
        // nothing is touched.
        QTest::newRow("leading zero") << QByteArray("[QX40]\niTurnOnOffInterval=0950\n") << 950
                                      << QStringLiteral("950 msec") << QByteArray("iTurnOnOffInterval=950");
        // QSettings reads a value with a comma as a list; the number is what leads it.
        QTest::newRow("comma") << QByteArray("[QX40]\niTurnOnOffInterval=500,7\n") << 500 << QStringLiteral("&500 msec")
                               << QByteArray("iTurnOnOffInterval=500");
        // The digits in front count and the rest is dropped: "300 ms" is read as 300 and stored as
        // 300.
        QTest::newRow("trailing text") << QByteArray("[QX40]\niTurnOnOffInterval=300 ms\n") << 300
                                       << QStringLiteral("&300 msec") << QByteArray("iTurnOnOffInterval=300");
        // Section and key are found regardless of case. The key keeps the spelling it has in the
        // file; the leading zero is there to force the rewrite that shows this.
        QTest::newRow("other case") << QByteArray("[qx40]\nITURNONOFFINTERVAL=0200\n") << 200
                                    << QStringLiteral("&200 msec") << QByteArray("ITURNONOFFINTERVAL=200");
    }

    void pulseIntervalFromFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, interval);
        QFETCH(QString, checkedCaption);
        QFETCH(QByteArray, storedLine);
        const IniFile file(ini);
        const IniSettings settings(file.path());

        // The two calls are used as a pair: the first reads the number, the second picks the menu
        // entry and brings the file into line with it.
        const PulseIntervalChoice choice = settings.SetPulseInterval(settings.readTurnOnOffInterval());

        QCOMPARE(choice.iTurnOnOffInterval, interval);
        // A value outside the menu brings its own caption; otherwise checkedItem is the index of
        // the entry in PulseMenuItems.
        const QString caption = choice.isOther() ? choice.otherCaption
                                                 : QString::fromLatin1(PulseMenuItems.at(choice.checkedItem).caption);
        QCOMPARE(caption, checkedCaption);
        if (storedLine.isEmpty()) {
            // Compared byte for byte, so a rewrite that only moved or reformatted something would
            // fail too.
            QCOMPARE(file.text(), ini);
        } else {
            QVERIFY2(file.lines().contains(storedLine), file.text().constData());
            // For "iTurnOnOffInterval=1000" this is "iturnonoffinterval"; lower case lets the
            // count below also find a second key in another spelling.
            const QByteArray key = storedLine.left(storedLine.indexOf('=')).toLower();
            // The old line has to be replaced in place. A new key added beside it would leave two
            // values for one setting.
            QCOMPARE(file.text().toLower().count(key), 1);
        }
    }

    void pulseIntervalFromMenuKeepsOtherKeys()
    {
        const IniFile file("[QX40]\niPortNo=3\nfQX=1\niTurnOnOffInterval=1000\n[Other]\nkey=a value\n");
        const IniSettings settings(file.path());

        const PulseIntervalChoice choice = settings.SetPulseInterval(300);

        QCOMPARE(choice.iTurnOnOffInterval, 300);
        QCOMPARE(PulseMenuItems.at(choice.checkedItem).value, 300);
        // Read again from the settings rather than taken from the returned choice, to show that
        // 300 was stored.
        QCOMPARE(settings.readTurnOnOffInterval(), 300);
        QVERIFY(settings.ReadIniFlags().fQX);
        // The number 3 is turned into a name by the same function that the settings offer, so the
        // check holds on each platform.
        QCOMPARE(settings.portName(QString()), IniSettings::serialPortName(3));
        // lines() removes all blanks, also those inside a value, hence "avalue" for "a value".
        QVERIFY(file.lines().contains("key=avalue"));
    }

    void switches_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("set"); // the switches set, in the order of IniFlags
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("all on") << QByteArray("[QX40]\nfErrorSound1=1\nfAttenSound1=1\nfSirenSound1=1\n"
                                              "fClickSound1=1\nfQX=1\n")
                                << QStringLiteral("error atten siren click qx");
        // Any number other than 0 switches on, negative ones included, and of "2,0" the leading 2
        // counts. The two keys left out stay off.
        QTest::newRow("non-zero values") << QByteArray("[QX40]\nfErrorSound1=-1\nfSirenSound1=2,0\nfQX=7\n")
                                         << QStringLiteral("error siren qx");
        // Text without a number and an empty value count as 0, so "yes" does not switch the sound
        // on.
        QTest::newRow("zero and text") << QByteArray("[QX40]\nfErrorSound1=0\nfAttenSound1=yes\nfQX=\n") << QString();
        QTest::newRow("other case") << QByteArray("[qx40]\nfclicksound1=1\nFQX=1\n") << QStringLiteral("click qx");
        // The key under the other section has the right name but must not be taken for the one
        // under QX40.
        QTest::newRow("other section") << QByteArray("[QX50]\nfErrorSound1=1\n[QX40]\nfAttenSound1=1\n")
                                       << QStringLiteral("atten");
    }

    void switches()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, set);
        const IniFile file(ini);

        const IniFlags flags = IniSettings(file.path()).ReadIniFlags();

        // The names of all set switches are joined in a fixed order, so a switch that is on by
        // mistake fails the comparison just as a missing one does.
        QStringList found;
        if (flags.fErrorSound1)
            found << QStringLiteral("error");
        if (flags.fAttenSound1)
            found << QStringLiteral("atten");
        if (flags.fSirenSound1)
            found << QStringLiteral("siren");
        if (flags.fClickSound1)
            found << QStringLiteral("click");
        if (flags.fQX)
            found << QStringLiteral("qx");
        QCOMPARE(found.join(QLatin1Char(' ')), set);
    }

    // The backup before every write is on unless the key switches it off.
    void backupBeforeWrite_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("on");
        // Here a missing key means on, the opposite of the switches in IniFlags, which are off
        // unless set.
        QTest::newRow("missing") << QByteArray("[QX40]\nfQX=1\n") << true;
        QTest::newRow("off") << QByteArray("[QX40]\nfBackupBeforeWrite=0\n") << false;
        QTest::newRow("on") << QByteArray("[QX40]\nfBackupBeforeWrite=1\n") << true;
        QTest::newRow("other case") << QByteArray("[qx40]\nFBACKUPBEFOREWRITE=0\n") << false;
        // The 0 stands in a foreign section, so the key counts as missing and the default applies.
        QTest::newRow("other section") << QByteArray("[QX50]\nfBackupBeforeWrite=0\n") << true;
    }

    void backupBeforeWrite()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, on);
        const IniFile file(ini);
        QCOMPARE(IniSettings(file.path()).readBackupBeforeWrite(), on);
    }

    void missingFileGivesDefaults()
    {
        const IniFile file({}, false);
        const IniSettings settings(file.path());

        QCOMPARE(settings.readTurnOnOffInterval(), 1000);
        // Without a stored port the name passed in comes back unchanged.
        QCOMPARE(settings.portName(Port2), Port2);
        const IniFlags flags = settings.ReadIniFlags();
        QVERIFY(!flags.fErrorSound1 && !flags.fAttenSound1 && !flags.fSirenSound1 && !flags.fClickSound1);
        QVERIFY(!flags.fQX);
        // Comes after all the reads, because reading alone must not create the file.
        QVERIFY(!QFile::exists(file.path()));
    }

    void portName_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("port");
        // The fallback handed to portName(). Getting it back means that the file named no usable
        // port.
        const QString current = QStringLiteral("current");
        QTest::newRow("port 1") << QByteArray("[QX40]\niPortNo=1\n") << Port1;
        QTest::newRow("port 4") << QByteArray("[QX40]\niPortNo=4\n") << Port4;
        QTest::newRow("port 0") << QByteArray("[QX40]\niPortNo=0\n") << current;
        // Valid numbers run from 1 to 4, so 0 and 5 are treated like a missing key and not moved
        // to the nearest port.
        QTest::newRow("port 5") << QByteArray("[QX40]\niPortNo=5\n") << current;
        QTest::newRow("no port") << QByteArray("[QX40]\nfQX=1\n") << current;
        QTest::newRow("name wins") << QByteArray("[QX40]\niPortNo=1\nsPortName=/dev/ttyUSB0\n")
                                   << QStringLiteral("/dev/ttyUSB0");
        QTest::newRow("rfc2217") << QByteArray("[QX40]\nsPortName=rfc2217://127.0.0.1:2217\n")
                                 << QStringLiteral("rfc2217://127.0.0.1:2217");
        // Blanks around the equals sign and after the value are not part of the name.
        QTest::newRow("sim") << QByteArray("[QX40]\nsPortName = sim \n") << QStringLiteral("sim");
        // An empty name doesn't take precedence as a filled one does in "name wins", so the number
        // still decides.
        QTest::newRow("empty name") << QByteArray("[QX40]\niPortNo=4\nsPortName=\n") << Port4;
    }

    void portName()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, port);
        const IniFile file(ini);

        QCOMPARE(IniSettings(file.path()).portName(QStringLiteral("current")), port);
    }

    void writePortName_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QByteArray>("portNoLine"); // empty: no iPortNo in the file
        QTest::addColumn<bool>("hasPortName");
        // The old name has to go when a numbered port is stored: a name wins over a number, so
        // "sim" would otherwise hide the new iPortNo=2.
        QTest::newRow("serial port replaces a name")
            << QByteArray("[QX40]\niPortNo=3\nsPortName=sim\n") << Port2 << QByteArray("iPortNo=2") << false;
        // This device has no number. The old iPortNo may stay, since the name added beside it wins
        // when the file is read.
        QTest::newRow("name keeps the number")
            << QByteArray("[QX40]\niPortNo=3\n") << QStringLiteral("/dev/ttyUSB0") << QByteArray("iPortNo=3") << true;
        QTest::newRow("rfc2217 into an empty file")
            << QByteArray() << QStringLiteral("rfc2217://[::1]:4000") << QByteArray() << true;
        // Backslashes and commas have a meaning of their own in the files QSettings writes, so
        // this path must be stored in a form that reads back unchanged.
        QTest::newRow("backslashes and a comma")
            << QByteArray("[QX40]\n") << QStringLiteral("sim:C:\\radios\\qx40,a.bin") << QByteArray() << true;
    }

    void writePortName()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, port);
        QFETCH(QByteArray, portNoLine);
        QFETCH(bool, hasPortName);
        const IniFile file(ini);

        QVERIFY(IniSettings(file.path()).writePortName(port));

        // A new IniSettings object does the reading, so the name doesn't depend on anything the
        // writing object may have kept.
        QCOMPARE(IniSettings(file.path()).portName(QStringLiteral("current")), port);
        if (!portNoLine.isEmpty())
            QVERIFY2(file.lines().contains(portNoLine), file.text().constData());
        // Checks both directions: the number is there when expected and absent when not, as with a
        // named port in an empty file.
        QCOMPARE(file.text().contains("iPortNo"), !portNoLine.isEmpty());
        QCOMPARE(file.text().contains("sPortName"), hasPortName);
    }

    void sounds_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("sound");
        QTest::addColumn<bool>("tones");
        // An empty file is enough for this, since missing switches count as off.
        const QByteArray allOff;
        const QByteArray allOn("[QX40]\nfErrorSound1=1\nfAttenSound1=1\nfSirenSound1=1\nfClickSound1=1\n");
        using Sound = Sounds::Sound;
        QTest::newRow("error off") << allOff << int(Sound::Error) << false;
        QTest::newRow("error on") << allOn << int(Sound::Error) << true;
        QTest::newRow("attention off") << allOff << int(Sound::Attention) << false;
        QTest::newRow("attention on") << allOn << int(Sound::Attention) << true;
        QTest::newRow("siren off") << allOff << int(Sound::Siren) << false;
        QTest::newRow("siren on") << allOn << int(Sound::Siren) << true;
        QTest::newRow("click off") << allOff << int(Sound::Click) << false;
        QTest::newRow("click on") << allOn << int(Sound::Click) << true;
        // Each switch belongs to its own sound.
        QTest::newRow("error, only attention on")
            << QByteArray("[QX40]\nfAttenSound1=1\n") << int(Sound::Error) << false;
        QTest::newRow("attention, only attention on")
            << QByteArray("[QX40]\nfAttenSound1=1\n") << int(Sound::Attention) << true;
        // The neighbouring switch is on while the one for this sound is not. A mix-up between
        // siren and click would pass the rows with all switches on or all off and is caught only
        // by this row and the next.
        QTest::newRow("siren, only click on") << QByteArray("[QX40]\nfClickSound1=1\n") << int(Sound::Siren) << false;
        QTest::newRow("click, only siren on") << QByteArray("[QX40]\nfSirenSound1=1\n") << int(Sound::Click) << false;
    }

    void sounds()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, sound);
        QFETCH(bool, tones);
        const IniFile file(ini);
        Recorder recorder;
        Sounds sounds(recorder, IniSettings(file.path()).ReadIniFlags());

        sounds.play(Sounds::Sound(sound));

        // A list of exactly one entry: a sound that is switched off becomes a plain beep rather
        // than silence, and one that is switched on plays its tones without a beep. The expected
        // tones come from Sounds::tones, so this checks the choice and not the notes.
        QCOMPARE(recorder.played, QStringList { tones ? tonesOf(Sounds::Sound(sound)) : QStringLiteral("beep") });
    }

    void soundsDiffer()
    {
        const QStringList all { tonesOf(Sounds::Sound::Error), tonesOf(Sounds::Sound::Attention),
            tonesOf(Sounds::Sound::Siren), tonesOf(Sounds::Sound::Click) };
        // A set drops duplicates, so it has four members only if no two sounds share the same
        // tones.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 4);
        // Needed besides the count, because one sound without tones would still differ from the
        // other three.
        QVERIFY(!all.contains(QString()));
    }

    void terminalBellStaysOutOfFiles()
    {
        // A temporary file stands in for output that has been redirected and is no terminal.
        std::FILE *out = std::tmpfile();
        QVERIFY(out);
        TerminalBell bell(out);

        bell.beep();
        bell.play(Sounds::tones(Sounds::Sound::Siren));

        // The position also counts bytes still in the stream's buffer, so 0 means that nothing was
        // written, without a flush before the check.
        QCOMPARE(std::ftell(out), 0L);
        std::fclose(out);
    }
};

QTEST_GUILESS_MAIN(TestIniSettings)
#include "tst_inisettings.moc"
