// SPDX-License-Identifier: GPL-3.0-or-later
#include "CancelFont.h"

#include "EepromImages.h"
#include "WindowSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Text {
constexpr const char *Caption = "Corvane";
constexpr const char *Message = "Please wait while Corvane checks for error positions ....";
constexpr const char *Cancel = "Cancel";
} // namespace Text
} // namespace

// fUserBreak is kept as a reference, so the caller's variable has to outlive the dialog.
CancelFont::CancelFont(bool &fUserBreak, QWidget *parent)
    : QDialog(parent), m_fUserBreak(fUserBreak), lblCancelMsg(new QLabel(QLatin1String(Text::Message), this)),
      picProgress(new QProgressBar(this)), cmdCancel(new QPushButton(QLatin1String(Text::Cancel), this))
{
    setObjectName(QStringLiteral("CancelFont"));
    setWindowTitle(QLatin1String(Text::Caption));
    lblCancelMsg->setObjectName(QStringLiteral("lblCancelMsg"));
    picProgress->setObjectName(QStringLiteral("picProgress"));
    // The top value belongs to the last address, not to the size: with 512 addresses it would be 3
    // * 511 = 1533.
    picProgress->setRange(0, ProgressPerAddress * (EepromImages::EepSize - 1));
    picProgress->setValue(0);
    picProgress->setTextVisible(false);
    picProgress->setMinimumWidth(360);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // QDialog would otherwise let Enter press this button and so break off the comparison.
    cmdCancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCancelMsg);
    layout->addWidget(picProgress);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &CancelFont::reject);

    m_fUserBreak = false;
    centreOnScreen(this);
}

void CancelFont::setProgress(int value) { picProgress->setValue(value); }

void CancelFont::reject()
{
    // Esc and the window's close box arrive here as the button does. The flag is set before the
    // base class hides the dialog and emits its signals, so their receivers already find it set.
    m_fUserBreak = true;
    QDialog::reject();
}
