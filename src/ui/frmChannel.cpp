// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmChannel.h"

#include "BandOptions.h"
#include "BandTable.h"
#include "FieldValues.h"
#include "FrequencyText.h"
#include "Latin.h"
#include "RecordAccess.h"
#include "RecordNavigator.h"
#include "SetupColumns.h"
#include "SetupQueries.h"
#include "Synthesizer.h"
#include "TelegramEditorSupport.h"
#include "WindowSupport.h"
#include "frmChannelTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

using Icon = UserDialogs::Icon;

using TelegramEditorSupport::HelpPanel;
using TelegramEditorSupport::SpinButtons;

namespace {

// Edits the radio channels, the call-forward channel and the band of one setup. load() reads the
// band into m_band and the channels into m_rows and m_callForward. Data1's position is an index
// into m_rows, and its moved signal brings a channel into the boxes through followData1(). A
// button's write runs inside guarded(), then marks the editor changed and reads the stored data
// again, so the window follows the database. Channels are stored from 0 but shown from 1. Optional
// hooks reach the opener, and closeEvent() hands it m_changed.
constexpr int MaxChannelNumber = 99; // the two digits of mskChannelNo: stored channels 0-98
// The value written for a checked box; an unchecked one is written as 0.
constexpr int True = -1;
// The three box constants are indexes into mskChannelInput.
constexpr int RxBox = 0;
constexpr int TxBox = 1;
constexpr int CallForwardBox = 2;

namespace List = Col::List;

// A control of an array: its name with the index in brackets, "optRaster(2)".
QString arrayName(const char *name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// Returns the widget so that it can be made and named in one expression. The names matter:
// findChild() and the help patterns look controls up by them.
template<class W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// 7 gives "07"; a number with more digits is not cut.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// Builds the window without reading any data; load() does that. The controls must exist before the
// other two steps, which find them by name.
frmChannel::frmChannel(SetupDatabase &database, UserDialogs &dialogs, qint64 setupId, QWidget *parent)
    : QWidget(parent, Qt::Window), m_database(database), m_dialogs(dialogs), m_setupId(setupId)
{
    setObjectName(QStringLiteral("frmChannel"));
    setWindowTitle(latin(ChannelTexts::Caption));
    buildControls();
    installHelpTips();
    connectControls();
}

// The boxes lose the focus while the window is destroyed: their checks must not run then.
frmChannel::~frmChannel() { disconnectBoxes(this); }

// --- Controls --------------------------------------------------------------------------------

void frmChannel::buildControls()
{
    auto *top = new QVBoxLayout(this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(latin(ChannelTexts::NameLabel), this));
    dataList = named(new RecordNavigator(this), QStringLiteral("dataList"));
    nameRow->addWidget(dataList, 1);
    top->addLayout(nameRow);

    auto *body = new QHBoxLayout;
    top->addLayout(body, 1);

    // The channel list with its navigator.
    auto *listColumn = new QVBoxLayout;
    outChannel = named(new QListWidget(this), QStringLiteral("outChannel"));
    outChannel->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    outChannel->setMinimumWidth(outChannel->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 44);
    outChannel->setMinimumHeight(outChannel->fontMetrics().height() * 14);
    listColumn->addWidget(outChannel, 1);
    Data1 = named(new RecordNavigator(this), QStringLiteral("Data1"));
    Data1->setCaption(latin(ChannelTexts::ChannelsCaption));
    listColumn->addWidget(Data1);
    body->addLayout(listColumn, 1);

    auto *right = new QVBoxLayout;
    body->addLayout(right);

    // Band: type, sub-type, edges and raster.
    auto *band = named(new QGroupBox(QStringLiteral("Radio Type"), this), QStringLiteral("fraBand"));
    auto *bandGrid = new QGridLayout(band);
    // The type, sub-type and raster buttons share one parent, where radio buttons without a group
    // would all exclude each other. The three groups let one of each kind be on.
    m_typeGroup = new QButtonGroup(this);
    m_subTypeGroup = new QButtonGroup(this);
    m_rasterGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optRadioType.append(
            named(new QRadioButton(latin(BandOptions::RadioTypes[i]), band), arrayName("optRadioType", i)));
        // The id is the index into BandOptions, which chooseBand() later reads back with
        // checkedId().
        m_typeGroup->addButton(optRadioType.last(), i);
        bandGrid->addWidget(optRadioType.last(), 0, i);
        optRadioSubType.append(
            named(new QRadioButton(latin(BandOptions::SubTypes[i]), band), arrayName("optRadioSubType", i)));
        m_subTypeGroup->addButton(optRadioSubType.last(), i);
        bandGrid->addWidget(optRadioSubType.last(), 1, i);
    }
    auto *edges = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        mskChannelRange.append(named(new QLineEdit(band), arrayName("mskChannelRange", i)));
        mskChannelRange.last()->setReadOnly(true);
        mskChannelRange.last()->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7);
    }
    edges->addWidget(mskChannelRange[0]);
    edges->addWidget(new QLabel(QStringLiteral("-"), band));
    edges->addWidget(mskChannelRange[1]);
    edges->addWidget(new QLabel(QStringLiteral("MHz"), band));
    edges->addStretch();
    bandGrid->addLayout(edges, 2, 0, 1, 3);
    auto *rasters = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        optRaster.append(
            named(new QRadioButton(latin(BandOptions::Rasters[i].caption), band), arrayName("optRaster", i)));
        m_rasterGroup->addButton(optRaster.last(), i);
        rasters->addWidget(optRaster.last());
    }
    mskChannelRaster = named(new QLineEdit(band), QStringLiteral("mskChannelRaster"));
    mskChannelRaster->setReadOnly(true);
    mskChannelRaster->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 12);
    rasters->addWidget(mskChannelRaster);
    rasters->addWidget(new QLabel(QStringLiteral("kHz"), band));
    bandGrid->addLayout(rasters, 3, 0, 1, 3);
    right->addWidget(band);

    // The channel shown.
    auto *channel = named(new QGroupBox(QStringLiteral("Channel Input"), this), QStringLiteral("fraChannel"));
    auto *grid = new QGridLayout(channel);
    grid->addWidget(new QLabel(QStringLiteral("Channel"), channel), 0, 0);
    mskChannelNo = named(new QLineEdit(channel), QStringLiteral("mskChannelNo"));
    // The column's own description sets the length for both the validator and the maximum: with 2
    // places the pattern is \d{0,2}, which also takes an empty box.
    const int places = SetupColumns::find(Col::Channels::Table, Col::Channels::Channel)->editorPlaces;
    mskChannelNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(places)), this));
    mskChannelNo->setMaxLength(places);
    mskChannelNo->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 5);
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(mskChannelNo);
    numberRow->addWidget(new SpinButtons(QStringLiteral("Spin1"), channel));
    numberRow->addStretch();
    grid->addLayout(numberRow, 0, 1);
    const char *frequencyLabels[] = { "Rx (kHz)", "Tx (kHz)" };
    // The call-forward box is made here with the Rx and Tx boxes, so that all three share one
    // mask, but it gets its place further down.
    for (int i = 0; i < 3; ++i) {
        auto *box = named(new QLineEdit(channel), arrayName("mskChannelInput", i));
        box->setInputMask(latin(ChannelTexts::FrequencyMask));
        box->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,000.0")) + 16);
        mskChannelInput.append(box);
    }
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QLabel(QLatin1String(frequencyLabels[i]), channel), i + 1, 0);
        auto *row = new QHBoxLayout;
        row->addWidget(mskChannelInput[i]);
        row->addWidget(new SpinButtons(arrayName("spinRx", i), channel));
        row->addStretch();
        grid->addLayout(row, i + 1, 1);
    }
    chkDuplex = named(new QCheckBox(QStringLiteral("Duplex"), channel), QStringLiteral("chkDuplex"));
    chkScan = named(new QCheckBox(QStringLiteral("Scan"), channel), QStringLiteral("chkScan"));
    chkChExt = named(new QCheckBox(QStringLiteral("Extended EEProm"), channel), QStringLiteral("chkChExt"));
    grid->addWidget(chkDuplex, 3, 0);
    grid->addWidget(chkScan, 3, 1);
    grid->addWidget(chkChExt, 4, 0, 1, 2);
    auto *inhibit = named(new QGroupBox(QStringLiteral("Tx Inhibit"), channel), QStringLiteral("fraTxInhabit"));
    auto *inhibitRow = new QHBoxLayout(inhibit);
    optNone = named(new QRadioButton(QStringLiteral("None"), inhibit), QStringLiteral("optNone"));
    optCarrier = named(new QRadioButton(QStringLiteral("Carrier"), inhibit), QStringLiteral("optCarrier"));
    optTone = named(new QRadioButton(QStringLiteral("Pilot Tone"), inhibit), QStringLiteral("optTone"));
    m_inhibitGroup = new QButtonGroup(this);
    for (QRadioButton *b : { optNone, optCarrier, optTone }) {
        m_inhibitGroup->addButton(b);
        inhibitRow->addWidget(b);
    }
    grid->addWidget(inhibit, 5, 0, 1, 2);
    right->addWidget(channel);

    // The call-forward channel.
    auto *forward = named(new QGroupBox(latin(ChannelTexts::CallForwardLabel), this), QStringLiteral("fraCallForward"));
    auto *forwardRow = new QHBoxLayout(forward);
    // Adding the box to this layout also moves it from the channel group to the call-forward
    // group.
    forwardRow->addWidget(mskChannelInput[CallForwardBox]);
    cmdAddChForward
        = named(new QPushButton(latin(ChannelTexts::CallForwardUpdate), forward), QStringLiteral("cmdAddChForward"));
    cmdAddChForward->setEnabled(false);
    forwardRow->addWidget(cmdAddChForward);
    forwardRow->addStretch();
    right->addWidget(forward);
    right->addStretch();

    // The buttons.
    auto *buttons = new QHBoxLayout;
    for (const ChannelTexts::Caption2 &b : ChannelTexts::Buttons) {
        auto *button = named(new QPushButton(latin(b.caption), this), latin(b.name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    top->addLayout(buttons);
    // The buttons come from a table, so their members are found by name. A name here must match
    // one in ChannelTexts::Buttons, or the pointer is null and later calls through it fail.
    cmdNewChannel = findChild<QPushButton *>(QStringLiteral("cmdNewChannel"));
    cmdOk = findChild<QPushButton *>(QStringLiteral("cmdOk"));
    cmdUpdate = findChild<QPushButton *>(QStringLiteral("cmdUpdate"));
    cmdDelete = findChild<QPushButton *>(QStringLiteral("cmdDelete"));
    cmdScan = findChild<QPushButton *>(QStringLiteral("cmdScan"));
    cmdExit = findChild<QPushButton *>(QStringLiteral("cmdExit"));

    panHelpTip = new HelpPanel(this);
    top->addWidget(panHelpTip);
}

void frmChannel::installHelpTips()
{
    struct ControlHelp {
        const char *pattern;
        int code;
    };
    static constexpr ControlHelp codes[] = {
        { "^cmdNewChannel$", 701 },
        { "^cmdUpdate$", 702 },
        { "^cmdOk$", 703 },
        { "^cmdDelete$", 704 },
        { "^cmdExit$", 705 },
        { "^(fraTxInhabit|optNone|optCarrier|optTone)$", 706 },
        { "^(mskChannelInput|spinRx)\\([01]\\)$", 707 },
        { "^chkDuplex$", 708 },
        { "^optRaster\\(\\d\\)$", 709 },
        { "^optRadio(Sub)?Type\\(\\d\\)$", 710 },
        { "^(Data1|dataList)$", 711 },
        { "^outChannel$", 712 },
        { "^(mskChannelNo|Spin1)$", 713 },
        { "^chkChExt$", 714 },
    };
    QList<HelpPanel::Entry> entries;
    // Joins each pattern to its text by code. A code without a tip adds no entry, so its controls
    // simply show no help.
    for (const ControlHelp &help : codes)
        for (const ChannelTexts::HelpTip &tip : ChannelTexts::HelpTips)
            if (tip.code == help.code)
                entries.append(HelpPanel::Entry { help.pattern, tip.text });
    entries.append(HelpPanel::Entry {
        "^(fraCallForward|cmdAddChForward|mskChannelInput\\(2\\))$", ChannelTexts::CallForwardHelp });
    panHelpTip->watch(this, entries);
}

void frmChannel::connectControls()
{
    connect(dataList, &RecordNavigator::moved, this, [this] { showBand(); });
    connect(Data1, &RecordNavigator::moved, this, &frmChannel::followData1);
    connect(outChannel, &QListWidget::itemClicked, this, &frmChannel::lineClicked);
    connect(outChannel, &QListWidget::itemDoubleClicked, this, &frmChannel::lineDoubleClicked);
    // idClicked comes only from the user's clicks. showBand() can therefore set the buttons with
    // setChecked() without writing the band again.
    connect(m_typeGroup, &QButtonGroup::idClicked, this, &frmChannel::chooseBand);
    connect(m_subTypeGroup, &QButtonGroup::idClicked, this, &frmChannel::chooseBand);
    connect(m_rasterGroup, &QButtonGroup::idClicked, this, &frmChannel::chooseRaster);
    // editingFinished comes when Enter is pressed or the box loses the focus, so a frequency is
    // checked as the user leaves it, not while it is typed.
    for (QLineEdit *box : std::as_const(mskChannelInput))
        connect(box, &QLineEdit::editingFinished, this, [this, box] { checkFrequency(box); });
    // textEdited comes only from typing, not from setText(), so showing the stored frequency does
    // not turn the button to "Update".
    connect(mskChannelInput[CallForwardBox], &QLineEdit::textEdited, this, [this] {
        cmdAddChForward->setText(latin(ChannelTexts::CallForwardUpdate));
        cmdAddChForward->setEnabled(true);
    });
    for (int i = 0; i < 2; ++i) {
        auto *spin = findChild<SpinButtons *>(arrayName("spinRx", i));
        QLineEdit *box = mskChannelInput[i];
        connect(spin, &SpinButtons::up, this, [this, box] { spinFrequency(box, +1); });
        connect(spin, &SpinButtons::down, this, [this, box] { spinFrequency(box, -1); });
    }
    auto *spin1 = findChild<SpinButtons *>(QStringLiteral("Spin1"));
    connect(spin1, &SpinButtons::up, this, [this] { spinChannel(+1); });
    connect(spin1, &SpinButtons::down, this, [this] { spinChannel(-1); });
    // The box shows numbers from 1 while showChannel() takes the stored channel: "07" leads to
    // channel 6.
    connect(mskChannelNo, &QLineEdit::editingFinished, this, [this] { showChannel(mskChannelNo->text().toInt() - 1); });
    connect(cmdNewChannel, &QPushButton::clicked, this, &frmChannel::NewChannel);
    connect(cmdOk, &QPushButton::clicked, this, &frmChannel::ChangeChannel);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmChannel::SaveChannel);
    connect(cmdDelete, &QPushButton::clicked, this, &frmChannel::DeleteChannel);
    // The caption is the button's state: with the "Update" text a click stores the frequency,
    // otherwise it opens the tone setup of the call-forward channel.
    connect(cmdAddChForward, &QPushButton::clicked, this, [this] {
        if (cmdAddChForward->text() == latin(ChannelTexts::CallForwardUpdate))
            UpdateCallForward();
        else if (openExtendedEditors)
            openExtendedEditors(ChannelRow::CallForwardChannel);
    });
    // The hook is looked at on each click, so the opener may set it after the window is built.
    connect(cmdScan, &QPushButton::clicked, this, [this] {
        if (openScanEditor)
            openScanEditor();
    });
    // The channel table as a CSV file; the opener does the work (an import closes the editor).
    for (const auto &[name, hook] :
        { std::pair { "cmdExportCsv", &exportCsv }, std::pair { "cmdImportCsv", &importCsv } }) {
        // The lambda holds a pointer to the hook member, not a copy, because the hook may still be
        // empty when the button is connected.
        connect(findChild<QPushButton *>(QLatin1String(name)), &QPushButton::clicked, this, [hook] {
            if (*hook)
                (*hook)();
        });
    }
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

// --- Loading ---------------------------------------------------------------------------------

bool frmChannel::load()
{
    // An old record: "VHF" with the lower edge of VHF1 is a VHF1 radio.
    guarded(ChannelTexts::FillListRoutine, [this] {
        // Runs before readBand(), so the band read below already has the corrected name. Both the
        // name and the lower edge must match; any other record is left alone.
        const auto list = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { m_setupId });
        const Band vhf1 = *BandTable::byCode(0);
        if (list && list->trimmed(List::RadioType) == QLatin1String("VHF")
            && list->number(List::ChannelRangeMin) == double(vhf1.lowerMHz))
            RecordAccess(m_database.connection())
                .exec(SetupQueries::UpdateBand, { latin(vhf1.name), vhf1.lowerMHz, vhf1.upperMHz, m_setupId });
    });
    // The band is read before the navigator gets its row, so that showBand() finds m_band filled
    // when a move is reported.
    dataList->setRowCount(readBand() ? 1 : 0);
    ChFillList();
    selectNumber(1);
    Data1->moveFirst();
    // False when there is neither a radio channel nor a call-forward channel to show.
    return !m_rows.isEmpty() || m_callForward.has_value();
}

bool frmChannel::readBand()
{
    // Emptied first, so that a missing record or a failed read does not leave the band of an
    // earlier read in place.
    m_band = {};
    bool found = false;
    guarded(ChannelTexts::FillListRoutine, [this, &found] {
        const auto list = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { m_setupId });
        if (!list)
            return;
        found = true;
        m_band.lastName = list->text(List::LastName);
        m_band.firstName = list->text(List::FirstName);
        m_band.radioType = list->trimmed(List::RadioType);
        m_band.lowerMHz = list->number(List::ChannelRangeMin);
        m_band.upperMHz = list->number(List::ChannelRangeMax);
        m_band.rasterKHz = list->number(List::ChannelRaster);
    });
    return found;
}

