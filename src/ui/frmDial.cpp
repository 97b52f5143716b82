// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmDial.h"

#include "SetupColumnNames.h"

#include "RecordNavigator.h"
#include "SetupQueries.h"
#include "TelegramEditorTexts.h"
#include "UserDialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace TelegramEditorSupport;

namespace {

constexpr int MaxType = 15;
constexpr int EntriesPerColumn = 5;
constexpr const char *DefaultType = "0";

} // namespace

frmDial::frmDial(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent)
    : TelegramEditorWindow(database, dialogs, setupId,
        { SetupQueries::DialRowsOfSetup, SetupQueries::RowKeyField, SetupQueries::WhereRowKey }, "datDial", parent)
{
    setObjectName(QStringLiteral("frmDial"));
    setWindowTitle(QLatin1String(TelegramEditorTexts::DialCaption));

    namespace Dial = Col::Dial;
    const KeyRule numberKeys { hexDigits(), true, false };
    for (int k = 0; k < EntryCount; ++k) {
        const int second = k + EntryCount;
        m_numbers[k] = textBox(indexed(QStringLiteral("txtDial"), k), Dial::Table, Dial::First[k]);
        m_numbers[second] = textBox(indexed(QStringLiteral("txtDial"), second), Dial::Table, Dial::Second[k]);
        m_types[k] = digitBox(indexed(QStringLiteral("txtDialTyp"), k), Dial::Table, Dial::High[k]);
        m_types[second] = digitBox(indexed(QStringLiteral("txtDialTyp"), second), Dial::Table, Dial::Low[k]);
        for (int part = 0; part < 2; ++part) {
            QLineEdit *number = m_numbers[k + part * EntryCount];
            QLineEdit *other = m_numbers[k + (1 - part) * EntryCount];
            // Enter goes on to the other part of the number.
            applyKeyRule(number, numberKeys, [other] { other->setFocus(Qt::TabFocusReason); });
            onLeave(number, [this, number] { leaveNumber(number); });
            QLineEdit *type = m_types[k + part * EntryCount];
            connect(type, &QLineEdit::textEdited, this, [this, type] { checkType(type); });
        }
    }

    auto *columns = new QHBoxLayout;
    for (int column = 0; column < 2; ++column) {
        auto *frame = new QGroupBox(this);
        auto *grid = new QGridLayout(frame);
        const char *headings[] = { "No.", "Number", "Continued", "Type H", "Type L" };
        for (int h = 0; h < 5; ++h)
            grid->addWidget(new QLabel(QLatin1String(headings[h]), frame), 0, h);
        for (int r = 0; r < EntriesPerColumn; ++r) {
            const int k = column * EntriesPerColumn + r;
            grid->addWidget(new QLabel(QStringLiteral("%1:").arg(k), frame), r + 1, 0);
            grid->addWidget(m_numbers[k], r + 1, 1);
            grid->addWidget(m_numbers[k + EntryCount], r + 1, 2);
            grid->addWidget(m_types[k], r + 1, 3);
            grid->addWidget(m_types[k + EntryCount], r + 1, 4);
        }
        QPushButton *defaults
            = button(indexed(QStringLiteral("cmdDefault"), column), TelegramEditorTexts::DefaultCaption);
        connect(defaults, &QPushButton::clicked, this, &frmDial::setDefaults);
        grid->addWidget(defaults, EntriesPerColumn + 1, 0, 1, 5, Qt::AlignRight);
        columns->addWidget(frame);
    }
    // Enter and Tab go from a first part to its second part and on to the next entry.
    for (int k = 0; k < EntryCount; ++k) {
        setTabOrder(m_numbers[k], m_numbers[k + EntryCount]);
        setTabOrder(m_numbers[k + EntryCount], m_types[k]);
        setTabOrder(m_types[k], m_types[k + EntryCount]);
        if (k + 1 < EntryCount)
            setTabOrder(m_types[k + EntryCount], m_numbers[k + 1]);
    }
    finishLayout(columns, TelegramEditorTexts::CommonHelp + TelegramEditorTexts::DialHelp);
}

bool frmDial::load()
{
    if (!refresh()) {
        m_dialogs.message(QLatin1String(TelegramEditorTexts::NoDialTable), QString(), UserDialogs::Icon::Stop);
        return false;
    }
    return true;
}

void frmDial::showRow(const FieldValues &row)
{
    m_bound.show(row);
    const QString name = row.trimmed(Col::Dial::Name);
    m_navigator->setCaption(name.isEmpty() ? QLatin1String(TelegramEditorTexts::ErrorInRecord) : name);
}

void frmDial::leaveNumber(QLineEdit *box) { box->setText(box->text().toUpper().trimmed()); }

// Text that is empty or no number counts as 0 and passes. An entry of 16 becomes 15 with the error
// sound.
void frmDial::checkType(QLineEdit *box)
{
    if (box->text().toInt() <= MaxType)
        return;
    box->setText(QString::number(MaxType));
    m_dialogs.errorSound();
}

// Changes the boxes only; nothing is written to the row here.
void frmDial::setDefaults()
{
    for (QLineEdit *box : m_numbers)
        box->clear();
    for (QLineEdit *box : m_types)
        box->setText(QLatin1String(DefaultType));
}
