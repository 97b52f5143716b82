// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmRxExt.h"

#include "SetupColumnNames.h"

#include "Latin.h"
#include "UserDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace T {
// Supplies the receive-specific part of an ExtToneEditor: the input boxes, their binding to the
// RxExt columns, the default values and the row caption. The constructor hands RxKind to the base,
// lets buildFields create and place the controls, and then calls finishLayout with the help texts.
// While a call is typed, callEdited keeps the tone count in step, and callFinished settles both
// boxes when the user leaves the call. The spin buttons change the pause through stepPause.
constexpr const char *Caption = "Rx Extended setup.";
constexpr const char *RowCaption = "ID = %1, Ch %2";
constexpr const char *Call = "Call:";
constexpr const char *CallLen = "Tones:";
constexpr const char *Ack = "Acknowledge:";
constexpr const char *Pause = "Pause:";
constexpr const char *CallIdPause = "Check Call-Id pause";
constexpr const char *RingFreq = "Ring frequency (Hz):";
constexpr const char *RingLevel = "Ring level:";
constexpr const char *RingNumber = "Ring number:";
constexpr const char *SpeakerOpen = "Speaker Open";
constexpr const char *ExternAlarm = "Extern Alarm";
constexpr const char *EnaCallForward = "Enable Call Forward";
constexpr const char *DisplayFrame = "Display tone positions";
} // namespace T

// The help texts of the controls, by object name.
const QList<TelegramEditorSupport::HelpPanel::Entry> HelpTexts {
    { "^chkRxOpen$", "Speaker state after accepted call sequence." },
    { "^cmdExit$", "Exit Setup." },
    { "^cmdUpdate$", "Save Setup." },
    { "^Data1$", "Move to Next/Previous Tone setup." },
    { "^chkCallIdPause$", "Check for CALL-ID Pause" },
    { "^chkEnaCallForward$", "Enable Call Forward Channel." },
    { "^chkRxExternAlarm$", "Extern alert during the call alert sounding." },
    { "^(fraDisplay|Check3D1\\(\\d\\))$", "Select display tone id positions" },
    { "^txtRx1Ack$", "Ackn. sequence, transmitted after accept of received call." },
    { "^txtRx1Call$", "Receiver Call number, use hex format, 0 to E." },
    { "^txtRx1Freq$", "Alert sound frequencey of Call alert tone." },
    { "^(txtRx1Pause|spinRx1Pause)$", "No of tone periodes between call accept and ackn. transmit." },
    { "^txtRx1RingLevel$", "Level of Call alert tones, Range 0 to 15." },
    { "^txtRx1RingNumber$", "Number of alerts at call accept, Range 0 to 15." },
    { "^txtRxCallLen$", "Number of tones in Call sequence, Max 8 tones." },
};

// Tells the shared ExtToneEditor code which queries and texts to use for receive rows. It has
// static storage, so it outlives the editors built from it.
const ExtToneEditor::Kind RxKind { "RxExt", SetupQueries::RxExtRowsOfChannel, SetupQueries::DeleteRxExtRow,
    "Select Rx tone type.", "RxExt(Load)", "RxExt", "UpdCmd(rx)" };

// Largest count that callEdited writes into the tone box, matching the single digit up to 8 which
// that box accepts.
constexpr int MaxTones = 8;
constexpr int MaxPause = 15;

// The box starts without a parent and gets one when its layout is installed in buildFields. The
// object name is what the patterns in HelpTexts match.
QCheckBox *check(const char *name, const char *caption)
{
    auto *box = new QCheckBox(latin(caption));
    box->setObjectName(latin(name));
    return box;
}

} // namespace

frmRxExt *frmRxExt::open(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent)
{
    return shown(new frmRxExt(database, dialogs, setupId, channel, parent));
}

frmRxExt::frmRxExt(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, int channel, QWidget *parent)
    : ExtToneEditor(RxKind, database, dialogs, setupId, channel, parent)
{
    setObjectName(QStringLiteral("frmRxExt"));
    setWindowTitle(latin(T::Caption));
    buildFields();
    finishLayout(HelpTexts);
}

