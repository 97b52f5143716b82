// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupWindow.h"

#include "MainWindowTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a small splash window that stays on top, with a caption, a text and a Cancel button that
// is hidden until offerCancel(true). A click on Cancel only emits cancelled(): the window neither
// closes itself nor stops anything, so the caller has to act on the signal.
StartupWindow::StartupWindow(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("INITFORM"));
    auto *caption = new QLabel(QLatin1String(MainWindowTexts::Caption), this);
    QFont large = caption->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    large.setBold(true);
    caption->setFont(large);
    auto *text = new QLabel(QLatin1String(MainWindowTexts::StartupText), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(caption, 0, Qt::AlignCenter);
    layout->addWidget(text, 0, Qt::AlignCenter);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->hide();
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    connect(m_cancel, &QPushButton::clicked, this, &StartupWindow::cancelled);
}

void StartupWindow::offerCancel(bool offered)
{
    m_cancel->setVisible(offered);
    // A hidden button takes no room in the layout, so the window size has to follow each change.
    adjustSize();
}
