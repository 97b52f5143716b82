// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordListRefresh.h"

#include "frmCorvane.h"

#include <QShortcut>

// Binds F5 to redisplayCurrentRecord. The shortcut is a child of the window, so the captured
// reference does not outlive it.
void installRecordListRefresh(frmCorvane &window)
{
    auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    refresh->setObjectName(QStringLiteral("RefreshRecordList"));
    QObject::connect(refresh, &QShortcut::activated, &window, [&window] { window.redisplayCurrentRecord(); });
}
