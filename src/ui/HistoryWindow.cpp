// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryWindow.h"

#include "HistoryTables.h"
#include "Latin.h"
#include "TableGrid.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace Text {
using namespace HistoryTables::Text;
// Shows the stored versions of one setup, what a chosen version changed or how two of them differ,
// and can store an older one again as the newest. refresh() reads the list into m_versions and
// fills grdVersions from it in the same order, so a grid row number is also an index into
// m_versions. A change of selection runs showDifferences(), which reads both setups from the
// database and compares them. revert() asks first, stores the version and then calls refresh().
// The code relies on m_versions being ordered newest first.
constexpr const char *Title = "History of %1";
constexpr const char *Revert = "Re&vert";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *NotRead = "The history cannot be read: %1";
constexpr const char *Choose = "Choose a version to see what it changed, or two to compare them.";
constexpr const char *First = "Version %1 is the first of this setup.";
constexpr const char *Between = "From version %1 to version %2:";
constexpr const char *RevertQuestion = "Store version %1 as the newest version of this setup?";
constexpr const char *NotReverted = "The setup was not reverted: %1";
} // namespace Text

} // namespace

HistoryWindow::HistoryWindow(
    SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, const QString &setupName, QWidget *parent)
    : QDialog(parent), m_database(database), m_dialogs(dialogs), m_setupId(setupId),
      grdVersions(makeGrid("grdVersions")), grdDifferences(makeGrid("grdDifferences")), lblDifferences(new QLabel)
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(latin(Text::Title).arg(setupName));
    lblDifferences->setObjectName(QStringLiteral("lblDifferences"));
    // Several rows can be selected at once; showDifferences() compares when one or two are, and
    // otherwise shows the text that asks for a choice.
    grdVersions->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // cmdRevert is not set in the initialiser list, so it has to be made before the refresh()
    // below, which enables or disables it.
    cmdRevert = buttons->addButton(latin(Text::Revert), QDialogButtonBox::ActionRole);
    cmdRevert->setObjectName(QStringLiteral("cmdRevert"));
    connect(cmdRevert, &QPushButton::clicked, this, &HistoryWindow::revert);
    // Close has the reject role in a QDialogButtonBox, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grdVersions, &QTableWidget::itemSelectionChanged, this, &HistoryWindow::showDifferences);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdVersions, 3);
    layout->addWidget(lblDifferences);
    layout->addWidget(grdDifferences, 2);
    layout->addWidget(buttons);
    refresh();
    fitOnScreen(this, QSize(1000, 600));
}

void HistoryWindow::refresh()
{
    QString error;
    const auto versions = SetupHistory::versions(m_database, m_setupId, error);
    // A failed read is reported and then handled as an empty list, so versions from an earlier
    // read do not stay in the grid.
    if (!versions)
        m_dialogs.message(latin(Text::NotRead).arg(error), latin(Text::ProgramTitle), UserDialogs::Icon::Warning);
    // Set before the grid is filled: if filling changes the selection, showDifferences() runs at
    // once and looks its rows up in m_versions.
    m_versions = versions.value_or(QList<SetupVersion>());
    fillGrid(grdVersions, HistoryTables::versions(m_versions));
    if (m_versions.isEmpty()) {
        fillGrid(grdDifferences, HistoryTables::differences({}));
        lblDifferences->setText(latin(Text::NoVersions).arg(m_setupId));
        cmdRevert->setEnabled(false);
        return;
    }
    grdVersions->selectRow(0);
    // Called directly too, because selecting a row that is already selected sends no signal.
    showDifferences();
}

QList<qint64> HistoryWindow::selected() const
{
    QList<qint64> numbers;
    // value() gives a default SetupVersion for a row outside the list, where at() would assert.
    for (const QModelIndex &row : grdVersions->selectionModel()->selectedRows())
        numbers.append(m_versions.value(row.row()).number);
    // The selection model promises no row order. Picking version 7 and then 3 gives 3, 7, so the
    // older one comes first for the comparison.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// One version: what it changed since the one before; two: what differs from the older to the
// newer.
void HistoryWindow::showDifferences()
{
    QList<qint64> numbers = selected();
    // The newest version is already what the setup holds, so it cannot be reverted to. first()
    // needs a list that is not empty; the test on the left ensures this, as a selected row comes
    // from m_versions.
    cmdRevert->setEnabled(numbers.size() == 1 && numbers.first() != m_versions.first().number);
    if (numbers.size() == 1) {
        // With the newest first, the first smaller number is the nearest version before, even
        // across gaps: of 9, 6 and 2, selecting 6 finds 2.
        const auto before = std::find_if(
            m_versions.cbegin(), m_versions.cend(), [&](const SetupVersion &v) { return v.number < numbers.first(); });
        if (before == m_versions.cend()) {
            fillGrid(grdDifferences, HistoryTables::differences({}));
            lblDifferences->setText(latin(Text::First).arg(numbers.first()));
            return;
        }
        // One selected version now looks like two: 6 becomes 2, 6, and the code below serves both
        // cases.
        numbers.prepend(before->number);
    }
    if (numbers.size() != 2) {
        fillGrid(grdDifferences, HistoryTables::differences({}));
        lblDifferences->setText(latin(Text::Choose));
        return;
    }
    QString error;
    const auto from = SetupHistory::setupAt(m_database, m_setupId, numbers[0], error);
    // The second setup is read only if the first was. Either failure leaves this one empty with
    // the reason in error, so one test covers both.
    const auto to = from ? SetupHistory::setupAt(m_database, m_setupId, numbers[1], error) : std::nullopt;
    if (!to) {
        lblDifferences->setText(latin(Text::NotRead).arg(error));
        return;
    }
    fillGrid(grdDifferences, HistoryTables::differences(SetupDiff::between(*from, *to)));
    lblDifferences->setText(latin(Text::Between).arg(numbers[0]).arg(numbers[1]));
}

void HistoryWindow::revert()
{
    const QList<qint64> numbers = selected();
    if (numbers.size() != 1)
        return;
    // The number is taken before the question, so the version stored is the one the question
    // names.
    const qint64 number = numbers.first();
    if (m_dialogs.question(latin(Text::RevertQuestion).arg(number), latin(Text::ProgramTitle),
            UserDialogs::Yes | UserDialogs::No, UserDialogs::No, UserDialogs::Icon::Question)
        != UserDialogs::Yes)
        return;
    QString error;
    const auto reverted = SetupHistory::revert(
        m_database, m_setupId, number, SetupHistory::madeBy(latin(Text::RevertedBy).arg(number)), error);
    // Three outcomes: no value means the revert failed, a value with changed false means that
    // nothing had to be stored, and otherwise the version was stored without a message.
    if (!reverted)
        m_dialogs.message(latin(Text::NotReverted).arg(error), latin(Text::ProgramTitle), UserDialogs::Icon::Stop);
    else if (!reverted->changed)
        m_dialogs.message(latin(Text::AlreadyThere).arg(m_setupId).arg(number), latin(Text::ProgramTitle));
    // Runs after a failure as well, and puts the selection back on the newest version.
    refresh();
}