void frmChannel::showBand()
{
    // The caption needs both names; if one is empty, the record error text stands in their place.
    const bool named = !m_band.lastName.isEmpty() && !m_band.firstName.isEmpty();
    dataList->setCaption(
        named ? m_band.lastName + QStringLiteral(", ") + m_band.firstName : latin(ChannelTexts::RecordError));

    // A type name found nowhere in the table leaves both at 0, so the first type and sub-type are
    // shown.
    int type = 0;
    int subType = 0;
    const QString name
        = m_band.radioType == QLatin1String(BandOptions::UhfAlias) ? QStringLiteral("UHF") : m_band.radioType;
    for (int t = 0; t < 3; ++t)
        for (int s = 0; s < 3; ++s)
            if (name == QLatin1String(BandOptions::TypeNames[t][s])) {
                type = t;
                subType = s;
            }
    optRadioType[type]->setChecked(true);
    optRadioSubType[subType]->setChecked(true);

    const auto text = [](const std::optional<double> &v) { return v ? QString::number(*v) : QString(); };
    mskChannelRange[0]->setText(text(m_band.lowerMHz));
    mskChannelRange[1]->setText(text(m_band.upperMHz));
    mskChannelRaster->setText(text(m_band.rasterKHz));
    // An exclusive group refuses to uncheck its last button. With the rule lifted, a missing
    // raster or one outside the four choices leaves all of them off.
    m_rasterGroup->setExclusive(false);
    for (int i = 0; i < 4; ++i)
        optRaster[i]->setChecked(m_band.rasterKHz == BandOptions::Rasters[i].kHz);
    m_rasterGroup->setExclusive(true);
}

