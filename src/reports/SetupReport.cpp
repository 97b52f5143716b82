// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupReport.h"

#include "BandOptions.h"
#include "ChannelRow.h"
#include "FrequencyText.h"
#include "Latin.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "SetupDefaults.h"
#include "SetupFieldNames.h"
#include "SetupQueries.h"
#include "SetupReadings.h"
#include "SetupReportTexts.h"
#include "TelegramSets.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlRecord>

#include <optional>

namespace T = SetupReportTexts;
using namespace SetupFieldNames;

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
    void flagColumns(
        const FieldValues &row, const std::function<QString(int)> &field, const std::function<QString(int)> &caption);
    void toneExtensions(const FieldValues &row, const std::function<QString(int)> &field);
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
    m_lines.append(latin(T::NameLabel) + tab + value(list, QStringLiteral("LastName"), Eight));
    m_lines.append(latin(T::DescLabel) + tab + value(list, QStringLiteral("FirstName"), Eight));
    m_lines.append(latin(T::TimeLabel) + tab + time.toString(latin(T::TimeFormat)));
    m_lines.append(latin(T::MadeLabel) + tab + madeBy);
    separator();
}

void ReportBuilder::general(const FieldValues &list)
{
    namespace G = T::General;
    begin(G::Caption);
    add({ latin(G::Version),
        value(list, QStringLiteral("SWVersion"), Two) + latin(G::VersionSeparator)
            + value(list, QStringLiteral("SWRev"), Two) });
    add({ latin(G::CustomName), value(list, QStringLiteral("CustomName"), Eight) });
    add({ latin(G::SerialNumber), value(list, QStringLiteral("SerialNumber"), Eight) });
    add({ latin(G::DisplayId), value(list, QStringLiteral("DisplayId"), Five) });
    add({ latin(G::CheckSum), value(list, QStringLiteral("CheckSum"), Three) });
    add({ latin(G::LastChannel), value(list, QStringLiteral("LastChannel"), Three) });
    add({ latin(G::EarVolume), value(list, QStringLiteral("EarVolume"), Three) });
    add({ latin(G::LsVolume), value(list, QStringLiteral("LsVolume"), Three) });
    end();
}

