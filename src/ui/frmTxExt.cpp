// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmTxExt.h"

#include "SetupColumnNames.h"

#include "FieldCodecs.h"
#include "Latin.h"
#include "TelegramSets.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using TelegramEditorSupport::SpinButtons;

namespace T {
constexpr const char *Caption = "Tx Extended  Setup";
constexpr const char *CallForwardCaption = "Setup Call Forward Channel";
// %1 is the row's ID and %2 the channel number counted from 1; rowCaption() fills both in.
constexpr const char *RowCaption = "ID = %1, Ch = %2";
constexpr const char *CallForwardRow = "ID = %1, Ch = Call Forward";
constexpr const char *Repeater = "Repeater:";
constexpr const char *Call = "Call:";
constexpr const char *NoOfTones = "Tones:";
constexpr const char *RepeaterPause = "Pause:";
constexpr const char *CallPause = "Call-Id pause:";
constexpr const char *Separator = "Separator:";
constexpr const char *ReturId = "Return Id:";
constexpr const char *RingNo = "Ring No:";
constexpr const char *SpeakerOpen = "Speaker Open";
constexpr const char *ToneFrame = "Extended tones";
constexpr const char *Tone = "Tone %1";
constexpr const char *PttFrame = "PTT";
} // namespace T

// The help texts of the controls, by object name.
const QList<TelegramEditorSupport::HelpPanel::Entry> HelpTexts {
    { "^chkSpeakerOpen$", "Speaker state after accepted call sequence." },
    { "^cmdDefault$", "Click here for Default Setup." },
    { "^cmdExit$", "Exit." },
    { "^cmdUpdate$", "Update/Save Current Tone setup." },
    { "^Data1$", "Move to Next/Previous Tone type." },
    { "^(fraToneExt|Check3D1\\(\\d\\))$", "Select Extended tones in Call sequence." },
    { "^(lblTx1Seprator|Spin3)$", "Select tone to separate Call and Id sequence." },
    { "^(txtNoOfId|Spin1)$", "Number of tones in Call sequence." },
    { "^(txtPause|spnTonePeriods)\\(0\\)$", "Pause after the repeater sequence." },
    { "^(txtPause|spnTonePeriods)\\(1\\)$", "Pause after the actual Call." },
    { "^txtRingNo$", "Number of alerts at call accept, Range 0 to 15." },
    { "^txtTx1Repeater$", "Tone sequence of max 8 tone numbers, used to Start the repeater (E=repeat tone)." },
    { "^txtTx1ReturId$", "Tone seq. of max 8 tone numbers, indicating   callers own number (E=repeat tone)." },
    { "^txtTx1Transmit$", "Tone sequence of max 8 tone numbers, used to Call other party (E=repeat tone)." },
};

// What the base class is told to act as the transmit editor: the queries for reading and deleting
// rows, and the texts and names that go with them.
const ExtToneEditor::Kind TxKind { "TxExt", SetupQueries::TxExtRowsOfChannel, SetupQueries::DeleteTxExtRow,
    "Select Tx tone type.", "TxExt(Load)", "TxExt", "UpdCmd(tx)" };

constexpr int DefaultSeparator = 0xB; // the separator tone B
// Equal to TelegramLength but used for another purpose: this one bounds the tone count, while
// TelegramLength is the room the call box gets when the count is 0.
constexpr int MaxTones = 8;
constexpr int MaxPause = 15;
constexpr int TelegramLength = 8;

} // namespace

// The window is created on the heap because it has to live on after this call. The caller gets the
// pointer that shown() returns.
frmTxExt *frmTxExt::open(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent)
{
    return shown(new frmTxExt(database, dialogs, setupId, channel, parent));
}

frmTxExt::frmTxExt(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent)
    : ExtToneEditor(TxKind, database, dialogs, setupId, channel, parent)
{
    setObjectName(QStringLiteral("frmTxExt"));
    setWindowTitle(latin(T::Caption));
    buildFields();
    finishLayout(HelpTexts);
}

