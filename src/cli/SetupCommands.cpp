// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupCommands.h"

#include "ChannelCsv.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "DeletedSetups.h"
#include "NamedFile.h"
#include "RecordAccess.h"
#include "SetupDiff.h"
#include "SetupEdit.h"
#include "SetupFields.h"
#include "SetupHistory.h"
#include "SetupJson.h"
#include "TableWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

// Carries out the commands on stored setups: showing, changing, exporting and importing them,
// their channels as CSV, and the deleted ones. A setup travels between database, file and screen
// as one JSON object. The reading helpers report a failure to the session themselves and return
// nothing, so their callers only choose the exit status. Changes are stored together with a
// history version: set() runs changes() inside one transaction for all its setups, while
// importSetup() and channels() write through SetupHistory::recorded().
const QString OutOption = QStringLiteral("--out");
const QString InOption = QStringLiteral("--in");

// The rows of the setup's object in the order show prints them, each with its heading:
// "List", "Channels.0", "RxExt.0.1".
QList<QPair<QString, QJsonObject>> headedRows(const QJsonObject &setup)
{
    QList<QPair<QString, QJsonObject>> rows;
    for (const char *table : { Col::List::Table, Col::Tx::Table, Col::Dial::Table, Col::Scan::Table }) {
        // A table that the setup lacks is no object and gets no heading.
        if (setup.value(QLatin1String(table)).isObject())
            rows.append({ QLatin1String(table), setup.value(QLatin1String(table)).toObject() });
    }
    for (const char *table : { Col::Channels::Table, Col::RxExt::Table, Col::TxExt::Table }) {
        // A channel is named by its number alone; a row of the other two tables needs its type as
        // well, since one channel can have several rows there.
        const bool channels = qstrcmp(table, Col::Channels::Table) == 0;
        for (const QJsonValue &value : setup.value(QLatin1String(table)).toArray()) {
            const QJsonObject row = value.toObject();
            QString heading = QLatin1String(table) + QLatin1Char('.')
                + row.value(QLatin1String(channels ? Col::Channels::Channel : Col::ToneSetup::Ch))
                      .toVariant()
                      .toString();
            if (!channels)
                heading += QLatin1Char('.') + row.value(QLatin1String(Col::ToneSetup::Type)).toVariant().toString();
            rows.append({ heading, row });
        }
    }
    return rows;
}

QString valueText(const QJsonValue &value)
{
    if (value.isNull())
        return {};
    // toString() of a JSON value that is no string gives an empty text, so numbers and booleans go
    // through QVariant: 12.5 becomes "12.5".
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString showText(const QJsonObject &setup)
{
    QString out;
    for (const auto &[heading, row] : headedRows(setup)) {
        out += heading + QLatin1Char('\n');
        // The table is the part before the first point: "RxExt.0.1" gives "RxExt". The column
        // lookup needs it without the numbers.
        const QString table = heading.section(QLatin1Char('.'), 0, 0);
        for (auto it = row.begin(); it != row.end(); ++it) {
            // Two blanks and a name filled up to 18 characters put the values at the same place,
            // after 20 characters. A longer name is not cut.
            QString line = QStringLiteral("  ") + it.key().leftJustified(18) + valueText(it.value());
            const SetupColumns::Column *column = SetupFields::fieldOf(table, it.key());
            // The unit is left out for a column without one and for a null value, where it would
            // stand alone.
            if (column && *column->unit && !it.value().isNull())
                line += QLatin1Char(' ') + QLatin1String(column->unit);
            // An empty value leaves the padding of the name at the end of the line.
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out += line + QLatin1Char('\n');
        }
    }
    return out;
}

// The text files of the setups (JSON, CSV) are a few kilobytes; a bigger one is no such file.
constexpr qint64 TextFileLimit = 16 << 20;

int writeFile(CliSession &session, const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!NamedFile::write(path, bytes, error))
        return session.fail(QStringLiteral("%1: %2").arg(path, error));
    return ExitSuccess;
}

