// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupReport.h"

#include "BandOptions.h"
#include "ChannelRow.h"
#include "FrequencyText.h"
#include "Latin.h"
#include "NamedFile.h"
#include "RecordAccess.h"
#include "SetupColumnNames.h"
#include "SetupDatabase.h"
#include "SetupDefaults.h"
#include "SetupQueries.h"
#include "SetupReadings.h"
#include "SetupReportTexts.h"
#include "TelegramRows.h"
#include "TelegramSets.h"

#include <QDir>
#include <QLocale>
#include <QSqlRecord>

#include <optional>

namespace List = Col::List;

namespace {

// Tab stops every 8 characters; the cells of a line start at these columns.
constexpr int TabWidth = 8;
// Has to stay a multiple of TabWidth, since only tabs move a line on to its next cell.
constexpr int CellWidth = 16;

// The cells of one line: the first at the start, the second at the value column, each further
// one a cell width on; a cell that reaches the next one's column pushes it to the next tab stop.
QString cells(const QStringList &parts)
{
    QString line;
    int column = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const int target = SetupReportTexts::ValueColumn + (i - 1) * CellWidth;
            // Counts the tab stops between the two columns. With a target of 16, text ending at
            // column 5 needs 2 tabs; text ending at 18 has passed it, and the minimum of 1 still
            // keeps the cells apart.
            const int tabs = qMax(1, target / TabWidth - column / TabWidth);
            line += QString(tabs, QLatin1Char('\t'));
            // A tab jumps to a multiple of TabWidth, so the column is rounded down before the tabs
            // are added: from 18, one tab leads to 24.
            column = (column / TabWidth + tabs) * TabWidth;
        }
        line += parts[i];
        column += int(parts[i].size());
    }
    return line;
}

// A field value that cannot be read as a number is shown as it is stored.
std::optional<double> numberOf(const FieldValues &row, const QString &field)
{
    try {
        return row.number(field);
    } catch (const FieldError &) {
        // The caller decides what stands in for the number: the raster stays empty, the
        // call-forward frequency falls back to the stored text.
        return std::nullopt;
    }
}

// A flag that cannot be read as a number is shown off, as the editors' check boxes show it.
bool isOn(const FieldValues &row, const QString &field)
{
    try {
        return row.isTrue(field);
    } catch (const FieldError &) {
        return false;
    }
}

// Builds the lines of one report. Each section method reads its record, or is given the setup's
// own, and appends to m_lines, so the order of the calls in build is the order on the page. The
// lines are never cleared: a second report needs a new builder. The placeholders flag decides
// whether empty values show as underscores.
class ReportBuilder {
public:
    ReportBuilder(const RecordAccess &records, qint64 setupId, bool placeholders)
        : m_records(records), m_setupId(setupId), m_placeholders(placeholders)
    {
    }

    QStringList build(const QString &madeBy, const QDateTime &time);

private:
    FieldValues row(const SetupQuery &query) const
    {
        // A setup without such a record gets a row over an empty record, so the sections print
        // their labels in either case and need no branch for it.
        return m_records.first(query, { m_setupId }).value_or(FieldValues(query.table, QSqlRecord()));
    }

    // The text of a field as its box shows it, or underscores of the field's width.
    QString value(const FieldValues &row, const QString &field, int width) const
    {
        // The width only sizes the underscores; a longer text is not cut and may push the next
        // cell on.
        return filled(row.isEmpty(field) ? QString() : row.text(field), width);
    }
    QString filled(const QString &text, int width) const
    {
        // An empty text of width 3 becomes "___" with placeholders and stays empty without them.
        return text.isEmpty() && m_placeholders ? QString(width, QLatin1Char('_')) : text;
    }
    static QString box(bool set, const QString &caption)
    {
        return latin(set ? SetupReportTexts::Checked : SetupReportTexts::Unchecked) + caption;
    }

    // Lines that need aligned columns go through here; headings and the channel list are appended
    // to m_lines as they are.
    void add(const QStringList &parts) { m_lines.append(cells(parts)); }
    void begin(const char *caption) { m_lines.append(latin(caption)); }
    void end() { m_lines.append(QString()); }
    void separator() { m_lines.append(QString(SetupReportTexts::SeparatorWidth, QLatin1Char('-'))); }