// Replaces both members from the database; false when the read failed, which guarded() has then
// already passed to the error hook.
bool frmChannel::readRows()
{
    return guarded(ChannelTexts::FillListRoutine, [this] {
        const RecordAccess access(m_database.connection());
        m_rows = ChannelRow::radioChannels(access, m_setupId, ChannelRow::Reading::Strict);
        m_callForward = ChannelRow::callForward(access, m_setupId, ChannelRow::Reading::Strict);
    });
}

// --- The list --------------------------------------------------------------------------------

void frmChannel::ChFillList()
{
    // Taken before the list is cleared, which would lose it. The number is kept rather than the
    // item, since all items are made anew.
    const int selected = selectedNumber();
    // Emptied before the read, so that a failure leaves an empty list rather than channels that
    // may no longer be stored.
    m_rows.clear();
    m_callForward.reset();
    readRows();
    outChannel->clear();
    m_scanCount = 0;
    // Each number up to the last channel gets a line, also one without a row. Rows for channels 0,
    // 1 and 4 give five lines, of which 3 and 4 are passed a null row. This relies on m_rows being
    // in ascending order.
    const int last = m_rows.isEmpty() ? 0 : m_rows.last().channel + 1;
    for (int c = 1; c <= last; ++c) {
        const ChannelRow *row = rowOf(c - 1);
        if (row && row->scan)
            ++m_scanCount;
        auto *item = new QListWidgetItem(ChannelRow::listLine(c, row), outChannel);
        // The line carries its shown number, which selectedNumber() and selectNumber() work with.
        item->setData(Qt::UserRole, c);
    }
    Data1->setRowCount(int(m_rows.size()));
    showCallForward();
    updateBandControls();
    // The selected line stays selected, with its channel shown.
    const int keep = selected > 0 && selected <= last ? selected : 1;
    if (rowOf(keep - 1))
        showChannel(keep - 1);
    else
        selectNumber(keep);
    // Scan needs at least one channel marked for it and an opener that offers the scan editor.
    cmdScan->setEnabled(m_scanCount > 0 && bool(openScanEditor));
}

