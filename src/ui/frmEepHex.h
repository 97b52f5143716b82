// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class UserDialogs;

// The hex view "EEProm": the 512 bytes of the hex-view buffer gEepHex, one entry per byte in
// lstEepHex ("07 = 1F" with decimal indices, "0FF = 12" with hexadecimal ones). A selected byte
// is replaced by typing one or two hexadecimal digits into txtHex and pressing cmdReplaceHex (a
// single digit is the byte of its own value, "7" gives 07); cmdWriteToRadio, available once a
// byte was replaced, copies the entries into the buffer, asks for the write and hides the view.
class frmEepHex : public QWidget {
    Q_OBJECT

public:
    // portIsOpen tells whether a write can reach the radio.
    frmEepHex(UserDialogs &dialogs, std::function<bool()> portIsOpen, QWidget *parent = nullptr);

    // Loads the view with bytes: decimal indices, entry 0 selected, nothing replaced yet.
    void setBuffer(const EepromImages::Bytes &bytes);
    const EepromImages::Bytes &buffer() const { return gEepHex; }
    // While held (the radio cannot be written now), "Write" is unavailable.
    void setWriteHeld(bool held);
    // Read-only: the bytes are shown, neither replaced nor written (a kept image).
    void setReadOnly();

    // The text of entry index holding value, in the decimal or the hexadecimal index form.
    static QString entryText(int index, quint8 value, bool hexIndex);

signals:
    // The write of the buffer to the radio was asked for; the view is hidden.
    void writeRequested(const EepromImages::Bytes &bytes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RadioHex(int selected);
    void selectEntry(int index);
    void toggleIndexForm();
    void replaceHex();
    void writeToRadio();
    void updateWriteButton();

    UserDialogs &m_dialogs;
    std::function<bool()> m_portIsOpen;
    EepromImages::Bytes gEepHex {};
    EepromImages::Bytes m_entries {}; // the values the list shows, replacements included
    bool m_hexIndex = false;
    bool m_replaced = false; // a byte was replaced since the buffer was loaded
    bool m_writeHeld = false;

    QListWidget *lstEepHex;
    QLabel *Label3;
    QLineEdit *txtHex;
    QPushButton *cmdReplaceHex;
    QPushButton *cmdType;
    QPushButton *cmdWriteToRadio;
};
