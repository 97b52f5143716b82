// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace SaveFileDialog {

// Asks for the path of a file to save and helps to form its name. choose() runs a modal dialog and
// passes the chosen path through withSuffix().
QString choose(
    QWidget *parent, const QString &caption, const QString &suggested, const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return withSuffix(dialog.selectedFiles().first(), suffix);
}

// Only the part after the last dot counts: "plan" becomes "plan.csv", while "plan.v2" has the
// suffix "v2" and stays as it is.
QString withSuffix(const QString &path, const QString &suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

// "a/b: c" becomes "a_b_ c", one "_" for each refused character. Leading dots go as well, so "..."
// ends up empty and gives fallback.
QString fileNameOf(const QString &text, const QString &fallback)
{
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = QString(text).replace(refused, QStringLiteral("_")).trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? fallback : name;
}

} // namespace SaveFileDialog