// The call-forward channel: its frequency, and the button that shows its tone setup once it
// exists ("&Update" stores a typed frequency).
void frmChannel::showCallForward()
{
    QLineEdit *forward = mskChannelInput[CallForwardBox];
    if (m_callForward) {
        // Three cases are kept apart: no stored frequency leaves the box empty, 0 shows its own
        // text, and any other value goes through the mask.
        const double tx = m_callForward->txKHz.value_or(0);
        forward->setText(m_callForward->txKHz
                ? (tx == 0 ? latin(ChannelTexts::CallForwardZero) : FrequencyText::mask(tx))
                : QString());
        cmdAddChForward->setText(latin(ChannelTexts::CallForwardShowType));
    } else {
        forward->clear();
        cmdAddChForward->setText(latin(ChannelTexts::CallForwardUpdate));
    }
    updateCallForwardButton();
}

void frmChannel::updateCallForwardButton()
{
    const bool showType = cmdAddChForward->text() == latin(ChannelTexts::CallForwardShowType);
    // In the "Update" state the button stays off until something is typed, which the textEdited
    // handler notices.
    cmdAddChForward->setEnabled(showType ? bool(openExtendedEditors) : false);
}

// The band cannot change under channels that hold frequencies; a new setup's empty first
// channel does not hold it.
void frmChannel::updateBandControls()
{
    // An empty list also counts as free, so a setup without channels can still change its band.
    const bool free
        = std::none_of(m_rows.cbegin(), m_rows.cend(), [](const ChannelRow &row) { return row.holdsFrequency(); });
    for (QList<QRadioButton *> *group : { &optRadioType, &optRadioSubType, &optRaster })
        for (QRadioButton *b : std::as_const(*group))
            b->setEnabled(free);
}

