// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmTx1.h"

#include "EditorTransaction.h"
#include "FieldCodecs.h"
#include "RecordNavigator.h"
#include "SetupColumnNames.h"
#include "SetupQueries.h"
#include "TelegramEditorTexts.h"
#include "TelegramRows.h"
#include "TelegramSets.h"
#include "UserDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

using namespace TelegramEditorSupport;

namespace {

constexpr int MaxPause = 15;
// The names do not follow one pattern across the three sets, so they are listed instead of built
// from the set number.
constexpr const char *CallBoxNames[] = { "txtTx1Transmit", "txtTx2Transmit", "txtTx3transmit" };
constexpr const char *NoOfTonesNames[] = { "txtNoOfId", "txtTx2NoOfId", "txtTx3NoOfId" };

// The values that setDefaults() copies into the controls, held as the text the boxes show. The
// number of tones has to match the length of the call: "6EXEX" has five characters, hence "5".
// Only the identity differs between the sets.
struct TxDefaults {
    const char *repeater = "6E0E0";
    const char *call = "6EXEX";
    const char *noOfTones = "5";
    const char *identity[frmTx1::SetCount] = { "6E0E1", "6E0E2", "6E0E3" };
    const char *repeatPause = "1";
    const char *callIdPause = "0";
    int separator = 0xB; // the separator tone B
    int ptt = 0; // "None"
};
constexpr TxDefaults Defaults;

} // namespace

// The transaction is kept by reference and used again in closing(), so it must outlive the window.
// All three sets have to be built before a row is shown: buildSet(1) creates m_goToChannel and
// buildSet(2) creates m_ptt, and showRow() uses both without a null check.
frmTx1::frmTx1(
    SetupDatabase &database, EditorTransaction &transaction, UserDialogs &dialogs, qint64 setupId, QWidget *parent)
    : TelegramEditorWindow(database, dialogs, setupId,
        { SetupQueries::TxRowsOfSetup, SetupQueries::RowKeyField, SetupQueries::WhereRowKey }, "dataTx1", parent),
      m_transaction(transaction)
{
    setObjectName(QStringLiteral("frmTx1"));
    setWindowTitle(QLatin1String(TelegramEditorTexts::TxCaption));
    auto *sets = new QHBoxLayout;
    for (int i = 0; i < SetCount; ++i)
        sets->addWidget(buildSet(i));
    finishLayout(sets, TelegramEditorTexts::CommonHelp + TelegramEditorTexts::TxHelp);
}

