// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioLogWindow.h"

#include "Latin.h"
#include "RadioLog.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Shows the radio log as a read-only table, with a line below on how much it holds. refresh() runs
// on opening and on the Refresh button; it reads the entries and the size anew, and no entries are
// kept in the window between reads. cellsOf() turns an entry into one text per column, and the
// Column values tie these texts to the headings and to the special treatment of Hash and Duration.
constexpr const char *Title = "Radio Log";
constexpr const char *Refresh = "&Refresh";
constexpr const char *NotRead = "The radio log cannot be read: %1";
constexpr const char *TimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr const char *Seconds = "%1 s";
// What a technician looks for first comes first; the hash shows its first digits (all of them
// in its tip, as every cell shows its whole text).
enum Column { Time, Operation, Setup, Radio, Result, Duration, Port, Host, User, Hash, ColumnCount };
// In the order of Column. A new column needs its place in the enum, a heading here and a text in
// cellsOf().
constexpr const char *Headers[ColumnCount]
    = { "Time", "Operation", "Setup", "Radio", "Result", "Duration", "Port", "Host", "User", "SHA-256" };
constexpr int HashDigits = 12;
// No column is wider than this many characters; its tip shows the rest.
constexpr int WidestColumn = 40;

QStringList cellsOf(const RadioLogEntry &e)
{
    // Created at full length so that texts can be set by column; one that is not set stays empty.
    QStringList cells(ColumnCount);
    // Stored in UTC; the window shows the time of the desk it stands on.
    cells[Time] = e.time.toLocalTime().toString(latin(TimeFormat));
    cells[Operation] = e.operation;
    // Without a positive setup ID the cell stays empty. trimmed() removes the space left by an
    // empty name: "12 " becomes "12".
    if (e.setupId > 0)
        cells[Setup] = QStringLiteral("%1 %2").arg(e.setupId).arg(e.setupName).trimmed();
    cells[Radio] = e.identity;
    cells[Result] = e.result;
    // Milliseconds become seconds with one decimal: 12340 gives "12.3 s".
    cells[Duration] = latin(Seconds).arg(double(e.durationMs) / 1000.0, 0, 'f', 1);
    cells[Port] = e.port;
    cells[Host] = e.host;
    cells[User] = e.user;
    cells[Hash] = e.imageHash;
    return cells;
}
constexpr const char *Size = "%1 rows, about %2 kB of text, since %3";
constexpr const char *Empty = "The log is empty.";

} // namespace

RadioLogWindow::RadioLogWindow(SetupDatabase &database, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_database(database), m_dialogs(dialogs), grdRadioLog(new QTableWidget(0, ColumnCount)),
      lblLogSize(new QLabel)
{
    setObjectName(QStringLiteral("RadioLogWindow"));
    setWindowTitle(latin(Title));
    grdRadioLog->setObjectName(QStringLiteral("grdRadioLog"));
    lblLogSize->setObjectName(QStringLiteral("lblLogSize"));
    QStringList headers;
    for (const char *h : Headers)
        headers << latin(h);
    grdRadioLog->setHorizontalHeaderLabels(headers);
    grdRadioLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRadioLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the buttons instead of going through the cells.
    grdRadioLog->setTabKeyNavigation(false);
    grdRadioLog->verticalHeader()->hide();
    grdRadioLog->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *cmdRefresh = buttons->addButton(latin(Refresh), QDialogButtonBox::ActionRole);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(cmdRefresh, &QPushButton::clicked, this, &RadioLogWindow::refresh);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdRadioLog);
    layout->addWidget(lblLogSize);
    layout->addWidget(buttons);
    // The first read happens in the constructor, so a read error is reported before the window is
    // shown.
    refresh();
    fitOnScreen(this, QSize(1000, 450));
}

// Newest first, the view at the top.
void RadioLogWindow::refresh()
{
    QString error;
    RadioLog log(m_database);
    auto entries = log.entries(std::nullopt, std::nullopt, error);
    // The size is read only if the entries were. A failure of either leaves size empty and its
    // reason in error, so the single test below covers both.
    const auto size = entries ? log.size(error) : std::nullopt;
    // Emptied before the test, so after a failed read the table and label are blank and do not
    // show the previous state.
    grdRadioLog->setRowCount(0);
    lblLogSize->clear();
    if (!size) {
        m_dialogs.message(latin(NotRead).arg(error), latin(Title), UserDialogs::Icon::Warning);
        return;
    }
    // Reversed before the rows are made, so the last entry read stands in row 0.
    std::reverse(entries->begin(), entries->end());
    grdRadioLog->setRowCount(int(entries->size()));
    for (int r = 0; r < entries->size(); ++r) {
        const QStringList cells = cellsOf(entries->at(r));
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(c == Hash ? cells[c].left(HashDigits) : cells[c]);
            item->setToolTip(cells[c]);
            // With one decimal in each duration, alignment on the right puts the decimal points
            // under each other.
            if (c == Duration)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item from here on and deletes it when setRowCount(0) clears the
            // rows at the next refresh.
            grdRadioLog->setItem(r, c, item);
        }
    }
    // The columns first take the width of their contents and are then cut to the limit; in the
    // other order the limit would be lost. With an average character of 7 pixels the limit is 280.
    // The last column is still stretched to fill the table.
    grdRadioLog->resizeColumnsToContents();
    const int widest = WidestColumn * grdRadioLog->fontMetrics().averageCharWidth();
    for (int c = 0; c < ColumnCount; ++c)
        grdRadioLog->setColumnWidth(c, std::min(grdRadioLog->columnWidth(c), widest));
    grdRadioLog->scrollToTop();
    // An empty log has no oldest entry to give a date, so it gets its own text. Adding 512 before
    // the division rounds to the nearest 1024 characters: 1535 shows as 1 kB, 1536 as 2, and fewer
    // than 512 as 0.
    lblLogSize->setText(size->rows == 0 ? latin(Empty)
                                        : latin(Size)
                                              .arg(size->rows)
                                              .arg((size->characters + 512) / 1024)
                                              .arg(size->oldest.toLocalTime().toString(latin(TimeFormat))));
}