    void header(const FieldValues &list, const QString &madeBy, const QDateTime &time);
    void general(const FieldValues &list);
    void shortDial();
    void registers(const FieldValues &list);
    void transmit();
    void receive(const FieldValues &list);
    // Returns whether a listed channel is a scan channel.
    bool channels(const FieldValues &list, const std::optional<FieldValues> &callForward);
    void callForward();
    void scan();

    // Eight flag boxes in two columns of four.
    using Positions = std::array<const char *, 8>;
    // The caption function gets the position counted from 1, while fields is indexed from 0.
    void flagColumns(const FieldValues &row, const Positions &fields, const std::function<QString(int)> &caption);
    void toneExtensions(const FieldValues &row, const Positions &fields);
    void separatorLine(const FieldValues &row, const QString &field);

    // Held by reference, so the RecordAccess must outlive the builder.
    const RecordAccess &m_records;
    qint64 m_setupId;
    bool m_placeholders;
    QStringList m_lines;
};

// Widths of the placeholders.
constexpr int Two = 2;
constexpr int Three = 3;
constexpr int Four = 4;
constexpr int Five = 5;
constexpr int SeparatorTone = 7;
constexpr int Eight = 8;

QStringList ReportBuilder::build(const QString &madeBy, const QDateTime &time)
{
    // The setup's own record is read once and shared by the sections that print its fields.
    const FieldValues list = row(SetupQueries::SetupById);
    header(list, madeBy, time);
    general(list);
    shortDial();
    registers(list);
    transmit();
    receive(list);
    // Read ahead of the channel section because two places need it: the call-forward box there and
    // the decision whether the call-forward section is printed at all.
    const auto callForwardChannel = SetupReadings::callForwardChannel(m_records, m_setupId);
    // The channel section has to run before the scan section, as only its pass over the channels
    // tells whether one of them is scanned.
    const bool scanChannels = channels(list, callForwardChannel);
    if (callForwardChannel)
        callForward();
    if (scanChannels)
        scan();
    separator();
    return m_lines;
}

void ReportBuilder::header(const FieldValues &list, const QString &madeBy, const QDateTime &time)
{
    // The header puts a single tab behind each label instead of using cells, so a value starts at
    // the next tab stop after its label, not at the value column.
    const QChar tab = QLatin1Char('\t');
    separator();
    // The columns do not say what they print: LastName is the setup's name, the one setupName
    // returns, and FirstName is its description.
    m_lines.append(latin(SetupReportTexts::NameLabel) + tab + value(list, List::LastName, Eight));
    m_lines.append(latin(SetupReportTexts::DescLabel) + tab + value(list, List::FirstName, Eight));
    m_lines.append(latin(SetupReportTexts::TimeLabel) + tab + time.toString(latin(SetupReportTexts::TimeFormat)));
    m_lines.append(latin(SetupReportTexts::MadeLabel) + tab + madeBy);
    separator();
}

void ReportBuilder::general(const FieldValues &list)
{
    namespace General = SetupReportTexts::General;
    begin(General::Caption);
    // Version and revision are joined into one cell, so the separator stands directly between
    // them.
    add({ latin(General::Version),
        value(list, List::SWVersion, Two) + latin(General::VersionSeparator) + value(list, List::SWRev, Two) });
    add({ latin(General::CustomName), value(list, List::CustomName, Eight) });
    add({ latin(General::SerialNumber), value(list, List::SerialNumber, Eight) });
    add({ latin(General::DisplayId), value(list, List::DisplayId, Five) });
    add({ latin(General::CheckSum), value(list, List::CheckSum, Three) });
    add({ latin(General::LastChannel), value(list, List::LastChannel, Three) });
    add({ latin(General::EarVolume), value(list, List::EarVolume, Three) });
    add({ latin(General::LsVolume), value(list, List::LsVolume, Three) });
    end();
}

