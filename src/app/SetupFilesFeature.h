// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class frmCorvane;
class QWidget;

// The whole setup as a file, and a deleted setup brought back: "&Export Setup ..." and
// "&Import Setup ..." of the File menu (JSON files, as corvane-cli export and import-setup write
// and read them) and "Und&o Delete" of the DataBase menu (the last deleted setup as a new one).
// Each closes the editors first, as every operation that changes a whole setup does.
void installSetupFilesFeature(frmCorvane &window);

// Asks for a file to write (save, offering the file name suggested) or to read; empty when the
// user cancels. A file dialog by default; tests put their own answers in its place.
using SetupFileChooser = std::function<QString(QWidget *parent, bool save, const QString &suggested)>;
void setSetupFileChooser(SetupFileChooser chooser);
