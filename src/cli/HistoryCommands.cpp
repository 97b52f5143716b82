// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryCommands.h"

#include "CliSession.h"
#include "CommandLine.h"
#include "FleetPlan.h"
#include "HistoryTables.h"
#include "KnownRadios.h"
#include "NamedFile.h"
#include "SetupCommands.h"
#include "SetupHistory.h"
#include "SetupRecords.h"
#include "TableWriter.h"

namespace {

const QString FromOption = QStringLiteral("--from");
const QString ToOption = QStringLiteral("--to");
const QString WithOption = QStringLiteral("--with");
const QString PlanOption = QStringLiteral("--plan");
const QString PortsOption = QStringLiteral("--ports");

namespace Text {
using namespace HistoryTables::Text;
constexpr const char *FirstVersion = "version %1 is the first of setup %2: --from names the one to compare it with";
constexpr const char *WithExcludes = "--with and %1 exclude each other";
constexpr const char *PlanNeedsPorts = "--plan and --ports go together";
constexpr const char *NoPorts = "option '--ports' needs the ports as P1,P2,..., not '%1'";
} // namespace Text

QString text(const char *t) { return QString::fromUtf8(t); }

int print(CliSession &session, const TextTable &table, const Arguments &arguments)
{
    session.printText(TableWriter::text(Table { table.header, table.rows }, arguments));
    return ExitSuccess;
}

// The database holding the setup or its history (a deleted setup keeps its versions), and those
// versions, newest first; null with the reason printed when there are none.
SetupDatabase *historyOf(CliSession &session, qint64 id, QList<SetupVersion> &versions)
{
    SetupDatabase *database = session.database();
    if (!database)
        return nullptr;
    QString error;
    const auto kept = SetupHistory::versions(*database, id, error);
    if (!kept) {
        session.fail(error);
        return nullptr;
    }
    versions = *kept;
    if (versions.isEmpty()) {
        if (session.setupDatabase(id))
            session.fail(text(Text::NoVersions).arg(id));
        return nullptr;
    }
    return database;
}

int diffOfSetups(CliSession &session, const Arguments &arguments)
{
    for (const QString &option : { FromOption, ToOption }) {
        if (arguments.has(option)) {
            session.fail(text(Text::WithExcludes).arg(option));
            return ExitUsage;
        }
    }
    const auto a = SetupCommands::readSetup(session, arguments.number(Option::Setup));
    const auto b = a ? SetupCommands::readSetup(session, arguments.number(WithOption)) : std::nullopt;
    if (!b)
        return ExitFailure;
    return print(session, HistoryTables::differences(SetupDiff::between(*a, *b)), arguments);
}

// The number of the version that an option names, else the default; nothing, said, when the
// setup has no such version.
std::optional<qint64> versionOption(CliSession &session, const Arguments &arguments, const QString &option,
    const QList<SetupVersion> &versions, qint64 fallback)
{
    const qint64 number = arguments.has(option) ? arguments.number(option) : fallback;
    for (const SetupVersion &v : versions) {
        if (v.number == number)
            return number;
    }
    session.fail(QStringLiteral("setup %1 has no version %2").arg(versions.first().setupId).arg(number));
    return std::nullopt;
}

} // namespace

namespace HistoryCommands {

int history(CliSession &session, const Arguments &arguments)
{
    QList<SetupVersion> versions;
    if (!historyOf(session, arguments.number(Option::Setup), versions))
        return ExitFailure;
    return print(session, HistoryTables::versions(versions), arguments);
}

int diff(CliSession &session, const Arguments &arguments)
{
    if (arguments.has(WithOption))
        return diffOfSetups(session, arguments);
    const qint64 id = arguments.number(Option::Setup);
    QList<SetupVersion> versions;
    SetupDatabase *database = historyOf(session, id, versions);
    if (!database)
        return ExitFailure;
    const auto to = versionOption(session, arguments, ToOption, versions, versions.first().number);
    if (!to)
        return ExitFailure;
    // By default the version before it, the next older one.
    qint64 before = 0;
    for (const SetupVersion &v : versions) {
        if (v.number < *to) {
            before = v.number;
            break;
        }
    }
    if (!arguments.has(FromOption) && before == 0)
        return session.fail(text(Text::FirstVersion).arg(*to).arg(id));
    const auto from = versionOption(session, arguments, FromOption, versions, before);
    if (!from)
        return ExitFailure;
    QString error;
    const auto a = SetupHistory::setupAt(*database, id, *from, error);
    const auto b = a ? SetupHistory::setupAt(*database, id, *to, error) : std::nullopt;
    if (!b)
        return session.fail(error);
    return print(session, HistoryTables::differences(SetupDiff::between(*a, *b)), arguments);
}

int revert(CliSession &session, const Arguments &arguments)
{
    const qint64 id = arguments.number(Option::Setup);
    const qint64 number = arguments.number(ToOption);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    QString error;
    const auto reverted
        = SetupHistory::revert(*database, id, number, SetupHistory::madeBy(text(Text::RevertedBy).arg(number)), error);
    if (!reverted)
        return session.fail(error + QStringLiteral("; setup %1 is unchanged").arg(id));
    if (!reverted->changed)
        session.note(text(Text::AlreadyThere).arg(id).arg(number));
    session.printOut(QString::number(reverted->version));
    return ExitSuccess;
}

int radios(CliSession &session, const Arguments &arguments)
{
    if (arguments.has(PlanOption) != arguments.has(PortsOption)) {
        session.fail(text(Text::PlanNeedsPorts));
        return ExitUsage;
    }
    QStringList ports;
    for (const QString &port : arguments.value(PortsOption).split(u',')) {
        if (!port.trimmed().isEmpty())
            ports.append(port.trimmed());
    }
    if (arguments.has(PortsOption) && ports.isEmpty()) {
        session.fail(text(Text::NoPorts).arg(arguments.value(PortsOption)));
        return ExitUsage;
    }
    std::optional<QList<qint64>> setups;
    if (arguments.has(Option::Setup)) {
        setups = SetupCommands::setupList(session, arguments.value(Option::Setup));
        if (!setups)
            return ExitUsage;
    }
    SetupDatabase *database = session.database();
    if (!database)
        return ExitFailure;
    QString error;
    const auto known = KnownRadios::read(*database, error);
    if (!known)
        return session.fail(QStringLiteral("the radio log cannot be read: %1").arg(error));
    const bool outdated = arguments.has(QStringLiteral("--outdated")) || arguments.has(PlanOption);
    QList<KnownRadio> shown;
    for (const KnownRadio &r : *known) {
        if ((!setups || setups->contains(r.setupId)) && (!outdated || r.isOutdated()))
            shown.append(r);
    }
    if (arguments.has(PlanOption)) {
        if (shown.isEmpty()) {
            session.note(text(Text::NothingToPlan));
            return ExitSuccess;
        }
        const FleetPlan plan = FleetPlan::forOutdated(shown, ports);
        const QString path = arguments.value(PlanOption);
        if (!NamedFile::write(path, plan.text().toUtf8(), error))
            return session.fail(QStringLiteral("%1: %2").arg(path, error));
        session.note(text(Text::PlanWritten).arg(path).arg(plan.rows.size()).arg(plan.ports().size()));
    }
    return print(session, HistoryTables::radios(shown), arguments);
}

} // namespace HistoryCommands
