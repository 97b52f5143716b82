// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxDialogs.h"

#include "MainWindowTexts.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The switch has no default branch, so a compiler that warns about unhandled enumerators can point
// out a new icon. None leaves the switch and ends as NoIcon.
QMessageBox::Icon boxIcon(UserDialogs::Icon icon)
{
    switch (icon) {
    case UserDialogs::Icon::Information:
        return QMessageBox::Information;
    case UserDialogs::Icon::Warning:
        return QMessageBox::Warning;
    case UserDialogs::Icon::Stop:
        return QMessageBox::Critical;
    case UserDialogs::Icon::Question:
        return QMessageBox::Question;
    case UserDialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonPair {
    UserDialogs::Button ours;
    QMessageBox::StandardButton box;
};

// question() reads this table both ways, to add the buttons asked for and to translate the one
// clicked. A button without a row would never appear in a box.
constexpr ButtonPair ButtonPairs[] = {
    { UserDialogs::Ok, QMessageBox::Ok },
    { UserDialogs::Cancel, QMessageBox::Cancel },
    { UserDialogs::Yes, QMessageBox::Yes },
    { UserDialogs::No, QMessageBox::No },
    { UserDialogs::Abort, QMessageBox::Abort },
    { UserDialogs::Retry, QMessageBox::Retry },
    { UserDialogs::Ignore, QMessageBox::Ignore },
};

QMessageBox::StandardButton boxButton(UserDialogs::Button button)
{
    for (const ButtonPair &pair : ButtonPairs)
        if (pair.ours == button)
            return pair.box;
    return QMessageBox::NoButton;
}

// A box without a title carries the program's name in its caption bar, as a plain message box does.
QString boxTitle(const QString &title)
{
    return title.isEmpty() ? QString::fromLatin1(MainWindowTexts::ProgramTitle) : title;
}

} // namespace

// Both functions are called later without a test, so neither may be empty: calling an empty
// std::function throws.
MessageBoxDialogs::MessageBoxDialogs(
    QWidget *parent, std::function<void(const QString &)> showStatus, std::function<void()> errorSound)
    : m_parent(parent), m_showStatus(std::move(showStatus)), m_errorSound(std::move(errorSound))
{
}

QWidget *MessageBoxDialogs::owner() const
{
    // A modal dialog comes first, since it blocks input to the windows beneath it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    // activeWindow() is null while no window of the program has the focus; the main window then
    // owns the box.
    return active ? active : m_parent;
}

void MessageBoxDialogs::message(const QString &text, const QString &title, Icon icon)
{
    QMessageBox box(boxIcon(icon), boxTitle(title), text, QMessageBox::Ok, owner());
    box.exec();
}

UserDialogs::Button MessageBoxDialogs::question(
    const QString &text, const QString &title, Buttons buttons, Button defaultButton, Icon icon)
{
    // The box starts without buttons, and the loop adds those whose bit is set: Yes | No gives
    // exactly these two.
    QMessageBox box(boxIcon(icon), boxTitle(title), text, QMessageBox::NoButton, owner());
    for (const ButtonPair &pair : ButtonPairs)
        if (buttons & pair.ours)
            box.addButton(pair.box);
    // With NoButton, QMessageBox itself chooses which button Enter presses.
    if (defaultButton != NoButton)
        box.setDefaultButton(boxButton(defaultButton));
    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    // A box closed without a button yields NoButton here, which matches no row.
    for (const ButtonPair &pair : ButtonPairs)
        if (pair.box == clicked)
            return pair.ours;
    // Closed without a button (Escape with no Cancel): the default answers.
    return defaultButton;
}

void MessageBoxDialogs::errorSound() { m_errorSound(); }

void MessageBoxDialogs::showStatus(const QString &text) { m_showStatus(text); }
