// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowseEditState.h"

void BrowseEditState::enterEditing(bool newRecord, qint64 currentId)
{
    m_editing = true;
    m_adding = newRecord;
    if (newRecord)
        m_idBeforeNew = currentId;
}

void BrowseEditState::enterBrowsing()
{
    m_editing = false;
    m_adding = false;
}

qint64 BrowseEditState::cancelEditing(qint64 currentId)
{
    const qint64 shown = m_adding ? m_idBeforeNew : currentId;
    enterBrowsing();
    return shown;
}

bool BrowseEditState::isChanged(
    const QString &name, const QString &description, const std::optional<SetupSummary> &stored) const
{
    if (m_adding)
        return !name.isEmpty() || !description.isEmpty();
    if (!stored)
        return false;
    return name != stored->lastName || description != stored->firstName;
}

BrowseEditState::Controls BrowseEditState::controls(bool hasRecord) const
{
    const bool browsing = !m_editing;
    // While a radio command runs its setup stays current, whole and without editors.
    const bool idle = !m_radioRunning;
    Controls c;
    c.navigator = browsing && idle;
    c.newRecord = browsing && idle;
    c.deleteRecord = browsing && idle && hasRecord;
    c.save = m_editing && idle;
    // Without a record there is nothing to edit until New starts one.
    c.namesEditable = idle && (m_adding || hasRecord);
    c.list = !m_adding && idle;
    c.editors = browsing && idle && hasRecord;
    c.radioButton = browsing;
    c.radioCommands = browsing && idle;
    return c;
}
