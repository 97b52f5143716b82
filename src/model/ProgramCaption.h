// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's caption: the main window's title, and the maker that every setup report names,
// whichever front end writes it.
constexpr const char *ProgramCaption = "Corvane v3.11 (qx40 and qx50)";
