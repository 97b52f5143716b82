// SPDX-License-Identifier: GPL-3.0-or-later
#include "HexViewBuffer.h"

#include "SetupBuild.h"
#include "frmCorvane.h"
#include "frmEepHex.h"

// Keeps at most one current hex view and makes a new one when a new buffer is to be shown. The
// view is created on demand and its write request connected then; showBytes and fillFromSetup
// first drop the old view, then fill and show the new one. Write requests pass their bytes through
// m_toWrite to whoever receives writeRequested.
HexViewBuffer::HexViewBuffer(
    frmCorvane &window, std::function<bool()> portIsOpen, std::function<bool()> writeHeld, QObject *parent)
    : QObject(parent), m_window(window), m_portIsOpen(std::move(portIsOpen)), m_writeHeld(std::move(writeHeld))
{
}

frmEepHex *HexViewBuffer::view()
{
    if (!m_view) {
        m_view = new frmEepHex(m_window.dialogs(), m_portIsOpen, &m_window);
        m_view->setWindowFlag(Qt::Window);
        m_view->setAttribute(Qt::WA_DeleteOnClose);
        m_view->setWriteHeld(m_writeHeld());
        connect(m_view, &frmEepHex::writeRequested, this, [this](const EepromImages::Bytes &bytes) {
            // Stored before the signal goes out, so that a receiver finds these bytes in
            // toWrite().
            m_toWrite = bytes;
            emit writeRequested();
        });
    }
    m_window.registerWindow(m_view);
    return m_view;
}

// The view goes when it closes; a new one shows the new buffer.
void HexViewBuffer::closeView()
{
    if (m_view)
        m_view->close();
    // A view closed with WA_DeleteOnClose is freed later, so the pointer is cleared here;
    // otherwise view() could hand out the closing one.
    m_view = nullptr;
}

void HexViewBuffer::show()
{
    frmEepHex *shown = view();
    shown->show();
    shown->raise();
}

void HexViewBuffer::showBytes(const EepromImages::Bytes &bytes)
{
    closeView();
    view()->setBuffer(bytes);
    show();
}

void HexViewBuffer::fillFromSetup()
{
    m_window.BeginRadioOp();
    closeView();
    SetupBuild build(m_window.database(), m_window.images(), m_window.dialogs(), m_window.state().gCurrentId);
    build.unloadEditors = [this] { m_window.UnloadEditors(); };
    // With ID 0 the && stops before the build; EndRadioOp below still runs, to match BeginRadioOp.
    const bool built = m_window.state().gCurrentId != 0 && build.EEPromData();
    if (built) {
        view()->setBuffer(m_window.images().EepStaging);
        show();
    }
    m_window.EndRadioOp();
}

void HexViewBuffer::setWriteHeld(bool held)
{
    if (m_view)
        m_view->setWriteHeld(held);
}
