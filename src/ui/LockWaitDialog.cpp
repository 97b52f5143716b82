// SPDX-License-Identifier: GPL-3.0-or-later
#include "LockWaitDialog.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tells the user who holds the database lock and lets them give up waiting. stillWaiting() is
// called between attempts at the lock: it updates the text, runs events for one round and answers
// whether to try again. ended() hides the dialog and clears m_cancelled for the next wait.
constexpr const char *Title = "Corvane";
constexpr const char *Waiting = "%1 holds the database; waiting %2 s..."; // %1: who, %2: seconds so far
constexpr int RoundMs = 100; // the events run this long between two attempts at the lock

} // namespace

LockWaitDialog::LockWaitDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LockWaitDialog"));
    setWindowTitle(QLatin1String(Title));
    // Events run while the caller is still waiting, so input to the program's other windows is
    // blocked meanwhile.
    setWindowModality(Qt::ApplicationModal);
    lblLockWait = new QLabel(this);
    lblLockWait->setObjectName(QStringLiteral("lblLockWait"));
    lblLockWait->setWordWrap(true);
    lblLockWait->setMinimumWidth(lblLockWait->fontMetrics().averageCharWidth() * 60);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLockWait);
    layout->addWidget(cmdCancel, 0, Qt::AlignCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &LockWaitDialog::reject);
}

bool LockWaitDialog::stillWaiting(const QString &holder, qint64 waitedMs)
{
    if (m_cancelled || waitedMs >= SetupDatabase::BusyTimeoutMs)
        return false;
    QString who = holder;
    if (!who.isEmpty())
        who[0] = who.at(0).toUpper();
    // Whole seconds, rounded down: 2900 ms shows as 2.
    lblLockWait->setText(QString::fromLatin1(Waiting).arg(who).arg(waitedMs / 1000));
    if (!isVisible())
        show();
    // Cancel does not end the round early; its effect is seen when the 100 ms are over.
    QEventLoop round;
    QTimer::singleShot(RoundMs, &round, &QEventLoop::quit);
    round.exec();
    return !m_cancelled;
}

void LockWaitDialog::ended()
{
    hide();
    m_cancelled = false;
}

// Escape and the window's close button come here too. The dialog stays visible until ended() hides
// it.
void LockWaitDialog::reject() { m_cancelled = true; }