// Creates the controls, binds them to their TxExt columns, connects the field rules and lays
// everything out. The result is the state for an ordinary channel; afterLoad() changes it for the
// call-forward channel, so both methods must agree on which controls are hidden or disabled.
void frmTxExt::buildFields()
{
    txtTx1Repeater = keyBox("txtTx1Repeater", "[0-9A-Fa-f]*");
    // The call also admits x and X, as in the default "6EXEX"; the repeater and the return
    // identity take hex digits alone.
    txtTx1Transmit = keyBox("txtTx1Transmit", "[0-9A-Fa-fxX]*");
    // At most one digit from 0 to 8, which keeps a typed count within MaxTones. The box may also
    // be empty.
    txtNoOfId = keyBox("txtNoOfId", "[0-8]?");
    txtTx1ReturId = keyBox("txtTx1ReturId", "[0-9A-Fa-f]*");
    txtRingNo = keyBox("txtRingNo", "[0-9]*");
    namespace TxExt = Col::TxExt;
    bind(txtTx1Repeater, TxExt::RepTlg);
    bind(txtTx1Transmit, TxExt::Transmit);
    bind(txtNoOfId, TxExt::NoOfTones);
    bind(txtTx1ReturId, TxExt::ReturId);
    bind(txtRingNo, TxExt::RingNo);
    const char *pauseFields[] = { TxExt::Pause, TxExt::IdPause };
    for (int i = 0; i < 2; ++i) {
        // The local pointer is captured by value, so each handler keeps its own box after the loop
        // has moved on.
        QLineEdit *pause = txtPause[i] = keyBox(i == 0 ? "txtPause(0)" : "txtPause(1)", "[0-9]*");
        bind(pause, pauseFields[i]);
        spnTonePeriods[i] = new SpinButtons(QStringLiteral("spnTonePeriods(%1)").arg(i));
        connect(pause, &QLineEdit::editingFinished, this, [this, pause] { pauseFinished(pause); });
        connect(spnTonePeriods[i], &SpinButtons::up, this, [this, pause] { stepPause(pause, 1); });
        connect(spnTonePeriods[i], &SpinButtons::down, this, [this, pause] { stepPause(pause, -1); });
    }
    Spin1 = new SpinButtons(QStringLiteral("Spin1"));
    Spin3 = new SpinButtons(QStringLiteral("Spin3"));
    lblTx1Seprator = new QLabel;
    lblTx1Seprator->setObjectName(QStringLiteral("lblTx1Seprator"));
    lblTx1Seprator->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblTx1Seprator->setMinimumWidth(
        lblTx1Seprator->fontMetrics().horizontalAdvance(Codec::separatorToneNames().first()) + 12);
    // Bound like an input field, so the label's text is the value and stepSeparator() edits it by
    // setting the text.
    bind(lblTx1Seprator, TxExt::Sep);
    lblRingNo = new QLabel(latin(T::RingNo));
    lblRingNo->setObjectName(QStringLiteral("lblRingNo"));
    lblReturId = new QLabel(latin(T::ReturId));
    lblReturId->setObjectName(QStringLiteral("lblReturId"));
    chkSpeakerOpen = new QCheckBox(latin(T::SpeakerOpen));
    chkSpeakerOpen->setObjectName(QStringLiteral("chkSpeakerOpen"));
    bind(chkSpeakerOpen, Col::TxExt::SpeakerStatus);

    connect(txtTx1Repeater, &QLineEdit::editingFinished, this, [this] { finishTelegram(txtTx1Repeater); });
    connect(txtTx1ReturId, &QLineEdit::editingFinished, this, [this] { finishTelegram(txtTx1ReturId); });
    // textEdited follows typing only. Texts set by the program, such as a loaded row or the
    // defaults, leave the tone count alone.
    connect(txtTx1Transmit, &QLineEdit::textEdited, this, &frmTxExt::callEdited);
    connect(txtTx1Transmit, &QLineEdit::editingFinished, this, &frmTxExt::callFinished);
    connect(Spin1, &SpinButtons::up, this, &frmTxExt::toneCountUp);
    connect(Spin1, &SpinButtons::down, this, &frmTxExt::toneCountDown);
    connect(Spin3, &SpinButtons::up, this, [this] { stepSeparator(1); });
    connect(Spin3, &SpinButtons::down, this, [this] { stepSeparator(-1); });

    const auto withSpin = [](QWidget *field, QWidget *spin) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field);
        if (spin)
            row->addWidget(spin);
        row->addStretch();
        return row;
    };
    // Telegrams on the left, the numbers that go with them on the right.
    auto *telegrams = new QGridLayout;
    const auto caption = [](const char *text) { return new QLabel(latin(text)); };
    // Each call fills two neighbouring grid columns: the label goes into the given column and the
    // field, with its spinner if there is one, into the next. Telegrams therefore use columns 0
    // and 1 and the numbers columns 2 and 3; column 4 takes the spare width.
    const auto place = [&](int row, int column, QLabel *label, QWidget *field, QWidget *spin = nullptr) {
        telegrams->addWidget(label, row, column);
        telegrams->addLayout(withSpin(field, spin), row, column + 1);
    };
    place(0, 0, caption(T::Repeater), txtTx1Repeater);
    place(0, 2, caption(T::RepeaterPause), txtPause[0], spnTonePeriods[0]);
    place(1, 0, caption(T::Call), txtTx1Transmit);
    place(1, 2, caption(T::NoOfTones), txtNoOfId, Spin1);
    place(2, 0, lblReturId, txtTx1ReturId);
    place(2, 2, caption(T::CallPause), txtPause[1], spnTonePeriods[1]);
    place(3, 0, caption(T::Separator), lblTx1Seprator, Spin3);
    place(3, 2, lblRingNo, txtRingNo);
    telegrams->addWidget(chkSpeakerOpen, 4, 0, 1, 2);
    telegrams->setColumnMinimumWidth(2, 16);
    telegrams->setColumnStretch(4, 1);

    auto *toneFrame = new QGroupBox(latin(T::ToneFrame));
    toneFrame->setObjectName(QStringLiteral("fraToneExt"));
    auto *toneGrid = new QGridLayout(toneFrame);
    for (int k = 0; k < 8; ++k) {
        Check3D1[k] = new QCheckBox(latin(T::Tone).arg(k + 1));
        Check3D1[k]->setObjectName(QStringLiteral("Check3D1(%1)").arg(k));
        // Two rows of four: k = 6 lands in row 1, column 2.
        toneGrid->addWidget(Check3D1[k], k / 4, k % 4);
        bind(Check3D1[k], Col::TxExt::Ext[k]);
    }

    fraPTT = new QGroupBox(latin(T::PttFrame));
    fraPTT->setObjectName(QStringLiteral("fraPTT"));
    auto *pttRow = new QHBoxLayout(fraPTT);
    for (int i = 0; i < 4; ++i) {
        // The button's index is its index in PttOptions. pttClicked() and rowShown() both depend
        // on this order.
        optPTT[i] = new QRadioButton(latin(PttOptions[i].caption));
        optPTT[i]->setObjectName(QStringLiteral("optPTT(%1)").arg(i));
        pttRow->addWidget(optPTT[i]);
        // clicked is not emitted by setChecked(), so rowShown() can select an option without
        // storing it.
        connect(optPTT[i], &QRadioButton::clicked, this, [this, i] { pttClicked(i); });
    }
    pttRow->addStretch();

    auto *layout = new QVBoxLayout(fieldArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(telegrams);
    layout->addWidget(toneFrame);
    layout->addWidget(fraPTT);
    layout->addStretch();

    // Only the call-forward channel has a ring number and a speaker state.
    txtRingNo->setEnabled(false);
    txtRingNo->hide();
    lblRingNo->hide();
    // Unlike the ring number, the check box stays visible and is only disabled.
    chkSpeakerOpen->setEnabled(false);
}

