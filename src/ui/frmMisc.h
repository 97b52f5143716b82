// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ListRowEditor.h"

class QCloseEvent;

// The general editor "General Setup": software version and revision, custom name, serial
// number, display identity, check sum, factory enable, power-on channel and the volumes of the
// current setup. Closing with changed fields asks "Commit Change ?"; "&Save" writes at once.
class frmMisc : public ListRowEditor {
    Q_OBJECT

public:
    frmMisc(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent = nullptr);

protected:
    void reportMissingRow() override;
    void rowShown(const FieldValues &row) override;
    void setDefaults() override;
    void save() override;
    void closeEvent(QCloseEvent *event) override;
};
