// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class SetupDatabase;
class UserDialogs;

// The setups a new database of the program's demo start is filled with: three radios of
// different bands and tone systems, each complete enough to be built into an image.
namespace DemoSetups {

// Adds the demo setups; their IDs, or an empty list when one could not be stored (the dialogs
// say why).
QList<qint64> fill(SetupDatabase &database, UserDialogs &dialogs);

} // namespace DemoSetups