QString frmTxExt::rowCaption(const QString &id) const
{
    // channel() counts from 0, so channel 0 is shown as "Ch = 1".
    return isCallForward() ? latin(T::CallForwardRow).arg(id) : latin(T::RowCaption).arg(id).arg(channel() + 1);
}

// Turns the ordinary layout into the one for the call-forward channel: ring number and speaker
// state are enabled, PTT and return identity disappear. Other channels leave at once and keep what
// buildFields() set up.
void frmTxExt::afterLoad()
{
    if (!isCallForward())
        return;
    setWindowTitle(latin(T::CallForwardCaption));
    txtRingNo->setEnabled(true);
    txtRingNo->show();
    lblRingNo->show();
    chkSpeakerOpen->setEnabled(true);
    for (QRadioButton *option : optPTT) {
        option->hide();
        option->setEnabled(false);
    }
    fraPTT->hide();
    // The call-forward record has no return identity.
    const FieldValues *row = currentRow();
    // A return identity still held by the row is emptied in the database straight away, without
    // waiting for the user to save. If there is no row or the field is already empty, nothing is
    // stored, and refreshTypes() runs only after a successful store.
    if (row && row->isFilled(Col::TxExt::ReturId) && storeNow({ { Col::TxExt::ReturId, QString() } }))
        refreshTypes();
    txtTx1ReturId->setEnabled(false);
    txtTx1ReturId->hide();
    lblReturId->hide();
}

void frmTxExt::rowShown(const FieldValues &row)
{
    // The call box takes as many tones as the row has.
    const int tones = txtNoOfId->text().toInt();
    // setMaxLength() cuts off text beyond the limit, so the limit is never set below the length of
    // the call shown: a count of 3 with a five-character call gives 5. A count that is empty or 0
    // leaves the limit as it was.
    if (tones >= 1 && tones <= MaxTones)
        txtTx1Transmit->setMaxLength(qMax(tones, int(txtTx1Transmit->text().size())));
    // -1 stands for a mode that is missing or cannot be read. A FieldError is swallowed so that
    // the rest of the row is still shown, and pttOptionOfMode() picks the button for -1 too.
    int ptt = -1;
    try {
        ptt = row.integer(Col::TxExt::Ptt, -1);
    } catch (const FieldError &) {
    }
    optPTT[pttOptionOfMode(ptt)]->setChecked(true);
}