const ChannelRow *frmChannel::rowOf(int channel) const { return ChannelRow::find(m_rows, channel); }

int frmChannel::selectedNumber() const
{
    // 0 means that no line is current, which cannot be confused with a line, as they are numbered
    // from 1.
    const QListWidgetItem *item = outChannel->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// A number that has no line leaves the selection as it was.
void frmChannel::selectNumber(int number)
{
    for (int i = 0; i < outChannel->count(); ++i)
        if (outChannel->item(i)->data(Qt::UserRole).toInt() == number)
            outChannel->setCurrentRow(i);
}

void frmChannel::followData1(int position)
{
    if (position < 0 || position >= m_rows.size()) {
        showRow(nullptr);
        return;
    }
    selectNumber(m_rows.at(position).channel + 1);
    // The pointer leads into m_rows and is good only until the rows are read again; showRow() uses
    // it at once and does not keep it.
    showRow(&m_rows.at(position));
}

// For a channel with a row only the navigator is moved, and followData1() fills the boxes. Without
// a row just the number and the line change; the frequencies stay, ready to be used for another
// channel.
void frmChannel::showChannel(int channel)
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).channel == channel) {
            Data1->moveTo(i);
            return;
        }
    mskChannelNo->setText(twoDigits(channel + 1));
    selectNumber(channel + 1);
}

