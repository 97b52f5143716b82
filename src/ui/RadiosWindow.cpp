// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadiosWindow.h"

#include "FleetPlan.h"
#include "HistoryTables.h"
#include "Latin.h"
#include "NamedFile.h"
#include "SaveFileDialog.h"
#include "TableGrid.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

namespace Text {
using namespace HistoryTables::Text;
// Lists the radios read from the setup database and writes a fleet plan for the outdated ones.
// refresh() fills m_radios and draws the grid from it; makePlan() works from that same list
// without reading the database again, so the plan fits the radios that the window shows. Messages
// go through UserDialogs and the plan's path comes from choosePlanFile, so both can be replaced
// from outside.
constexpr const char *Title = "Radios";
constexpr const char *Ports = "&Ports:";
constexpr const char *PortsHint = "P1,P2,...";
constexpr const char *MakePlan = "&Make Plan ...";
constexpr const char *Refresh = "&Refresh";
constexpr const char *ProgramTitle = "Corvane";
constexpr const char *NotRead = "The radio log cannot be read: %1";
constexpr const char *NoPorts = "The plan needs its ports, as P1,P2,...";
constexpr const char *NotWritten = "The plan was not written: %1: %2";
constexpr const char *PlanFilter = "Fleet plans (*.csv);;All files (*)";
constexpr const char *PlanName = "plan.csv";
constexpr const char *PlanSuffix = "csv";
} // namespace Text

} // namespace

RadiosWindow::RadiosWindow(SetupDatabase &database, UserDialogs &dialogs, const QString &ports, QWidget *parent)
    : QDialog(parent), m_database(database), m_dialogs(dialogs), grdRadios(makeGrid("grdRadios")),
      txtPorts(new QLineEdit(ports))
{
    setObjectName(QStringLiteral("RadiosWindow"));
    setWindowTitle(latin(Text::Title));
    choosePlanFile = [this] {
        // A button takes & as the mark of its shortcut key, a window title would show it, so it is
        // removed here.
        return SaveFileDialog::choose(this, latin(Text::MakePlan).remove(u'&'), latin(Text::PlanName),
            latin(Text::PlanFilter), latin(Text::PlanSuffix));
    };
    txtPorts->setObjectName(QStringLiteral("txtPorts"));
    txtPorts->setPlaceholderText(latin(Text::PortsHint));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    cmdMakePlan = buttons->addButton(latin(Text::MakePlan), QDialogButtonBox::ActionRole);
    cmdMakePlan->setObjectName(QStringLiteral("cmdMakePlan"));
    QPushButton *cmdRefresh = buttons->addButton(latin(Text::Refresh), QDialogButtonBox::ActionRole);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(cmdMakePlan, &QPushButton::clicked, this, &RadiosWindow::makePlan);
    connect(cmdRefresh, &QPushButton::clicked, this, &RadiosWindow::refresh);
    // Close has the reject role, so the button box emits rejected() for it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout;
    auto *portsLabel = new QLabel(latin(Text::Ports));
    portsLabel->setBuddy(txtPorts);
    form->addRow(portsLabel, txtPorts);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdRadios);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // refresh() enables or disables cmdMakePlan, so the button has to exist before this first
    // call.
    refresh();
    fitOnScreen(this, QSize(1100, 450));
}

// The radios that do not hold their setup's newest version stand out in bold.
void RadiosWindow::refresh()
{
    QString error;
    const auto radios = KnownRadios::read(m_database, error);
    if (!radios)
        m_dialogs.message(latin(Text::NotRead).arg(error), latin(Text::ProgramTitle), UserDialogs::Icon::Warning);
    // A failed read leaves an empty list: the grid loses its old rows and Make Plan is disabled
    // below.
    m_radios = radios.value_or(QList<KnownRadio>());
    fillGrid(grdRadios, HistoryTables::radios(m_radios));
    QFont outdated = grdRadios->font();
    outdated.setBold(true);
    for (int r = 0; r < m_radios.size(); ++r) {
        if (!m_radios[r].isOutdated())
            continue;
        // Row r of the grid must be radio r with an item in each column, because item() returns
        // null for a cell that was never filled.
        for (int c = 0; c < grdRadios->columnCount(); ++c)
            grdRadios->item(r, c)->setFont(outdated);
    }
    cmdMakePlan->setEnabled(
        std::any_of(m_radios.cbegin(), m_radios.cend(), [](const KnownRadio &r) { return r.isOutdated(); }));
}

// Checks the ports and builds the plan before it asks for a file, so that nobody chooses a path
// for a plan that cannot be made. Each early return leaves the window as it is for another try.
void RadiosWindow::makePlan()
{
    QStringList ports;
    // Empty parts are dropped and blanks trimmed: "P1, ,P2," gives the two ports P1 and P2.
    for (const QString &port : txtPorts->text().split(u',')) {
        if (!port.trimmed().isEmpty())
            ports.append(port.trimmed());
    }
    if (ports.isEmpty()) {
        m_dialogs.message(latin(Text::NoPorts), latin(Text::ProgramTitle), UserDialogs::Icon::Warning);
        txtPorts->setFocus();
        return;
    }
    const FleetPlan plan = FleetPlan::forOutdated(m_radios, ports);
    if (plan.rows.isEmpty()) {
        m_dialogs.message(latin(Text::NothingToPlan), latin(Text::ProgramTitle));
        return;
    }
    const QString path = choosePlanFile();
    if (path.isEmpty())
        return;
    QString error;
    if (!NamedFile::write(path, plan.text().toUtf8(), error)) {
        // Both texts go in with one call of arg(), so a "%2" inside the path is not taken for the
        // place of the error.
        m_dialogs.message(latin(Text::NotWritten).arg(path, error), latin(Text::ProgramTitle), UserDialogs::Icon::Stop);
        return;
    }
    m_dialogs.message(
        latin(Text::PlanWritten).arg(path).arg(plan.rows.size()).arg(plan.ports().size()), latin(Text::ProgramTitle));
}
