// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupDatabase.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The wait for the database's write lock that another seat holds (object name "LockWaitDialog"): who
// holds it and how long this seat has waited (lblLockWait), and cmdCancel, which gives the wait
// up. The program's windows stay alive meanwhile; the wait ends by itself after the busy timeout.
class LockWaitDialog : public QDialog, public LockWait {
    Q_OBJECT

public:
    explicit LockWaitDialog(QWidget *parent = nullptr);

    bool stillWaiting(const QString &holder, qint64 waitedMs) override;
    void ended() override;

public slots:
    void reject() override;

private:
    QLabel *lblLockWait;
    QPushButton *cmdCancel;
    bool m_cancelled = false;
};
