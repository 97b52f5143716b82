// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioJobs.h"
#include "SessionRig.h"
#include "SetupFixture.h"

// A setup of the database (the one addSetup makes), the simulated radio (switched off) on an
// open line of a radio session, and the jobs on the setup. A paced radio sends its bytes at
// 9600 baud.
struct JobsRig {
    SetupFixture f;
    qint64 id;
    SessionRig rig;
    SimulatedRadio &radio;
    RadioJobs jobs { rig.session, f.database };

    explicit JobsRig(qint64 (SetupFixture::*addSetup)() = &SetupFixture::addSetup,
        SimulatedRadio::Delivery delivery = SimulatedRadio::Delivery::AtOnce)
        : id((f.*addSetup)()), rig(f.dialogs, delivery), radio(rig.radio)
    {
        jobs.setSetup(id);
    }
    RadioOperations &ops() { return rig.ops(); }
    bool switchOn() { return rig.switchOn(); }
};

// The radio commands that a table of cases names: the jobs on the setup, and the image
// commands that need none.
enum class JobCommand {
    Read,
    ReadExt,
    ReadImage,
    ReadExtImage,
    Verify,
    VerifyExt,
    Write,
    WriteVerify,
    WriteExt,
    WriteVerifyExt,
    WriteImage // the setup's main image as the last build left it
};

inline bool run(JobsRig &b, JobCommand command)
{
    switch (command) {
    case JobCommand::Read:
        return b.jobs.CmdRead();
    case JobCommand::ReadExt:
        return b.jobs.readExt();
    case JobCommand::ReadImage:
        return b.ops().readImage(false);
    case JobCommand::ReadExtImage:
        return b.ops().readImage(true);
    case JobCommand::Verify:
        return b.jobs.verifyMain();
    case JobCommand::VerifyExt:
        return b.jobs.verifyExt();
    case JobCommand::Write:
        return b.jobs.writeMain();
    case JobCommand::WriteVerify:
        return b.jobs.writeAndVerifyMain();
    case JobCommand::WriteExt:
        return b.jobs.writeExt();
    case JobCommand::WriteVerifyExt:
        return b.jobs.writeAndVerifyExt();
    case JobCommand::WriteImage:
        return b.ops().writeImage(b.f.images.EepStaging, false);
    }
    return false;
}

Q_DECLARE_METATYPE(JobCommand)