void ReportBuilder::shortDial()
{
    namespace Dial = SetupReportTexts::Dial;
    const FieldValues dial = row(SetupQueries::DialOfSetup);
    const QString gap = latin(Dial::TypeSeparator);
    begin(Dial::Caption);
    for (int k = 0; k < 10; ++k) {
        // The short value behind the first number comes from High and the one behind the second
        // from Low, both at the same index k. The pairs must not be crossed, or a number would be
        // shown with the other one's value.
        const QString first = value(dial, Col::Dial::First[k], Eight) + gap + value(dial, Col::Dial::High[k], Two);
        const QString second = value(dial, Col::Dial::Second[k], Eight) + gap + value(dial, Col::Dial::Low[k], Two);
        add({ latin(Dial::Number).arg(k), first, second });
    }
    end();
}

void ReportBuilder::registers(const FieldValues &list)
{
    namespace Register = SetupReportTexts::Register;
    // The unit follows the value even when the field is empty; without placeholders the unit then
    // stands alone.
    const auto reg = [&](const char *field, int width, const char *unit = "") {
        return value(list, latin(field), width) + latin(unit);
    };
    begin(Register::Caption);
    // The empty first cell moves the two captions over the value columns, so that each later line
    // has its CCIR value under the first and its ZVEI value under the second.
    add({ QString(), latin(Register::Ccir), latin(Register::Zvei) });
    add({ latin(Register::Nominal), reg(List::CCIRNom, Three, Register::Msec),
        reg(List::ZVEINom, Three, Register::Msec) });
    add({ latin(Register::Minimum), reg(List::CCIRMin, Four), reg(List::ZVEIMin, Four) });
    add({ latin(Register::Maximum), reg(List::CCIRMax, Three, Register::Msec),
        reg(List::ZVEIMax, Three, Register::Msec) });
    add({ latin(Register::Extended), reg(List::CCIRExt, Four, Register::Msec),
        reg(List::ZVEIExt, Four, Register::Msec) });
    m_lines.append(latin(Register::CallSequence));
    add({ latin(Register::CallSeqMin), reg(List::RegCallSeqMin, Two) });
    add({ latin(Register::CallSeqMax), reg(List::RegCallSeqMax, Two) });
    m_lines.append(latin(Register::TimeLags));
    add({ latin(Register::TimelagMin), reg(List::RegTimelagMin, Four, Register::Msec) });
    add({ latin(Register::TimelagMax), reg(List::RegTimelagMax, Four, Register::Msec) });
    add({ latin(Register::TimelagDec), reg(List::RegTimelagDec, Five, Register::Msec) });
    add({ latin(Register::TimelagEnc), reg(List::RegTimelagEnc, Five, Register::Msec) });
    m_lines.append(latin(Register::Transmitter));
    add({ latin(Register::TxOn), reg(List::TxOn, Three, Register::Msec) });
    add({ latin(Register::TxOff), reg(List::TxOff, Four, Register::Sec) });
    // The option buttons show the stored tone system; nothing is selected for another text.
    const QString system = list.trimmed(List::ToneSystem).toUpper();
    // The captions double as the values compared with. The stored text has been upper-cased, so a
    // caption containing lower-case letters would never match and its box would stay unchecked.
    add({ latin(Register::ToneSystem), box(system == latin(Register::Ccir), latin(Register::Ccir)),
        box(system == latin(Register::Zvei), latin(Register::Zvei)) });
    end();
}

void ReportBuilder::flagColumns(
    const FieldValues &row, const Positions &fields, const std::function<QString(int)> &caption)
{
    // The positions run down the columns, not along the lines: the first line shows 1 and 5 from
    // fields[0] and fields[4], the last one 4 and 8 from fields[3] and fields[7].
    for (int k = 1; k <= 4; ++k)
        add({ box(isOn(row, fields[k - 1]), caption(k)), box(isOn(row, fields[k + 3]), caption(k + 4)) });
}

void ReportBuilder::toneExtensions(const FieldValues &row, const Positions &fields)
{
    // The caption text carries a place marker that takes the position, 1 to 8.
    flagColumns(row, fields, [](int k) { return latin(SetupReportTexts::Tx::Tone).arg(k); });
}

void ReportBuilder::separatorLine(const FieldValues &row, const QString &field)
{
    add({ latin(SetupReportTexts::Tx::Separator), value(row, field, SeparatorTone) });
}