void frmChannel::showRow(const ChannelRow *row)
{
    // With no row the number and the frequencies are emptied, while the check boxes and the
    // inhibit buttons keep their state.
    if (!row) {
        mskChannelNo->clear();
        mskChannelInput[RxBox]->clear();
        mskChannelInput[TxBox]->clear();
        return;
    }
    mskChannelNo->setText(twoDigits(row->channel + 1));
    // setText() also clears the box's modified mark, so checkFrequency() does not test a frequency
    // that was only loaded.
    mskChannelInput[RxBox]->setText(row->rxKHz ? FrequencyText::mask(*row->rxKHz) : QString());
    mskChannelInput[TxBox]->setText(row->txKHz ? FrequencyText::mask(*row->txKHz) : QString());
    chkDuplex->setChecked(row->duplex);
    chkScan->setChecked(row->scan);
    chkChExt->setChecked(row->extended);
    const QString inhabit = row->txInhabit.toUpper();
    // With the group's rule lifted, a stored text that fits none of the choices leaves all three
    // off; storeChannel() then leaves the field out.
    m_inhibitGroup->setExclusive(false);
    optNone->setChecked(inhabit == QLatin1String(ChannelTexts::InhibitNone));
    optCarrier->setChecked(inhabit == QLatin1String(ChannelTexts::InhibitCarrier)
        || inhabit == QLatin1String(ChannelTexts::InhibitCarrierShort));
    optTone->setChecked(inhabit == QLatin1String(ChannelTexts::InhibitPilot));
    m_inhibitGroup->setExclusive(true);
}

void frmChannel::lineClicked()
{
    const int number = selectedNumber();
    // A line with a row shows its channel. A line without one only puts its number in the box and
    // in the help panel, as an offer to add it.
    if (rowOf(number - 1)) {
        showChannel(number - 1);
        return;
    }
    mskChannelNo->setText(twoDigits(number));
    panHelpTip->setText(latin(ChannelTexts::AddChannelNumber) + QString::number(number));
}

void frmChannel::lineDoubleClicked()
{
    const int number = selectedNumber();
    // Only a channel that has a row can be opened; the hook gets the stored channel, one less than
    // the line's number.
    if (rowOf(number - 1) && openExtendedEditors)
        openExtendedEditors(number - 1);
}

// --- Frequencies -----------------------------------------------------------------------------

frmChannel::Entry frmChannel::readMask(const QString &displayText, double &kHz)
{
    // Separators are dropped and blanks only remembered: "146,012.5" becomes the digits 1460125.
    // Any other character makes the entry invalid at once.
    QString digits;
    bool blank = false;
    for (const QChar c : displayText) {
        if (c.isDigit())
            digits += c;
        else if (c == QLatin1Char('_') || c == QLatin1Char(' '))
            blank = true;
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            return Entry::Invalid;
    }
    // Tested before the blanks, because an untouched mask consists of blanks and means empty, not
    // wrong.
    if (digits.isEmpty())
        return Entry::Empty;
    // A number with a gap or with fewer than seven digits is refused rather than guessed at. kHz
    // is set only when the result is Value.
    if (blank || digits.size() != 7)
        return Entry::Invalid;
    // The seventh digit is the tenth of a kHz: 1460125 gives 146012.5.
    kHz = digits.toLongLong() / 10.0;
    return Entry::Value;
}

SetupFields::Band frmChannel::band() const
{
    return { m_band.lowerMHz.value_or(0), m_band.upperMHz.value_or(0), m_band.rasterKHz.value_or(0) };
}

bool frmChannel::inBand(double kHz) const
{
    // With an edge unknown no frequency counts as inside the band.
    if (!m_band.lowerMHz || !m_band.upperMHz)
        return false;
    // The edges are in MHz and do not belong to the band themselves: between 146 and 174, 146000
    // kHz is refused and 146012.5 accepted.
    return kHz > *m_band.lowerMHz * 1000 && kHz < *m_band.upperMHz * 1000;
}

bool frmChannel::checkFrequency(QLineEdit *box)
{
    // Only text the user changed is tested. m_checking stops a second test when the message below
    // takes the focus from a box.
    if (m_checking || !box->isModified())
        return true;
    // Cleared before the test, so that leaving the box again with the same wrong text does not
    // repeat the message.
    box->setModified(false);
    double kHz = 0;
    const Entry entry = readMask(box->displayText(), kHz);
    // An empty box passes here; ChangeChannel() and SaveChannel() refuse it where a frequency is
    // needed.
    if (entry == Entry::Empty)
        return true;
    const char *message = entry == Entry::Invalid ? ChannelTexts::InputError
        : inBand(kHz)                             ? nullptr
                                                  : ChannelTexts::InputOutOfRange;
    if (!message)
        return true;
    m_checking = true; // the message box takes the focus
    m_dialogs.errorSound();
    m_dialogs.message(latin(message), QString(), Icon::Stop);
    m_checking = false;
    // Brings the user back to the wrong entry with all of it selected, so that typing replaces it.
    box->setFocus();
    box->selectAll();
    return false;
}

