// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSelectBand.h"

#include "SerialLine.h"
#include "WindowSupport.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char *Caption = "Select";
constexpr const char *Cancel = "&Cancel";

// The band buttons and the command character each sends.
struct Band {
    const char *name;
    const char *caption;
    char command;
};
constexpr Band Bands[] = {
    { "cmdVHFL", "&VHF (4m)", '4' },
    { "cmdVHF", "&VHF 1 (2m)", '2' },
    { "cmdUHF", "&UHF (1m)", '1' },
    { "Command1", "&UHF 1 (70cm)", '7' },
};

} // namespace

// The line is kept as a plain pointer and may be null. It must outlive the dialog, because send()
// uses it at the click.
frmSelectBand::frmSelectBand(SerialLine *line, QWidget *parent) : QDialog(parent), m_line(line)
{
    setObjectName(QStringLiteral("frmSelectBand"));
    setWindowTitle(QString::fromLatin1(Caption));
    // Read once: a line opened later leaves these buttons disabled until a new dialog is built.
    const bool open = m_line && m_line->isOpen();
    auto *layout = new QVBoxLayout(this);
    for (const Band &band : Bands) {
        auto *button = new QPushButton(QString::fromLatin1(band.caption));
        button->setObjectName(QString::fromLatin1(band.name));
        button->setEnabled(open);
        const char command = band.command;
        connect(button, &QPushButton::clicked, this, [this, command] { send(command); });
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    auto *cancel = new QPushButton(QString::fromLatin1(Cancel));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    centreOnScreen(this);
}

void frmSelectBand::send(char command)
{
    // Checked again because the line may have closed since the buttons were built. The dialog is
    // accepted either way, so Accepted does not prove that a command was sent.
    if (m_line && m_line->isOpen()) {
        // Cleared first, as clearing after the write could also drop input that answers the
        // command.
        m_line->clearInput();
        // One byte holding the character itself: '4' goes out as 0x34, not as 4.
        m_line->write(QByteArray(1, command));
    }
    accept();
}
