// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliRadio.h"

#include "CliMessages.h"
#include "CliSession.h"
#include "CommandLine.h"
#include "ImageFile.h"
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

// Runs a job on the setup given by --setup; build: the job writes the setup's image.
// The job returns its exit status; the radio log gets the image the job wrote (build) or read.
template<typename Job>
int onSetup(CliSession &session, const Arguments &arguments, const char *operation, bool build, Job job)
{
    RadioRun run(session, arguments, operation);
    if (const auto wrong = run.checkOptions())
        return *wrong;
    if (const auto failed = checkSetup(session, arguments, build))
        return *failed;
    if (const auto failed = run.start())
        return run.logged(*failed);
    RadioJobs jobs(run.radio(), *session.database());
    jobs.setSetup(arguments.number(Option::Setup));
    const bool ext = arguments.has(Option::Ext);
    const int status = job(jobs, ext);
    run.audit().setVersion(build ? jobs.writtenVersion() : jobs.verifiedVersion());
    return run.logged(status, build ? run.audit().written(ext) : run.audit().read(ext), !ext);
}

// A verify's result, with its list of differences when there are any.
int verified(CliSession &session, const RadioJobs &jobs, bool same)
{
    if (!jobs.lastDifferences().isEmpty())
        session.printDifferences(jobs.lastDifferences());
    return status(same);
}

} // namespace

namespace CliRadio {

int write(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, "write", true, [&](RadioJobs &jobs, bool ext) {
        if (!arguments.has(QStringLiteral("--verify")))
            return status(ext ? jobs.writeExt() : jobs.writeMain());
        return verified(session, jobs, ext ? jobs.writeAndVerifyExt() : jobs.writeAndVerifyMain());
    });
}

int read(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, "read", false,
        [](RadioJobs &jobs, bool ext) { return status(ext ? jobs.readExt() : jobs.CmdRead()); });
}

int verify(CliSession &session, const Arguments &arguments)
{
    return onSetup(session, arguments, "verify", false,
        [&](RadioJobs &jobs, bool ext) { return verified(session, jobs, ext ? jobs.verifyExt() : jobs.verifyMain()); });
}

int readImage(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "read-image");
    if (const auto failed = run.start())
        return run.logged(*failed);
    const bool ext = arguments.has(Option::Ext);
    if (!run.ops().readImage(ext))
        return run.logged(ExitFailure);
    const EepromImages &images = run.radio().images();
    const EepromImages::Bytes &image = ext ? images.EepExtImage : images.EepImage.Data;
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
    RadioRun run(session, arguments, "write-image");
    if (const auto failed = run.start())
        return run.logged(*failed);
    const bool ext = arguments.has(Option::Ext);
    return run.logged(status(run.ops().writeImage(bytes, ext)), &bytes, !ext);
}

int erase(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "erase");
    if (const auto failed = run.start())
        return run.logged(*failed);
    return run.logged(status(arguments.has(Option::Ext) ? run.ops().eraseExt() : run.ops().eraseMain()));
}

int version(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "version");
    if (const auto failed = run.start())
        return run.logged(*failed);
    const QString text = run.ops().softwareVersion();
    if (text.isEmpty())
        return run.logged(ExitFailure);
    session.printOut(text.trimmed());
    return run.logged(ExitSuccess);
}

int probeExt(CliSession &session, const Arguments &arguments)
{
    RadioRun run(session, arguments, "probe-ext");
    if (const auto failed = run.start())
        return run.logged(*failed);
    return run.logged(status(run.ops().checkExtEEProm()));
}

} // namespace CliRadio
