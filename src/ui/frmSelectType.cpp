// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSelectType.h"

#include "WindowSupport.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
constexpr const char *Caption = "Select Type";
// The ampersand stands before the placeholder, so the digit becomes the shortcut: arg(2) gives
// "Type &2", chosen with Alt+2.
constexpr const char *TypeCaption = "Type &%1";
constexpr const char *Cancel = "&Cancel";
constexpr int TypeCount = 3;
} // namespace

frmSelectType::frmSelectType(const QString &prompt, bool callForward, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectType"));
    setWindowTitle(prompt.isEmpty() ? QString::fromLatin1(Caption) : prompt);
    auto *layout = new QHBoxLayout(this);
    for (int i = 0; i < TypeCount; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(TypeCaption).arg(i + 1));
        // Object names count from 0 and types from 1, so cmdType(0) is the button of Type 1.
        button->setObjectName(QStringLiteral("cmdType(%1)").arg(i));
        // The call-forward channel has one transmit setup only.
        button->setEnabled(i == 0 || !callForward);
        connect(button, &QPushButton::clicked, this, [this, i] {
            // Set before accept(), which ends the modal loop that choose() waits in.
            m_type = i + 1;
            accept();
        });
        layout->addWidget(button);
    }
    layout->addSpacing(12);
    auto *cancel = new QPushButton(QString::fromLatin1(Cancel));
    cancel->setObjectName(QStringLiteral("cmdExit"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    // Closing the window from its system menu or with Escape chooses nothing, as Cancel does.
    connect(this, &QDialog::rejected, this, [this] { m_type = 0; });
}

// The result of exec() is not needed: m_type starts at 0, a type button sets it and a rejection
// puts it back to 0. It is read before the chooser on the stack is destroyed.
int frmSelectType::choose(const QString &prompt, bool callForward, QWidget *parent)
{
    frmSelectType chooser(prompt, callForward, parent);
    centreOnScreen(&chooser);
    chooser.exec();
    return chooser.chosenType();
}
