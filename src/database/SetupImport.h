// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EepromImages.h"
#include "RecordAccess.h"
#include "SetupDatabase.h"
#include "UserDialogs.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class FieldValues;

// The imports into one setup: the main image EepImage (WriteToDataBase) and the extended image
// EepExtImage (WriteToDataBaseExt). Each runs in one transaction: an import that returns false
// leaves the setup exactly as it was.
class SetupImport {
public:
    SetupImport(SetupDatabase &database, EepromImages &images, UserDialogs &dialogs, qint64 setupId);

    // Rewrites the setup's List row and its Dial, Tx, Channels, call-forward TxExt and Scan
    // rows from the 512 bytes of EepImage.
    bool WriteToDataBase();

    // Replaces the setup's RxExt and TxExt rows of channels below 100 from EepExtImage and
    // marks the extended channels.
    bool WriteToDataBaseExt();

    // WriteToDataBaseExt when extended, else WriteToDataBase.
    bool importImage(bool extended);
    // Takes bytes whole as the image of their kind (EepromImages::loadImage) and imports it.
    bool importImage(const EepromImages::Bytes &bytes, bool extended);

private:
    bool importMain();
    void importBand(const FieldValues &list, QVariantMap &fields);
    void importGeneral(QVariantMap &fields);
    void importShortDial(const QString &name);
    void importTransmitSets(const QString &name);
    void importReceiveSets(QVariantMap &fields);
    void importToneTiming(QVariantMap &fields);
    bool importChannels();
    void importCallForwardTxSet();
    void importScan();
    double channelKHz(int indexAddress) const;

    bool checkExtHeader();
    void importExt();
    QVariantMap rxExtRow(int channel, int type, int offset) const;
    QVariantMap txExtRow(int channel, int type, int offset) const;

    void section(int address);

    RecordAccess m_records;
    EepromImages &m_images;
    UserDialogs &m_dialogs;
    qint64 m_setupId;

    QString m_status;
    int m_version = 0;
    double m_rasterKHz = 0;
    std::optional<double> m_lowerMHz;
};
