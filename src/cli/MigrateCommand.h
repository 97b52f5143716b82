// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CommandLine.h"

// migrate --to URL: copies the whole database in use into another, empty one.
namespace MigrateCommand {
int migrate(CliSession &session, const Arguments &arguments);
}
