// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The save dialog of the program's files: it suggests a file name, and a name given without an
// extension gets the file type's (".json", ".csv", ".bin", ".pdf"), also where the desktop's own
// dialog does not add it.
namespace SaveFileDialog {

// The path chosen, empty when the user cancelled. suggested: the file name offered; filter: the
// dialog's file types ("Setup files (*.json);;All files (*)"); suffix: without the dot.
QString choose(
    QWidget *parent, const QString &caption, const QString &suggested, const QString &filter, const QString &suffix);

// path with ".suffix" when it has no extension.
QString withSuffix(const QString &path, const QString &suffix);

// A name that every file system takes, made of text (a setup's name): the characters that some
// refuse become "_", and an empty one becomes fallback.
QString fileNameOf(const QString &text, const QString &fallback);

} // namespace SaveFileDialog