void frmChannel::spinFrequency(QLineEdit *box, int direction)
{
    if (!m_band.rasterKHz || *m_band.rasterKHz <= 0 || !m_band.lowerMHz || !m_band.upperMHz)
        return;
    const double raster = *m_band.rasterKHz;
    double kHz = 0;
    // Without a usable frequency the step starts at a band edge. The edge itself is outside the
    // band, so the first step lands just inside: up from 146 MHz with a raster of 12.5 gives
    // 146012.5.
    if (readMask(box->displayText(), kHz) != Entry::Value)
        kHz = direction > 0 ? *m_band.lowerMHz * 1000 : *m_band.upperMHz * 1000;
    const double next = kHz + direction * raster;
    // A step that would leave the band is dropped and the box keeps its text.
    if (inBand(next)) {
        box->setText(FrequencyText::mask(next));
        box->setModified(false);
    }
}

void frmChannel::spinChannel(int direction)
{
    // An empty box counts as 0, so up leads to 1. The bounds hold the number at 1 going down and
    // at 99 going up.
    const int number = qBound(1, mskChannelNo->text().toInt() + direction, MaxChannelNumber);
    showChannel(number - 1);
}

// --- Buttons ---------------------------------------------------------------------------------

void frmChannel::NewChannel()
{
    // Takes the lowest free number, so gaps are filled first: with channels 0, 1 and 3 stored, the
    // new one is number 3, stored as channel 2.
    int number = 1;
    while (rowOf(number - 1))
        ++number;
    if (number > MaxChannelNumber) {
        m_dialogs.message(latin(ChannelTexts::NewRecordError), QString(), Icon::Stop);
        return;
    }
    const bool added = guarded(ChannelTexts::NewRoutine, [this, number] {
        ChannelRow::write(RecordAccess(m_database.connection()), m_setupId, number - 1, {}, band());
    });
    // guarded() has already passed the details to the error hook; this message tells the user that
    // no channel was added.
    if (!added) {
        m_dialogs.message(latin(ChannelTexts::NewRecordError), QString(), Icon::Stop);
        return;
    }
    markChanged();
    ChFillList();
    showChannel(number - 1);
}

void frmChannel::ChangeChannel()
{
    // Works on the line selected in the list, whereas SaveChannel() goes by the number in
    // mskChannelNo.
    const int number = selectedNumber();
    if (!rowOf(number - 1)) {
        m_dialogs.message(latin(ChannelTexts::ChannelNotFound), latin(ChannelTexts::WarningTitle), Icon::Warning);
        return;
    }
    double kHz = 0;
    // Both frequencies must be complete and inside the band before anything is written; one
    // message covers every kind of mistake.
    for (int box : { RxBox, TxBox }) {
        if (readMask(mskChannelInput[box]->displayText(), kHz) != Entry::Value || !inBand(kHz)) {
            m_dialogs.errorSound();
            m_dialogs.showError(latin(ChannelTexts::ChangeInputError));
            return;
        }
    }
    storeChannel(number - 1);
}

void frmChannel::SaveChannel()
{
    struct Check {
        int box;
        const char *missing;
        const char *invalid;
    };
    // Rx is tested before Tx and the first problem ends the save, so the user gets one message at
    // a time, naming the box and whether its entry is missing or wrong.
    for (const Check &c : { Check { RxBox, ChannelTexts::RxMissing, ChannelTexts::RxInvalid },
             Check { TxBox, ChannelTexts::TxMissing, ChannelTexts::TxInvalid } }) {
        double kHz = 0;
        const Entry entry = readMask(mskChannelInput[c.box]->displayText(), kHz);
        const char *message = entry == Entry::Empty   ? c.missing
            : entry == Entry::Invalid || !inBand(kHz) ? c.invalid
                                                      : nullptr;
        if (message) {
            m_dialogs.message(latin(message), QString(), Icon::Stop);
            m_dialogs.errorSound();
            return;
        }
    }
    // An empty number box gives -1, which is looked up like any other channel.
    const int channel = mskChannelNo->text().toInt() - 1;
    if (!rowOf(channel)) {
        m_dialogs.message(latin(ChannelTexts::ChannelNotFound), latin(ChannelTexts::WarningTitle), Icon::Warning);
        return;
    }
    storeChannel(channel);
}

bool frmChannel::storeChannel(int channel)
{
    namespace Channels = Col::Channels;
    // The results of readMask() are not looked at here, and a box without a full frequency would
    // be stored as 0. Callers must have checked both boxes first.
    double rx = 0;
    double tx = 0;
    readMask(mskChannelInput[RxBox]->displayText(), rx);
    readMask(mskChannelInput[TxBox]->displayText(), tx);
    QVariantMap fields { { Channels::Rx, rx }, { Channels::Tx, tx },
        { Channels::Dub, chkDuplex->isChecked() ? True : 0 }, { Channels::Scn, chkScan->isChecked() ? True : 0 },
        { Channels::ChExt, chkChExt->isChecked() ? True : 0 } };
    // When no inhibit button is on, the field is left out instead of being given a made-up choice.
    if (optNone->isChecked() || optCarrier->isChecked() || optTone->isChecked())
        fields.insert(Channels::TxInhabit,
            latin(optCarrier->isChecked()  ? ChannelTexts::InhibitCarrier
                    : optTone->isChecked() ? ChannelTexts::InhibitPilot
                                           : ChannelTexts::InhibitNone));
    const bool stored = guarded(ChannelTexts::UpdateRoutine,
        [&] { ChannelRow::write(RecordAccess(m_database.connection()), m_setupId, channel, fields, band()); });
    if (!stored)
        return false;
    markChanged();
    ChFillList();
    // ChFillList() returns to the selected line, which need not be the channel just stored when
    // SaveChannel() took its number from the box.
    showChannel(channel);
    return true;
}

