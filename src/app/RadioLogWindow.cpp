// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioLogWindow.h"

#include "Latin.h"
#include "RadioLog.h"
#include "UserDialogs.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows the radio log as a read-only table with a summary label below it. The constructor builds
// the widgets, connects the buttons and calls refresh() once, so the dialog starts out filled.
// Each refresh() reads the entries and then the log's size through the database, and either
// rebuilds the whole table or leaves it empty and reports the error.
constexpr const char *Title = "Radio Log";
constexpr const char *Refresh = "&Refresh";
constexpr const char *NotRead = "The radio log cannot be read: %1";
constexpr const char *Size = "%1 rows, about %2 kB of text, since %3 UTC";
constexpr const char *Empty = "The log is empty.";
// The length of this list sets the column count, and its order must match the cells built in
// refresh(). A new column needs a change in both places.
constexpr const char *Headers[] = { "Time (UTC)", "Host", "User", "Port", "Operation", "Setup", "Setup name", "SHA-256",
    "Radio", "Result", "Duration (ms)" };

} // namespace

RadioLogWindow::RadioLogWindow(SetupDatabase &database, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_database(database), m_dialogs(dialogs),
      grdRadioLog(new QTableWidget(0, int(std::size(Headers)))), lblLogSize(new QLabel)
{
    setObjectName(QStringLiteral("frmRadioLog"));
    setWindowTitle(latin(Title));
    grdRadioLog->setObjectName(QStringLiteral("grdRadioLog"));
    lblLogSize->setObjectName(QStringLiteral("lblLogSize"));
    QStringList headers;
    for (const char *h : Headers)
        headers << latin(h);
    grdRadioLog->setHorizontalHeaderLabels(headers);
    grdRadioLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRadioLog->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton *cmdRefresh = buttons->addButton(latin(Refresh), QDialogButtonBox::ActionRole);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    connect(cmdRefresh, &QPushButton::clicked, this, &RadioLogWindow::refresh);
    // The Close button has the reject role, so it arrives here as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdRadioLog);
    layout->addWidget(lblLogSize);
    layout->addWidget(buttons);
    resize(900, 400);
    // A failed read shows its message while the constructor is still running, before the dialog
    // appears.
    refresh();
}

void RadioLogWindow::refresh()
{
    QString error;
    RadioLog log(m_database);
    const auto entries = log.entries(std::nullopt, std::nullopt, error);
    // The size is asked for only when the entries were read, so the first error text survives and
    // one test of size covers both reads.
    const auto size = entries ? log.size(error) : std::nullopt;
    // Emptied before the test, so a failed read leaves no stale rows that could pass for current
    // ones.
    grdRadioLog->setRowCount(0);
    lblLogSize->clear();
    if (!size) {
        m_dialogs.message(latin(NotRead).arg(error), latin(Title), UserDialogs::Icon::Warning);
        return;
    }
    // The rows must exist before setItem() fills them; the table then owns the items.
    grdRadioLog->setRowCount(int(entries->size()));
    for (int r = 0; r < entries->size(); ++r) {
        const RadioLogEntry &e = entries->at(r);
        // A setup id of zero or less gives a blank cell.
        const QStringList cells { e.time.toString(Qt::ISODate), e.host, e.user, e.port, e.operation,
            e.setupId > 0 ? QString::number(e.setupId) : QString(), e.setupName, e.imageHash, e.identity, e.result,
            QString::number(e.durationMs) };
        for (int c = 0; c < cells.size(); ++c)
            grdRadioLog->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Adding 512 rounds to the nearest kB: 1535 characters give 1, 1536 give 2. An empty log has
    // no oldest time to show, so it gets its own text.
    lblLogSize->setText(size->rows == 0 ? latin(Empty)
                                        : latin(Size)
                                              .arg(size->rows)
                                              .arg((size->characters + 512) / 1024)
                                              .arg(size->oldest.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}
