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

namespace T = SetupReportTexts;
namespace L = Col::List;

namespace {

// Tab stops every 8 characters; the cells of a line start at these columns.
constexpr int TabWidth = 8;
constexpr int CellWidth = 16;

// The cells of one line: the first at the start, the second at the value column, each further
// one a cell width on; a cell that reaches the next one's column pushes it to the next tab stop.
QString cells(const QStringList &parts)
{
    QString line;
    int column = 0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const int target = T::ValueColumn + (i - 1) * CellWidth;
            const int tabs = qMax(1, target / TabWidth - column / TabWidth);
            line += QString(tabs, QLatin1Char('\t'));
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
        return m_records.first(query, { m_setupId }).value_or(FieldValues(query.table, QSqlRecord()));
    }

    // The text of a field as its box shows it, or underscores of the field's width.
    QString value(const FieldValues &row, const QString &field, int width) const
    {
        return filled(row.isEmpty(field) ? QString() : row.text(field), width);
    }
    QString filled(const QString &text, int width) const
    {
        return text.isEmpty() && m_placeholders ? QString(width, QLatin1Char('_')) : text;
    }
    static QString box(bool set, const QString &caption) { return latin(set ? T::Checked : T::Unchecked) + caption; }

    void add(const QStringList &parts) { m_lines.append(cells(parts)); }
    void begin(const char *caption) { m_lines.append(latin(caption)); }
    void end() { m_lines.append(QString()); }
    void separator() { m_lines.append(QString(T::SeparatorWidth, QLatin1Char('-'))); }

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
    void flagColumns(const FieldValues &row, const Positions &fields, const std::function<QString(int)> &caption);
    void toneExtensions(const FieldValues &row, const Positions &fields);
    void separatorLine(const FieldValues &row, const QString &field);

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
    const FieldValues list = row(SetupQueries::SetupById);
    header(list, madeBy, time);
    general(list);
    shortDial();
    registers(list);
    transmit();
    receive(list);
    const auto callForwardChannel = SetupReadings::callForwardChannel(m_records, m_setupId);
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
    const QChar tab = QLatin1Char('\t');
    separator();
    m_lines.append(latin(T::NameLabel) + tab + value(list, L::LastName, Eight));
    m_lines.append(latin(T::DescLabel) + tab + value(list, L::FirstName, Eight));
    m_lines.append(latin(T::TimeLabel) + tab + time.toString(latin(T::TimeFormat)));
    m_lines.append(latin(T::MadeLabel) + tab + madeBy);
    separator();
}

void ReportBuilder::general(const FieldValues &list)
{
    namespace G = T::General;
    begin(G::Caption);
    add({ latin(G::Version),
        value(list, L::SWVersion, Two) + latin(G::VersionSeparator) + value(list, L::SWRev, Two) });
    add({ latin(G::CustomName), value(list, L::CustomName, Eight) });
    add({ latin(G::SerialNumber), value(list, L::SerialNumber, Eight) });
    add({ latin(G::DisplayId), value(list, L::DisplayId, Five) });
    add({ latin(G::CheckSum), value(list, L::CheckSum, Three) });
    add({ latin(G::LastChannel), value(list, L::LastChannel, Three) });
    add({ latin(G::EarVolume), value(list, L::EarVolume, Three) });
    add({ latin(G::LsVolume), value(list, L::LsVolume, Three) });
    end();
}

void ReportBuilder::shortDial()
{
    namespace D = T::Dial;
    const FieldValues dial = row(SetupQueries::DialOfSetup);
    const QString gap = latin(D::TypeSeparator);
    begin(D::Caption);
    for (int k = 0; k < 10; ++k) {
        const QString first = value(dial, Col::Dial::First[k], Eight) + gap + value(dial, Col::Dial::High[k], Two);
        const QString second = value(dial, Col::Dial::Second[k], Eight) + gap + value(dial, Col::Dial::Low[k], Two);
        add({ latin(D::Number).arg(k), first, second });
    }
    end();
}

