// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class SerialLine;

// The band chooser "Select": each band button clears the line's buffers, sends the band's
// command character to the radio and closes; Cancel closes without sending. Without an open
// line the band buttons are disabled.
class frmSelectBand : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectBand(SerialLine *line, QWidget *parent = nullptr);

private:
    void send(char command);

    SerialLine *m_line;
};
