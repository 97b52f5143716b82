// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioCommandTable.h"

#include "RadioJobs.h"
#include "RadioOperations.h"

#include <cstring>

namespace {

using Id = RadioCommandTable::Id;
using Image = RadioAudit::Image;
using Needs = RadioCommandTable::Needs;
using Target = RadioCommandTable::Target;

// Holds one constant row for each radio command and finds rows by id, or by name, EEPROM and
// verify flag. The templates turn a member function of RadioOperations or RadioJobs, or a fixed
// choice of EEPROM, into the plain function pointer that a row's run needs. A caller picks a row,
// fills a Target with what the row's needs ask for, and calls run.
template<bool (RadioOperations::*command)()> bool op(Target &target) { return (target.ops.*command)(); }
// Target must carry jobs here, as it is null by default; the rows that use this need Setup or
// SetupImage.
template<bool (RadioJobs::*command)()> bool job(Target &target) { return (target.jobs->*command)(); }

// An empty text counts as failure, so run's result alone tells whether a version was read.
bool version(Target &target)
{
    target.text = target.ops.softwareVersion();
    return !target.text.isEmpty();
}

template<bool extended> bool readImage(Target &target) { return target.ops.readImage(extended); }
// Dereferences file, so Target must carry the image's bytes, as Needs::File says.
template<bool extended> bool writeImage(Target &target) { return target.ops.writeImage(*target.file, extended); }

constexpr bool Ext = true;
constexpr bool Main = false;
constexpr bool Verify = true;

// Both lookups return the first match, so ids must be unique, and so must each combination of
// name, EEPROM and verify flag: "write", Main, Verify finds WriteAndVerifyMain. The write-image
// rows have Image::None because their bytes come from the caller's file, not from the session.
constexpr RadioCommandTable::Command Commands[] = {
    { Id::ProbeExt, "probe-ext", Main, false, Needs::Radio, Image::None, false, op<&RadioOperations::checkExtEEProm> },
    { Id::Version, "version", Main, false, Needs::Radio, Image::None, false, version },
    { Id::EraseMain, "erase", Main, false, Needs::Radio, Image::None, false, op<&RadioOperations::eraseMain> },
    { Id::EraseExt, "erase", Ext, false, Needs::Radio, Image::None, false, op<&RadioOperations::eraseExt> },
    { Id::WriteMain, "write", Main, false, Needs::SetupImage, Image::WrittenMain, false, job<&RadioJobs::writeMain> },
    { Id::WriteAndVerifyMain, "write", Main, Verify, Needs::SetupImage, Image::WrittenMain, false,
        job<&RadioJobs::writeAndVerifyMain> },
    { Id::ReadMain, "read", Main, false, Needs::Setup, Image::ReadMain, true, job<&RadioJobs::CmdRead> },
    { Id::VerifyMain, "verify", Main, false, Needs::Setup, Image::ReadMain, false, job<&RadioJobs::verifyMain> },
    { Id::WriteExt, "write", Ext, false, Needs::SetupImage, Image::WrittenExt, false, job<&RadioJobs::writeExt> },
    { Id::WriteAndVerifyExt, "write", Ext, Verify, Needs::SetupImage, Image::WrittenExt, false,
        job<&RadioJobs::writeAndVerifyExt> },
    { Id::ReadExt, "read", Ext, false, Needs::Setup, Image::ReadExt, true, job<&RadioJobs::readExt> },
    { Id::VerifyExt, "verify", Ext, false, Needs::Setup, Image::ReadExt, false, job<&RadioJobs::verifyExt> },
    { Id::ReadImage, "read-image", Main, false, Needs::Radio, Image::ReadMain, false, readImage<Main> },
    { Id::ReadImageExt, "read-image", Ext, false, Needs::Radio, Image::ReadExt, false, readImage<Ext> },
    { Id::WriteImage, "write-image", Main, false, Needs::File, Image::None, false, writeImage<Main> },
    { Id::WriteImageExt, "write-image", Ext, false, Needs::File, Image::None, false, writeImage<Ext> },
};

} // namespace

std::span<const RadioCommandTable::Command> RadioCommandTable::commands() { return Commands; }

// Reaching the end is undefined behaviour, so a new Id needs its row in Commands.
const RadioCommandTable::Command &RadioCommandTable::command(Id id)
{
    for (const Command &command : Commands)
        if (command.id == id)
            return command;
    Q_UNREACHABLE();
}

// The combination must exist: "version" with extended true matches no row and runs into
// Q_UNREACHABLE().
const RadioCommandTable::Command &RadioCommandTable::find(const char *name, bool extended, bool verify)
{
    for (const Command &command : Commands)
        if (std::strcmp(command.name, name) == 0 && command.extended == extended && command.verify == verify)
            return command;
    Q_UNREACHABLE();
}

// A write-and-verify needs SetupImage too, so it reports the version written, not the one
// verified.
qint64 RadioCommandTable::Command::setupVersion(const RadioJobs &jobs) const
{
    return needs == Needs::SetupImage ? jobs.writtenVersion() : jobs.verifiedVersion();
}
