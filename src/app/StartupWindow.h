// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The start-up window (INITFORM): shown without waiting while the program opens its database,
// closed when the main window is ready.
class StartupWindow : public QWidget {
    Q_OBJECT

public:
    explicit StartupWindow(QWidget *parent = nullptr);
};
