// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// What the program does around a radio command; each is empty by default (the command line,
// tests). The window holds its controls while a command runs and closes its editors before an
// image is built from a setup or read into one.
struct RadioHooks {
    std::function<void()> beginRadioOp; // before the command, and before the images change
    std::function<void()> endRadioOp;
    std::function<void()> unloadEditors;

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
