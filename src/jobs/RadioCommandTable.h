// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RadioAudit.h"

#include <QString>

#include <span>

class RadioJobs;
class RadioOperations;

// The radio commands that the window's "&Radio" menu, its buttons and its hex-view buffer, and
// corvane-cli offer alike: each command once, with its name, the EEPROM it works on, what it
// needs, the job that runs it and the image that its row in the radio log gets.
class RadioCommandTable {
public:
    enum class Id {
        ProbeExt,
        Version,
        EraseMain,
        EraseExt,
        WriteMain,
        WriteAndVerifyMain,
        ReadMain,
        VerifyMain,
        WriteExt,
        WriteAndVerifyExt,
        ReadExt,
        VerifyExt,
        ReadImage,
        ReadImageExt,
        WriteImage,
        WriteImageExt,
    };

    // What a command needs besides the radio switched on: nothing, the setup it works on, the
    // setup with an image that builds (a write), or the bytes of an image file.
    enum class Needs { Radio, Setup, SetupImage, File };

    // What a command runs on: the radio's operations, the jobs on the setup (for a command that
    // needs one) and the image to write (for one that needs a file). A command that reads a
    // text leaves it in text.
    struct Target {
        explicit Target(RadioOperations &ops, RadioJobs *jobs = nullptr, const EepromImages::Bytes *file = nullptr)
            : ops(ops), jobs(jobs), file(file)
        {
        }

        RadioOperations &ops;
        RadioJobs *jobs;
        const EepromImages::Bytes *file;
        QString text;
    };

    struct Command {
        Id id;
        const char *name; // corvane-cli's command, and the operation in the radio log
        bool extended;
        bool verify; // a write that reads the radio back and compares
        Needs needs;
        RadioAudit::Image image; // the image the radio log gets (a file written: the file's)
        bool readsIntoSetup; // the setup may hold what was read afterwards
        bool (*run)(Target &target);

        bool onSetup() const { return needs == Needs::Setup || needs == Needs::SetupImage; }
        // The version of the setup that the command wrote, or found in the radio when it read it.
        qint64 setupVersion(const RadioJobs &jobs) const;
    };

    static std::span<const Command> commands();
    static const Command &command(Id id);
    // The command of corvane-cli's name for the EEPROM given; every name the table holds has
    // one for each kind it takes (version and probe-ext only the main).
    static const Command &find(const char *name, bool extended, bool verify = false);
};
