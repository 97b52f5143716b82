// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepSetters.h"
#include "EepromImages.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FieldValues;

// The builds of one setup: the main image into EepStaging (EEPromData) and the extended image
// into EepExtStaging (EEPDataExt). Every fault is shown through the dialogs; a build that
// returns false leaves a staging area that must not be used.
class SetupBuild {
public:
    SetupBuild(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId);

    // Builds the main image. True when every step ran and no setter refused a value. Changes
    // the database only by correcting RegCallSeqMin and by adding a missing Scan row.
    bool EEPromData();

    // Builds the extended image. True when it has at least one extended channel and no setter
    // refused a value.
    bool EEPDataExt();
    // The build of a kind: EEPDataExt when extended, else EEPromData.
    bool buildImage(bool extended) { return extended ? EEPDataExt() : EEPromData(); }

    // Run first by both builds, so that no editor holds values of the setup; empty by default.
    std::function<void()> unloadEditors;

    // The values of the last build that the image's rules reduced, one text each ("Scan.AutoTime
    // 200 does not fit; the radio gets 72 s"). They do not fail the build: a value the editors
    // never take comes from a database changed by hand or by an older program.
    const QStringList &warnings() const { return m_warnings; }

private:
    bool buildMain();
    bool buildGeneral(const FieldValues &list);
    int buildReceiveSets(const FieldValues &list);
    bool buildShortDial();
    bool buildTransmitSets();
    bool buildToneTiming(const FieldValues &list, int callSeqMin);
    bool SetUpChannels(const FieldValues &list);
    bool channelEntry(const FieldValues &row, int n, int k);
    bool ScnPar();
    FieldValues addScanRow();
    bool buildScanList(const FieldValues &scan);
    bool buildCallForward();
    std::optional<int> channelIndex(qint64 fHz, int channel, const char *message);

    bool SetUpChExt();
    bool buildExtChannel(int channel, int header, int &record);
    void buildRxRecord(int address, const FieldValues &row);
    void buildTxRecord(int address, const FieldValues &row);

    bool stop(const char *message);
    bool keepCorrections(bool built);
    void advance(const char *suffix);
    void noteReduced(const FieldValues &row, const char *name, int stored, int gets, const char *unit = nullptr);

    SetupDatabase &m_database;
    bool m_corrected = false; // the build stored a correction of its own
    RecordAccess m_records;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    EepSetters m_setters;
    qint64 m_setupId;

    QString m_status;
    QStringList m_warnings;
    int m_version = 0;
    qint64 m_lowerHz = 0;
    qint64 m_upperHz = 0;
    qint64 m_rasterHz = 0;
    int m_channelCount = 0;
    QList<int> m_scanList;
};
