// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferProgress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// Shows how far a radio transfer has come and passes on the wish to cancel. It stays hidden until
// start() and hides again on finish(); Cancel only emits cancelRequested, so the owner has to stop
// the transfer and call finish().
TransferProgress::TransferProgress(QWidget *parent)
    : QWidget(parent), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("TransferProgress"));
    m_bar->setObjectName(QStringLiteral("prgTransfer"));
    m_bar->setRange(0, Records);
    m_bar->setFormat(QStringLiteral("Record %v of %m"));
    m_bar->setTextVisible(true);
    m_cancel->setObjectName(QStringLiteral("cmdCancelTransfer"));
    // In a dialog, Enter must not press Cancel by way of the automatic default button.
    m_cancel->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &TransferProgress::cancelRequested);
    hide();
}

void TransferProgress::start()
{
    m_bar->setValue(0);
    m_cancel->setEnabled(true);
    show();
}

// Bounded here because a progress bar ignores a value outside its range: 40 shows as 32.
void TransferProgress::showRecord(int record) { m_bar->setValue(qBound(0, record, Records)); }

void TransferProgress::finish() { hide(); }

int TransferProgress::record() const { return m_bar->value(); }