bool readFile(CliSession &session, const QString &path, QByteArray &bytes)
{
    QString error;
    if (!NamedFile::read(path, TextFileLimit, bytes, error)) {
        session.fail(QStringLiteral("%1: %2").arg(path, error));
        return false;
    }
    // Exactly 16777216 bytes still pass, one more is refused. Shifting the limit right by 20 gives
    // the 16 of the message.
    if (bytes.size() > TextFileLimit) {
        session.fail(QStringLiteral("%1: larger than %2 MB, no setup file").arg(path).arg(TextFileLimit >> 20));
        return false;
    }
    return true;
}

// A range of a setup list names at most this many setups.
constexpr qint64 MaxRange = 100000;

std::optional<QList<qint64>> allSetups(CliSession &session, SetupDatabase &database)
{
    // A database error ends here as a message and nullopt. A database without setups is no error
    // and gives an empty list.
    try {
        QList<qint64> ids;
        for (const FieldValues &row : RecordAccess(database.connection()).select(SetupQueries::AllSetupIds, {}))
            ids.append(row.stored(QLatin1String(Col::List::ID)).toLongLong());
        return ids;
    } catch (const DatabaseError &failure) {
        session.fail(failure.text);
    }
    return std::nullopt;
}

// What set changes of one setup.
struct Changed {
    qint64 setupId = 0;
    QList<SetupDiff::Difference> differences;
};

// Changes every setup of the list that holds the --where field's value, each with its version,
// inside the caller's transaction; the differences of each, or nothing at the first refusal
// (error names the setup when there are several).
std::optional<QList<Changed>> changes(
    SetupDatabase &database, const QList<qint64> &setups, const Arguments &arguments, QString &error)
{
    // With --all the message names the setup even if there is only one, because the user did not
    // type its ID.
    const bool several = setups.size() > 1 || arguments.has(QStringLiteral("--all"));
    const auto failed = [&](qint64 id, const QString &why) {
        // why is often error itself, passed by reference; this works because the new text is
        // complete before it is assigned.
        error = several ? QStringLiteral("setup %1: %2").arg(id).arg(why) : why;
        return std::nullopt;
    };
    QList<Changed> changed;
    for (const qint64 id : setups) {
        const auto before = SetupJson::read(database, id, error);
        if (!before)
            return failed(id, error);
        // Two different outcomes: a condition that cannot be evaluated refuses the whole command,
        // while a setup that does not hold the value is just passed over.
        if (arguments.has(QStringLiteral("--where"))) {
            const auto holds = SetupEdit::holds(*before, arguments.value(QStringLiteral("--where")), error);
            if (!holds)
                return failed(id, QStringLiteral("--where %1").arg(error));
            if (!*holds)
                continue;
        }
        if (!SetupEdit(database, id).apply(arguments.positional, error))
            return failed(id, error);
        // Read back from the database instead of worked out from the arguments, so the differences
        // show what was really stored. A dry run can do the same, since it sees its own changes
        // inside the open transaction.
        const auto after = SetupJson::read(database, id, error);
        if (!after)
            return failed(id, error);
        try {
            // A dry run really applies its changes and only leaves out the version; set() then
            // does not commit.
            if (!arguments.has(QStringLiteral("--dry-run")))
                SetupHistory::record(database, id, SetupHistory::madeBy(QStringLiteral("set")));
        } catch (const DatabaseError &failure) {
            return failed(id, failure.text);
        }
        // Appended even when nothing differs, so that set() can tell a setup that already had the
        // new values from one that --where passed over.
        changed.append({ id, SetupDiff::between(*before, *after) });
    }
    return changed;
}

} // namespace

