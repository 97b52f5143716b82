// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommLog.h"
#include "DesktopSound.h"
#include "ImageArchive.h"
#include "MessageTrail.h"
#include "RadioCommandRunner.h"
#include "RadioCommandTable.h"
#include "RadioOperations.h"
#include "RadioPort.h"
#include "RadioProtocol.h"
#include "SerialLine.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class frmCorvane;
class HexViewBuffer;
class RadioSession;
class TransferProgress;
struct MainWindowControls;

// The radio in the main window: the port ("&Port" with "&Open" and "&Settings ..."), the radio
// button cmdTarget and the "&Radio" menu with every radio command, cmdRead and cmdWrite, the
// pulse-interval menu, the communications log with its traffic box Term, the hex-view buffer
// items of "&Options", Timer1 with its tags, a progress bar with Cancel while a command runs,
// and the radio's part of the shutdown. One radio command runs at a time.
class RadioFeature : public QObject {
    Q_OBJECT

public:
    using LineFactory = RadioPort::LineFactory;

    struct Timings {
        RadioOperations::Timings radio;
        RadioProtocol::Deadlines deadlines;
        int drainMs = 5000; // for the output to drain at shutdown
        int drainRetryMs = 10000; // each further wait after Retry
        int powerOnCheckMs = 1000; // from power-on to the check of the radio's output
    };

    // Timer1's tags: what its next tick does.
    static constexpr const char *TagProperty = "Tag";
    static constexpr const char *PowerOnCheckTag = "ERASE";
    static constexpr const char *HexWriteTag = "RadioWrite";

    explicit RadioFeature(frmCorvane &window);

    // The feature of a window, null when it has none.
    static RadioFeature *of(frmCorvane &window);

    void setLineFactory(LineFactory factory) { m_port.setLineFactory(std::move(factory)); }
    // The port this run opens instead of the one "ostrand.ini" names, until the settings
    // dialog chooses another.
    void setPortOverride(const QString &portName) { m_port.setOverride(portName); }
    void setTimings(const Timings &timings);
    void setLogFileChooser(CommLog::FileChooser chooser) { m_chooseLogFile = std::move(chooser); }

    bool fPortIsOpen() const;
    bool isRadioOn() const;
    bool isRunning() const { return m_running; }
    // The port the next open uses when no override and no INI key names one.
    QString currentPort() const { return m_port.current(); }
    const SerialLine::Settings &lineSettings() const { return m_port.settings(); }
    // The radio behind the port: its line, protocol and commands, its log, images and flags.
    RadioSession &session() const { return *m_session; }
    CommLog &log();
    int pulseInterval() const;

    // The commands.
    void portOpenCommand();
    void cmdTargetClicked();
    void ToggleRadio();
    void portSettings();
    void SetPulseInterval(int n);
    void readToBuffer();
    // The images kept from radios.
    ImageArchive &archive() { return m_runner->archive(); }
    // Runs a radio command on the open port, as the menu's commands run (progress, Cancel).
    void runRadioCommand(const std::function<void()> &command) { runCommand(command); }
    // Writes a kept image back into the radio (a radio command of its own).
    bool restoreImage(qint64 imageId);

signals:
    // A radio command ended (its images are kept and its row is in the radio log).
    void commandEnded();
    // The port, the radio or a running command changed what may run.
    void controlsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Control: a QAction or a button.
    template<class Control> void provideUserCommand(Control *control, const std::function<void()> &run);
    void wireControls();
    void wireRadioMenu();
    void wireOptions();

    void followLine(SerialLine &line);
    bool openLine();
    void closePort();
    void runCommand(const std::function<void()> &command, bool transfer = true);
    void runTableCommand(RadioCommandTable::Id id);
    void onTimer1();
    void startTimer1(const char *tag, int intervalMs);
    void onRadioOnChanged(bool on);
    void updateControls();
    void showTerm(bool open);
    bool shutDown();
    bool drainOutput();

    frmCorvane &m_window;
    const MainWindowControls &m_controls;
    QString m_iniPath;
    CommLog::FileChooser m_chooseLogFile;
    Timings m_timings;

    DesktopSound m_soundOutput;
    MessageTrail m_trail; // the window's dialogs, as the radio session shows them
    // A child of this feature: it goes after the connections to the feature are cut, so that
    // closing its line at the end calls nothing here.
    RadioSession *m_session;
    RadioPort m_port;
    std::unique_ptr<RadioCommandRunner> m_runner;
    bool m_running = false;
    HexViewBuffer *m_hexBuffer; // a child of this feature
    TransferProgress *m_progress;
    QSize m_sizeWithoutTerm;
};

// Connects the radio to the controls and menus of the window.
RadioFeature &installRadioFeature(frmCorvane &window);