// Fills the controls and marks the row as changed without storing anything itself. The PTT choice
// is left as it is.
void frmTxExt::fillDefaults()
{
    setChanged(true);
    txtTx1Transmit->setEnabled(true);
    lblTx1Seprator->setText(Codec::decodeSeparator(DefaultSeparator));
    txtPause[0]->setText(QStringLiteral("1"));
    txtPause[1]->setText(QStringLiteral("0"));
    txtTx1Repeater->setText(QStringLiteral("6E0E0"));
    txtNoOfId->setText(QStringLiteral("5"));
    // The limit must be set before the text. With a limit of 3 left from an earlier count, "6EXEX"
    // would be cut to "6EX".
    txtTx1Transmit->setMaxLength(5);
    txtTx1Transmit->setText(QStringLiteral("6EXEX"));
    txtTx1ReturId->clear();
    for (QCheckBox *tone : Check3D1)
        tone->setChecked(false);
    // The box is enabled for the call-forward channel only, so other channels get no ring number.
    if (txtRingNo->isEnabled())
        txtRingNo->setText(QStringLiteral("8"));
}

// --- Field rules -----------------------------------------------------------------------------

void frmTxExt::toneCountDown()
{
    int count = txtNoOfId->text().isEmpty() ? 0 : txtNoOfId->text().toInt();
    if (count > 0) {
        --count;
        txtTx1Transmit->setEnabled(true);
        // Lowering the limit also cuts the call: going from 5 to 4 turns "6EXEX" into "6EXE". The
        // limit stays at 1 or more here; a count of 0 is dealt with below.
        txtTx1Transmit->setMaxLength(qMax(count, 1));
    }
    txtNoOfId->setText(QString::number(count));
    // At 0 the call is emptied and the limit opened to 8 again, so a new call can be typed and
    // callEdited() can take the count from its length.
    if (count == 0) {
        txtTx1Transmit->setMaxLength(TelegramLength);
        txtTx1Transmit->clear();
    }
}

// Raising the count makes room for one more tone: 4 becomes 5, and the box then takes five
// characters. At 8 the count stays where it is.
void frmTxExt::toneCountUp()
{
    int count = txtNoOfId->text().isEmpty() ? 1 : txtNoOfId->text().toInt();
    if (count < MaxTones) {
        ++count;
        txtTx1Transmit->setEnabled(true);
    }
    txtNoOfId->setText(QString::number(count));
    txtTx1Transmit->setMaxLength(count);
}

void frmTxExt::callEdited(const QString &text)
{
    // A longer text leaves the count unchanged. rowShown() can allow one, since it widens the
    // limit to fit a stored call.
    if (text.size() <= MaxTones)
        txtNoOfId->setText(QString::number(text.size()));
}

void frmTxExt::callFinished()
{
    // Without a tone count the call gives the count.
    if (!finishCall(txtTx1Transmit, txtNoOfId))
        callEdited(txtTx1Transmit->text());
}

void frmTxExt::pauseFinished(QLineEdit *box)
{
    // The limit is applied on leaving the box, not while typing: 20 becomes 15, and an empty box
    // becomes "00".
    if (box->text().isEmpty())
        box->setText(QStringLiteral("00"));
    else if (box->text().toInt() > MaxPause)
        box->setText(QString::number(MaxPause));
}

void frmTxExt::stepPause(QLineEdit *box, int step)
{
    // The sum is clamped, so 15 stays 15 on up and 0 stays 0 on down. An empty box counts as 0,
    // and a typed 40 drops to 15 on either button.
    box->setText(QString::number(qBound(0, box->text().toInt() + step, MaxPause)));
    setChanged(true);
}

void frmTxExt::stepSeparator(int step)
{
    const QStringList &cycle = Codec::separatorToneNames();
    const qsizetype at = cycle.indexOf(lblTx1Seprator->text());
    // The size is added before the remainder so that a step down from the first name wraps to the
    // last. A text outside the list is replaced by the first name.
    lblTx1Seprator->setText(at < 0 ? cycle.first() : cycle[(at + step + cycle.size()) % cycle.size()]);
    setChanged(true);
}

void frmTxExt::pttClicked(int option)
{
    // The mode is stored at the click, apart from the other fields. The table turns the button's
    // index into the value for the Ptt column.
    storeNow({ { Col::TxExt::Ptt, PttOptions[option].mode } });
    setChanged(true);
}