void frmChannel::DeleteChannel()
{
    const int number = selectedNumber();
    if (!rowOf(number - 1))
        return;
    // Kept as a plain number, because the row itself is gone once the list is filled again.
    const int channel = number - 1;
    const bool deleted = guarded(ChannelTexts::DeleteRoutine, [this, channel] {
        const RecordAccess access(m_database.connection());
        // The extended Rx and Tx rows go with their channel, or a new channel of the same number
        // would meet the old tone setup.
        access.exec(SetupQueries::DeleteChannel, { m_setupId, channel });
        access.exec(SetupQueries::DeleteRxExtOfChannel, { m_setupId, channel });
        access.exec(SetupQueries::DeleteTxExtOfChannel, { m_setupId, channel });
    });
    if (!deleted)
        return;
    markChanged();
    ChFillList();
    // The channel after the deleted one is shown, else the last.
    const auto next = std::find_if(
        m_rows.cbegin(), m_rows.cend(), [channel](const ChannelRow &row) { return row.channel > channel; });
    if (next != m_rows.cend())
        showChannel(next->channel);
    else if (!m_rows.isEmpty())
        showChannel(m_rows.last().channel);
}

void frmChannel::UpdateCallForward()
{
    QLineEdit *box = mskChannelInput[CallForwardBox];
    // Leaving the box has already tested it and cleared its mark. Setting the mark again makes
    // checkFrequency() test it once more before the write.
    box->setModified(true);
    if (!checkFrequency(box))
        return;
    double kHz = 0;
    // An emptied box is stored as a null Tx frequency, which showCallForward() later shows as an
    // empty box again.
    const QVariant tx = readMask(box->displayText(), kHz) == Entry::Value ? QVariant(kHz) : QVariant();
    const bool stored = guarded(ChannelTexts::UpdateRoutine, [&] {
        ChannelRow::write(RecordAccess(m_database.connection()), m_setupId, ChannelRow::CallForwardChannel,
            { { Col::Channels::Tx, tx } }, band());
    });
    if (!stored)
        return;
    markChanged();
    readRows(); // the channel shown keeps what was typed into it
    showCallForward();
}

void frmChannel::chooseBand()
{
    // The two ids are the row and column of the name table, set when the buttons were made.
    const QString name = latin(BandOptions::TypeNames[m_typeGroup->checkedId()][m_subTypeGroup->checkedId()]);
    storeBand(name);
}

void frmChannel::storeBand(const QString &typeName)
{
    const auto band = BandTable::byName(typeName);
    const bool stored = guarded(ChannelTexts::UpdateRoutine, [&] {
        RecordAccess(m_database.connection())
            .exec(SetupQueries::UpdateBand, { typeName, band->lowerMHz, band->upperMHz, m_setupId });
    });
    if (stored)
        markChanged();
    // Read again even after a failed write, so that the buttons go back from the user's click to
    // the band that is stored.
    readBand();
    showBand();
}

void frmChannel::chooseRaster(int index)
{
    const bool stored = guarded(ChannelTexts::UpdateRoutine, [&] {
        // Only the raster is written; the band's name and edges stay as they are. The code below
        // it follows storeBand().
        RecordAccess(m_database.connection())
            .exec(SetupQueries::UpdateRaster, { BandOptions::Rasters[index].kHz, m_setupId });
    });
    if (stored)
        markChanged();
    readBand();
    showBand();
}

// --- Closing ---------------------------------------------------------------------------------

void frmChannel::closeEvent(QCloseEvent *event)
{
    // The sub-editors close first, while this window can still take in what they do. commitChange
    // then gets the final m_changed, and closed runs last.
    if (closeSubEditors)
        closeSubEditors();
    if (commitChange)
        commitChange(m_changed);
    // Cleared once handed over, so that closing the window again does not report the same change
    // twice.
    m_changed = false;
    if (closed)
        closed();
    event->accept();
}

bool frmChannel::guarded(const char *routine, const std::function<void()> &action)
{
    // Only database and field errors are turned into false; any other exception goes on to the
    // caller. Without the runTimeError hook, the return value is the only sign of a failure.
    try {
        action();
        return true;
    } catch (const DatabaseError &e) {
        if (runTimeError)
            runTimeError(latin(routine), QString(), e.text);
    } catch (const FieldError &e) {
        if (runTimeError)
            runTimeError(latin(routine), QString(), e.message());
    }
    return false;
}
