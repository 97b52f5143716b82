// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QPushButton;

// The start-up window (INITFORM): shown without waiting while the program opens its database,
// closed when the main window is ready. While the program waits for a database server it offers
// Cancel (cmdCancel), which ends the start.
class StartupWindow : public QWidget {
    Q_OBJECT

public:
    explicit StartupWindow(QWidget *parent = nullptr);
    void offerCancel(bool offered);

signals:
    void cancelled();

private:
    QPushButton *m_cancel = nullptr;
};
