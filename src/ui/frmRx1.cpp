// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRx1.h"

#include "EepLayout.h"
#include "RecordNavigator.h"
#include "SetupColumnNames.h"
#include "SetupQueries.h"
#include "TelegramEditorTexts.h"
#include "TelegramRows.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace TelegramEditorSupport;

namespace {

// Builds an editor of three receive telegram sets and keeps dependent values in step with them.
// buildSet creates the controls of one set, binds them to the columns that TelegramRows::mainRxSet
// names, and connects typing and leaving a box to the length and acknowledge handling. Typing in a
// call box raises that set's flag in m_callChanged. leaveCall reads the flag to copy the call into
// the acknowledge, rowReverted clears the flags, and closing uses them to decide whether
// rewriteTransmitIdentities has to update the Tx and List rows.
constexpr int MaxPause = 15;
constexpr int MaxTones = 8;
constexpr const char *PositionNames[] = { "Check3D1", "chkDspToneIdPos1", "chkDspToneIdPos2" };

struct RxDefaults {
    // The lengths are kept apart from the telegrams, and setText does not emit textEdited, so
    // nothing recounts them when defaults are filled in. A default call of another length needs
    // these two changed as well; "6E0E1" has 5 characters.
    const char *callLength = "5";
    const char *call[frmRx1::SetCount] = { "6E0E1", "6E0E2", "6E0E3" };
    const char *ackLength = "5";
    const char *pause = "1";
    const char *frequency = "1000";
    const char *ringLevel = "8";
    const char *ringNumber[frmRx1::SetCount] = { "1", "2", "0" };
    // The alert of set 1 opens the loudspeaker, the one of set 2 sounds the external alarm.
    bool speakerOpen[frmRx1::SetCount] = { true, false, false };
    bool externAlarm[frmRx1::SetCount] = { false, true, false };
};
constexpr RxDefaults Defaults;

bool isRepeat(QChar c) { return c == QLatin1Char('E') || c == QLatin1Char('e'); }

} // namespace

frmRx1::frmRx1(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int softwareVersion, QWidget *parent)
    : TelegramEditorWindow(database, dialogs, setupId,
        { SetupQueries::SetupById, Col::List::ID, SetupQueries::WhereSetupKey }, "dataRx1", parent),
      m_softwareVersion(softwareVersion)
{
    setObjectName(QStringLiteral("frmRx1"));
    setWindowTitle(QLatin1String(TelegramEditorTexts::RxCaption));
    auto *sets = new QHBoxLayout;
    for (int i = 0; i < SetCount; ++i)
        sets->addWidget(buildSet(i));
    finishLayout(sets, TelegramEditorTexts::CommonHelp + TelegramEditorTexts::RxHelp);
}