void ReportBuilder::transmit()
{
    namespace Tx = SetupReportTexts::Tx;
    // All three transmit sets lie in this one record; mainTxSet only supplies the column names of
    // set i, counted from 0, while the heading counts from 1.
    const FieldValues tx = row(SetupQueries::TxOfSetup);
    const QString gap = latin(Tx::ToneSeparator);
    begin(Tx::Caption);
    for (int i = 0; i < 3; ++i) {
        m_lines.append(latin(Tx::Set).arg(i + 1));
        const TxSetColumns c = TelegramRows::mainTxSet(i);
        add({ latin(Tx::Repeater), value(tx, c.repeat, Eight) });
        add({ latin(Tx::Pause), value(tx, c.repeatPause, Two) });
        add({ latin(Tx::Call), value(tx, c.call, Eight) + gap + value(tx, c.tones, Two) });
        add({ latin(Tx::IdPause), value(tx, c.callIdPause, Two) });
        add({ latin(Tx::ReturnId), value(tx, c.identity, Eight) });
        separatorLine(tx, c.separator);
        toneExtensions(tx, c.extended);
    }
    // The option of the transmit mode is selected; a mode that is no number selects the first.
    int selected = 0;
    try {
        selected = pttOptionOfMode(SetupReadings::txMode(tx));
    } catch (const FieldError &) {
    }
    QStringList options { latin(Tx::Ptt) };
    // The option's index is compared, not its mode, because the two differ: mode 0 selects option
    // 2, "None". A mode that no option stores selects option 0, "Ptt".
    for (int option = 0; option < int(std::size(PttOptions)); ++option)
        options.append(box(option == selected, latin(PttOptions[option].caption)));
    add(options);
    end();
}

// Unlike the transmit sets, the three receive sets are columns of the setup's own record, so the
// caller's row is used and nothing more is queried.
void ReportBuilder::receive(const FieldValues &list)
{
    namespace Rx = SetupReportTexts::Rx;
    begin(Rx::Caption);
    for (int i = 0; i < 3; ++i) {
        m_lines.append(latin(Rx::Set).arg(i + 1));
        const RxSetColumns c = TelegramRows::mainRxSet(i);
        add({ latin(Rx::CallLen), value(list, c.callLength, Two), value(list, c.call, Eight) });
        add({ latin(Rx::AckLen), value(list, c.ackLength, Two), value(list, c.ack, Eight) });
        add({ latin(Rx::Pause), value(list, c.pause, Two) });
        add({ latin(Rx::RingFreq), value(list, c.ringFrequency, Five) + latin(Rx::Hz) });
        add({ latin(Rx::Level), value(list, c.ringLevel, Two) });
        add({ latin(Rx::Number), value(list, c.ringNumber, Two) });
        add({ box(isOn(list, c.speaker), latin(Rx::SpeakerOpen)),
            box(isOn(list, c.externAlarm), latin(Rx::ExternAlarm)) });
        add({ box(isOn(list, c.callForward), latin(Rx::EnaCallForward)),
            box(isOn(list, c.checkCallId), latin(Rx::CallIdPause)) });
        // The display positions are captioned with their bare numbers, 1 to 8.
        flagColumns(list, c.display, [](int k) { return QString::number(k); });
    }
    end();
}

