// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct Arguments;
class CliSession;

// The radio image archive in corvane-cli: the list of kept images, one image into a file, an
// image compared with a setup or another image, pruning, and writing an image back into the
// radio.
namespace ImageCommands {

int list(CliSession &session, const Arguments &arguments);
int prune(CliSession &session, const Arguments &arguments);
int out(CliSession &session, const Arguments &arguments);
int compare(CliSession &session, const Arguments &arguments);
int restore(CliSession &session, const Arguments &arguments);

} // namespace ImageCommands
