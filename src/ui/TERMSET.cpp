// SPDX-License-Identifier: GPL-3.0-or-later
#include "TERMSET.h"

#include "IniSettings.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <span>

namespace {

// One option button of a group: its name, caption and the value it stands for.
struct Option {
    // Becomes the object name of the button.
    const char *name;
    const char *caption;
    // Serves as the button's id in its QButtonGroup. It must be unique within the group and not
    // -1, which stands there for no button.
    int value;
};

constexpr Option BaudOptions[] = {
    { "Baud3", "300", 300 },
    { "Baud6", "600", 600 },
    { "Baud12", "1200", 1200 },
    { "Baud24", "2400", 2400 },
    { "Baud48", "4800", 4800 },
    { "Baud96", "9600", 9600 },
};
constexpr Option DataOptions[] = { { "Data7", "&7", 7 }, { "Data8", "&8", 8 } };
constexpr Option StopOptions[] = { { "Stop1", "1", 1 }, { "Stop2", "2", 2 } };
// The ids are the numbers of the enum's values; choice() casts them back, so both directions
// follow the enum. FlowOptions works the same way.
constexpr Option ParityOptions[] = {
    { "NoParity", "&None", int(SerialLine::Parity::None) },
    { "OddParity", "&Odd", int(SerialLine::Parity::Odd) },
    { "EvenParity", "&Even", int(SerialLine::Parity::Even) },
};
constexpr Option FlowOptions[] = {
    { "NoFlow", "None", int(SerialLine::FlowControl::None) },
    { "XonFlow", "Xon/Xoff", int(SerialLine::FlowControl::XonXoff) },
    { "RTSFlow", "RTS", int(SerialLine::FlowControl::Rts) },
    { "BothFlow", "Both", int(SerialLine::FlowControl::Both) },
};
constexpr Option EchoOptions[] = { { "EchoOff", "Off", 0 }, { "EchoOn", "On", 1 } };

constexpr const char *NoPortChosen = "Choose a port.";
constexpr const char *PortNameHint = "a device, sim, sim:FILE or rfc2217://HOST:PORT";
// Holds the bare port name of a list entry, whose visible text may also carry the description.
constexpr int NameRole = Qt::UserRole;
// The least width of the port list in average characters; a longer entry widens it.
constexpr int ListWidthCharacters = 44;

// Makes a titled box of option buttons in one cell of grid. The box owns the buttons and the
// returned group, whose checked id is the value of the chosen option; select() and choice() rely
// on that.
QButtonGroup *addGroup(
    QWidget *parent, QGridLayout *grid, int row, int column, const char *title, std::span<const Option> options)
{
    auto *box = new QGroupBox(QLatin1String(title), parent);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (const Option &option : options) {
        auto *button = new QRadioButton(QLatin1String(option.caption), box);
        button->setObjectName(QLatin1String(option.name));
        group->addButton(button, option.value);
        layout->addWidget(button);
    }
    // Takes up the spare height, so that groups with few options keep their buttons at the top.
    layout->addStretch(1);
    grid->addWidget(box, row, column);
    return group;
}

// Checks the button of value; none when no button has it.
void select(QButtonGroup *group, int value)
{
    if (QAbstractButton *button = group->button(value)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all are cleared and set again afterwards.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

// The controls must exist before showChoice() fills them. apply may be empty; accept() then takes
// any choice that has a port name.
TERMSET::TERMSET(
    const Choice &current, const QList<PortEntry> &ports, UserDialogs &dialogs, Apply apply, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("TERMSET"));
    setWindowTitle(QLatin1String(Caption));
    buildControls(ports);
    showChoice(current);
}

void TERMSET::buildControls(const QList<PortEntry> &ports)
{
    auto *grid = new QGridLayout(this);

    // The port: one of the four serial ports, a port of the list, or a name typed in.
    auto *portBox = new QGroupBox(QStringLiteral("Port"), this);
    auto *portLayout = new QGridLayout(portBox);
    m_port = new QButtonGroup(portBox);
    for (int n = 1; n <= 4; ++n) {
        auto *button = new QRadioButton(QStringLiteral("&%1  %2").arg(n).arg(IniSettings::serialPortName(n)), portBox);
        button->setObjectName(QStringLiteral("ComPort%1").arg(n));
        // The id is the port's number, by which followPortName() finds the button again.
        m_port->addButton(button, n);
        // Two buttons to a row: 1 and 2 stand in row 0, 3 and 4 in row 1. For n = 3 that is row 2
        // / 2 = 1 and column 2 % 2 = 0.
        portLayout->addWidget(button, (n - 1) / 2, (n - 1) % 2);
    }
    lstPorts = new QListWidget(portBox);
    lstPorts->setObjectName(QStringLiteral("lstPorts"));
    // Every entry is shown whole: the list is as wide as its longest entry.
    int widest = lstPorts->fontMetrics().averageCharWidth() * ListWidthCharacters;
    for (const PortEntry &port : ports) {
        const QString entry
            = port.description.isEmpty() ? port.name : port.name + QStringLiteral("  ") + port.description;
        auto *item = new QListWidgetItem(entry, lstPorts);
        // Clicks and followPortName() use this name, never the visible text, which would not open
        // as a port once a description is added.
        item->setData(NameRole, port.name);
        item->setToolTip(entry);
        widest = std::max(widest, lstPorts->fontMetrics().horizontalAdvance(entry));
    }
    lstPorts->setTextElideMode(Qt::ElideNone);
    lstPorts->setMinimumHeight(lstPorts->fontMetrics().height() * 5);
    // Beside the text there has to be room for the frame on both sides, a vertical scroll bar and
    // two characters of margin; without it the longest entry would be cut off.
    lstPorts->setMinimumWidth(widest + 2 * lstPorts->frameWidth()
        + lstPorts->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + lstPorts->fontMetrics().averageCharWidth() * 2);
    txtPortName = new QLineEdit(portBox);
    txtPortName->setObjectName(QStringLiteral("txtPortName"));
    txtPortName->setPlaceholderText(QLatin1String(PortNameHint));
    txtPortName->setToolTip(QStringLiteral("The port to open: ") + QLatin1String(PortNameHint));
    auto *nameLabel = new QLabel(QStringLiteral("Port &name:"), portBox);
    nameLabel->setBuddy(txtPortName);
    portLayout->addWidget(new QLabel(QStringLiteral("Ports of this computer:"), portBox), 2, 0, 1, 2);
    portLayout->addWidget(lstPorts, 3, 0, 1, 2);
    portLayout->addWidget(nameLabel, 4, 0, 1, 2);
    portLayout->addWidget(txtPortName, 5, 0, 1, 2);
    // The port box spans both rows at the left; the six option groups fill the two rows of three
    // cells beside it.
    grid->addWidget(portBox, 0, 0, 2, 1);

    m_baud = addGroup(this, grid, 0, 1, "Baud", BaudOptions);
    m_parity = addGroup(this, grid, 0, 2, "Parity", ParityOptions);
    m_flow = addGroup(this, grid, 0, 3, "Handshaking", FlowOptions);
    m_data = addGroup(this, grid, 1, 1, "Data bits", DataOptions);
    m_stop = addGroup(this, grid, 1, 2, "Stop bits", StopOptions);
    m_echo = addGroup(this, grid, 1, 3, "Echo", EchoOptions);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    grid->addWidget(buttons, 2, 0, 1, 4);

    connect(buttons, &QDialogButtonBox::accepted, this, &TERMSET::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TERMSET::reject);
    // The text box alone holds the chosen port: the buttons and the list only write their name
    // into it, and its textChanged() then sets the marks. idClicked() and itemClicked() answer to
    // clicks and not to setChecked() or setCurrentRow(), so setting the marks does not write back
    // into the text while the user types.
    connect(m_port, &QButtonGroup::idClicked, this,
        [this](int n) { txtPortName->setText(IniSettings::serialPortName(n)); });
    connect(lstPorts, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { txtPortName->setText(item->data(NameRole).toString()); });
    connect(txtPortName, &QLineEdit::textChanged, this, &TERMSET::followPortName);
}

// The serial port of the name gets its mark, and so does the list entry of the name.
void TERMSET::followPortName(const QString &name)
{
    // When the number has no button here, select() clears all four marks.
    select(m_port, IniSettings::serialPortNumber(name.trimmed()));
    // Cleared first, so that a name which is not in the list leaves no entry selected.
    lstPorts->clearSelection();
    for (int i = 0; i < lstPorts->count(); ++i) {
        // The whole name has to match, upper and lower case included; blanks around the typed name
        // do not count.
        if (lstPorts->item(i)->data(NameRole).toString() == name.trimmed())
            lstPorts->setCurrentRow(i);
    }
}

void TERMSET::showChoice(const Choice &choice)
{
    txtPortName->setText(choice.portName);
    // textChanged() stays silent when the text does not change, as with an empty name in the new
    // box, so the marks are set by a direct call as well.
    followPortName(choice.portName);
    // A value without a button leaves its group unmarked. With a baud of 19200 no button is
    // checked, and choice() then returns the default baud of the settings unless the user marks
    // one.
    select(m_baud, choice.settings.baud);
    select(m_data, choice.settings.dataBits);
    select(m_stop, choice.settings.stopBits);
    select(m_parity, int(choice.settings.parity));
    select(m_flow, int(choice.settings.flow));
    select(m_echo, choice.echo ? 1 : 0);
}

// Reads the controls afresh at each call and keeps nothing. It starts from a default Choice, not
// from the one the dialog was opened with, so that is where the fallbacks come from.
TERMSET::Choice TERMSET::choice() const
{
    Choice c;
    c.portName = txtPortName->text().trimmed();
    // A group without a mark (a baud rate the buttons do not offer) keeps the default.
    auto valueOf = [](const QButtonGroup *group, int fallback) {
        // checkedId() is -1 when no button of the group is checked.
        return group->checkedId() == -1 ? fallback : group->checkedId();
    };
    c.settings.baud = valueOf(m_baud, c.settings.baud);
    c.settings.dataBits = valueOf(m_data, c.settings.dataBits);
    c.settings.stopBits = valueOf(m_stop, c.settings.stopBits);
    c.settings.parity = SerialLine::Parity(valueOf(m_parity, int(c.settings.parity)));
    c.settings.flow = SerialLine::FlowControl(valueOf(m_flow, int(c.settings.flow)));
    // Only the id 1 turns echo on; a group without a mark counts as off.
    c.echo = valueOf(m_echo, 0) == 1;
    return c;
}

// Replaces the plain closing of OK: the dialog closes only with a port name and after m_apply
// returned an empty text. On an error the controls keep their values, so the user can correct them
// and press OK again.
void TERMSET::accept()
{
    const Choice c = choice();
    if (c.portName.isEmpty()) {
        m_dialogs.message(QLatin1String(NoPortChosen), QString(), UserDialogs::Icon::Warning);
        return;
    }
    // Runs while the dialog is still open, because its result decides whether to close.
    const QString error = m_apply ? m_apply(c) : QString();
    if (!error.isEmpty()) {
        m_dialogs.message(error, QString(), UserDialogs::Icon::Warning);
        return;
    }
    QDialog::accept();
}
