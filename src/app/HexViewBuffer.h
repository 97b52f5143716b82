// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QObject>
#include <QPointer>

#include <functional>

class frmCorvane;
class frmEepHex;

// The hex-view buffer of "&Options": its view frmEepHex, a new one for each new buffer, filled
// by a read of the radio or by the build of the current setup, and the bytes that the view
// asks to be written into the radio.
class HexViewBuffer : public QObject {
    Q_OBJECT

public:
    // portIsOpen: the view's write may go to the radio; writeHeld: a new view holds its write.
    HexViewBuffer(
        frmCorvane &window, std::function<bool()> portIsOpen, std::function<bool()> writeHeld, QObject *parent);

    // "&Show Buffer": the view, opened or raised.
    void show();
    // A new view with these bytes.
    void showBytes(const EepromImages::Bytes &bytes);
    // "&Write to buffer": the current setup's image, built in the window's images.
    void fillFromSetup();
    void setWriteHeld(bool held);
    // The bytes of the view's last write request.
    const EepromImages::Bytes &toWrite() const { return m_toWrite; }

signals:
    void writeRequested();

private:
    frmEepHex *view();
    void closeView();

    frmCorvane &m_window;
    std::function<bool()> m_portIsOpen;
    std::function<bool()> m_writeHeld;
    EepromImages::Bytes m_toWrite {};
    QPointer<frmEepHex> m_view;
};