void ReportBuilder::shortDial()
{
    namespace D = T::Dial;
    const FieldValues dial = row(SetupQueries::DialOfSetup);
    const QString gap = latin(D::TypeSeparator);
    begin(D::Caption);
    for (int k = 0; k < 10; ++k) {
        const QString first = value(dial, QStringLiteral("Dial%1").arg(k), Eight) + gap
            + value(dial, QStringLiteral("Dial%1H").arg(k), Two);
        const QString second = value(dial, QStringLiteral("Dial%1lt").arg(k), Eight) + gap
            + value(dial, QStringLiteral("Dial%1L").arg(k), Two);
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
    add({ latin(R::Nominal), reg("CCIRNom", Three, R::Msec), reg("ZVEINom", Three, R::Msec) });
    add({ latin(R::Minimum), reg("CCIRMin", Four), reg("ZVEIMin", Four) });
    add({ latin(R::Maximum), reg("CCIRMax", Three, R::Msec), reg("ZVEIMax", Three, R::Msec) });
    add({ latin(R::Extended), reg("CCIRExt", Four, R::Msec), reg("ZVEIExt", Four, R::Msec) });
    m_lines.append(latin(R::CallSequence));
    add({ latin(R::CallSeqMin), reg("RegCallSeqMin", Two) });
    add({ latin(R::CallSeqMax), reg("RegCallSeqMax", Two) });
    m_lines.append(latin(R::TimeLags));
    add({ latin(R::TimelagMin), reg("RegTimelagMin", Four, R::Msec) });
    add({ latin(R::TimelagMax), reg("RegTimelagMax", Four, R::Msec) });
    add({ latin(R::TimelagDec), reg("RegTimelagDec", Five, R::Msec) });
    add({ latin(R::TimelagEnc), reg("RegTimelagEnc", Five, R::Msec) });
    m_lines.append(latin(R::Transmitter));
    add({ latin(R::TxOn), reg("TxOn", Three, R::Msec) });
    add({ latin(R::TxOff), reg("TxOff", Four, R::Sec) });
    // The option buttons show the stored tone system; nothing is selected for another text.
    const QString system = list.trimmed(QStringLiteral("ToneSystem")).toUpper();
    add({ latin(R::ToneSystem), box(system == latin(R::Ccir), latin(R::Ccir)),
        box(system == latin(R::Zvei), latin(R::Zvei)) });
    end();
}

void ReportBuilder::flagColumns(
    const FieldValues &row, const std::function<QString(int)> &field, const std::function<QString(int)> &caption)
{
    for (int k = 1; k <= 4; ++k)
        add({ box(isOn(row, field(k)), caption(k)), box(isOn(row, field(k + 4)), caption(k + 4)) });
}

void ReportBuilder::toneExtensions(const FieldValues &row, const std::function<QString(int)> &field)
{
    flagColumns(row, field, [](int k) { return latin(T::Tx::Tone).arg(k); });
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
        add({ latin(X::Repeater), value(tx, txField(i, "RepTlgr"), Eight) });
        add({ latin(X::Pause), value(tx, txField(i, "Pause"), Two) });
        add({ latin(X::Call), value(tx, txField(i, "Transmit"), Eight) + gap + value(tx, latin(TxNoOfTones[i]), Two) });
        add({ latin(X::IdPause), value(tx, latin(TxIdPause[i]), Two) });
        add({ latin(X::ReturnId), value(tx, txField(i, "ReturId"), Eight) });
        separatorLine(tx, txField(i, "Sep"));
        toneExtensions(tx, [i](int k) { return txExtended(i, k); });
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
        add({ latin(R::CallLen), value(list, rxField(i, "CallLen"), Two), value(list, rxField(i, "CallTlgr"), Eight) });
        add({ latin(R::AckLen), value(list, rxField(i, "AckLen"), Two), value(list, rxField(i, "AckTlgr"), Eight) });
        add({ latin(R::Pause), value(list, rxField(i, "Pause"), Two) });
        add({ latin(R::RingFreq), value(list, rxField(i, "RingFreq"), Five) + latin(R::Hz) });
        add({ latin(R::Level), value(list, rxField(i, "RingLevel"), Two) });
        add({ latin(R::Number), value(list, rxField(i, "RingNo"), Two) });
        add({ box(isOn(list, rxField(i, "SpeakerStatus")), latin(R::SpeakerOpen)),
            box(isOn(list, rxField(i, "ExternAlarm")), latin(R::ExternAlarm)) });
        add({ box(isOn(list, rxField(i, "EnaCallForward")), latin(R::EnaCallForward)),
            box(isOn(list, latin(ChkCallIdPause[i])), latin(R::CallIdPause)) });
        flagColumns(
            list, [i](int k) { return rxDisplay(i, k); }, [](int k) { return QString::number(k); });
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
    const QString name = list.trimmed(QStringLiteral("RadioType")).toUpper();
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
        value(list, QStringLiteral("ChannelRangeMin"), Three) + latin(C::RangeSeparator)
            + value(list, QStringLiteral("ChannelRangeMax"), Three) });
    add({ latin(C::SubType), filled(subType, Four) });
    QString raster;
    if (const auto kHz = numberOf(list, QStringLiteral("ChannelRaster"))) {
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
        const auto kHz = numberOf(*callForward, QStringLiteral("Tx"));
        callForwardText = kHz ? FrequencyText::mask(*kHz) : callForward->text(QStringLiteral("Tx"));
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
    add({ latin(F::Repeater), value(ext, QStringLiteral("RepTlg"), Eight) });
    add({ latin(F::Pause), value(ext, QStringLiteral("Pause"), Two) });
    add({ latin(F::Call),
        value(ext, QStringLiteral("Transmit"), Eight) + latin(T::Tx::ToneSeparator)
            + value(ext, QStringLiteral("NoOfTones"), Two) });
    add({ latin(F::IdPause), value(ext, QStringLiteral("IdPause"), Two) });
    separatorLine(ext, QStringLiteral("Sep"));
    add({ latin(F::RingNumber), value(ext, QStringLiteral("RingNo"), Two) });
    add({ box(isOn(ext, QStringLiteral("SpeakerStatus")), latin(F::SpeakerOpen)) });
    toneExtensions(ext, [](int k) { return QStringLiteral("Ext%1").arg(k); });
    end();
}

void ReportBuilder::scan()
{
    namespace S = T::Scan;
    const FieldValues scan = row(SetupQueries::ScanOfSetup);
    begin(S::Caption);
    add({ latin(S::LockTime), value(scan, QStringLiteral("LockTime"), Four), latin(S::TimeUnit) });
    add({ latin(S::RssiTime), value(scan, QStringLiteral("RssiTime"), Four), latin(S::TimeUnit) });
    add({ latin(S::ToneTime), value(scan, QStringLiteral("ToneTime"), Four), latin(S::TimeUnit) });
    add({ latin(S::RssiLevel), value(scan, QStringLiteral("RssiLevel"), Three) });
    add({ latin(S::AutoTimeHead), value(scan, QStringLiteral("AutoTime"), Three), latin(S::AutoTimeEnd) });
    m_lines.append(
        latin(isOn(scan, QStringLiteral("AutoScn")) ? T::ScanChecked : T::ScanUnchecked) + latin(S::AutoScan));
    // The list box holds the entries of List split at "/"; the stored default list is empty.
    const QString stored = scan.trimmed(QStringLiteral("List"));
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
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    // A line that cannot be written does not stop the report; the failure is told at the end.
    bool written = true;
    for (const QString &line : report) {
        written = file.write(line.toUtf8() + "\r\n") >= 0 && written;
        if (echo)
            echo(line);
    }
    written = file.flush() && written;
    if (!written)
        error = file.errorString();
    file.close();
    return written;
}
