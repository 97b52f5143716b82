// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TelegramEditorWindow.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;

// The receive editor "Rx Standard Setup.": the three receive telegram sets in the current
// setup's List row (navigator dataRx1). Software versions from 10 on show the display-position
// check boxes of each set in place of the acknowledge length. Closing it after a call telegram
// changed rewrites the transmit identities of those sets and, for set 1, the display identity.
class frmRx1 : public TelegramEditorWindow {
    Q_OBJECT

public:
    static constexpr int SetCount = 3;
    static constexpr int TonePositions = 8;
    // The first software version that shows the display positions of the receive calls.
    static constexpr int DisplayPositionVersion = 10;

    frmRx1(
        SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int softwareVersion, QWidget *parent = nullptr);

    // Reads the List row of the setup.
    bool load() { return refresh(); }

    // The display identity a call of transmit telegram (with tones tones, at most 8) shows
    // for the receive call telegram rxCall: the digits of rxCall at the positions where the
    // transmit telegram holds F or X, an E standing for the digit before it.
    static QString displayIdentity(const QString &transmit, int tones, const QString &rxCall);

protected:
    void rowReverted() override;
    void showRow(const FieldValues &row) override;
    void closing() override;

private:
    struct SetControls {
        QLineEdit *callLength;
        QLineEdit *call;
        QLineEdit *ackLength;
        QLineEdit *ack;
        QLineEdit *pause;
        QLineEdit *frequency;
        QLineEdit *ringLevel;
        QLineEdit *ringNumber;
        QCheckBox *speakerOpen;
        QCheckBox *externAlarm;
        QCheckBox *callForward;
        QCheckBox *callIdPause;
        QGroupBox *display;
        QCheckBox *positions[TonePositions];
    };

    QGroupBox *buildSet(int i);
    void leaveCall(int i);
    void leaveAck(int i);
    static void limitPause(QLineEdit *box);
    void spinPause(int i, int step);
    void setDefaults(int i);
    void rewriteTransmitIdentities();

    int m_softwareVersion;
    SetControls m_sets[SetCount] {};
    bool m_callChanged[SetCount] {};
};