bool ReportBuilder::channels(const FieldValues &list, const std::optional<FieldValues> &callForward)
{
    namespace Channel = SetupReportTexts::Channel;
    begin(Channel::Caption);

    // The band buttons: type and sub-type of the stored name; none for an empty name, the
    // standard VHF1 band for a name outside the table.
    QString type;
    // Both texts stay empty for an empty name and then show as placeholders when these are on.
    QString subType;
    const QString name = list.trimmed(List::RadioType).toUpper();
    if (!name.isEmpty()) {
        // The first entry is set before the search, so it remains when no name of the table
        // matches.
        type = latin(BandOptions::RadioTypes[0]);
        subType = latin(BandOptions::SubTypes[0]);
        for (int t = 0; t < 3; ++t) {
            for (int s = 0; s < 3; ++s) {
                // The names compared with must be in upper case, as the stored one has been
                // converted. The alias is a second spelling for the entry at type 1, sub-type 0.
                if (name == latin(BandOptions::TypeNames[t][s])
                    || (t == 1 && s == 0 && name == latin(BandOptions::UhfAlias))) {
                    // The search does not stop at a match, so a name found twice in the table
                    // would take its last place.
                    type = latin(BandOptions::RadioTypes[t]);
                    subType = latin(BandOptions::SubTypes[s]);
                }
            }
        }
    }
    add({ latin(Channel::RadioType), filled(type, Four),
        value(list, List::ChannelRangeMin, Three) + latin(Channel::RangeSeparator)
            + value(list, List::ChannelRangeMax, Three) });
    add({ latin(Channel::SubType), filled(subType, Four) });
    QString raster;
    if (const auto kHz = numberOf(list, List::ChannelRaster)) {
        for (const auto &r : BandOptions::Rasters) {
            // The numbers must be exactly equal. A raster outside the table, or one that is no
            // number, leaves the caption empty.
            if (*kHz == r.kHz)
                raster = latin(r.caption);
        }
    }
    // An empty raster has a text of its own in place of the underscores that filled would give.
    add({ latin(Channel::Raster), raster.isEmpty() && m_placeholders ? latin(Channel::EmptyRaster) : raster });

    // The channel list: one line per channel number up to the last stored channel.
    bool scanChannels = false;
    const QList<ChannelRow> rows = ChannelRow::radioChannels(m_records, m_setupId, ChannelRow::Reading::AsStored);
    // With no channel stored this stays at -1 and the loop below prints no line.
    int last = -1;
    for (const ChannelRow &row : rows) {
        last = qMax(last, row.channel);
        // One scan channel is enough: once set, the flag stays set for the rest of the list.
        scanChannels = scanChannels || row.scan;
    }
    // Channels are stored from 0 and shown from 1. Numbers without a row still get a line, so with
    // channels 0 and 4 stored, five lines appear, numbered 1 to 5.
    for (int channel = 0; channel <= last; ++channel)
        m_lines.append(ChannelRow::listLine(channel + 1, ChannelRow::find(rows, channel)));

    // The call-forward box: the transmit frequency of the call-forward channel, else empty.
    QString callForwardText = latin(Channel::EmptyFrequency);
    // The text for an empty frequency is shown with and without placeholders, since it does not
    // pass through filled.
    if (callForward) {
        const auto kHz = numberOf(*callForward, Col::Channels::Tx);
        // Only a number can go through the frequency mask; other stored text is shown unchanged.
        callForwardText = kHz ? FrequencyText::mask(*kHz) : callForward->text(Col::Channels::Tx);
    }
    add({ latin(Channel::CallForward), callForwardText });
    end();
    return scanChannels;
}

void ReportBuilder::callForward()
{
    namespace CallForward = SetupReportTexts::CallForward;
    // Runs only when the setup has a call-forward channel. The transmit columns are named through
    // callForwardTxSet, while ring number and speaker belong to the same record but not to a
    // transmit set, so they are addressed directly.
    const FieldValues ext = row(SetupQueries::CallForwardTxExt);
    begin(CallForward::Caption);
    const TxSetColumns c = TelegramRows::callForwardTxSet();
    add({ latin(CallForward::Repeater), value(ext, c.repeat, Eight) });
    add({ latin(CallForward::Pause), value(ext, c.repeatPause, Two) });
    add({ latin(CallForward::Call),
        value(ext, c.call, Eight) + latin(SetupReportTexts::Tx::ToneSeparator) + value(ext, c.tones, Two) });
    add({ latin(CallForward::IdPause), value(ext, c.callIdPause, Two) });
    separatorLine(ext, c.separator);
    add({ latin(CallForward::RingNumber), value(ext, Col::TxExt::RingNo, Two) });
    add({ box(isOn(ext, Col::TxExt::SpeakerStatus), latin(CallForward::SpeakerOpen)) });
    toneExtensions(ext, c.extended);
    end();
}

