// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class Sounds;
class UserDialogs;

// The verify dialog "Verify !!!": compares the image built from the database with the image
// read from the radio, address by address while the progress dialog CancelFont shows how far
// it is, and lists every differing position with its field name ("Pos(165) 1A/2B Tx3Call").
// Without differences it says "Happy You." instead and stays closed.
class frmVerifyDlg : public QDialog {
    Q_OBJECT

public:
    // sounds: where the sounds of the result play; none without it.
    frmVerifyDlg(UserDialogs &dialogs, Sounds *sounds, QWidget *parent = nullptr);

    // The comparisons of the main and the extended image; true when no difference was found.
    // They process pending events at every address and end, closing the dialog without a
    // result list, when fUserBreak is set (the progress dialog clears it when it opens).
    bool RadioVerify(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak);
    bool RadioVerifyExt(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak);

    int differenceCount() const;

    // The verify of RadioJobs::presentVerify: compares, and shows the dialog modally
    // when there are differences; true when there are none.
    static bool present(QWidget *parent, UserDialogs &dialogs, const EepromImages::Bytes &database,
        const EepromImages::Bytes &radio, bool extended, bool &fUserBreak, Sounds *sounds);

private:
    using Difference = QString (*)(int, const EepromImages::Bytes &, const EepromImages::Bytes &);
    bool compare(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak,
        Difference difference, const QString &happyTitle);

    UserDialogs &m_dialogs;
    Sounds *m_sounds;

    QLabel *lblFList;
    QLabel *lblNoOfErrors;
    QListWidget *lstMatchFonts;
    QLabel *lblFontDemo;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
