// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A text of the program's tables (messages, field names), all of them Latin-1.
inline QString latin(const char *text) { return QString::fromLatin1(text); }
