// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SerialLine.h"
#include "UserDialogs.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QListWidget;

// The port settings dialog: the port (one of the serial ports 1 to 4, a port this computer
// lists, the simulated radio or a network port, or any device name typed in), the baud rate,
// data bits, stop bits, parity, handshaking and echo. OK hands the choice to the window, which
// applies it; when that fails the error is shown and the dialog stays open.
class TERMSET : public QDialog {
    Q_OBJECT

public:
    struct Choice {
        QString portName;
        SerialLine::Settings settings;
        bool echo = false;
    };

    // A port offered in the list: its name and what it is.
    struct PortEntry {
        QString name;
        QString description;
    };

    // Applies a choice; an empty text when it worked, else the error to show.
    using Apply = std::function<QString(const Choice &)>;

    static constexpr const char *Caption = "Port Settings";

    TERMSET(const Choice &current, const QList<PortEntry> &ports, UserDialogs &dialogs, Apply apply,
        QWidget *parent = nullptr);

    Choice choice() const;

public slots:
    void accept() override;

private:
    void buildControls(const QList<PortEntry> &ports);
    void showChoice(const Choice &choice);
    void followPortName(const QString &name);

    UserDialogs &m_dialogs;
    Apply m_apply;
    QButtonGroup *m_port = nullptr;
    QButtonGroup *m_baud = nullptr;
    QButtonGroup *m_data = nullptr;
    QButtonGroup *m_stop = nullptr;
    QButtonGroup *m_parity = nullptr;
    QButtonGroup *m_flow = nullptr;
    QButtonGroup *m_echo = nullptr;
    QListWidget *lstPorts = nullptr;
    QLineEdit *txtPortName = nullptr;
};