void ReportBuilder::registers(const FieldValues &list)
{
    namespace R = T::Register;
    const auto reg = [&](const char *field, int width, const char *unit = "") {
        return value(list, latin(field), width) + latin(unit);
    };
    begin(R::Caption);
    add({ QString(), latin(R::Ccir), latin(R::Zvei) });
    add({ latin(R::Nominal), reg(L::CCIRNom, Three, R::Msec), reg(L::ZVEINom, Three, R::Msec) });
    add({ latin(R::Minimum), reg(L::CCIRMin, Four), reg(L::ZVEIMin, Four) });
    add({ latin(R::Maximum), reg(L::CCIRMax, Three, R::Msec), reg(L::ZVEIMax, Three, R::Msec) });
    add({ latin(R::Extended), reg(L::CCIRExt, Four, R::Msec), reg(L::ZVEIExt, Four, R::Msec) });
    m_lines.append(latin(R::CallSequence));
    add({ latin(R::CallSeqMin), reg(L::RegCallSeqMin, Two) });
    add({ latin(R::CallSeqMax), reg(L::RegCallSeqMax, Two) });
    m_lines.append(latin(R::TimeLags));
    add({ latin(R::TimelagMin), reg(L::RegTimelagMin, Four, R::Msec) });
    add({ latin(R::TimelagMax), reg(L::RegTimelagMax, Four, R::Msec) });
    add({ latin(R::TimelagDec), reg(L::RegTimelagDec, Five, R::Msec) });
    add({ latin(R::TimelagEnc), reg(L::RegTimelagEnc, Five, R::Msec) });
    m_lines.append(latin(R::Transmitter));
    add({ latin(R::TxOn), reg(L::TxOn, Three, R::Msec) });
    add({ latin(R::TxOff), reg(L::TxOff, Four, R::Sec) });
    // The option buttons show the stored tone system; nothing is selected for another text.
    const QString system = list.trimmed(L::ToneSystem).toUpper();
    add({ latin(R::ToneSystem), box(system == latin(R::Ccir), latin(R::Ccir)),
        box(system == latin(R::Zvei), latin(R::Zvei)) });
    end();
}

void ReportBuilder::flagColumns(
    const FieldValues &row, const Positions &fields, const std::function<QString(int)> &caption)
{
    for (int k = 1; k <= 4; ++k)
        add({ box(isOn(row, fields[k - 1]), caption(k)), box(isOn(row, fields[k + 3]), caption(k + 4)) });
}

void ReportBuilder::toneExtensions(const FieldValues &row, const Positions &fields)
{
    flagColumns(row, fields, [](int k) { return latin(T::Tx::Tone).arg(k); });
}

void ReportBuilder::separatorLine(const FieldValues &row, const QString &field)
{
    add({ latin(T::Tx::Separator), value(row, field, SeparatorTone) });
}

void ReportBuilder::transmit()
{
    namespace X = T::Tx;
    const FieldValues tx = row(SetupQueries::TxOfSetup);
    const QString gap = latin(X::ToneSeparator);
    begin(X::Caption);
    for (int i = 0; i < 3; ++i) {
        m_lines.append(latin(X::Set).arg(i + 1));
        const TxSetColumns c = TelegramRows::mainTxSet(i);
        add({ latin(X::Repeater), value(tx, c.repeat, Eight) });
        add({ latin(X::Pause), value(tx, c.repeatPause, Two) });
        add({ latin(X::Call), value(tx, c.call, Eight) + gap + value(tx, c.tones, Two) });
        add({ latin(X::IdPause), value(tx, c.callIdPause, Two) });
        add({ latin(X::ReturnId), value(tx, c.identity, Eight) });
        separatorLine(tx, c.separator);
        toneExtensions(tx, c.extended);
    }
    // The option of the transmit mode is selected; a mode that is no number selects the first.
    int selected = 0;
    try {
        selected = pttOptionOfMode(SetupReadings::txMode(tx));
    } catch (const FieldError &) {
    }
    QStringList options { latin(X::Ptt) };
    for (int option = 0; option < int(std::size(PttOptions)); ++option)
        options.append(box(option == selected, latin(PttOptions[option].caption)));
    add(options);
    end();
}