namespace SetupCommands {

std::optional<QJsonObject> readSetup(CliSession &session, qint64 id)
{
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return std::nullopt;
    QString error;
    const auto setup = SetupJson::read(*database, id, error);
    if (!setup)
        session.fail(error);
    return setup;
}

std::optional<QList<qint64>> setupList(CliSession &session, const QString &text)
{
    // At most nine digits, which cannot overflow the conversion below. An empty part, as in
    // "1,,3", does not match and refuses the whole text.
    static const QRegularExpression item(QStringLiteral("^([0-9]{1,9})(?:-([0-9]{1,9}))?$"));
    QList<qint64> ids;
    for (const QString &part : text.split(u',')) {
        const QRegularExpressionMatch match = item.match(part.trimmed());
        // Read before hasMatch() is asked: without a match the captured texts are empty and both
        // numbers are 0.
        const qint64 first = match.captured(1).toLongLong();
        const qint64 last = match.hasCaptured(2) ? match.captured(2).toLongLong() : first;
        if (!match.hasMatch() || last < first || last - first > MaxRange) {
            session.fail(QStringLiteral("option '--setup' needs setup IDs such as 1,3,5-9, not '%1'")
                             .arg(SetupFields::shown(text)));
            return std::nullopt;
        }
        // Keeps the order of the text and drops repeats: "3,1-4" gives 3, 1, 2, 4.
        for (qint64 id = first; id <= last; ++id) {
            if (!ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

int show(CliSession &session, const Arguments &arguments)
{
    const auto setup = readSetup(session, arguments.number(Option::Setup));
    if (!setup)
        return ExitFailure;
    // Without --format, or with another value than json, the readable text is printed.
    if (arguments.value(Option::Format) == QLatin1String("json"))
        session.printText(QString::fromUtf8(QJsonDocument(*setup).toJson(QJsonDocument::Indented)));
    else
        session.printText(showText(*setup));
    return ExitSuccess;
}

int set(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    const auto setups = arguments.has(QStringLiteral("--all")) ? allSetups(session, *database)
                                                               : setupList(session, arguments.value(Option::Setup));
    // A --setup text that cannot be read is a usage error; failing to read the IDs for --all is
    // not.
    if (!setups)
        return arguments.has(Option::Setup) ? ExitUsage : ExitFailure;
    // Goes through all IDs before the transaction begins, so a single refused one ends the command
    // with nothing changed.
    for (const qint64 id : *setups) {
        if (!session.setupDatabase(id))
            return ExitFailure;
    }
    const bool single = setups->size() == 1 && !arguments.has(QStringLiteral("--all"));
    QString error;
    std::optional<QList<Changed>> changed;
    {
        // The block ends the transaction before anything is reported. Without commit(), after a
        // refusal or in a dry run, the changes to all the setups are dropped together.
        Transaction transaction(database->connection());
        changed = changes(*database, *setups, arguments, error);
        if (changed && !arguments.has(QStringLiteral("--dry-run")))
            transaction.commit();
    }
    if (!changed) {
        if (single)
            return session.fail(error + QStringLiteral("; setup %1 is unchanged").arg(setups->first()));
        return session.fail(error + QStringLiteral("; no setup was changed"));
    }
    if (changed->isEmpty())
        return session.fail(QStringLiteral("no setup holds %1; no setup was changed")
                                .arg(SetupFields::shown(arguments.value(QStringLiteral("--where")))));
    if (!arguments.has(QStringLiteral("--dry-run")))
        return ExitSuccess;
    // Counts only setups with a difference, while the size of the list counts all that --where let
    // through: five setups of which one already has the value give "4 of 5".
    int changing = 0;
    for (const Changed &c : std::as_const(*changed)) {
        for (const SetupDiff::Difference &d : c.differences)
            session.printOut(QStringList {
                QString::number(c.setupId), d.field, SetupDiff::valueText(d.from), SetupDiff::valueText(d.to) }
                                 .join(u'\t'));
        changing += c.differences.isEmpty() ? 0 : 1;
    }
    session.note(
        QStringLiteral("dry run: %1 of %2 setups would change; nothing was stored").arg(changing).arg(changed->size()));
    return ExitSuccess;
}

int exportSetup(CliSession &session, const Arguments &arguments)
{
    const auto setup = readSetup(session, arguments.number(Option::Setup));
    if (!setup)
        return ExitFailure;
    return writeFile(session, arguments.value(OutOption), QJsonDocument(*setup).toJson(QJsonDocument::Indented));
}

int importSetup(CliSession &session, const Arguments &arguments)
{
    const QString path = arguments.value(InOption);
    QByteArray text;
    QString error;
    // The file is read and parsed in full before the database is asked for, so a bad file cannot
    // leave half a setup behind.
    if (!readFile(session, path, text))
        return ExitFailure;
    const auto setup = SetupJson::parse(text, error);
    if (!setup)
        return session.fail(QStringLiteral("%1: %2; nothing was imported").arg(path, error));
    // 0 stands for a new setup. Its ID is then printed at the end, since the caller cannot know
    // it; with --setup nothing is printed.
    const qint64 into = arguments.has(Option::Setup) ? arguments.number(Option::Setup) : 0;
    SetupDatabase *database = into ? session.setupDatabase(into) : session.database();
    if (!database)
        return ExitFailure;
    // The function does the writing and recorded() adds the version. Both report through the same
    // error text, so one check below covers a refused setup and a version that could not be
    // stored.
    const auto id = SetupHistory::recorded(
        *database, SetupHistory::madeBy(QStringLiteral("import-setup")),
        [&] { return SetupJson::write(*database, *setup, into, error); }, error);
    if (!id)
        return session.fail(QStringLiteral("%1: %2; nothing was imported").arg(path, error));
    if (!into)
        session.printOut(QString::number(*id));
    return ExitSuccess;
}

int channels(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    QString error;
    // --out is looked at first and only reads the database; everything after this block imports
    // from --in.
    if (arguments.has(OutOption)) {
        const auto text = ChannelCsv::write(*database, id, error);
        if (!text)
            return session.fail(error);
        return writeFile(session, arguments.value(OutOption), text->toUtf8());
    }
    const QString path = arguments.value(InOption);
    QByteArray text;
    if (!readFile(session, path, text))
        return ExitFailure;
    // The return type has to be spelled out, because std::nullopt and an ID are different types.
    // ChannelCsv::read() only says whether it worked, so the ID of the setup is returned for it.
    const auto read = SetupHistory::recorded(
        *database, SetupHistory::madeBy(QStringLiteral("channels")),
        [&]() -> std::optional<qint64> {
            if (!ChannelCsv::read(*database, id, QString::fromUtf8(text), path, error))
                return std::nullopt;
            return id;
        },
        error);
    if (!read)
        return session.fail(QStringLiteral("%1; the channels of setup %2 are unchanged").arg(error).arg(id));
    return ExitSuccess;
}

int deleted(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto entries = DeletedSetups::list(*database, error);
    // An empty list is no failure and prints a table without rows.
    if (!entries)
        return session.fail(error);
    Table table { { "Nr", "Time", "ID", "Name" }, {} };
    for (const DeletedSetups::Entry &e : *entries)
        table.rows.append({ e.nr, e.time, e.setupId, e.name });
    session.printText(TableWriter::text(table, arguments));
    return ExitSuccess;
}

int undelete(CliSession &session, const Arguments &arguments)
{
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto id = DeletedSetups::restore(
        *database, arguments.number(QStringLiteral("--id")), SetupHistory::madeBy(QStringLiteral("undelete")), error);
    if (!id)
        return session.fail(error);
    // Prints the ID that restore() returned, not the --id argument, so a script can go on with the
    // setup.
    session.printOut(QString::number(*id));
    return ExitSuccess;
}

// Only warns: it changes nothing and returns true however many channels are off the raster. False
// means that the setup could not be read, which has been reported by then.
bool warnOffRaster(CliSession &session, qint64 setupId)
{
    namespace Channels = Col::Channels;
    SetupDatabase *database = session.setupDatabase(setupId);
    if (!database)
        return false;
    try {
        const RecordAccess records(database->connection());
        const auto list = records.first(SetupQueries::BandOfSetup, { setupId });
        // Without a band there is no raster to compare the channels with.
        if (!list)
            return true;
        const SetupFields::Band band = SetupFields::bandOf(*list);
        for (const FieldValues &row : records.select(SetupQueries::ChannelFrequencies, { setupId })) {
            for (const char *field : { Channels::Rx, Channels::Tx }) {
                // An empty field or one that is no number counts as 0 and is skipped below, as are
                // all channels when the band has no raster.
                const double kHz = parseNumber(row.text(field)).value_or(0);
                if (kHz <= 0 || band.rasterKHz <= 0 || SetupFields::isOnRaster(kHz, band))
                    continue;
                session.warn(QStringLiteral("Channels.%1: %2; the radio gets %3 kHz")
                                 .arg(row.trimmed(Channels::Channel),
                                     SetupFields::checkChannelFrequency(QLatin1String(field), kHz, band),
                                     SetupFields::frequencyText(SetupFields::frequencyOnRaster(kHz, band))));
            }
        }
    } catch (const DatabaseError &failure) {
        // The error can come in the middle of the rows, after some warnings have been shown.
        session.fail(failure.text);
        return false;
    }
    return true;
}

} // namespace SetupCommands
