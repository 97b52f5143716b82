// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioImagesWindow.h"

#include "WindowSupport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Lists the images kept from radios and passes the selected one on by signal; the actions
// themselves are left to whoever is connected. setImages() keeps the list in m_images and fills
// the table in the same order, so a row number is an index into m_images. selected() turns the
// current row back into an image, and both updateButtons() and request() build on it. The button
// for writing also depends on m_writeHeld, which setWriteHeld() sets from outside.
constexpr const char *Caption = "Radio Images";
constexpr int HashDigits = 12;
// The order must match the values cells() returns, and the length of this array sets the number of
// columns.
constexpr const char *Columns[]
    = { "ID", "Time (UTC)", "Kind", "Operation", "Port", "Setup", "Custom name", "Serial number", "Display", "Hash" };

QStringList cells(const RadioImage &image)
{
    const RadioIdentity &who = image.identity;
    // The time is converted to UTC to agree with its heading. A missing setup ID or identity field
    // gives an empty cell, not a 0, and keeps the later values in their columns.
    return { QString::number(image.id), image.time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
        RadioImage::kindName(image.extended), RadioImage::originName(image.origin), image.port,
        image.setupId ? QString::number(*image.setupId) : QString(), who.customName.value_or(QString()),
        who.serialNumber.value_or(QString()), who.displayId.value_or(QString()), image.hash.left(HashDigits) };
}

QPushButton *button(const char *name, const char *caption)
{
    // Made without a parent; the window becomes its parent when the button row is added to the
    // window's layout.
    auto *b = new QPushButton(QString::fromLatin1(caption));
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

RadioImagesWindow::RadioImagesWindow(QWidget *parent)
    : QWidget(parent), lstImages(new QTableWidget), cmdShow(button("cmdShow", "&Show")),
      cmdCompare(button("cmdCompare", "&Compare with setup")),
      cmdWriteToRadio(button("cmdWriteToRadio", "&Write to radio")),
      cmdSaveToFile(button("cmdSaveToFile", "Save to &file"))
{
    setObjectName(QStringLiteral("RadioImagesWindow"));
    setWindowTitle(QLatin1String(Caption));
    lstImages->setObjectName(QStringLiteral("lstImages"));
    lstImages->setColumnCount(int(std::size(Columns)));
    QStringList header;
    for (const char *c : Columns)
        header << QString::fromLatin1(c);
    lstImages->setHorizontalHeaderLabels(header);
    lstImages->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Each action takes one image, so one row at most can be selected.
    lstImages->setSelectionMode(QAbstractItemView::SingleSelection);
    lstImages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstImages->verticalHeader()->hide();
    lstImages->horizontalHeader()->setStretchLastSection(true);
    // Tab moves on to the buttons instead of from cell to cell.
    lstImages->setTabKeyNavigation(false);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { cmdShow, cmdCompare, cmdWriteToRadio, cmdSaveToFile })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstImages);
    layout->addLayout(buttons);
    fitOnScreen(this, QSize(900, 400));
    closeOnEscape(this);
    // Enter on a row shows it, as Show does.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Return is the main key and Enter the one on the number pad. The shortcut works while the
        // table itself has the focus, so the key still belongs to a button that has it.
        auto *enter = new QShortcut(QKeySequence(key), lstImages, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, [this] { request(&RadioImagesWindow::showRequested); });
    }

    connect(lstImages, &QTableWidget::itemSelectionChanged, this, &RadioImagesWindow::updateButtons);
    connect(cmdShow, &QPushButton::clicked, this, [this] { request(&RadioImagesWindow::showRequested); });
    connect(cmdCompare, &QPushButton::clicked, this, [this] { request(&RadioImagesWindow::compareRequested); });
    connect(cmdWriteToRadio, &QPushButton::clicked, this, [this] { request(&RadioImagesWindow::writeRequested); });
    connect(cmdSaveToFile, &QPushButton::clicked, this, [this] { request(&RadioImagesWindow::saveRequested); });
    // No selection signal has come yet, so the buttons are turned off here for the empty table.
    updateButtons();
}

// The image that was selected stays selected when it is still listed; else the newest is.
void RadioImagesWindow::setImages(const QList<RadioImage> &images)
{
    // Has to be read before m_images is replaced, since selected() looks the current row up in
    // that list.
    const std::optional<RadioImage> before = selected();
    m_images = images;
    lstImages->clearContents();
    lstImages->setRowCount(int(images.size()));
    for (int row = 0; row < images.size(); ++row) {
        const QStringList values = cells(images[row]);
        for (int column = 0; column < values.size(); ++column)
            lstImages->setItem(row, column, new QTableWidgetItem(values[column]));
    }
    lstImages->resizeColumnsToContents();
    // Searched by ID because rows move: if image 41 is on row 0 and image 42 arrives above it, 41
    // is found on row 1 and stays selected.
    const auto kept = before ? std::find_if(images.begin(), images.end(),
                          [&before](const RadioImage &image) { return image.id == before->id; })
                             : images.end();
    if (kept != images.end())
        lstImages->selectRow(int(kept - images.begin()));
    else if (!images.isEmpty())
        lstImages->selectRow(0);
    // An empty list selects no row, so the buttons are updated here without relying on a signal.
    updateButtons();
}

std::optional<RadioImage> RadioImagesWindow::selected() const
{
    const int row = lstImages->currentRow();
    // The current row can remain after its selection was removed, so both are checked. The upper
    // limit matters while setImages() has replaced the list but not yet the table's rows.
    if (row < 0 || row >= m_images.size() || !lstImages->selectionModel()->hasSelection())
        return std::nullopt;
    return m_images[row];
}

void RadioImagesWindow::setWriteHeld(bool held)
{
    // Kept in a member because a later change of selection works out the button's state again and
    // must not lift the hold.
    m_writeHeld = held;
    updateButtons();
}

void RadioImagesWindow::updateButtons()
{
    const bool any = selected().has_value();
    cmdShow->setEnabled(any);
    cmdCompare->setEnabled(any);
    cmdSaveToFile->setEnabled(any);
    // Needs both a selected image and no hold; the other three buttons stay usable during a hold.
    cmdWriteToRadio->setEnabled(any && !m_writeHeld);
}

void RadioImagesWindow::request(void (RadioImagesWindow::*signal)(const RadioImage &))
{
    // The signal is called through the member pointer, so the four buttons and the Enter keys
    // share this check for a selection. The image is a copy, so it stays valid even if a connected
    // slot calls setImages() meanwhile.
    if (const auto image = selected())
        emit(this->*signal)(*image);
}