void ReportBuilder::receive(const FieldValues &list)
{
    namespace R = T::Rx;
    begin(R::Caption);
    for (int i = 0; i < 3; ++i) {
        m_lines.append(latin(R::Set).arg(i + 1));
        const RxSetColumns c = TelegramRows::mainRxSet(i);
        add({ latin(R::CallLen), value(list, c.callLength, Two), value(list, c.call, Eight) });
        add({ latin(R::AckLen), value(list, c.ackLength, Two), value(list, c.ack, Eight) });
        add({ latin(R::Pause), value(list, c.pause, Two) });
        add({ latin(R::RingFreq), value(list, c.ringFrequency, Five) + latin(R::Hz) });
        add({ latin(R::Level), value(list, c.ringLevel, Two) });
        add({ latin(R::Number), value(list, c.ringNumber, Two) });
        add({ box(isOn(list, c.speaker), latin(R::SpeakerOpen)),
            box(isOn(list, c.externAlarm), latin(R::ExternAlarm)) });
        add({ box(isOn(list, c.callForward), latin(R::EnaCallForward)),
            box(isOn(list, c.checkCallId), latin(R::CallIdPause)) });
        flagColumns(list, c.display, [](int k) { return QString::number(k); });
    }
    end();
}

bool ReportBuilder::channels(const FieldValues &list, const std::optional<FieldValues> &callForward)
{
    namespace C = T::Channel;
    begin(C::Caption);

    // The band buttons: type and sub-type of the stored name; none for an empty name, the
    // standard VHF1 band for a name outside the table.
    QString type;
    QString subType;
    const QString name = list.trimmed(L::RadioType).toUpper();
    if (!name.isEmpty()) {
        type = latin(BandOptions::RadioTypes[0]);
        subType = latin(BandOptions::SubTypes[0]);
        for (int t = 0; t < 3; ++t) {
            for (int s = 0; s < 3; ++s) {
                if (name == latin(BandOptions::TypeNames[t][s])
                    || (t == 1 && s == 0 && name == latin(BandOptions::UhfAlias))) {
                    type = latin(BandOptions::RadioTypes[t]);
                    subType = latin(BandOptions::SubTypes[s]);
                }
            }
        }
    }
    add({ latin(C::RadioType), filled(type, Four),
        value(list, L::ChannelRangeMin, Three) + latin(C::RangeSeparator) + value(list, L::ChannelRangeMax, Three) });
    add({ latin(C::SubType), filled(subType, Four) });
    QString raster;
    if (const auto kHz = numberOf(list, L::ChannelRaster)) {
        for (const auto &r : BandOptions::Rasters) {
            if (*kHz == r.kHz)
                raster = latin(r.caption);
        }
    }
    add({ latin(C::Raster), raster.isEmpty() && m_placeholders ? latin(C::EmptyRaster) : raster });

    // The channel list: one line per channel number up to the last stored channel.
    bool scanChannels = false;
    const QList<ChannelRow> rows = ChannelRow::radioChannels(m_records, m_setupId, ChannelRow::Reading::AsStored);
    int last = -1;
    for (const ChannelRow &row : rows) {
        last = qMax(last, row.channel);
        scanChannels = scanChannels || row.scan;
    }
    for (int channel = 0; channel <= last; ++channel)
        m_lines.append(ChannelRow::listLine(channel + 1, ChannelRow::find(rows, channel)));

    // The call-forward box: the transmit frequency of the call-forward channel, else empty.
    QString callForwardText = latin(C::EmptyFrequency);
    if (callForward) {
        const auto kHz = numberOf(*callForward, Col::Channels::Tx);
        callForwardText = kHz ? FrequencyText::mask(*kHz) : callForward->text(Col::Channels::Tx);
    }
    add({ latin(C::CallForward), callForwardText });
    end();
    return scanChannels;
}

