// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChannelRow.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace TelegramEditorSupport {
class HelpPanel;
}
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class RecordNavigator;

// The channel editor "Channel Setup": the channel table of the current setup with its band,
// sub-band and raster, the call-forward channel (stored as channel 100), and the buttons that
// open the scan editor and the extended tone editors. Every change goes straight to the
// database, inside the transaction that the opener began; closing the window ends it through
// commitChange with the editor's changed flag.
class frmChannel : public QWidget {
    Q_OBJECT

public:
    frmChannel(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent = nullptr);
    ~frmChannel() override;

    // Reads the setup (converting an old "VHF" record), fills the list and shows the first
    // channel. False when the setup has no channel row: the window is then unusable.
    bool load();

    // The number a frequency box holds; nothing when it is empty. A partly filled box is invalid.
    enum class Entry { Empty, Invalid, Value };
    static Entry readMask(const QString &displayText, double &kHz);

    bool isChanged() const { return m_changed; }
    int scanChannelCount() const { return m_scanCount; }

    // Run when the window closes: ends the editor's transaction (CommitChange).
    std::function<void(bool &changed)> commitChange;
    // Run when the window closes, after commitChange: the opener shows the stored values.
    std::function<void()> closed;
    // Opens the scan editor; cmdScan stays disabled without it.
    std::function<void()> openScanEditor;
    // Opens the extended tone editors of a stored channel number (100: the call-forward
    // channel's transmit setup); the extended controls stay disabled without it.
    std::function<void(int channel)> openExtendedEditors;
    // "Export CSV ..." and "Import CSV ...": the channel table into a CSV file and from one.
    std::function<void()> exportCsv;
    std::function<void()> importCsv;
    // Closes the extended editors and the scan editor when the window closes.
    std::function<void()> closeSubEditors;
    // Reports a database error of a routine (ShowRunTimeError).
    std::function<void(const QString &routine, const QString &number, const QString &text)> runTimeError;

    // The actions of the buttons.
    void ChFillList();
    void NewChannel();
    void ChangeChannel();
    void SaveChannel();
    void DeleteChannel();
    void UpdateCallForward();
    void chooseBand();
    void chooseRaster(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The band fields of the setup's List row.
    struct BandFields {
        QString lastName;
        QString firstName;
        QString radioType;
        std::optional<double> lowerMHz;
        std::optional<double> upperMHz;
        std::optional<double> rasterKHz;
    };

    void buildControls();
    void installHelpTips();
    void connectControls();

    bool readBand();
    void showBand();
    bool readRows();
    void showRow(const ChannelRow *row);
    void showChannel(int channel);
    const ChannelRow *rowOf(int channel) const;
    int selectedNumber() const;
    void selectNumber(int number);
    void lineClicked();
    void lineDoubleClicked();
    void followData1(int position);

    bool checkFrequency(QLineEdit *box);
    bool inBand(double kHz) const;
    // The band the sub-bands of a stored channel are reckoned in.
    SetupFields::Band band() const;
    void spinFrequency(QLineEdit *box, int direction);
    void spinChannel(int direction);
    bool storeChannel(int channel);
    void storeBand(const QString &typeName);
    void updateBandControls();
    void showCallForward();
    void updateCallForwardButton();
    void markChanged() { m_changed = true; }

    bool guarded(const char *routine, const std::function<void()> &action);

    SetupDatabase &m_database;
    UserDialogs &m_dialogs;
    qint64 m_setupId;

    BandFields m_band;
    QList<ChannelRow> m_rows; // the radio channels in channel order
    std::optional<ChannelRow> m_callForward;
    bool m_changed = false;
    int m_scanCount = 0;
    bool m_checking = false;
    bool m_showingBand = false;

    RecordNavigator *dataList = nullptr;
    RecordNavigator *Data1 = nullptr;
    QListWidget *outChannel = nullptr;
    QButtonGroup *m_typeGroup = nullptr;
    QButtonGroup *m_subTypeGroup = nullptr;
    QButtonGroup *m_rasterGroup = nullptr;
    QButtonGroup *m_inhibitGroup = nullptr;
    QList<QRadioButton *> optRadioType;
    QList<QRadioButton *> optRadioSubType;
    QList<QRadioButton *> optRaster;
    QList<QLineEdit *> mskChannelRange;
    QLineEdit *mskChannelRaster = nullptr;
    QLineEdit *mskChannelNo = nullptr;
    QList<QLineEdit *> mskChannelInput;
    QRadioButton *optNone = nullptr;
    QRadioButton *optCarrier = nullptr;
    QRadioButton *optTone = nullptr;
    QCheckBox *chkDuplex = nullptr;
    QCheckBox *chkScan = nullptr;
    QCheckBox *chkChExt = nullptr;
    QPushButton *cmdNewChannel = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdAddChForward = nullptr;
    QPushButton *cmdScan = nullptr;
    QPushButton *cmdExit = nullptr;
    TelegramEditorSupport::HelpPanel *panHelpTip = nullptr;
};
