// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct Arguments;
class CliSession;

// The commands that read and change a setup as text: its fields shown and set by the field
// rules, the whole setup as a JSON file.
namespace SetupCommands {

// The IDs of a list such as 1,3,5-9, each once, in the order given; nothing, said on standard
// error, when the text is no such list.
std::optional<QList<qint64>> setupList(CliSession &session, const QString &text);
// The setup in its JSON form, as it is stored now; nothing, said on standard error, when it
// cannot be read.
std::optional<QJsonObject> readSetup(CliSession &session, qint64 id);

int show(CliSession &session, const Arguments &arguments);
int set(CliSession &session, const Arguments &arguments);
int exportSetup(CliSession &session, const Arguments &arguments);
int importSetup(CliSession &session, const Arguments &arguments);
int channels(CliSession &session, const Arguments &arguments);
int deleted(CliSession &session, const Arguments &arguments);
int undelete(CliSession &session, const Arguments &arguments);

// Warns on standard error of every channel whose frequency is off the raster, naming the
// frequency the radio gets (the build keeps its division). False, said on standard error, when
// the setup could not be read for it.
bool warnOffRaster(CliSession &session, qint64 setupId);

} // namespace SetupCommands