void ReportBuilder::scan()
{
    namespace Scan = SetupReportTexts::Scan;
    // Runs only when a listed channel is scanned, so stored scan values of a setup without scan
    // channels do not appear in the report.
    const FieldValues scan = row(SetupQueries::ScanOfSetup);
    begin(Scan::Caption);
    add({ latin(Scan::LockTime), value(scan, Col::Scan::LockTime, Four), latin(Scan::TimeUnit) });
    add({ latin(Scan::RssiTime), value(scan, Col::Scan::RssiTime, Four), latin(Scan::TimeUnit) });
    add({ latin(Scan::ToneTime), value(scan, Col::Scan::ToneTime, Four), latin(Scan::TimeUnit) });
    add({ latin(Scan::RssiLevel), value(scan, Col::Scan::RssiLevel, Three) });
    add({ latin(Scan::AutoTimeHead), value(scan, Col::Scan::AutoTime, Three), latin(Scan::AutoTimeEnd) });
    // The automatic scan box has its own pair of marks, so it does not go through box.
    m_lines.append(
        latin(isOn(scan, Col::Scan::AutoScn) ? SetupReportTexts::ScanChecked : SetupReportTexts::ScanUnchecked)
        + latin(Scan::AutoScan));
    // The list box holds the entries of List split at "/"; the stored default list is empty.
    const QString stored = scan.trimmed(Col::Scan::List);
    QString entries;
    if (stored != latin(SetupDefaults::ScanList)) {
        // Empty pieces are skipped and blanks around an entry removed: "1/ 2//3" gives the entries
        // 1, 2 and 3, each followed by the separator.
        for (const QString &entry : stored.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            entries += entry.trimmed() + latin(Scan::ListEntrySeparator);
    }
    // The stored default and a list without entries both end here with an empty text and show the
    // default caption.
    add({ latin(Scan::ScanList), entries.isEmpty() ? latin(Scan::DefaultList) : entries });
    end();
}

} // namespace

// Reads nothing from the database: each call of lines queries it afresh, while the maker and the
// time printed stay those given here.
SetupReport::SetupReport(SetupDatabase &database, qint64 setupId, const QString &madeBy, const QDateTime &time)
    : m_database(database), m_setupId(setupId), m_madeBy(madeBy), m_time(time)
{
}

QStringList SetupReport::lines(bool placeholderMode) const
{
    const RecordAccess records(m_database.connection());
    // A new builder for each call, because a builder keeps its lines. The records live until the
    // statement is done, as the builder only refers to them.
    return ReportBuilder(records, m_setupId, placeholderMode).build(m_madeBy, m_time);
}

// The number is written in plain decimal without leading zeros, so names do not sort by number: 10
// comes before 9.
QString SetupReport::fileName(const QString &dataDirectory, int fileNumber)
{
    return QDir(dataDirectory)
        .filePath(
            latin(SetupReportTexts::FileStem) + QString::number(fileNumber) + latin(SetupReportTexts::FileSuffix));
}

QString SetupReport::setupName() const
{
    try {
        const auto list = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { m_setupId });
        // A setup that does not exist and a database that fails both give an empty name; the
        // caller cannot tell them apart.
        return list ? list->trimmed(QStringLiteral("LastName")) : QString();
    } catch (const DatabaseError &) {
        return {};
    }
}

bool SetupReport::write(const QString &path, bool placeholderMode, const LineSink &echo, QString &error) const
{
    QStringList report;
    try {
        // The whole report is built before the file is touched, so a database error leaves the
        // file at path as it was.
        report = lines(placeholderMode);
    } catch (const DatabaseError &e) {
        error = e.text;
        return false;
    }
    QByteArray text;
    // The file is UTF-8 with CR LF after each line, the last one included; the lines themselves
    // carry no line end.
    for (const QString &line : report)
        text += line.toUtf8() + "\r\n";
    // On failure the error text is left to NamedFile, and nothing is echoed, so the window does
    // not show a report that was not written.
    if (!NamedFile::write(path, text, error))
        return false;
    // The lines written, as the window shows them.
    for (const QString &line : report) {
        // The sink is optional; an empty one must not be called.
        if (echo)
            echo(line);
    }
    return true;
}
