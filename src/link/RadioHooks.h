// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioImage.h"

#include <functional>
#include <optional>

// What the program does around a radio command; each is empty by default (the command line,
// tests). The window holds its controls while a command runs and closes its editors before an
// image is built from a setup or read into one. The archive keeps every image a command reads
// whole.
struct RadioHooks {
    std::function<void()> beginRadioOp; // before the command, and before the images change
    std::function<void()> endRadioOp;
    std::function<void()> unloadEditors;
    // Keeps an image read whole; the key it is kept under, none when it was not kept (the hook
    // says why). Empty: nothing is kept, and no write is backed up.
    std::function<std::optional<qint64>(const RadioImage &image)> keepImage;
    // A write was cut with the radio partly written, and the EEPROM before it is kept as
    // imageId: tells the user and offers to write it back. Empty: a message names the image.
    std::function<void(qint64 imageId, bool extended)> offerRestore;

    void begin() const { run(beginRadioOp); }
    void end() const { run(endRadioOp); }
    void closeEditors() const { run(unloadEditors); }

private:
    static void run(const std::function<void()> &hook)
    {
        if (hook)
            hook();
    }
};