// Creates the frame of set i and stores its controls in m_sets[i], where the handlers connected
// here find them later. The handlers capture i by value, so they keep working on their own set
// after this method returns.
QGroupBox *frmRx1::buildSet(int i)
{
    auto *frame = new QGroupBox(QStringLiteral("Rx Type %1:").arg(i + 1), this);
    SetControls &set = m_sets[i];
    const bool showsPositions = m_softwareVersion >= DisplayPositionVersion;
    const QString telegramDigits = QStringLiteral("0123456789ABCDEabcde");
    const KeyRule lengthKeys { QStringLiteral("012345678") };
    // The call of the first set also takes F; the other calls and the acknowledges stop at E.
    const KeyRule callKeys { i == 0 ? telegramDigits + QStringLiteral("Ff") : telegramDigits, true };
    const KeyRule ackKeys { telegramDigits, true };

    const RxSetColumns c = TelegramRows::mainRxSet(i);
    set.callLength = digitBox(indexed(QStringLiteral("txtRxCallLen"), i), c.table, c.callLength, lengthKeys);
    set.call = textBox(indexed(QStringLiteral("txtRx1Call"), i), c.table, c.call, &callKeys);
    set.ackLength = digitBox(indexed(QStringLiteral("txtRxAckLen"), i), c.table, c.ackLength, lengthKeys);
    set.ack = textBox(indexed(QStringLiteral("txtRx1Ack"), i), c.table, c.ack, &ackKeys);
    set.pause = digitBox(indexed(QStringLiteral("txtRx1Pause"), i), c.table, c.pause);
    set.frequency = digitBox(indexed(QStringLiteral("txtRx1Freq"), i), c.table, c.ringFrequency);
    set.ringLevel = digitBox(indexed(QStringLiteral("txtRx1RingLevel"), i), c.table, c.ringLevel, lengthKeys);
    set.ringNumber = digitBox(indexed(QStringLiteral("txtRx1RingNumber"), i), c.table, c.ringNumber, lengthKeys);

    // textEdited comes from the user's edits and not from setText, so filling in defaults neither
    // raises the flag nor recounts. Typing "6E0" raises the flag and writes 3 into the length box.
    connect(set.call, &QLineEdit::textEdited, this, [this, i](const QString &text) {
        m_callChanged[i] = true;
        m_sets[i].callLength->setText(QString::number(text.size()));
    });
    connect(set.ack, &QLineEdit::textEdited, this,
        [this, i](const QString &text) { m_sets[i].ackLength->setText(QString::number(text.size())); });
    onLeave(set.call, [this, i] { leaveCall(i); });
    onLeave(set.ack, [this, i] { leaveAck(i); });
    onLeave(set.pause, [box = set.pause] { limitPause(box); });
    // With the display positions shown, the acknowledge length cannot be typed and leaveAck no
    // longer cuts to it. Typing an acknowledge still updates the number, since setText works on a
    // disabled box.
    set.ackLength->setEnabled(!showsPositions);

    auto checkBox = [this, frame](const char *name, int index, const char *caption, const QString &field) {
        auto *box = new QCheckBox(QLatin1String(caption), frame);
        box->setObjectName(indexed(QLatin1String(name), index));
        m_bound.bind(box, field);
        return box;
    };
    set.speakerOpen = checkBox("chkRxOpen", i, "Speaker Open", c.speaker);
    set.externAlarm = checkBox("chkRxExternAlarm", i, "Extern Alarm", c.externAlarm);
    set.callForward = checkBox("chkEnaCallForward", i, "Enable Call Forward", c.callForward);
    set.callIdPause = checkBox("chkCallIdPause", i, "Check Call-Id pause", c.checkCallId);

    auto *grid = new QGridLayout(frame);
    int row = 0;
    auto addRow = [&](const char *caption, QLineEdit *length, QLineEdit *box) {
        grid->addWidget(new QLabel(QLatin1String(caption), frame), row, 0);
        grid->addWidget(length, row, 1);
        grid->addWidget(box, row, 2, 1, 2);
        ++row;
    };
    grid->addWidget(new QLabel(QStringLiteral("Length"), frame), row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Telegram"), frame), row++, 2);
    addRow("Call:", set.callLength, set.call);
    addRow("Ack:", set.ackLength, set.ack);

    set.display = new QGroupBox(QStringLiteral("Display tone positions"), frame);
    auto *positions = new QHBoxLayout(set.display);
    positions->setSpacing(2);
    // These boxes are created and bound for older software versions too; there the group around
    // them is hidden and disabled.
    for (int k = 0; k < TonePositions; ++k) {
        auto *box = new QCheckBox(QString::number(k + 1), set.display);
        box->setObjectName(indexed(QLatin1String(PositionNames[i]), k));
        m_bound.bind(box, c.display[k]);
        set.positions[k] = box;
        positions->addWidget(box);
    }
    set.display->setVisible(showsPositions);
    set.display->setEnabled(showsPositions);
    grid->addWidget(set.display, row++, 0, 1, 4);

    auto *spinner = new SpinButtons(indexed(QStringLiteral("spnRxPause"), i), frame);
    connect(spinner, &SpinButtons::up, this, [this, i] { spinPause(i, 1); });
    connect(spinner, &SpinButtons::down, this, [this, i] { spinPause(i, -1); });
    grid->addWidget(new QLabel(QStringLiteral("Pause:"), frame), row, 0);
    grid->addWidget(set.pause, row, 1);
    grid->addWidget(spinner, row++, 2, Qt::AlignLeft);

    auto *ring = new QGroupBox(QStringLiteral("Ring"), frame);
    auto *ringGrid = new QGridLayout(ring);
    ringGrid->addWidget(new QLabel(QStringLiteral("Frequency (Hz)"), ring), 0, 0);
    ringGrid->addWidget(set.frequency, 0, 1);
    ringGrid->addWidget(new QLabel(QStringLiteral("Level    (0..15)"), ring), 1, 0);
    ringGrid->addWidget(set.ringLevel, 1, 1);
    ringGrid->addWidget(new QLabel(QStringLiteral("Number (0..15)"), ring), 2, 0);
    ringGrid->addWidget(set.ringNumber, 2, 1);
    ringGrid->setColumnStretch(2, 1);
    grid->addWidget(ring, row++, 0, 1, 4);

    for (QCheckBox *box : { set.speakerOpen, set.externAlarm, set.callForward, set.callIdPause })
        grid->addWidget(box, row++, 0, 1, 4);
    // This empty row takes the spare height, so the default button added after it sits at the
    // bottom of the frame.
    grid->setRowStretch(row++, 1);

    QPushButton *defaults = button(indexed(QStringLiteral("cmdDefault"), i), TelegramEditorTexts::DefaultCaption);
    connect(defaults, &QPushButton::clicked, this, [this, i] { setDefaults(i); });
    grid->addWidget(defaults, row, 0, 1, 4, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    return frame;
}

// Fills the bound controls and then builds the navigator caption "last, first". If either name is
// blank, the caption reports an error in the record and a sound is played instead.
void frmRx1::showRow(const FieldValues &row)
{
    m_bound.show(row);
    const QString last = row.trimmed(Col::List::LastName);
    const QString first = row.trimmed(Col::List::FirstName);
    if (last.isEmpty() || first.isEmpty()) {
        m_dialogs.errorSound();
        m_navigator->setCaption(QLatin1String(TelegramEditorTexts::ErrorInRecord));
    } else {
        m_navigator->setCaption(last + QStringLiteral(", ") + first);
    }
}

// The edits behind the flags are gone once the row is reverted, so closing must not rewrite
// identities because of them.
void frmRx1::rowReverted()
{
    for (bool &changed : m_callChanged)
        changed = false;
}

// The call goes through cutCall before it is copied, so the acknowledge receives the text that is
// left in the box. Without an edit of the call the acknowledge keeps its own text.
void frmRx1::leaveCall(int i)
{
    SetControls &set = m_sets[i];
    cutCall(set.call, set.callLength->text().toInt());
    if (m_callChanged[i])
        set.ack->setText(set.call->text());
}

// Applies to versions below DisplayPositionVersion. With length 5, "6E0E12" is cut to "6E0E1",
// while "6E0" cannot be filled up and brings the message. An empty length reads as 0, which
// empties the acknowledge without a message.
void frmRx1::leaveAck(int i)
{
    if (m_softwareVersion >= DisplayPositionVersion)
        return;
    SetControls &set = m_sets[i];
    const int length = set.ackLength->text().toInt();
    set.ack->setText(set.ack->text().left(length));
    if (set.ack->text().size() != length)
        m_dialogs.message(QLatin1String(TelegramEditorTexts::AckTelegramLength), QString(), UserDialogs::Icon::Stop);
}

// The pause is a nibble of the image, beside the call-id pause check.
void frmRx1::limitPause(QLineEdit *box)
{
    if (box->text().toInt() > MaxPause)
        box->setText(QString::number(MaxPause));
}

// Keeps the pause between 0 and MaxPause: up at 15 and down at 0 change nothing. An empty box
// starts at 1 going up and at 0 going down.
void frmRx1::spinPause(int i, int step)
{
    QLineEdit *box = m_sets[i].pause;
    if (box->text().isEmpty()) {
        box->setText(step < 0 ? QStringLiteral("0") : QStringLiteral("1"));
        return;
    }
    const int value = box->text().toInt();
    if ((step < 0 && value > 0) || (step > 0 && value < MaxPause))
        box->setText(QString::number(value + step));
}

void frmRx1::setDefaults(int i)
{
    SetControls &set = m_sets[i];
    set.callLength->setText(QLatin1String(Defaults.callLength));
    set.call->setText(QLatin1String(Defaults.call[i]));
    set.ackLength->setText(QLatin1String(Defaults.ackLength));
    set.ack->setText(QLatin1String(Defaults.call[i]));
    set.pause->setText(QLatin1String(Defaults.pause));
    set.frequency->setText(QLatin1String(Defaults.frequency));
    set.ringLevel->setText(QLatin1String(Defaults.ringLevel));
    set.ringNumber->setText(QLatin1String(Defaults.ringNumber[i]));
    set.speakerOpen->setChecked(Defaults.speakerOpen[i]);
    set.externAlarm->setChecked(Defaults.externAlarm[i]);
    set.callForward->setChecked(false);
    set.callIdPause->setChecked(false);
    for (QCheckBox *box : set.positions)
        box->setChecked(false);
}

void frmRx1::closing()
{
    if (std::find(std::begin(m_callChanged), std::end(m_callChanged), true) == std::end(m_callChanged))
        return;
    // Override cursors form a stack, so this call needs its restore below. The method in between
    // catches database and field errors itself, which lets the restore run after those too.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    rewriteTransmitIdentities();
    QGuiApplication::restoreOverrideCursor();
}

// Carries edited receive calls over to the first Tx row of the setup. Without such a row nothing
// is written, the display identity included. A DatabaseError or FieldError ends the work with a
// message and does not leave this method.
void frmRx1::rewriteTransmitIdentities()
{
    try {
        const auto tx = access().first(SetupQueries::TxRowsOfSetup, { m_setupId });
        if (!tx)
            return;
        QVariantMap identities;
        for (int i = 0; i < SetCount; ++i) {
            const QString identity = Col::Tx::ReturId[i];
            // An identity that is empty in the Tx row stays empty; a filled one is replaced by the
            // edited call of the same set.
            if (m_callChanged[i] && tx->isFilled(identity)) {
                const QString call = m_sets[i].call->text();
                identities.insert(identity, i == 0 ? call.trimmed() : call);
            }
        }
        // The display identity depends on the call of the first set and on the first transmit
        // telegram, so edits of the other two sets leave it alone. It is cut to DisplayIdLength
        // before it is stored.
        if (m_callChanged[0]) {
            const int tones = tx->integer(Col::Tx::NoOfTones[0], 0, 0, 255);
            const QString id = displayIdentity(tx->text(Col::Tx::Transmit[0]), tones, m_sets[0].call->text());
            access().update(Col::List::Table, { { Col::List::DisplayId, id.left(Eep::DisplayIdLength) } },
                SetupQueries::WhereSetupKey, { m_setupId });
        }
        if (!identities.isEmpty())
            access().update(Col::Tx::Table, identities, SetupQueries::WhereRowKey,
                { tx->integer(QLatin1String(SetupQueries::RowKeyField)).value_or(0) });
    } catch (const DatabaseError &error) {
        m_dialogs.message(error.text);
    } catch (const FieldError &error) {
        m_dialogs.message(error.message());
    }
}

// Works in two passes: repeats are resolved first, then the wanted positions are picked. For
// rxCall "6E0E1" the digits become "66001"; with transmit "6EFFF" and 5 tones, positions 2 to 4
// hold F and the result is "001". An E at the very start has no digit before it and stays E.
QString frmRx1::displayIdentity(const QString &transmit, int tones, const QString &rxCall)
{
    QString digits;
    for (QChar c : rxCall)
        digits.append(isRepeat(c) && !digits.isEmpty() ? digits.back() : c.toUpper());
    QString identity;
    // The tone count may exceed the text that is there, so the shortest of count, MaxTones and
    // telegram length ends the loop.
    const int n = qMin(qMin(tones, MaxTones), int(transmit.size()));
    for (int p = 0; p < n && p < digits.size(); ++p) {
        const QChar t = transmit[p].toUpper();
        if (t == QLatin1Char('F') || t == QLatin1Char('X'))
            identity.append(digits[p]);
    }
    return identity;
}
