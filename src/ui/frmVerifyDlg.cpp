// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmVerifyDlg.h"

#include "CancelFont.h"
#include "EepDifferences.h"
#include "Latin.h"
#include "RadioMessages.h"
#include "Sounds.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Text {
using namespace RadioMessages;
// Compares two radio images address by address and shows the texts of the differing positions in a
// list. Both public comparisons go through one loop and differ only in the function that describes
// a difference and in the title of the success message. The static entry point builds the dialog,
// runs the comparison first and opens the dialog only if the list was filled. The list is thus the
// shared result: it is emptied at the start and filled only after a complete run.
constexpr const char *Caption = "Verify !!!";
constexpr const char *ErrorPositions = "Error Positions:";
constexpr const char *Ok = "OK";
constexpr const char *Cancel = "Cancel";
} // namespace Text

} // namespace

frmVerifyDlg::frmVerifyDlg(UserDialogs &dialogs, Sounds *sounds, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_sounds(sounds), lblFList(new QLabel(latin(Text::ErrorPositions), this)),
      lblNoOfErrors(new QLabel(this)), lstMatchFonts(new QListWidget(this)), lblFontDemo(new QLabel(this)),
      cmdOK(new QPushButton(latin(Text::Ok), this)), cmdCancel(new QPushButton(latin(Text::Cancel), this))
{
    setObjectName(QStringLiteral("frmVerifyDlg"));
    setWindowTitle(latin(Text::Caption));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lblFList->setObjectName(QStringLiteral("lblFList"));
    lblNoOfErrors->setObjectName(QStringLiteral("lblNoOfErrors"));
    lstMatchFonts->setObjectName(QStringLiteral("lstMatchFonts"));
    lstMatchFonts->setFont(fixed);
    lstMatchFonts->setMinimumSize(320, 240);
    lblFontDemo->setObjectName(QStringLiteral("lblFontDemo"));
    lblFontDemo->setFont(fixed);
    lblFontDemo->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The label is empty until an entry is clicked, so its height comes from the font: one text
    // line plus 8 pixels.
    lblFontDemo->setMinimumHeight(lblFontDemo->fontMetrics().height() + 8);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *heading = new QHBoxLayout;
    heading->addWidget(lblFList);
    heading->addWidget(lblNoOfErrors);
    heading->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(lstMatchFonts, 1);
    layout->addWidget(lblFontDemo);
    layout->addLayout(buttons);

    // Copies the clicked entry into the label below the list. Only mouse clicks are connected, so
    // a changed current row alone leaves the label as it was.
    const auto showEntry = [this](const QListWidgetItem *item) { lblFontDemo->setText(item->text()); };
    connect(lstMatchFonts, &QListWidget::itemClicked, this, showEntry);
    connect(lstMatchFonts, &QListWidget::itemDoubleClicked, this, showEntry);
    connect(cmdOK, &QPushButton::clicked, this, &frmVerifyDlg::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVerifyDlg::reject);
    centreOnScreen(this);
}

// Zero before a comparison, after one without differences and after a cancelled one; this
// separates the two cases in which compare() returns false.
int frmVerifyDlg::differenceCount() const { return lstMatchFonts->count(); }

bool frmVerifyDlg::RadioVerify(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak)
{
    return compare(database, radio, fUserBreak, mainDifference, latin(Text::VerifyTitle));
}

bool frmVerifyDlg::RadioVerifyExt(
    const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak)
{
    return compare(database, radio, fUserBreak, extDifference, latin(Text::ExtVerifyTitle));
}

bool frmVerifyDlg::compare(const EepromImages::Bytes &database, const EepromImages::Bytes &radio, bool &fUserBreak,
    Difference difference, const QString &happyTitle)
{
    // Emptied before the loop so that a cancelled run cannot leave the entries of an earlier one
    // behind.
    lstMatchFonts->clear();
    lblNoOfErrors->clear();
    lblFontDemo->clear();
    CancelFont progress(fUserBreak, this);
    progress.setWindowModality(Qt::ApplicationModal); // only its Cancel takes input meanwhile
    progress.show();
    QStringList differences;
    for (int a = 0; a < EepromImages::EepSize; ++a) {
        // Lets the progress dialog repaint and receive a click on Cancel; without it fUserBreak
        // could not change during the loop. It comes before the test so that a click takes effect
        // before this address is compared.
        QCoreApplication::processEvents();
        // The differences found so far are only in the local list and are dropped here.
        if (fUserBreak) {
            progress.close();
            close();
            return false;
        }
        // An empty text means that the address has nothing to report.
        const QString text = difference(a, database, radio);
        if (!text.isEmpty())
            differences.append(text);
        progress.setProgress(CancelFont::ProgressPerAddress * a);
    }
    // Hidden before the result is presented, because a visible application-modal window keeps
    // input from the others.
    progress.hide();

    if (!differences.isEmpty()) {
        lstMatchFonts->addItems(differences);
        lblNoOfErrors->setText(QString::number(differences.size()));
        if (m_sounds)
            m_sounds->ClickSound();
        return false;
    }
    // Closed before the message, so no empty result list stands behind it.
    close();
    if (m_sounds)
        m_sounds->AttentionSound();
    m_dialogs.message(latin(Text::HappyYou), happyTitle, UserDialogs::Icon::Stop);
    return true;
}

bool frmVerifyDlg::present(QWidget *parent, UserDialogs &dialogs, const EepromImages::Bytes &database,
    const EepromImages::Bytes &radio, bool extended, bool &fUserBreak, Sounds *sounds)
{
    // Lasts until the function returns, so the arrow also applies while the comparison and the
    // result list are up.
    const CursorOverride normalPointer(Qt::ArrowCursor);
    frmVerifyDlg dialog(dialogs, sounds, parent);
    const bool same = extended ? dialog.RadioVerifyExt(database, radio, fUserBreak)
                               : dialog.RadioVerify(database, radio, fUserBreak);
    // A cancelled run returns false too but has no entries, so the dialog is not opened for it. OK
    // and Cancel have the same effect, as the result of exec() is not used.
    if (dialog.differenceCount() > 0)
        dialog.exec();
    return same;
}