// Creates the controls, binds them, connects them and lays them out, in that order, as the later
// steps use the pointers set by the first. It must run before finishLayout, which the constructor
// calls next.
void frmRxExt::buildFields()
{
    // Both telegram boxes take hex digits up to E in either case; F is not accepted.
    txtRx1Call = keyBox("txtRx1Call", "[0-9A-Ea-e]*");
    txtRxCallLen = keyBox("txtRxCallLen", "[0-8]?");
    txtRx1Ack = keyBox("txtRx1Ack", "[0-9A-Ea-e]*");
    txtRx1Pause = keyBox("txtRx1Pause", "[0-8]*");
    txtRx1Freq = keyBox("txtRx1Freq", "[0-9]*");
    txtRx1RingLevel = keyBox("txtRx1RingLevel", "[0-8]*");
    txtRx1RingNumber = keyBox("txtRx1RingNumber", "[0-8]*");
    namespace RxExt = Col::RxExt;
    bind(txtRx1Call, RxExt::CallTlg);
    bind(txtRxCallLen, RxExt::CallLen);
    bind(txtRx1Ack, RxExt::AckTlg);
    bind(txtRx1Pause, RxExt::Pause);
    bind(txtRx1Freq, RxExt::RingFreq);
    bind(txtRx1RingLevel, RxExt::RingLev);
    bind(txtRx1RingNumber, RxExt::RingNo);
    spinRx1Pause = new TelegramEditorSupport::SpinButtons(QStringLiteral("spinRx1Pause"));
    chkCallIdPause = check("chkCallIdPause", T::CallIdPause);
    chkRxOpen = check("chkRxOpen", T::SpeakerOpen);
    chkRxExternAlarm = check("chkRxExternAlarm", T::ExternAlarm);
    chkEnaCallForward = check("chkEnaCallForward", T::EnaCallForward);
    bind(chkCallIdPause, RxExt::CallIdPause);
    bind(chkRxOpen, RxExt::SpeakerStatus);
    bind(chkRxExternAlarm, RxExt::ExternAlarm);
    bind(chkEnaCallForward, RxExt::EnaCallForward);

    // textEdited reports typing and not setText, so fillDefaults has to write the tone count
    // itself.
    connect(txtRx1Call, &QLineEdit::textEdited, this, &frmRxExt::callEdited);
    connect(txtRx1Call, &QLineEdit::editingFinished, this, &frmRxExt::callFinished);
    // Lower-case digits are accepted while typing and turned into capitals once the box is left or
    // Return is pressed.
    connect(txtRx1Ack, &QLineEdit::editingFinished, this, [this] { txtRx1Ack->setText(txtRx1Ack->text().toUpper()); });
    connect(spinRx1Pause, &TelegramEditorSupport::SpinButtons::up, this, [this] { stepPause(1); });
    connect(spinRx1Pause, &TelegramEditorSupport::SpinButtons::down, this, [this] { stepPause(-1); });

    auto *grid = new QGridLayout;
    int r = 0;
    // Places a caption in column 0 and the fields side by side in column 1. The stretch at the end
    // keeps the fields together at the left.
    const auto addRow = [&](const char *caption, std::initializer_list<QWidget *> fields) {
        grid->addWidget(new QLabel(latin(caption)), r, 0);
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        for (QWidget *field : fields)
            row->addWidget(field);
        row->addStretch();
        grid->addLayout(row, r++, 1);
    };
    auto *callLen = new QLabel(latin(T::CallLen));
    callLen->setIndent(8);
    addRow(T::Call, { txtRx1Call, callLen, txtRxCallLen });
    addRow(T::Ack, { txtRx1Ack });
    chkCallIdPause->setContentsMargins(8, 0, 0, 0);
    addRow(T::Pause, { txtRx1Pause, spinRx1Pause, chkCallIdPause });
    addRow(T::RingFreq, { txtRx1Freq });
    addRow(T::RingLevel, { txtRx1RingLevel });
    addRow(T::RingNumber, { txtRx1RingNumber });
    grid->setColumnStretch(1, 1);

    auto *flags = new QVBoxLayout;
    flags->addWidget(chkRxOpen);
    flags->addWidget(chkRxExternAlarm);
    flags->addWidget(chkEnaCallForward);
    flags->addStretch();

    auto *display = new QGroupBox(latin(T::DisplayFrame));
    display->setObjectName(QStringLiteral("fraDisplay"));
    auto *positions = new QHBoxLayout(display);
    // Positions count from 0 in the object name and the column list but from 1 in the caption. The
    // name must keep the form "Check3D1(0)", or the help pattern no longer matches it.
    for (int k = 0; k < 8; ++k) {
        Check3D1[k] = new QCheckBox(QString::number(k + 1));
        Check3D1[k]->setObjectName(QStringLiteral("Check3D1(%1)").arg(k));
        positions->addWidget(Check3D1[k]);
        bind(Check3D1[k], Col::RxExt::RxDsp[k]);
    }

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addSpacing(16);
    top->addLayout(flags);
    // Installing this layout on fieldArea and adding the nested layouts gives the widgets created
    // above their parent, which then owns them.
    auto *layout = new QVBoxLayout(fieldArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(display);
    layout->addStretch();
}

// The channel counts from 0 inside the program and from 1 on screen: row "12" of channel 0 reads
// "ID = 12, Ch 1".
QString frmRxExt::rowCaption(const QString &id) const { return latin(T::RowCaption).arg(id).arg(channel() + 1); }

// The standard receive setup: a five-tone call acknowledged with itself, the speaker opening
// after the call, no extern alarm and no call-id pause check.
void frmRxExt::fillDefaults()
{
    // Has to agree with the five characters of the default call below.
    txtRxCallLen->setText(QStringLiteral("5"));
    txtRx1Pause->setText(QStringLiteral("1"));
    txtRx1RingNumber->setText(QStringLiteral("8"));
    txtRx1Call->setText(QStringLiteral("6E0E1"));
    txtRx1Ack->setText(QStringLiteral("6E0E1"));
    txtRx1Freq->setText(QStringLiteral("1000"));
    txtRx1RingLevel->setText(QStringLiteral("1"));
    for (QCheckBox *position : Check3D1)
        position->setChecked(false);
    chkRxOpen->setChecked(true);
    chkRxExternAlarm->setChecked(false);
    chkCallIdPause->setChecked(false);
    // The filled-in values differ from the stored row without the user having typed, so the change
    // is reported explicitly.
    setChanged(true);
}

// Typing "6E0E1" gives 5. From the ninth character on the count is left as it was, so it stays at
// 8 and never shows a number its box would refuse.
void frmRxExt::callEdited(const QString &text)
{
    if (text.size() <= MaxTones)
        txtRxCallLen->setText(QString::number(text.size()));
}

// Runs when the call box loses the focus or Return is pressed. finishCall works on both boxes
// first; if it returns false, the tone count is taken from the text the call box holds by then, so
// "6E0E1" gives 5.
void frmRxExt::callFinished()
{
    // Without a call length the call gives the length.
    if (!finishCall(txtRx1Call, txtRxCallLen))
        callEdited(txtRx1Call->text());
}

// The value moves by one within 0 to MaxPause: 14 goes up to 15 and stays there, and 0 does not go
// below zero. The number is written back even at a limit, which turns "015" into "15".
void frmRxExt::stepPause(int step)
{
    const QString text = txtRx1Pause->text();
    int pause = text.isEmpty() ? (step > 0 ? 1 : 0) : text.toInt();
    if ((step < 0 && pause > 0) || (step > 0 && pause < MaxPause))
        pause += step;
    txtRx1Pause->setText(QString::number(pause));
}
