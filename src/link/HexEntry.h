// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>

class UserDialogs;

// The hexadecimal digits typed into the hex view.
namespace HexEntry {

// "0"-"9" and "A"-"F" give their value and "-" gives 15; any other character is reported
// ("ERR: ASCIITOHEX") and gives 15.
int AsciiToHex(QChar c, UserDialogs &dialogs);

// A typed key as the hex view keeps it: a digit, a letter "A"-"F" in upper case, or
// backspace; a null character for any other key, which is discarded.
QChar filterKey(QChar typed);

} // namespace HexEntry