void ReportBuilder::callForward()
{
    namespace F = T::CallForward;
    const FieldValues ext = row(SetupQueries::CallForwardTxExt);
    begin(F::Caption);
    const TxSetColumns c = TelegramRows::callForwardTxSet();
    add({ latin(F::Repeater), value(ext, c.repeat, Eight) });
    add({ latin(F::Pause), value(ext, c.repeatPause, Two) });
    add({ latin(F::Call), value(ext, c.call, Eight) + latin(T::Tx::ToneSeparator) + value(ext, c.tones, Two) });
    add({ latin(F::IdPause), value(ext, c.callIdPause, Two) });
    separatorLine(ext, c.separator);
    add({ latin(F::RingNumber), value(ext, Col::TxExt::RingNo, Two) });
    add({ box(isOn(ext, Col::TxExt::SpeakerStatus), latin(F::SpeakerOpen)) });
    toneExtensions(ext, c.extended);
    end();
}

void ReportBuilder::scan()
{
    namespace S = T::Scan;
    const FieldValues scan = row(SetupQueries::ScanOfSetup);
    begin(S::Caption);
    add({ latin(S::LockTime), value(scan, Col::Scan::LockTime, Four), latin(S::TimeUnit) });
    add({ latin(S::RssiTime), value(scan, Col::Scan::RssiTime, Four), latin(S::TimeUnit) });
    add({ latin(S::ToneTime), value(scan, Col::Scan::ToneTime, Four), latin(S::TimeUnit) });
    add({ latin(S::RssiLevel), value(scan, Col::Scan::RssiLevel, Three) });
    add({ latin(S::AutoTimeHead), value(scan, Col::Scan::AutoTime, Three), latin(S::AutoTimeEnd) });
    m_lines.append(latin(isOn(scan, Col::Scan::AutoScn) ? T::ScanChecked : T::ScanUnchecked) + latin(S::AutoScan));
    // The list box holds the entries of List split at "/"; the stored default list is empty.
    const QString stored = scan.trimmed(Col::Scan::List);
    QString entries;
    if (stored != latin(SetupDefaults::ScanList)) {
        for (const QString &entry : stored.split(QLatin1Char('/'), Qt::SkipEmptyParts))
            entries += entry.trimmed() + latin(S::ListEntrySeparator);
    }
    add({ latin(S::ScanList), entries.isEmpty() ? latin(S::DefaultList) : entries });
    end();
}

} // namespace

SetupReport::SetupReport(SetupDatabase &database, qint64 setupId, const QString &madeBy, const QDateTime &time)
    : m_database(database), m_setupId(setupId), m_madeBy(madeBy), m_time(time)
{
}

QStringList SetupReport::lines(bool placeholderMode) const
{
    const RecordAccess records(m_database.connection());
    return ReportBuilder(records, m_setupId, placeholderMode).build(m_madeBy, m_time);
}

QString SetupReport::fileName(const QString &dataDirectory, int fileNumber)
{
    return QDir(dataDirectory).filePath(latin(T::FileStem) + QString::number(fileNumber) + latin(T::FileSuffix));
}

QString SetupReport::setupName() const
{
    try {
        const auto list = RecordAccess(m_database.connection()).first(SetupQueries::SetupById, { m_setupId });
        return list ? list->trimmed(QStringLiteral("LastName")) : QString();
    } catch (const DatabaseError &) {
        return {};
    }
}

bool SetupReport::write(const QString &path, bool placeholderMode, const LineSink &echo, QString &error) const
{
    QStringList report;
    try {
        report = lines(placeholderMode);
    } catch (const DatabaseError &e) {
        error = e.text;
        return false;
    }
    QByteArray text;
    for (const QString &line : report)
        text += line.toUtf8() + "\r\n";
    if (!NamedFile::write(path, text, error))
        return false;
    // The lines written, as the window shows them.
    for (const QString &line : report) {
        if (echo)
            echo(line);
    }
    return true;
}