// Builds the frame of one set. The zero-based i selects the columns and the entry in m_sets, while
// the one-based n goes into the title and most object names. Controls are bound to their columns
// as they are created, so showRow() can fill them through m_bound.
QGroupBox *frmTx1::buildSet(int i)
{
    const int n = i + 1;
    auto *frame = new QGroupBox(QStringLiteral("Tx Type %1:").arg(n), this);
    SetControls &set = m_sets[i];
    const KeyRule hex { hexDigits(), true };
    // A call may hold x, X and - besides the hex digits; the repeater and identity boxes take the
    // hex rule alone.
    const KeyRule call { hexDigits() + QStringLiteral("xX-"), true };
    const KeyRule pauseKeys { digits() };

    const TxSetColumns c = TelegramRows::mainTxSet(i);
    set.repeater = textBox(QStringLiteral("txtTx%1Repeater").arg(n), c.table, c.repeat, &hex);
    set.call = textBox(QLatin1String(CallBoxNames[i]), c.table, c.call, &call);
    set.noOfTones = digitBox(QLatin1String(NoOfTonesNames[i]), c.table, c.tones, pauseKeys);
    set.identity = textBox(QStringLiteral("txtTx%1ReturId").arg(n), c.table, c.identity, &hex);
    set.pause[0] = digitBox(indexed(QStringLiteral("txtTx%1Pause").arg(n), 0), c.table, c.repeatPause, pauseKeys);
    set.pause[1] = digitBox(indexed(QStringLiteral("txtTx%1Pause").arg(n), 1), c.table, c.callIdPause, pauseKeys);
    set.separator = new QLabel(this);
    set.separator->setObjectName(QStringLiteral("lblTx%1Seprator").arg(n));
    set.separator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    set.separator->setMinimumWidth(set.separator->fontMetrics().averageCharWidth() * 11);
    // The label is bound like an input field: its text is the separator value, and spinSeparator()
    // changes it by setting that text.
    m_bound.bind(set.separator, c.separator);

    for (QLineEdit *box : { set.repeater, set.identity })
        onLeave(box, [box] { finishTelegram(box); });
    // textEdited comes from typing and not from setText(), so showing a row or filling in the
    // defaults does not overwrite the number of tones. Typing "6E1" sets it to 3. The captured
    // reference points into the member m_sets, so it stays valid after buildSet() returns.
    connect(set.call, &QLineEdit::textEdited, this,
        [&set](const QString &text) { set.noOfTones->setText(QString::number(text.size())); });
    onLeave(set.call, [this, i] { leaveCallBox(i); });

    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Repeater:"), frame), 0, 0);
    grid->addWidget(set.repeater, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Call:"), frame), 1, 0);
    grid->addWidget(set.call, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("No. of tones:"), frame), 2, 0);
    grid->addWidget(set.noOfTones, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Identity:"), frame), 3, 0);
    grid->addWidget(set.identity, 3, 1, 1, 3);

    const char *pauseCaptions[] = { "Pause Rep.-Call:", "Pause Call-Id:" };
    for (int p = 0; p < 2; ++p) {
        QLineEdit *box = set.pause[p];
        onLeave(box, [box] { leavePauseBox(box); });
        // The spinners are numbered through all sets, two per set, while the pause boxes start
        // again at 0 in each set. The second pause of set index 1 has spinner 2 * 1 + 1 = 3.
        auto *spinner = new SpinButtons(indexed(QStringLiteral("spnTonePeriods"), 2 * i + p), frame);
        connect(spinner, &SpinButtons::up, this, [this, box] { spinPause(box, 1); });
        connect(spinner, &SpinButtons::down, this, [this, box] { spinPause(box, -1); });
        grid->addWidget(new QLabel(QLatin1String(pauseCaptions[p]), frame), 4 + p, 0);
        grid->addWidget(box, 4 + p, 1);
        grid->addWidget(spinner, 4 + p, 2, Qt::AlignLeft);
    }

    auto *separatorSpinner = new SpinButtons(QStringLiteral("spnTx%1Seprator").arg(n), frame);
    connect(separatorSpinner, &SpinButtons::up, this, [this, i] { spinSeparator(i, 1); });
    connect(separatorSpinner, &SpinButtons::down, this, [this, i] { spinSeparator(i, -1); });
    grid->addWidget(new QLabel(QStringLiteral("Separator:"), frame), 6, 0);
    grid->addWidget(set.separator, 6, 1);
    grid->addWidget(separatorSpinner, 6, 2, Qt::AlignLeft);

    auto *tones = new QGroupBox(QStringLiteral("Extended tones"), frame);
    auto *toneGrid = new QGridLayout(tones);
    for (int k = 0; k < TonePositions; ++k) {
        auto *box = new QCheckBox(QStringLiteral("Tone %1").arg(k + 1), tones);
        // Numbered through all sets as well, eight per set: the first tone of set index 2 is
        // Check3D1(16).
        box->setObjectName(indexed(QStringLiteral("Check3D1"), TonePositions * i + k));
        m_bound.bind(box, TelegramRows::mainTxSet(i).extended[k]);
        set.extended[k] = box;
        // Two rows of four: k = 5 lands in row 1, column 1.
        toneGrid->addWidget(box, k / 4, k % 4);
    }
    grid->addWidget(tones, 7, 0, 1, 4);

    // The Tx row has one go-to channel and one PTT mode, not one per set. Their controls sit in
    // the second and the third frame.
    if (i == 1) {
        m_goToChannel = digitBox(QStringLiteral("txtTx2GoToCh"), Col::Tx::Table, Col::Tx::TxGoToCh, pauseKeys);
        grid->addWidget(new QLabel(QStringLiteral("Go to channel:"), frame), 8, 0);
        grid->addWidget(m_goToChannel, 8, 1);
    } else if (i == 2) {
        grid->addWidget(buildPtt(), 8, 0, 1, 4);
    }
    grid->setRowStretch(9, 1);

    QPushButton *defaults = button(indexed(QStringLiteral("cmdDefault"), i), TelegramEditorTexts::DefaultCaption);
    connect(defaults, &QPushButton::clicked, this, [this, i] { setDefaults(i); });
    grid->addWidget(defaults, 10, 0, 1, 4, Qt::AlignRight);
    grid->setColumnStretch(3, 1);
    return frame;
}

// Each button's id is its index in PttOptions. choosePtt() turns the id into a mode, and showRow()
// finds the button again through pttOptionOfMode(), so ids and table order must stay in step.
QWidget *frmTx1::buildPtt()
{
    auto *frame = new QGroupBox(QStringLiteral("PTT"), this);
    auto *row = new QHBoxLayout(frame);
    m_ptt = new QButtonGroup(this);
    for (int option = 0; option < int(std::size(PttOptions)); ++option) {
        auto *button = new QRadioButton(QLatin1String(PttOptions[option].caption), frame);
        button->setObjectName(indexed(QStringLiteral("optPTT"), option));
        m_ptt->addButton(button, option);
        row->addWidget(button);
    }
    // idClicked is emitted for a user's click and not for setChecked(), so showing a row does not
    // write the mode back.
    connect(m_ptt, &QButtonGroup::idClicked, this, &frmTx1::choosePtt);
    return frame;
}

bool frmTx1::load()
{
    if (!refresh()) {
        m_dialogs.message(QLatin1String(TelegramEditorTexts::NoTxTable), QLatin1String(TelegramEditorTexts::ErrorTitle),
            UserDialogs::Icon::Stop);
        return false;
    }
    return true;
}

void frmTx1::showRow(const FieldValues &row)
{
    // The order matters: the fields are filled, a channel 0 is blanked, and only then does
    // m_bound.accept() run, so it works on the box as the user sees it.
    m_bound.show(row);
    if (m_goToChannel->text().toInt() == 0)
        m_goToChannel->clear(); // a channel 0 is shown as an empty box
    m_bound.accept();
    // Remembered so that choosePtt() can tell a new mode from the stored one; a row without a
    // value counts as 0.
    m_storedPtt = row.integer(Col::Tx::TXNonePTTHM, 0);
    m_ptt->button(pttOptionOfMode(m_storedPtt))->setChecked(true);

    // A named row is finished here. The rest handles a row without a name, which takes the setup's
    // LastName as its name field but still gets the error caption.
    const QString name = row.trimmed(Col::Tx::Name);
    if (!name.isEmpty()) {
        m_navigator->setCaption(name);
        return;
    }
    try {
        const auto list = access().first(SetupQueries::SetupById, { m_setupId });
        if (list)
            m_bound.set(Col::Tx::Name, list->trimmed(Col::List::LastName));
    } catch (const DatabaseError &) {
        // The name stays empty; the caption says the row is faulty.
    }
    m_navigator->setCaption(QLatin1String(TelegramEditorTexts::ErrorInRecord));
}

bool frmTx1::confirmWrite(bool) { return true; }

void frmTx1::closing()
{
    // rowWritten() counts the rows, so a window in which nothing was written passes false.
    bool changed = m_changes > 0;
    m_transaction.CommitChange(changed);
}

void frmTx1::leaveCallBox(int i)
{
    // When finishCall() returns false, the length of the call becomes the count: "6E1X" gives 4.
    // An empty call leaves the count empty, not 0.
    QLineEdit *call = m_sets[i].call;
    QLineEdit *noOfTones = m_sets[i].noOfTones;
    // Without a number of tones the call gives the number.
    if (!finishCall(call, noOfTones))
        noOfTones->setText(call->text().isEmpty() ? QString() : QString::number(call->text().size()));
}

void frmTx1::leavePauseBox(QLineEdit *box)
{
    // An empty box becomes "00" and 20 becomes 15, while "07" stays as typed. No lower limit is
    // tested because the box takes digits only.
    if (box->text().isEmpty())
        box->setText(QStringLiteral("00"));
    else if (box->text().toInt() > MaxPause)
        box->setText(QString::number(MaxPause));
}

void frmTx1::spinPause(QLineEdit *box, int step)
{
    // An empty box counts as 0, so up gives 1. At 0 and at 15 the step towards the outside does
    // nothing.
    const int value = box->text().toInt();
    if ((step < 0 && value > 0) || (step > 0 && value < MaxPause))
        box->setText(QString::number(value + step));
}

void frmTx1::spinSeparator(int i, int step)
{
    QLabel *label = m_sets[i].separator;
    const QStringList &names = Codec::separatorToneNames();
    const int index = int(names.indexOf(label->text()));
    // A text that is not in the list starts again at the first name, whichever button was pressed.
    if (index < 0) {
        label->setText(names.first());
        return;
    }
    // Adding the size keeps the dividend from going negative: one step down from index 0 gives
    // size - 1, the last name.
    label->setText(names[(index + step + names.size()) % names.size()]);
}

void frmTx1::choosePtt(int option)
{
    const int value = PttOptions[option].mode;
    // Clicking the mode that is already stored writes nothing, so it adds no change for closing to
    // ask about.
    if (value == m_storedPtt)
        return;
    m_bound.set(Col::Tx::TXNonePTTHM, value);
    // The remembered mode moves on only after a successful write. After a failed one, clicking the
    // same button tries again.
    if (writeRow(false))
        m_storedPtt = value;
}

// The text boxes, the separator and the tones are only changed on screen here; the PTT mode of the
// third set is written at once through choosePtt(). The number of tones is set explicitly because
// setText() does not trigger the count that typing does.
void frmTx1::setDefaults(int i)
{
    SetControls &set = m_sets[i];
    set.repeater->setText(QLatin1String(Defaults.repeater));
    set.call->setText(QLatin1String(Defaults.call));
    set.noOfTones->setText(QLatin1String(Defaults.noOfTones));
    set.identity->setText(QLatin1String(Defaults.identity[i]));
    set.pause[0]->setText(QLatin1String(Defaults.repeatPause));
    set.pause[1]->setText(QLatin1String(Defaults.callIdPause));
    set.separator->setText(Codec::decodeSeparator(Defaults.separator));
    for (QCheckBox *box : set.extended)
        box->setChecked(false);
    // The go-to channel and the PTT mode exist once per row, so each is reset only with the set
    // whose frame shows it.
    if (i == 1)
        m_goToChannel->clear();
    if (i == 2) {
        const int option = pttOptionOfMode(Defaults.ptt);
        m_ptt->button(option)->setChecked(true);
        // Called directly, since setChecked() emits no idClicked.
        choosePtt(option);
    }
}
