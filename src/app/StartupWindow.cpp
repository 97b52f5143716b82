// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartupWindow.h"

#include "MainWindowTexts.h"

#include <QLabel>
#include <QVBoxLayout>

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
}
