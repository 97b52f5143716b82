// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SetupRecords.h"

#include <QString>

#include <optional>

// The main window's record state, apart from its widgets: browsing the setups, editing the
// current one's name and description, or entering a new record; beside it, whether a radio
// command runs. Which of the window's controls may be used follows from these and from
// whether there is a current setup.
class BrowseEditState {
public:
    // What the window's controls may do now.
    struct Controls {
        bool navigator = false; // Data1
        bool newRecord = false; // cNew and the menu's New
        bool deleteRecord = false; // cDelete, the menu's Delete and Copy
        bool save = false; // cUpdate and the menu's Update
        bool namesEditable = false; // tLName and tFName
        bool list = false; // Outline1 and the "&Action ..." submenu
        bool editors = false; // the editor buttons that features provide
        bool radioButton = false; // cmdTarget, when a feature provides it
        bool radioCommands = false; // cmdRead and cmdWrite, when the port is open and the radio on
    };

    bool isEditing() const { return m_editing; }
    // A new record is being entered (New).
    bool isAdding() const { return m_adding; }
    bool isRadioCommandRunning() const { return m_radioRunning; }

    // Starts editing: a new record when newRecord, else the names of the current setup.
    // currentId is the setup current now, shown again when a new record is given up.
    void enterEditing(bool newRecord, qint64 currentId);
    // Back to browsing after a Save.
    void enterBrowsing();
    // Gives up the record being entered or the edit of the current setup (currentId), back to
    // browsing: the ID of the setup to show again with its stored values.
    qint64 cancelEditing(qint64 currentId);
    // A radio command runs: its setup stays current, whole and without editors.
    void setRadioCommandRunning(bool running) { m_radioRunning = running; }

    // Whether the names shown differ from what is stored: a new record once either is filled,
    // the current setup once either differs from its stored row (none: nothing to change).
    bool isChanged(const QString &name, const QString &description, const std::optional<SetupSummary> &stored) const;

    Controls controls(bool hasRecord) const;

private:
    bool m_editing = false;
    bool m_adding = false;
    bool m_radioRunning = false;
    qint64 m_idBeforeNew = 0;
};
