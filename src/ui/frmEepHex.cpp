// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmEepHex.h"

#include "DigitCodec.h"
#include "HexEntry.h"
#include "Latin.h"
#include "UserDialogs.h"
#include "WindowSupport.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

namespace Text {
constexpr const char *Caption = "EEProm";
constexpr const char *Replace = "&Replace";
constexpr const char *HexIndex = "Hex index";
constexpr const char *AsciiIndex = "Ascii index";
constexpr const char *Write = "Write";
constexpr const char *PortClosed = "Port closed or radio is off.";
} // namespace Text

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(latin(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

constexpr QChar Backspace(0x08);

} // namespace

frmEepHex::frmEepHex(UserDialogs &dialogs, std::function<bool()> portIsOpen, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_portIsOpen(std::move(portIsOpen)),
      lstEepHex(new QListWidget(this)), Label3(new QLabel(this)), txtHex(new QLineEdit(this)),
      cmdReplaceHex(button(this, "cmdReplaceHex", Text::Replace)), cmdType(button(this, "cmdType", Text::HexIndex)),
      cmdWriteToRadio(button(this, "cmdWriteToRadio", Text::Write))
{
    setObjectName(QStringLiteral("frmEepHex"));
    setWindowTitle(latin(Text::Caption));
    gEepHex.fill(0xFF);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lstEepHex->setObjectName(QStringLiteral("lstEepHex"));
    lstEepHex->setFont(fixed);
    lstEepHex->setUniformItemSizes(true);
    lstEepHex->setMinimumHeight(320);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(fixed);
    Label3->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    Label3->setMinimumWidth(110);
    txtHex->setObjectName(QStringLiteral("txtHex"));
    txtHex->setFont(fixed);
    txtHex->setMaxLength(2);
    // Typed keys pass the key filter; the validator keeps pasted text to hexadecimal digits.
    txtHex->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-F]{0,2}")), txtHex));
    txtHex->installEventFilter(this);

    auto *controls = new QVBoxLayout;
    controls->addWidget(Label3);
    controls->addWidget(txtHex);
    controls->addWidget(cmdReplaceHex);
    controls->addSpacing(12);
    controls->addWidget(cmdType);
    controls->addStretch();
    controls->addWidget(cmdWriteToRadio);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(lstEepHex, 1);
    layout->addLayout(controls);

    connect(lstEepHex, &QListWidget::currentRowChanged, this, &frmEepHex::selectEntry);
    connect(cmdReplaceHex, &QPushButton::clicked, this, &frmEepHex::replaceHex);
    connect(cmdType, &QPushButton::clicked, this, &frmEepHex::toggleIndexForm);
    connect(cmdWriteToRadio, &QPushButton::clicked, this, &frmEepHex::writeToRadio);

    setBuffer(gEepHex);
    centreOnScreen(this);
}

// Index 171 reads "0AB" in the hexadecimal form and "171" in the decimal one. Decimal indices are
// padded to two digits only, so they grow to three from 100 on.
QString frmEepHex::entryText(int index, quint8 value, bool hexIndex)
{
    // Below 512 the three hexadecimal digits are "0" or "1" and the low two digits.
    const QString indexText = hexIndex ? QStringLiteral("%1").arg(index, 3, 16, QLatin1Char('0')).toUpper()
                                       : QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    return indexText + QStringLiteral(" = ") + DigitCodec::hexByte(value);
}

void frmEepHex::setBuffer(const EepromImages::Bytes &bytes)
{
    gEepHex = bytes;
    m_entries = bytes;
    m_hexIndex = false;
    cmdType->setText(latin(Text::HexIndex));
    m_replaced = false;
    updateWriteButton();
    RadioHex(0);
}

void frmEepHex::setWriteHeld(bool held)
{
    m_writeHeld = held;
    updateWriteButton();
}

void frmEepHex::setReadOnly()
{
    for (QWidget *editing : std::initializer_list<QWidget *> { txtHex, cmdReplaceHex, cmdWriteToRadio })
        editing->hide();
    // Nothing to lose: Escape closes it.
    closeOnEscape(this);
}

// Both conditions meet here, so every change of m_replaced or m_writeHeld has to be followed by
// this call.
void frmEepHex::updateWriteButton() { cmdWriteToRadio->setEnabled(m_replaced && !m_writeHeld); }

// Fills the list with the entries in the current index form and selects one of them.
void frmEepHex::RadioHex(int selected)
{
    CursorOverride hourglass(Qt::WaitCursor);
    QStringList entries;
    for (int index = 0; index < EepromImages::EepSize; ++index)
        entries.append(entryText(index, m_entries[index], m_hexIndex));
    // Clearing and refilling the list moves the current row, which would call selectEntry() for
    // rows in between. The signals stay blocked to the end of the function, and the one wanted
    // call is made directly below.
    const QSignalBlocker quiet(lstEepHex);
    lstEepHex->clear();
    lstEepHex->addItems(entries);
    lstEepHex->setCurrentRow(selected);
    selectEntry(selected);
}

// Also resets the pending state: digits typed for the previous entry but not replaced are dropped.
// The range check covers row -1, which the list reports when no row is current.
void frmEepHex::selectEntry(int index)
{
    if (index < 0 || index >= EepromImages::EepSize)
        return;
    Label3->setText(lstEepHex->item(index)->text());
    txtHex->setText(DigitCodec::hexByte(m_entries[index]));
    txtHex->selectAll(); // typed digits replace the shown value
    cmdReplaceHex->setEnabled(false);
}

// The entries keep their replaced values when the index form changes.
void frmEepHex::toggleIndexForm()
{
    m_hexIndex = !m_hexIndex;
    cmdType->setText(latin(m_hexIndex ? Text::AsciiIndex : Text::HexIndex));
    RadioHex(lstEepHex->currentRow());
}

void frmEepHex::replaceHex()
{
    const int index = lstEepHex->currentRow();
    const QString digits = txtHex->text();
    if (index < 0 || digits.isEmpty()) {
        m_dialogs.errorSound();
        return;
    }
    int value = 0;
    // Each digit shifts the earlier one up by 16: "1F" gives 1 * 16 + 15 = 31. The box takes at
    // most two digits, so the result fits into a byte.
    for (const QChar digit : digits)
        value = value * 16 + HexEntry::AsciiToHex(digit, m_dialogs);
    m_entries[index] = quint8(value);
    lstEepHex->item(index)->setText(entryText(index, m_entries[index], m_hexIndex));
    // Shows the stored byte in two digits again, so "7" becomes "07", and turns the replace button
    // off until the next typed key.
    selectEntry(index);
    m_replaced = true;
    updateWriteButton();
}

void frmEepHex::writeToRadio()
{
    if (cmdReplaceHex->isEnabled())
        m_dialogs.errorSound(); // a typed value was not replaced; it is not written
    if (!m_portIsOpen || !m_portIsOpen()) {
        m_dialogs.errorSound();
        m_dialogs.showError(latin(Text::PortClosed));
        return;
    }
    gEepHex = m_entries;
    emit writeRequested(gEepHex);
    hide();
}

// Returning true swallows the key, and returning false leaves it to the line edit. Keys for other
// objects and other events go to the base class.
bool frmEepHex::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != txtHex || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    if (typed.isEmpty() || (typed.at(0).category() == QChar::Other_Control && typed.at(0) != Backspace))
        return false; // moves, delete, return: no typed character
    // Backspace gets here as well, because it changes the value and so has to enable the replace
    // button. A null result means that the key is refused.
    const QChar key = HexEntry::filterKey(typed.at(0));
    if (key.isNull())
        return true;
    cmdReplaceHex->setEnabled(true);
    if (key == Backspace)
        return false;
    // Inserts the character filterKey() returned in place of the typed one; a selected value is
    // overwritten by it.
    txtHex->insert(QString(key));
    return true;
}
