// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QProgressBar;
class QPushButton;

// The progress of a radio transfer: the record in transfer out of the 32 of an image, and a
// Cancel button that asks the transfer to stop. Shown while a radio command runs.
class TransferProgress : public QWidget {
    Q_OBJECT

public:
    static constexpr int Records = 32;

    explicit TransferProgress(QWidget *parent = nullptr);

    // A radio command begins: no record yet, Cancel available.
    void start();
    // Record 1 to 32 of a transfer begins.
    void showRecord(int record);
    // The command ended.
    void finish();

    int record() const;

signals:
    void cancelRequested();

private:
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
