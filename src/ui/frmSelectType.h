// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// The type chooser "Select Type" of the tone editors: Type 1, 2 or 3, or Cancel. The prompt,
// when given, is the caption; for the call-forward channel only type 1 can be chosen.
class frmSelectType : public QDialog {
    Q_OBJECT

public:
    explicit frmSelectType(const QString &prompt, bool callForward, QWidget *parent = nullptr);

    // The type chosen, 0 when the window was cancelled or closed.
    int chosenType() const { return m_type; }

    // Shows the chooser modally and returns the type chosen (0: cancelled).
    static int choose(const QString &prompt, bool callForward, QWidget *parent = nullptr);

private:
    int m_type = 0;
};
