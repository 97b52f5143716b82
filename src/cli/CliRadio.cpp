// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRadio.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ImageFile.h"
#include "RadioCommandTable.h"
#include "RadioJobs.h"
#include "RadioRun.h"

#include <optional>

namespace {

using CliMessages::text;

// The setup a command works on, checked before anything goes to the radio: it exists and, for
// a write, its image builds (a write that does not build shows the message the write shows).
// The exit status of a failure otherwise.
std::optional<int> checkSetup(CliSession &session, const Arguments &arguments, bool build)
{
    const qint64 id = arguments.number(Option::Setup);
    SetupDatabase *database = session.setupDatabase(id);
    if (!database)
        return ExitFailure;
    const bool ext = arguments.has(Option::Ext);
    const char *failure = RadioJobs::buildFailure(ext, arguments.has(QStringLiteral("--verify")));
    if (build && !session.buildImage(*database, id, ext, failure))
        return ExitFailure;
    return std::nullopt;
}

int status(bool ok) { return ok ? ExitSuccess : ExitFailure; }

using Command = RadioCommandTable::Command;

// Runs a command of the table on the setup given by --setup. The radio log gets the image the
// command wrote or read; a verify prints its list of differences when there are any.
int onSetup(CliSession &session, const Arguments &arguments, const Command &command)
{
    RadioRun run(session, arguments, command.name);
    if (const auto wrong = run.checkOptions())
        return *wrong;
    if (const auto failed = checkSetup(session, arguments, command.needs == RadioCommandTable::Needs::SetupImage))
        return *failed;
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioJobs jobs(run.radio(), *session.database());
    jobs.setSetup(arguments.number(Option::Setup));
    RadioCommandTable::Target target { run.ops(), &jobs };
    const bool ok = command.run(target);
    run.audit().setVersion(command.setupVersion(jobs));
    if (!jobs.lastDifferences().isEmpty())
        session.printDifferences(jobs.lastDifferences());
    return run.logged(status(ok), run.audit().image(command.image), !command.extended);
}

const Command &command(const char *name, const Arguments &arguments, bool verify = false)
{
    return RadioCommandTable::find(name, arguments.has(Option::Ext), verify);
}

// Runs a command of the table that needs no setup; the radio log gets no image.
int onRadio(CliSession &session, const Arguments &arguments, const Command &command)
{
    RadioRun run(session, arguments, command.name);
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioCommandTable::Target target { run.ops() };
    return run.logged(status(command.run(target)));
}

} // namespace

namespace CliRadio {

int write(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, command("write", arguments, arguments.has(QStringLiteral("--verify"))));
}

int read(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, command("read", arguments));
}

int verify(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, command("verify", arguments));
}

int readImage(CliSession &session, const Arguments &arguments)
{
    const Command &readImage = command("read-image", arguments);
    RadioRun run(session, arguments, readImage.name);
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioCommandTable::Target target { run.ops() };
    if (!readImage.run(target))
        return run.logged(ExitFailure);
    const bool ext = readImage.extended;
    const EepromImages::Bytes &image = run.radio().images().image(ext);
    QString error;
    if (!ImageFile::write(arguments.value(QStringLiteral("--out")), image, error))
        return run.logged(session.fail(error), &image, !ext);
    return run.logged(ExitSuccess, &image, !ext);
}

int writeImage(CliSession &session, const Arguments &arguments)
{
    ImageFile::Bytes bytes;
    QString error;
    if (!ImageFile::read(arguments.value(QStringLiteral("--in")), bytes, error))
        return session.fail(error);
    const Command &writeImage = command("write-image", arguments);
    RadioRun run(session, arguments, writeImage.name);
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioCommandTable::Target target { run.ops(), nullptr, &bytes };
    return run.logged(status(writeImage.run(target)), &bytes, !writeImage.extended);
}

int erase(CliSession &session, const Arguments &arguments)
{
    return onRadio(session, arguments, command("erase", arguments));
}

int version(CliSession &session, const Arguments &arguments)
{
    const Command &version = RadioCommandTable::command(RadioCommandTable::Id::Version);
    RadioRun run(session, arguments, version.name);
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioCommandTable::Target target { run.ops() };
    if (!version.run(target))
        return run.logged(ExitFailure);
    session.printOut(target.text.trimmed());
    return run.logged(ExitSuccess);
}

int probeExt(CliSession &session, const Arguments &arguments)
{
    return onRadio(session, arguments, RadioCommandTable::command(RadioCommandTable::Id::ProbeExt));
}

} // namespace CliRadio
