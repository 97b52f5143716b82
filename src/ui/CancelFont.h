// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress dialog of the verify comparison (object name "CancelFont"): a message, the
// progress bar picProgress and cmdCancel, which sets the break flag fUserBreak. Closing the
// dialog sets it as well. Opening the dialog centres it and clears the flag.
class CancelFont : public QDialog {
    Q_OBJECT

public:
    // The bar fills when it is advanced to ProgressPerAddress times the last address.
    static constexpr int ProgressPerAddress = 3;

    explicit CancelFont(bool &fUserBreak, QWidget *parent = nullptr);

    void setProgress(int value);

public slots:
    void reject() override;

private:
    bool &m_fUserBreak;
    QLabel *lblCancelMsg;
    QProgressBar *picProgress;
    QPushButton *cmdCancel;
};
